/*
 * Keeps a list of device profiles in memory in step with a repository, and carries settings
 * between those profiles and devices through the device manager. save() and remove() change the
 * list and emit changed() at once, then hand over to static coroutines that share ownership of the
 * repository and get the store only as a QPointer, so storing does not need the store to stay
 * alive. runImport() works the other way round and lists a profile only once it is stored.
 * capture() fills a snapshot from a ready device, and apply() writes snapshots back and reports on
 * them.
 */
#include "ZorCore/Manager/ProfileStore.h"

#include <QCoreApplication>
#include <algorithm>
#include <numeric>

#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Support/Log.h"

namespace zor {
namespace {

// `format` must hold exactly one %s, which receives the message as UTF-8.
void logFailure(const char* format, const std::exception_ptr& error) {
  qCCritical(Log::persistence(), format, qUtf8Printable(Log::pub(DeviceManager::messageOf(error))));
}

// Stable: equal profiles keep their order (std::stable_sort trips a deprecation warning inside this
// libstdc++).
template <typename Before>
void sortStably(std::vector<DeviceProfile>& items, Before before) {
  // Sorts positions instead of profiles, so that the original position can break ties, which
  // std::sort alone would leave in no fixed order. Keys 5, 3, 5 give the order 1, 0, 2: the two
  // fives stay as they were.
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (before(items[a], items[b])) return true;
    if (before(items[b], items[a])) return false;
    return a < b;
  });
  std::vector<DeviceProfile> sorted;
  sorted.reserve(items.size());
  // Each position occurs once in `order`, so no item is moved from twice. The comparisons read
  // `items`, so moving has to wait until the sort is done.
  for (std::size_t i : order) sorted.push_back(std::move(items[i]));
  items = std::move(sorted);
}

// Lets create() return the profile once its save has finished. `built` is taken by value and so
// lives in the coroutine across the wait; when the save throws, the error passes through and no
// profile is returned.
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

// Emits nothing: save() and runImport() call it and emit changed() themselves. A known id keeps
// its place in the list, a new one goes to the end.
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
  // Empty after a failure only. A repository without profiles gives an engaged, empty vector,
  // which does clear the list.
  std::optional<std::vector<DeviceProfile>> loaded;
  try {
    loaded = co_await repository->profiles(token);
  } catch (...) {
    logFailure("Could not load profiles: %s", std::current_exception());
  }
  // The store may have been destroyed while the repository was read, so `self` is tested after the
  // wait.
  if (self && loaded) self->setProfiles(std::move(*loaded));
}

Task<DeviceProfile> ProfileStore::create(QString name, QString symbolName, std::stop_token token) {
  DeviceProfile profile;
  profile.id = QUuid::createUuid();
  profile.name = std::move(name);
  profile.symbolName = std::move(symbolName);
  profile.createdAt = clock_.now();
  profile.updatedAt = clock_.now();
  // Both arguments copy `profile`; moving it into either would make the result depend on the order
  // in which they are evaluated. The new id makes save() append.
  return afterSave(save(profile, std::move(token)), profile);
}

Task<void> ProfileStore::save(DeviceProfile profile, std::stop_token token) {
  profile.updatedAt = clock_.now();
  // `profile` is copied here and moved only below, so the list and the repository get the same
  // updatedAt. Observers of changed() see the profile before it is stored.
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
  // Only the id counts, so a caller may pass an outdated copy of the profile. changed() follows
  // even when nothing matched.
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
  // Works on a copy: the names filled in below go to the backup and leave the store's own list
  // alone. A name already in a snapshot is kept, and a device the manager does not know leaves it
  // unset.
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
      // Passed without a move, because put() still needs the profile after the wait.
      co_await repository->save(profile, token);
      stored = true;
    } catch (...) {
      logFailure("Could not import profile: %s", std::current_exception());
    }
    // Has to come before any use of `self` below, since the store may have gone during the save.
    if (!self) co_return counts;
    if (!stored) continue;
    // Looked up before put(), after which the id would always be found. Two imported profiles
    // sharing one new id therefore count as one added and one replaced.
    const bool known = std::any_of(self->profiles_.begin(), self->profiles_.end(),
                                   [&](const DeviceProfile& p) { return p.id == profile.id; });
    self->put(std::move(profile));
    ++(known ? counts.replaced : counts.added);
    emit self->changed();
  }
  if (!self) co_return counts;
  // Sorts the whole list, profiles from before the import included.
  sortStably(self->profiles_,
             [](const DeviceProfile& a, const DeviceProfile& b) { return a.createdAt < b.createdAt; });
  emit self->changed();
  co_return counts;
}

