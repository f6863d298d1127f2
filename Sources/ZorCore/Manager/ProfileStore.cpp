#include "ZorCore/Manager/ProfileStore.h"

#include <algorithm>
#include <numeric>

#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Support/Log.h"

namespace zor {
namespace {

void logFailure(const char* format, const std::exception_ptr& error) {
  qCCritical(Log::persistence(), format, qUtf8Printable(Log::pub(DeviceManager::messageOf(error))));
}

// Stable: equal profiles keep their order (std::stable_sort trips a deprecation warning inside this
// libstdc++).
template <typename Before>
void sortStably(std::vector<DeviceProfile>& items, Before before) {
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (before(items[a], items[b])) return true;
    if (before(items[b], items[a])) return false;
    return a < b;
  });
  std::vector<DeviceProfile> sorted;
  sorted.reserve(items.size());
  for (std::size_t i : order) sorted.push_back(std::move(items[i]));
  items = std::move(sorted);
}

Task<DeviceProfile> afterSave(Task<void> save, DeviceProfile built) {
  co_await std::move(save);
  co_return built;
}

}  // namespace

ProfileStore::ProfileStore(std::shared_ptr<ProfileRepository> repository, Clock& clock, QObject* parent)
    : QObject(parent), repository_(std::move(repository)), clock_(clock) {}

void ProfileStore::setProfiles(std::vector<DeviceProfile> value) {
  if (value == profiles_) return;
  profiles_ = std::move(value);
  emit changed();
}

void ProfileStore::setLastApplyReport(std::optional<ApplyReport> value) {
  if (value == lastApplyReport_) return;
  lastApplyReport_ = std::move(value);
  emit changed();
}

void ProfileStore::put(DeviceProfile profile) {
  const auto it = std::find_if(profiles_.begin(), profiles_.end(),
                               [&](const DeviceProfile& p) { return p.id == profile.id; });
  if (it != profiles_.end()) {
    *it = std::move(profile);
  } else {
    profiles_.push_back(std::move(profile));
  }
}

Task<void> ProfileStore::load(std::stop_token token) {
  return runLoad(Self(this), repository_, std::move(token));
}

Task<void> ProfileStore::runLoad(Self self, std::shared_ptr<ProfileRepository> repository,
                                 std::stop_token token) {
  std::optional<std::vector<DeviceProfile>> loaded;
  try {
    loaded = co_await repository->profiles(token);
  } catch (...) {
    logFailure("Could not load profiles: %s", std::current_exception());
  }
  if (self && loaded) self->setProfiles(std::move(*loaded));
}

Task<DeviceProfile> ProfileStore::create(QString name, QString symbolName, std::stop_token token) {
  DeviceProfile profile;
  profile.id = QUuid::createUuid();
  profile.name = std::move(name);
  profile.symbolName = std::move(symbolName);
  profile.createdAt = clock_.now();
  profile.updatedAt = clock_.now();
  return afterSave(save(profile, std::move(token)), profile);
}

Task<void> ProfileStore::save(DeviceProfile profile, std::stop_token token) {
  profile.updatedAt = clock_.now();
  put(profile);
  emit changed();
  return runSave(Self(this), repository_, std::move(profile), std::move(token));
}

Task<void> ProfileStore::runSave(Self, std::shared_ptr<ProfileRepository> repository, DeviceProfile profile,
                                 std::stop_token token) {
  try {
    co_await repository->save(std::move(profile), token);
  } catch (...) {
    // The list keeps the change; the caller learns that it is not stored.
    logFailure("Could not save profile: %s", std::current_exception());
    throw;
  }
}

Task<void> ProfileStore::remove(DeviceProfile profile, std::stop_token token) {
  std::erase_if(profiles_, [&](const DeviceProfile& p) { return p.id == profile.id; });
  emit changed();
  return runRemove(Self(this), repository_, profile.id, std::move(token));
}

Task<void> ProfileStore::runRemove(Self, std::shared_ptr<ProfileRepository> repository, QUuid id,
                                   std::stop_token token) {
  try {
    co_await repository->remove(id, token);
  } catch (...) {
    // Still stored: the profile comes back at the next launch unless the caller acts.
    logFailure("Could not delete profile: %s", std::current_exception());
    throw;
  }
}

std::vector<DeviceProfile> ProfileStore::profilesForBackup(const DeviceManager& manager) const {
  auto result = profiles_;
  for (auto& profile : result) {
    for (auto& [id, snapshot] : profile.settings) {
      if (snapshot.deviceName) continue;
      if (const auto device = manager.device(id)) snapshot.deviceName = device->displayName();
    }
  }
  return result;
}

Task<ProfileStore::ImportCounts> ProfileStore::importProfiles(std::vector<DeviceProfile> profiles,
                                                              std::stop_token token) {
  return runImport(Self(this), repository_, std::move(profiles), std::move(token));
}

Task<ProfileStore::ImportCounts> ProfileStore::runImport(Self self,
                                                         std::shared_ptr<ProfileRepository> repository,
                                                         std::vector<DeviceProfile> profiles,
                                                         std::stop_token token) {
  ImportCounts counts;
  for (auto& profile : profiles) {
    bool stored = false;
    try {
      co_await repository->save(profile, token);
      stored = true;
    } catch (...) {
      logFailure("Could not import profile: %s", std::current_exception());
    }
    if (!self) co_return counts;
    if (!stored) continue;
    const bool known = std::any_of(self->profiles_.begin(), self->profiles_.end(),
                                   [&](const DeviceProfile& p) { return p.id == profile.id; });
    self->put(std::move(profile));
    ++(known ? counts.replaced : counts.added);
    emit self->changed();
  }
  if (!self) co_return counts;
  sortStably(self->profiles_,
             [](const DeviceProfile& a, const DeviceProfile& b) { return a.createdAt < b.createdAt; });
  emit self->changed();
  co_return counts;
}

}  // namespace zor
