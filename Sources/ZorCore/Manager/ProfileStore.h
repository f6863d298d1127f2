#pragma once

// The one owner of the profiles in the running system: the list the profiles page shows, kept in
// step with the profile repository.
//
//   ProfileStore store(repository);
//   co_await store.load();                              // once, before the device manager starts
//   auto profile = co_await store.create("Work", "briefcase");
//   profile.settings[id] = snapshot;
//   co_await store.save(profile);                       // throws the repository's error, after logging it
//
// A main-thread object. Each operation suspends at its repository call; other main-thread work, another
// store operation included, may run in between.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "ZorCore/Capabilities/CapabilityHandles.h"
#include "ZorCore/Model/DeviceID.h"
#include "ZorCore/Persistence/DeviceProfile.h"
#include "ZorCore/Persistence/ProfileRepository.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/Task.h"

namespace zor {

class DeviceManager;
class ManagedDevice;

class ProfileStore final : public QObject {
  Q_OBJECT

 public:
  // What one apply wrote, skipped and failed, one line per device.
  struct ApplyReport {
    QString profileName;
    QStringList applied = {};
    QStringList skipped = {};
    QStringList failures = {};
    QDateTime date;

    bool operator==(const ApplyReport&) const = default;
  };

  struct ImportCounts {
    std::int64_t added = 0;
    std::int64_t replaced = 0;

    bool operator==(const ImportCounts&) const = default;
  };

  // `clock` stamps the profiles and must outlive the store.
  explicit ProfileStore(std::shared_ptr<ProfileRepository> repository, Clock& clock = SystemClock::shared(),
                        QObject* parent = nullptr);

  // --- observed state: changed() ---------------------------------------------------------------------

  // Repository order after load(); save() appends new profiles, importProfiles() sorts by createdAt.
  const std::vector<DeviceProfile>& profiles() const { return profiles_; }
  const std::optional<ApplyReport>& lastApplyReport() const { return lastApplyReport_; }

  // --- the list and the repository -------------------------------------------------------------------

  // Replaces the list with the repository's profiles; notifies only when the list differs. A failure is
  // logged and leaves the list as it was.
  Task<void> load(std::stop_token token = {});
  // A new profile without settings, not applied on connection, stored through save(). Returns it as
  // built; throws what save() throws (the profile stays in the list).
  Task<DeviceProfile> create(QString name, QString symbolName, std::stop_token token = {});
  // Stamps updatedAt, replaces the profile with its id in place or appends it, then stores it. A
  // repository failure is logged and thrown; the list keeps the change.
  Task<void> save(DeviceProfile profile, std::stop_token token = {});
  // Removes every profile with this id from the list, then from the repository. A repository failure is
  // logged and thrown; the list keeps the removal.
  Task<void> remove(DeviceProfile profile, std::stop_token token = {});
  // The list as the settings backup writes it: each snapshot without a device name gets the display name
  // of the device the manager knows by that id.
  std::vector<DeviceProfile> profilesForBackup(const DeviceManager& manager) const;
  // Stores each profile as given; those stored replace the one with their id or are appended. A failed
  // one is logged and left out. The list is then sorted by createdAt, oldest first, stably.
  Task<ImportCounts> importProfiles(std::vector<DeviceProfile> profiles, std::stop_token token = {});

  // --- devices ---------------------------------------------------------------------------------------

  // The current settings of a ready device, with its stored button functions and its display name.
  // Throws DriverError::notConnected, reading nothing, when the device is not ready, and the read's
  // error when a read fails, so that the caller keeps the snapshot it had instead of an empty one.
  Task<DeviceSettingsSnapshot> capture(std::shared_ptr<ManagedDevice> device, DeviceManager& manager,
                                       std::stop_token token = {});
  // Writes the profile's snapshots to its devices one after the other, in ascending DeviceID text, only
  // to `onlyDevice` when given: the settings in one logged operation, then the button functions. Never
  // throws: each device ends up applied, skipped or failed in the report, which also becomes lastApplyReport.
  Task<ApplyReport> apply(DeviceProfile profile, DeviceManager& manager,
                          std::optional<DeviceID> onlyDevice = std::nullopt, std::stop_token token = {});
  // Applies this device's entry of the most recently saved profile that applies on connection and has
  // one; nothing when there is none. Never throws.
  Task<void> applyAutomaticProfiles(std::shared_ptr<ManagedDevice> device, DeviceManager& manager,
                                    std::stop_token token = {});

 signals:
  void changed();

 private:
  using Self = QPointer<ProfileStore>;

  void setProfiles(std::vector<DeviceProfile> value);
  void setLastApplyReport(std::optional<ApplyReport> value);
  void put(DeviceProfile profile);

  static Task<void> runLoad(Self self, std::shared_ptr<ProfileRepository> repository, std::stop_token token);
  static Task<void> runSave(Self self, std::shared_ptr<ProfileRepository> repository, DeviceProfile profile,
                            std::stop_token token);
  static Task<void> runRemove(Self self, std::shared_ptr<ProfileRepository> repository, QUuid id,
                              std::stop_token token);
  static Task<ImportCounts> runImport(Self self, std::shared_ptr<ProfileRepository> repository,
                                      std::vector<DeviceProfile> profiles, std::stop_token token);

  static Task<ApplyReport> runApply(Self self, QPointer<DeviceManager> manager, DeviceProfile profile,
                                    std::optional<DeviceID> onlyDevice, std::stop_token token);
  // The read half of capture: every offered setting in one operation, or its first error.
  static Task<DeviceSettingsSnapshot> readCapabilities(std::shared_ptr<ManagedDevice> device,
                                                       DeviceManager& manager, std::stop_token token);
  static Task<DeviceSettingsSnapshot> readAll(CapabilityHandles handles, std::stop_token token);
  // The write half of apply: sensitivity, noise control, equalizer, speak-to-chat, up to the first error.
  static Task<void> write(DeviceSettingsSnapshot snapshot, CapabilityHandles handles, std::stop_token token);

  std::vector<DeviceProfile> profiles_;
  std::optional<ApplyReport> lastApplyReport_;
  std::shared_ptr<ProfileRepository> repository_;
  Clock& clock_;
};

}  // namespace zor