// --- devices -------------------------------------------------------------------------------------------

Task<DeviceSettingsSnapshot> ProfileStore::capture(std::shared_ptr<ManagedDevice> device,
                                                   DeviceManager& manager, std::stop_token token) {
  if (!device || !device->status().isReady()) throw DriverError::notConnected();
  // The manager may be destroyed while the settings are read, so it is watched here instead of
  // being used through the reference after the wait.
  const QPointer<DeviceManager> owner(&manager);
  auto snapshot = co_await readCapabilities(device, manager, std::move(token));
  // The button functions come from the manager, not from the device read. They stay unset when the
  // manager has gone or the device has no button handle.
  if (owner && device->handles().buttons) snapshot.buttons = owner->buttonConfiguration(*device);
  co_return snapshot;
}

Task<DeviceSettingsSnapshot> ProfileStore::readCapabilities(std::shared_ptr<ManagedDevice> device,
                                                            DeviceManager& manager, std::stop_token token) {
  auto snapshot = co_await manager.read(
      QCoreApplication::translate("Zorvane", "Read settings for profile"), device,
      [](CapabilityHandles handles, std::stop_token t) { return readAll(std::move(handles), std::move(t)); },
      token);
  snapshot.deviceName = device->displayName();
  co_return snapshot;
}

// Reads one capability after another and leaves the field of a missing one unset, which write()
// takes as nothing to change. The first read that throws ends the whole read, so no half-filled
// snapshot gets out.
Task<DeviceSettingsSnapshot> ProfileStore::readAll(CapabilityHandles handles, std::stop_token token) {
  DeviceSettingsSnapshot snapshot;
  if (handles.dpi) snapshot.dpi = (co_await handles.dpi->readDPI(token)).current;
  if (handles.noiseControl) snapshot.noiseControl = co_await handles.noiseControl->readNoiseControl(token);
  if (handles.equalizer) {
    const auto state = co_await handles.equalizer->readEqualizer(token);
    if (state.preset) snapshot.equalizerPresetID = state.preset->id;
    // Set even when the device reports no bands; write() then sees an empty list and turns to the
    // preset.
    std::vector<std::int64_t> bands;
    for (const auto& band : state.bands) bands.push_back(band.value);
    snapshot.equalizerBands = std::move(bands);
    snapshot.clearBass = state.clearBass;
  }
  if (handles.speakToChat) snapshot.speakToChat = co_await handles.speakToChat->readSpeakToChat(token);
  co_return snapshot;
}

// Writes a setting only when the snapshot holds it and the device offers it. An error stops the
// writes that follow but does not undo those already made.
Task<void> ProfileStore::write(DeviceSettingsSnapshot snapshot, CapabilityHandles handles,
                               std::stop_token token) {
  if (snapshot.dpi && handles.dpi) co_await handles.dpi->setDPI(*snapshot.dpi, token);
  if (snapshot.noiseControl && handles.noiseControl) {
    co_await handles.noiseControl->setNoiseControl(*snapshot.noiseControl, token);
  }
  if (handles.equalizer) {
    // Bands win over the preset: a snapshot with a preset and bands 0, 2, -1 calls
    // setCustomBands() only, while one with a preset and empty bands calls selectPreset().
    if (snapshot.equalizerBands && !snapshot.equalizerBands->empty()) {
      co_await handles.equalizer->setCustomBands(*snapshot.equalizerBands, snapshot.clearBass, token);
    } else if (snapshot.equalizerPresetID) {
      // A local copy, so that the preset found in it stays valid while selectPreset() is awaited.
      const auto presets = handles.equalizer->presets();
      const auto it = std::find_if(presets.begin(), presets.end(), [&](const EqualizerPreset& p) {
        return p.id == *snapshot.equalizerPresetID;
      });
      // A preset the device does not offer leaves the equalizer as it is, without an error.
      if (it != presets.end()) co_await handles.equalizer->selectPreset(*it, token);
    }
  }
  if (snapshot.speakToChat && handles.speakToChat) {
    co_await handles.speakToChat->setSpeakToChat(*snapshot.speakToChat, token);
  }
}

