#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "ZorCore/Persistence/DeviceProfile.h"
#include "ZorCore/Support/Defaults.h"
#include "ZorCore/Support/PropertyList.h"
#include "ZorCore/Support/ZorError.h"

namespace zor {

// The settings backup file: an XML property list holding the settings keys and the profiles.
// Stateless; every function runs on the caller's thread.
struct SettingsBackup {
  SettingsBackup() = delete;

  static constexpr const char* format = "app.zorvane.settings";
  static constexpr std::int64_t version = 1;
  // A backup is small; anything larger is refused unparsed.
  static constexpr qsizetype maxFileSize = 4 * 1024 * 1024;

  // The settings store's backup keys followed by the system equalizer's two keys.
  static QStringList keys();

  class BackupError final : public ZorError {
   public:
    enum class Kind { newerVersion, notABackup, unreadableProfiles, hidesApplication };

    static BackupError newerVersion(std::int64_t fileVersion) {
      return BackupError(Kind::newerVersion, fileVersion);
    }
    static BackupError notABackup() { return BackupError(Kind::notABackup, 0); }
    static BackupError unreadableProfiles() { return BackupError(Kind::unreadableProfiles, 0); }
    // The file turns off both the menu-bar item and the Dock icon, which leaves no way to reach the
    // application.
    static BackupError hidesApplication() { return BackupError(Kind::hidesApplication, 0); }

    Kind kind() const { return kind_; }
    // The file's version, for newerVersion.
    std::int64_t fileVersion() const { return fileVersion_; }
    QString message() const override;
    bool operator==(const BackupError& other) const {
      return kind_ == other.kind_ && fileVersion_ == other.fileVersion_;
    }

   private:
    BackupError(Kind kind, std::int64_t fileVersion) : kind_(kind), fileVersion_(fileVersion) {}
    Kind kind_;
    std::int64_t fileVersion_;
  };

  // What a read file holds.
  struct Contents {
    // Only keys of keys().
    std::map<QString, PropertyListValue> values;
    // In the file's order.
    std::vector<DeviceProfile> profiles;

    // Writes every value, unchanged, into `defaults`; keys the file lacks are left alone. Returns the
    // number of values written.
    std::int64_t writeSettings(Defaults& defaults) const;
    // writeSettings, then every store that keeps values read from `defaults` reads them again, so
    // that its stale values do not overwrite the restored ones at its next write.
    std::int64_t restore(Defaults& defaults, const std::vector<DefaultsReloadable*>& stores) const;

    bool operator==(const Contents&) const = default;
  };

  // The file's bytes. Throws PropertyListError or EncodingError when a profile or the date has no
  // property-list form.
  static QByteArray exportSettings(const Defaults& defaults, const std::vector<DeviceProfile>& profiles,
                                   const QDateTime& date);

  // Checks, in this order: a property list of at most maxFileSize bytes, a dictionary root, the
  // format, a "values" dictionary (all notABackup), a version not above ours (newerVersion), readable
  // profiles (unreadableProfiles). The file is outside input, so each value of a known key must then
  // have the type its setting is stored as (else it is left out and the current value stays), numbers
  // are brought into the ranges the settings pages allow, shortcuts that would take over typing or
  // repeat another action's combination are dropped, and a file that turns off both the menu-bar item
  // and the Dock icon is refused (hidesApplication). Throws only BackupError; writes nowhere.
  static Contents read(const QByteArray& data);

  // One value of the file as it may be stored under `key`: the value, a corrected one, or none for a
  // value that is not of its setting's type.
  static std::optional<PropertyListValue> checkedValue(const QString& key, const PropertyListValue& value);
};

}  // namespace zor
