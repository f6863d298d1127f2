/*
 * Turns the app's settings and profiles into an XML property list and reads such a file back with
 * checks. exportSettings() gathers the stored values under keys() and converts the profiles by way
 * of their JSON form. read() reverses this without writing any setting: it tests the format and
 * version, then decodes the profiles, then passes each known value through checkedValue(). A
 * setting that fails its check is dropped alone, while an unreadable profile refuses the whole
 * file. The resulting Contents reaches the defaults only through writeSettings() or restore(),
 * which also makes the given stores reload.
 */
#include "ZorCore/Manager/SettingsBackup.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <limits>
#include <set>

#include "ZorCore/Audio/SystemEqualizerStore.h"
#include "ZorCore/Manager/ZorSettings.h"
#include "ZorCore/Support/Coding.h"

namespace zor {

namespace {

// The two fields of a profile that the property-list form holds as dates; the JSON form of the
// records gives them as numbers.
const QStringList& profileDateKeys() {
  // profileToPlist() writes these same two keys as dates, so the names there and here have to
  // agree.
  static const QStringList keys{QStringLiteral("createdAt"), QStringLiteral("updatedAt")};
  return keys;
}

// The coded form of a record as a property-list tree: objects become dictionaries, arrays lists,
// whole numbers integers.
PropertyListValue plistFromJson(const QJsonValue& json) {
  switch (json.type()) {
    case QJsonValue::Bool:
      return PropertyListValue(json.toBool());
    case QJsonValue::Double: {
      // toInteger() returns this value when the number is not a whole one in range. As it is also
      // a possible number, the test below compares the double as well: 3.0 gives integer 3, while
      // 0.5 gives the sentinel, differs from it as a double, and stays real.
      constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
      const qint64 integer = json.toInteger(sentinel);
      if (integer != sentinel || json.toDouble() == static_cast<double>(sentinel))
        return PropertyListValue(integer);
      return PropertyListValue(json.toDouble());
    }
    case QJsonValue::String:
      return PropertyListValue(json.toString());
    case QJsonValue::Array: {
      PropertyListValue::List list;
      for (const QJsonValue& item : json.toArray()) list.push_back(plistFromJson(item));
      return PropertyListValue(std::move(list));
    }
    case QJsonValue::Object: {
      PropertyListValue::Dictionary dictionary;
      const QJsonObject object = json.toObject();
      for (auto it = object.begin(); it != object.end(); ++it)
        dictionary.emplace(it.key(), plistFromJson(it.value()));
      return PropertyListValue(std::move(dictionary));
    }
    default:
      // Nothing in exportSettings() catches this, so a null anywhere in a profile's JSON form ends
      // the export.
      throw PropertyListError(QStringLiteral("a null value has no property-list form"));
  }
}

// Carries no detail and stays within this part: readProfiles() turns it into the error that
// callers see.
struct UnreadableProfiles {};

// The reverse, for reading profiles back through their JSON decoders. Bytes and dates have no place
// in a profile but under its two date keys, so they make it unreadable.
QJsonValue jsonFromPlist(const PropertyListValue& value) {
  // The kind decides which accessor may be dereferenced, so each case has to use the one that
  // matches it. Lists and dictionaries recurse, and one unsuitable item deep inside fails the
  // whole value.
  switch (value.kind()) {
    case PropertyListValue::Kind::text:
      return QJsonValue(*value.text());
    case PropertyListValue::Kind::integer:
      return QJsonValue(static_cast<qint64>(*value.integer()));
    case PropertyListValue::Kind::real:
      return QJsonValue(*value.real());
    case PropertyListValue::Kind::boolean:
      return QJsonValue(*value.boolean());
    case PropertyListValue::Kind::list: {
      QJsonArray array;
      for (const auto& item : *value.list()) array.append(jsonFromPlist(item));
      return array;
    }
    case PropertyListValue::Kind::dictionary: {
      QJsonObject object;
      for (const auto& [key, item] : *value.dictionary()) object.insert(key, jsonFromPlist(item));
      return object;
    }
    case PropertyListValue::Kind::bytes:
    case PropertyListValue::Kind::date:
      break;
  }
  throw UnreadableProfiles{};
}

// Converts the JSON form first and then puts real dates in place of the numbers found there.
// insert_or_assign is needed for that, since a plain insert would keep the number.
PropertyListValue profileToPlist(const DeviceProfile& profile) {
  PropertyListValue tree = plistFromJson(toJson(profile));
  auto& dictionary = *tree.dictionary();
  dictionary.insert_or_assign(QStringLiteral("createdAt"), PropertyListValue(profile.createdAt));
  dictionary.insert_or_assign(QStringLiteral("updatedAt"), PropertyListValue(profile.updatedAt));
  return tree;
}

// Rebuilds the JSON object the profile decoder expects. The two date entries must be real dates
// and go back to their JSON form through toJson(); a number or text in their place makes the
// profile unreadable.
DeviceProfile profileFromPlist(const PropertyListValue& tree) {
  const auto* dictionary = tree.dictionary();
  if (!dictionary) throw UnreadableProfiles{};
  QJsonObject object;
  for (const auto& [key, item] : *dictionary) {
    if (profileDateKeys().contains(key)) {
      const auto date = item.date();
      if (!date) throw UnreadableProfiles{};
      object.insert(key, toJson(*date));
    } else {
      object.insert(key, jsonFromPlist(item));
    }
  }
  return fromJson<DeviceProfile>(object);
}

// All or nothing: with three profiles of which the second is damaged, none is returned. Both catch
// blocks are empty so that either kind of failure reaches the one throw at the end.
std::vector<DeviceProfile> readProfiles(const PropertyListValue& entry) {
  try {
    const auto* list = entry.list();
    if (!list) throw UnreadableProfiles{};
    std::vector<DeviceProfile> profiles;
    profiles.reserve(list->size());
    for (const auto& item : *list) profiles.push_back(profileFromPlist(item));
    return profiles;
  } catch (const UnreadableProfiles&) {
  } catch (const std::exception&) {
  }
  throw SettingsBackup::BackupError::unreadableProfiles();
}

// The stored form of a JSON setting, when the bytes decode as `T`; `correct` may bring the decoded
// value into the pages' bounds before it is encoded again.
template <typename T>
std::optional<PropertyListValue> checkedJson(const PropertyListValue& value,
                                             const std::function<void(T&)>& correct = {}) {
  // Settings of this kind are stored as bytes holding JSON; any other kind of value is refused
  // before decoding.
  const QByteArray* bytes = value.bytes();
  if (!bytes) return std::nullopt;
  try {
    T decoded = decodeJson<T>(*bytes);
    // Without a correction, decoding is only a test and the bytes go back exactly as they came.
    if (!correct) return value;
    correct(decoded);
    // Encoding happens inside the try as well, so a failure here drops the setting just as a
    // failed decode does.
    return PropertyListValue(encodeJson(decoded));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Shortcuts that would take over ordinary typing are dropped, and a combination (key and modifiers)
// is kept on the first action that has it.
void correctHotKeys(ZorSettings::HotKeys& keys) {
  // Key and modifiers together form the entry: the same key with other modifiers is a different
  // shortcut. If two actions share key 8 with modifiers 256, the one met first stays and the other
  // is erased.
  std::set<std::pair<std::uint16_t, std::uint64_t>> seen;
  std::erase_if(keys, [&seen](const auto& entry) {
    const KeyShortcut& shortcut = entry.second;
    // The test for allowed shortcuts runs first, so a refused one is not recorded in `seen`.
    return !ZorSettings::isAllowedHotKey(shortcut) ||
           !seen.emplace(shortcut.keyCode, shortcut.modifiers).second;
  });
}

// Accepts only text that names a value of the enum, and returns it unchanged.
template <TabledEnum E>
std::optional<PropertyListValue> checkedEnum(const PropertyListValue& value) {
  const auto text = value.text();
  if (!text || !fromRaw<E>(*text)) return std::nullopt;
  return value;
}

// A number out of range is moved to the nearest bound instead of being dropped: with a range of 5
// to 50, 80 becomes 50. A value that is not an integer is dropped.
std::optional<PropertyListValue> checkedInteger(const PropertyListValue& value,
                                                ClosedRange<std::int64_t> range) {
  const auto integer = value.integer();
  if (!integer) return std::nullopt;
  return PropertyListValue(range.clamp(*integer));
}

}  // namespace

// Decides by key what a value from a file must look like, and returns it, possibly corrected, or
// nothing when it must not be stored. A key without a branch here ends in nothing, so a key added
// to keys() also needs its own check, or read() will drop it.
std::optional<PropertyListValue> SettingsBackup::checkedValue(const QString& key,
                                                              const PropertyListValue& value) {
  using S = ZorSettings;
  const auto is = [&key](const char* name) { return key == QLatin1StringView(name); };
  if (is("appearance")) return checkedEnum<S::Appearance>(value);
  if (is("theme")) return checkedEnum<S::Theme>(value);
  if (is("languageOverride")) return checkedEnum<S::Language>(value);
  if (is("lowBatteryThreshold")) return checkedInteger(value, S::lowBatteryThresholdRange);
  if (is("batteryPollMinutes")) return checkedInteger(value, S::batteryPollMinutesRange);
  if (is("batteryHistoryDays")) return checkedInteger(value, S::batteryHistoryDaysRange);
  if (is("notificationsEnabled") || is("autoConnect") || is("showMenuBarExtra") ||
      is("menuBarShowsBattery") || is("showInDock") || is("announceConnections")) {
    return value.boolean() ? std::optional(value) : std::nullopt;
  }
  if (is("analogHeadphonesID")) return value.text() ? std::optional(value) : std::nullopt;
  if (is("buttonRemaps.v1")) return checkedJson<S::ButtonRemaps>(value);
  if (is("buttonAssignments.v1")) return checkedJson<S::DeviceButtonAssignments>(value);
  if (is("appButtonAssignments.v1")) return checkedJson<S::AppButtonAssignments>(value);
  // Bad shortcuts are removed one by one, so the setting itself survives, if need be as an empty
  // set.
  if (is("hotKeys.v1")) return checkedJson<S::HotKeys>(value, correctHotKeys);
  if (is("mouseScrolling.v1")) {
    return checkedJson<MouseScrollSettings>(value, [](MouseScrollSettings& s) {
      // Builds the settings anew from the decoded fields, so that the constructor's own rules
      // apply to imported values too.
      s = MouseScrollSettings(s.isEnabled, s.smooth, s.speed, s.direction);
    });
  }
  if (is("deviceArtwork.v1")) {
    const auto* dictionary = value.dictionary();
    if (!dictionary) return std::nullopt;
    // One entry that is not text drops the whole dictionary, not just that entry.
    for (const auto& [name, entry] : *dictionary) {
      if (!entry.text()) return std::nullopt;
    }
    return value;
  }
  if (is("AppleLanguages")) {
    // The one language the store writes there, never a list of the file's own making.
    const auto* list = value.list();
    // The size is tested before front(), which must not be called on an empty list.
    if (!list || list->size() != 1 || !list->front().text()) return std::nullopt;
    const auto language = fromRaw<S::Language>(*list->front().text());
    // The entry must name a concrete language; the system choice is not accepted in this list.
    if (!language || *language == S::Language::system) return std::nullopt;
    return value;
  }
  if (key == QLatin1StringView(SystemEqualizerStore::settingsKey))
    return checkedJson<SystemEqualizerSettings>(value);
  if (key == QLatin1StringView(SystemEqualizerStore::perOutputKey)) {
    const QByteArray* bytes = value.bytes();
    // Bytes that do not parse give a null document, for which isObject() is false, so they are
    // refused too.
    if (!bytes || !QJsonDocument::fromJson(*bytes).isObject()) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

// Used for both export and reading, so that both cover the same settings.
QStringList SettingsBackup::keys() {
  return ZorSettings::backupKeys() + SystemEqualizerStore::storageKeys();
}

QString SettingsBackup::BackupError::message() const {
  switch (kind_) {
    case Kind::newerVersion:
      return QCoreApplication::translate(
                 "Zorvane", "This backup comes from a newer Zorvane (format %1). Update the app first.")
          .arg(fileVersion_);
    case Kind::notABackup:
      return QCoreApplication::translate("Zorvane", "This file is not a Zorvane settings backup.");
    case Kind::unreadableProfiles:
      return QCoreApplication::translate("Zorvane",
                                         "The profiles in this file could not be read. Nothing was changed.");
    case Kind::hidesApplication:
      return QCoreApplication::translate(
          "Zorvane",
          "This backup turns off both the menu-bar item and the taskbar entry, which would leave no way to open "
          "Zorvane. Nothing was changed.");
  }
  return QString();
}

// Overwrites only the keys the backup holds; other settings keep their present values. The result
// counts settings, not profiles.
std::int64_t SettingsBackup::Contents::writeSettings(Defaults& defaults) const {
  for (const auto& [key, value] : values) defaults.setObject(key, value);
  return static_cast<std::int64_t>(values.size());
}

std::int64_t SettingsBackup::Contents::restore(Defaults& defaults,
                                               const std::vector<DefaultsReloadable*>& stores) const {
  const std::int64_t written = writeSettings(defaults);
  // Runs after all values are written, so that no store reloads a mixture of old and restored
  // settings. Null entries are skipped. The profiles in Contents are left to the caller.
  for (DefaultsReloadable* store : stores) {
    if (store) store->reloadFromDefaults();
  }
  return written;
}

QByteArray SettingsBackup::exportSettings(const Defaults& defaults,
                                          const std::vector<DeviceProfile>& profiles, const QDateTime& date) {
  PropertyListValue::Dictionary values;
  for (const QString& key : keys()) {
    // A setting with no stored value is left out of the file, so restoring that file does not
    // touch it.
    if (auto value = defaults.object(key)) values.emplace(key, std::move(*value));
  }
  PropertyListValue::List profileTrees;
  profileTrees.reserve(profiles.size());
  for (const DeviceProfile& profile : profiles) profileTrees.push_back(profileToPlist(profile));

  // read() looks up four of these names, so they have to stay the same on both sides; "exported"
  // is not looked at there.
  const PropertyListValue root(PropertyListValue::Dictionary{
      {QStringLiteral("format"), PropertyListValue(QString::fromLatin1(format))},
      {QStringLiteral("version"), PropertyListValue(version)},
      {QStringLiteral("exported"), PropertyListValue(date)},
      {QStringLiteral("values"), PropertyListValue(std::move(values))},
      {QStringLiteral("profiles"), PropertyListValue(std::move(profileTrees))},
  });
  return root.toXml();
}

SettingsBackup::Contents SettingsBackup::read(const QByteArray& data) {
  // Tested before parsing, so that an oversized file costs no parsing work.
  if (data.size() > maxFileSize) throw BackupError::notABackup();
  // The XML form only: libplist's binary reader copies every shared object, so a few hundred bytes
  // of binary property list can expand without bound.
  const auto root = PropertyListValue::fromXml(data);
  if (!root || !root->dictionary()) throw BackupError::notABackup();
  const auto& dictionary = *root->dictionary();

  // The pointer returned leads into `root` and is valid only as long as `root` lives.
  const auto entry = [&dictionary](const char* key) -> const PropertyListValue* {
    auto it = dictionary.find(QString::fromLatin1(key));
    return it == dictionary.end() ? nullptr : &it->second;
  };

  const PropertyListValue* formatEntry = entry("format");
  if (!formatEntry || !formatEntry->text() || *formatEntry->text() != QLatin1StringView(format)) {
    throw BackupError::notABackup();
  }
  const PropertyListValue* valuesEntry = entry("values");
  if (!valuesEntry || !valuesEntry->dictionary()) throw BackupError::notABackup();
  if (const PropertyListValue* versionEntry = entry("version")) {
    // Only a version above the current one is refused. An equal or lower one passes, and so does a
    // file whose version is missing or not an integer.
    if (auto fileVersion = versionEntry->integer(); fileVersion && *fileVersion > version) {
      throw BackupError::newerVersion(*fileVersion);
    }
  }

  Contents contents;
  // The entry may be missing, which leaves the profiles empty; one that is present must be
  // readable in full, or the file is refused.
  if (const PropertyListValue* profilesEntry = entry("profiles"))
    contents.profiles = readProfiles(*profilesEntry);

  const QStringList known = keys();
  for (const auto& [key, value] : *valuesEntry->dictionary()) {
    // Unknown keys are passed over without an error, so a file cannot write settings outside
    // keys().
    if (!known.contains(key)) continue;
    if (auto checked = checkedValue(key, value)) contents.values.emplace(key, std::move(*checked));
  }
  const auto isOff = [&contents](const char* key) {
    auto it = contents.values.find(QString::fromLatin1(key));
    // True only for a setting that is present and false. A missing one does not count as off, even
    // if the stored setting happens to be.
    return it != contents.values.end() && it->second.boolean() == false;
  };
  // Tested after the loop, since either key may come first, and on the checked values, which are
  // the ones that would be written.
  if (isOff("showMenuBarExtra") && isOff("showInDock")) throw BackupError::hidesApplication();
  return contents;
}

}  // namespace zor