Task<ProfileStore::ApplyReport> ProfileStore::apply(DeviceProfile profile, DeviceManager& manager,
                                                    std::optional<DeviceID> onlyDevice,
                                                    std::stop_token token) {
  return runApply(Self(this), QPointer<DeviceManager>(&manager), std::move(profile), std::move(onlyDevice),
                  std::move(token));
}

Task<ProfileStore::ApplyReport> ProfileStore::runApply(Self self, QPointer<DeviceManager> manager,
                                                       DeviceProfile profile,
                                                       std::optional<DeviceID> onlyDevice,
                                                       std::stop_token token) {
  std::vector<std::pair<DeviceID, DeviceSettingsSnapshot>> entries(profile.settings.begin(),
                                                                   profile.settings.end());
  // Sorted as text, so that devices are written and reported in the same order on each run,
  // whatever order the settings container gives.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.first.rawValue() < b.first.rawValue(); });
  const QString description = QCoreApplication::translate("Zorvane", "Apply profile “%1”").arg(profile.name);

  ApplyReport report;
  report.profileName = profile.name;
  for (const auto& [id, snapshot] : entries) {
    // An earlier device's wait may have outlived the manager. The devices still to come then
    // appear nowhere in the report.
    if (!manager) break;
    // Devices filtered out here are not reported as skipped.
    if (onlyDevice && *onlyDevice != id) continue;
    const auto device = manager->device(id);
    if (!device) {
      report.skipped << QCoreApplication::translate("Zorvane", "%1: unknown device").arg(id.rawValue());
      continue;
    }
    if (!device->status().isReady()) {
      report.skipped
          << QCoreApplication::translate("Zorvane", "%1: not connected").arg(device->displayName());
      continue;
    }
    // Holds this device's error, so that it becomes a line in the report and the loop goes on to
    // the next device.
    std::exception_ptr error;
    try {
      co_await manager->perform(
          description, device, true,
          [snapshot](CapabilityHandles handles, std::stop_token t) {
            return write(snapshot, std::move(handles), std::move(t));
          },
          token);
      // The button functions go through the manager's own button operations, after that write.
      if (manager && snapshot.buttons && device->handles().buttons) {
        // An error here lists the device under failures although its other settings have already
        // been written.
        co_await manager->applyButtonConfiguration(*snapshot.buttons, device, token);
      }
    } catch (...) {
      error = std::current_exception();
    }
    if (error) {
      report.failures << QCoreApplication::translate("Zorvane", "%1: %2")
                             .arg(device->displayName(), DeviceManager::messageOf(error));
    } else {
      report.applied << device->displayName();
    }
  }
  // Without the store its clock is not used either; the system clock still gives the report a
  // date.
  report.date = self ? self->clock_.now() : SystemClock::shared().now();
  if (self) self->setLastApplyReport(report);
  co_return report;
}

Task<void> ProfileStore::applyAutomaticProfiles(std::shared_ptr<ManagedDevice> device, DeviceManager& manager,
                                                std::stop_token token) {
  std::vector<DeviceProfile> candidates;
  // `profiles_` is read, and its matches copied, before the first wait, so later changes to the
  // list cannot disturb the choice.
  for (const auto& profile : profiles_) {
    if (profile.applyOnConnect && profile.settings.contains(device->id())) candidates.push_back(profile);
  }
  if (candidates.empty()) co_return;
  // The latest updatedAt comes first, and equal ones keep their list order. Only the front one is
  // applied, so profiles never overwrite one another on connection.
  sortStably(candidates,
             [](const DeviceProfile& a, const DeviceProfile& b) { return a.updatedAt > b.updatedAt; });
  // Passing the device id keeps the profile's entries for other devices from being written.
  co_await apply(std::move(candidates.front()), manager, device->id(), std::move(token));
}

}  // namespace zor
