#pragma once

#include <QHash>
#include <QUuid>
#include <vector>

#include "ZorCore/Persistence/DeviceRepository.h"
#include "ZorCore/Persistence/ProfileRepository.h"

namespace zor {

// Both repositories over memory alone, for when the persistent store cannot open. Confined to the
// main thread: its operations never suspend, so they run one at a time, and they never fail.
class InMemoryRepository final : public DeviceRepository, public ProfileRepository {
 public:
  InMemoryRepository() = default;

  Task<std::vector<KnownDevice>> knownDevices(std::stop_token token) override;
  Task<void> upsert(KnownDevice device, std::stop_token token) override;
  Task<void> forget(DeviceID id, std::stop_token token) override;
  Task<void> append(BatterySample sample, std::stop_token token) override;
  Task<std::vector<BatterySample>> batteryHistory(DeviceID id, QDateTime since,
                                                  std::stop_token token) override;
  Task<void> pruneBatteryHistory(QDateTime before, std::stop_token token) override;

  Task<std::vector<DeviceProfile>> profiles(std::stop_token token) override;
  Task<void> save(DeviceProfile profile, std::stop_token token) override;
  Task<void> remove(QUuid id, std::stop_token token) override;

 private:
  QHash<DeviceID, KnownDevice> devices_;
  std::vector<BatterySample> samples_;  // in append order
  QHash<QUuid, DeviceProfile> storedProfiles_;
};

}  // namespace zor
