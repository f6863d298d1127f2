#pragma once

// A profile repository in memory that records every call and fails on demand.
//
//   auto repository = std::make_shared<test::RecordingProfileRepository>();
//   repository->saveFailure = std::make_exception_ptr(std::runtime_error("disk full"));
//   ... repository->calls == {"save Work", "remove <id>"}

#include <QStringList>
#include <exception>
#include <set>

#include "Support/Async.h"
#include "ZorCore/Persistence/InMemoryRepository.h"

namespace zor::test {

class RecordingProfileRepository final : public ProfileRepository {
 public:
  Task<std::vector<DeviceProfile>> profiles(std::stop_token token) override {
    calls << QStringLiteral("profiles");
    if (loadFailure) std::rethrow_exception(loadFailure);
    co_return co_await store_.profiles(token);
  }
  Task<void> save(DeviceProfile profile, std::stop_token token) override {
    calls << QStringLiteral("save ") + profile.name;
    if (saveFailure || failingNames.contains(profile.name)) {
      std::rethrow_exception(saveFailure ? saveFailure
                                         : std::make_exception_ptr(std::runtime_error("disk full")));
    }
    co_await store_.save(std::move(profile), token);
  }
  Task<void> remove(QUuid id, std::stop_token token) override {
    calls << QStringLiteral("remove ") + id.toString(QUuid::WithoutBraces);
    if (removeFailure) std::rethrow_exception(removeFailure);
    co_await store_.remove(id, token);
  }

  // What is stored, oldest first, read without recording a call.
  std::vector<DeviceProfile> stored() { return await(store_.profiles({})); }

  QStringList calls;
  // Thrown by profiles(), save() and remove() while set.
  std::exception_ptr loadFailure;
  std::exception_ptr saveFailure;
  std::exception_ptr removeFailure;
  // save() of a profile with one of these names fails with "disk full".
  std::set<QString> failingNames;

 private:
  InMemoryRepository store_;
};

}  // namespace zor::test
