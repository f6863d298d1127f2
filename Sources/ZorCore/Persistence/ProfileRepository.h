#pragma once

#include <QUuid>
#include <stop_token>
#include <vector>

#include "ZorCore/Persistence/DeviceProfile.h"
#include "ZorCore/Support/Task.h"

namespace zor {

// Stored profiles. Each operation may fail with the implementation's error.
class ProfileRepository {
 public:
  virtual ~ProfileRepository() = default;

  // Every stored profile, oldest createdAt first.
  virtual Task<std::vector<DeviceProfile>> profiles(std::stop_token token) = 0;
  // Replaces any profile with the same id.
  virtual Task<void> save(DeviceProfile profile, std::stop_token token) = 0;
  // An unknown id is no error.
  virtual Task<void> remove(QUuid id, std::stop_token token) = 0;
};

}  // namespace zor
