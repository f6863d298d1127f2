#include "ZorCore/Manager/ZorSettings.h"

#include <QCoreApplication>

#include "ZorCore/Support/Coding.h"
#include "ZorCore/Support/Log.h"

namespace zor {

namespace {

constexpr const char* kAppearance = "appearance";
constexpr const char* kTheme = "theme";
constexpr const char* kLowBatteryThreshold = "lowBatteryThreshold";
constexpr const char* kBatteryPollMinutes = "batteryPollMinutes";
constexpr const char* kNotificationsEnabled = "notificationsEnabled";
constexpr const char* kAutoConnect = "autoConnect";
constexpr const char* kShowMenuBarExtra = "showMenuBarExtra";
constexpr const char* kMenuBarShowsBattery = "menuBarShowsBattery";
constexpr const char* kShowInDock = "showInDock";
constexpr const char* kAnnounceConnections = "announceConnections";
constexpr const char* kOnboardingCompleted = "onboardingCompleted.v1";
constexpr const char* kBatteryHistoryDays = "batteryHistoryDays";
constexpr const char* kButtonRemaps = "buttonRemaps.v1";
constexpr const char* kButtonAssignments = "buttonAssignments.v1";
constexpr const char* kAppButtonAssignments = "appButtonAssignments.v1";
constexpr const char* kHotKeys = "hotKeys.v1";
constexpr const char* kMouseScrolling = "mouseScrolling.v1";
constexpr const char* kDeviceArtwork = "deviceArtwork.v1";
constexpr const char* kAnalogHeadphonesID = "analogHeadphonesID";
constexpr const char* kLanguageOverride = "languageOverride";
constexpr const char* kAppleLanguages = "AppleLanguages";

template <TabledEnum E>
E readEnum(const Defaults& defaults, const char* key, E fallback) {
  const auto text = defaults.string(QString::fromLatin1(key));
  if (!text) return fallback;
  return fromRaw<E>(*text).value_or(fallback);
}

std::int64_t readInteger(const Defaults& defaults, const char* key, std::int64_t fallback) {
  const auto value = defaults.object(QString::fromLatin1(key));
  return value ? value->integer().value_or(fallback) : fallback;
}

bool readBool(const Defaults& defaults, const char* key, bool fallback) {
  const auto value = defaults.object(QString::fromLatin1(key));
  return value ? value->boolean().value_or(fallback) : fallback;
}

// Anything that does not decode as a whole reads as the default.
template <typename T>
T readJson(const Defaults& defaults, const char* key, T fallback = T{}) {
  const auto bytes = defaults.data(QString::fromLatin1(key));
  if (!bytes) return fallback;
  try {
    return decodeJson<T>(*bytes);
  } catch (const std::exception&) {
    return fallback;
  }
}

ZorSettings::DeviceArtwork readDeviceArtwork(const Defaults& defaults) {
  const auto dictionary = defaults.dictionary(QString::fromLatin1(kDeviceArtwork));
  if (!dictionary) return {};
  ZorSettings::DeviceArtwork artwork;
  for (const auto& [key, value] : *dictionary) {
    if (!value.text()) return {};
    artwork.emplace(key, *value.text());
  }
  return artwork;
}

}  // namespace

const QStringList& ZorSettings::backupKeys() {
  static const QStringList keys{
      kAppearance,         kTheme,          kLowBatteryThreshold, kBatteryPollMinutes,
      kNotificationsEnabled, kAutoConnect,  kShowMenuBarExtra,    kMenuBarShowsBattery,
      kShowInDock,         kAnnounceConnections, kBatteryHistoryDays, kAnalogHeadphonesID,
      kButtonRemaps,       kButtonAssignments, kAppButtonAssignments, kHotKeys,
      kMouseScrolling,     kDeviceArtwork,  kLanguageOverride,    kAppleLanguages,
  };
  return keys;
}

ZorSettings::ZorSettings(Defaults& defaults, QObject* parent) : QObject(parent), defaults_(defaults), v_(read()) {
  launchLanguage_ = v_.language;
}

ZorSettings::Values ZorSettings::read() const {
  const Defaults& d = defaults_;
  Values v;
  v.appearance = readEnum(d, kAppearance, Appearance::dark);
  v.theme = readEnum(d, kTheme, Theme::graphite);
  v.lowBatteryThreshold = readInteger(d, kLowBatteryThreshold, 20);
  v.batteryPollMinutes = readInteger(d, kBatteryPollMinutes, 5);
  v.notificationsEnabled = readBool(d, kNotificationsEnabled, true);
  v.autoConnect = readBool(d, kAutoConnect, true);
  v.showMenuBarExtra = readBool(d, kShowMenuBarExtra, true);
  v.menuBarShowsBattery = readBool(d, kMenuBarShowsBattery, true);
  v.showInDock = readBool(d, kShowInDock, true);
  v.announceConnections = readBool(d, kAnnounceConnections, true);
  v.onboardingCompleted = d.boolValue(QString::fromLatin1(kOnboardingCompleted));
  v.batteryHistoryDays = readInteger(d, kBatteryHistoryDays, 30);
  v.buttonRemaps = readJson<ButtonRemaps>(d, kButtonRemaps);
  v.buttonAssignments = readJson<DeviceButtonAssignments>(d, kButtonAssignments);
  v.appButtonAssignments = readJson<AppButtonAssignments>(d, kAppButtonAssignments);
  v.hotKeys = readJson<HotKeys>(d, kHotKeys);
  v.mouseScrolling = readJson<MouseScrollSettings>(d, kMouseScrolling);
  v.deviceArtwork = readDeviceArtwork(d);
  v.analogHeadphonesID = d.string(QString::fromLatin1(kAnalogHeadphonesID));
  v.language = readEnum(d, kLanguageOverride, Language::system);
  return v;
}

void ZorSettings::reloadFromDefaults() {
  Values fresh = read();
  if (fresh == v_) return;
  v_ = std::move(fresh);
  emit changed();
}

// --- assignment ---

template <typename T, typename Write>
void ZorSettings::assign(T& field, T value, Write write) {
  const bool same = field == value;
  field = std::move(value);
  write();
  if (!same) emit changed();
}

template <typename T, typename Write>
void ZorSettings::edit(T& field, const std::function<void(T&)>& change, Write write) {
  change(field);
  write();
  emit changed();
}

void ZorSettings::writeText(const char* key, const QString& text) {
  defaults_.setObject(QString::fromLatin1(key), PropertyListValue(text));
}

// A value without a JSON form (a wheel speed that is not a number) leaves the stored value as it
// is: removing the key would throw away every device's entry over one bad value.
template <typename T>
void ZorSettings::writeJson(const char* key, const T& value) {
  QByteArray bytes;
  try {
    bytes = encodeJson(value);
  } catch (const std::exception& error) {
    qCWarning(Log::app, "Could not encode %s; the stored value is kept: %s", key, error.what());
    return;
  }
  defaults_.setObject(QString::fromLatin1(key), PropertyListValue(std::move(bytes)));
}

void ZorSettings::writeDeviceArtwork() {
  PropertyListValue::Dictionary dictionary;
  for (const auto& [key, value] : v_.deviceArtwork) dictionary.emplace(key, PropertyListValue(value));
  defaults_.setObject(QString::fromLatin1(kDeviceArtwork), PropertyListValue(std::move(dictionary)));
}

void ZorSettings::writeLanguage() {
  writeText(kLanguageOverride, rawValue(v_.language));
  if (v_.language == Language::system) {
    defaults_.removeObject(QString::fromLatin1(kAppleLanguages));
  } else {
    defaults_.setObject(QString::fromLatin1(kAppleLanguages),
                        PropertyListValue(PropertyListValue::List{PropertyListValue(rawValue(v_.language))}));
  }
}

void ZorSettings::setAppearance(Appearance value) {
  assign(v_.appearance, value, [this] { writeText(kAppearance, rawValue(v_.appearance)); });
}

void ZorSettings::setTheme(Theme value) {
  assign(v_.theme, value, [this] { writeText(kTheme, rawValue(v_.theme)); });
}

void ZorSettings::setLowBatteryThreshold(std::int64_t value) {
  assign(v_.lowBatteryThreshold, value,
         [this] { defaults_.setInteger(QString::fromLatin1(kLowBatteryThreshold), v_.lowBatteryThreshold); });
}

void ZorSettings::setBatteryPollMinutes(std::int64_t value) {
  assign(v_.batteryPollMinutes, value,
         [this] { defaults_.setInteger(QString::fromLatin1(kBatteryPollMinutes), v_.batteryPollMinutes); });
}

void ZorSettings::setNotificationsEnabled(bool value) {
  assign(v_.notificationsEnabled, value,
         [this] { defaults_.setBool(QString::fromLatin1(kNotificationsEnabled), v_.notificationsEnabled); });
}

void ZorSettings::setAutoConnect(bool value) {
  assign(v_.autoConnect, value, [this] { defaults_.setBool(QString::fromLatin1(kAutoConnect), v_.autoConnect); });
}

void ZorSettings::setShowMenuBarExtra(bool value) {
  assign(v_.showMenuBarExtra, value,
         [this] { defaults_.setBool(QString::fromLatin1(kShowMenuBarExtra), v_.showMenuBarExtra); });
}

void ZorSettings::setMenuBarShowsBattery(bool value) {
  assign(v_.menuBarShowsBattery, value,
         [this] { defaults_.setBool(QString::fromLatin1(kMenuBarShowsBattery), v_.menuBarShowsBattery); });
}

void ZorSettings::setShowInDock(bool value) {
  assign(v_.showInDock, value, [this] { defaults_.setBool(QString::fromLatin1(kShowInDock), v_.showInDock); });
}

void ZorSettings::setAnnounceConnections(bool value) {
  assign(v_.announceConnections, value,
         [this] { defaults_.setBool(QString::fromLatin1(kAnnounceConnections), v_.announceConnections); });
}

void ZorSettings::setOnboardingCompleted(bool value) {
  assign(v_.onboardingCompleted, value,
         [this] { defaults_.setBool(QString::fromLatin1(kOnboardingCompleted), v_.onboardingCompleted); });
}

void ZorSettings::setBatteryHistoryDays(std::int64_t value) {
  assign(v_.batteryHistoryDays, value,
         [this] { defaults_.setInteger(QString::fromLatin1(kBatteryHistoryDays), v_.batteryHistoryDays); });
}

void ZorSettings::setButtonRemaps(ButtonRemaps value) {
  assign(v_.buttonRemaps, std::move(value), [this] { writeJson(kButtonRemaps, v_.buttonRemaps); });
}

void ZorSettings::setButtonAssignments(DeviceButtonAssignments value) {
  assign(v_.buttonAssignments, std::move(value), [this] { writeJson(kButtonAssignments, v_.buttonAssignments); });
}

void ZorSettings::setAppButtonAssignments(AppButtonAssignments value) {
  assign(v_.appButtonAssignments, std::move(value),
         [this] { writeJson(kAppButtonAssignments, v_.appButtonAssignments); });
}

void ZorSettings::setHotKeys(HotKeys value) {
  assign(v_.hotKeys, std::move(value), [this] { writeJson(kHotKeys, v_.hotKeys); });
}

void ZorSettings::setMouseScrolling(MouseScrollSettings value) {
  assign(v_.mouseScrolling, value, [this] { writeJson(kMouseScrolling, v_.mouseScrolling); });
}

void ZorSettings::setDeviceArtwork(DeviceArtwork value) {
  assign(v_.deviceArtwork, std::move(value), [this] { writeDeviceArtwork(); });
}

void ZorSettings::setAnalogHeadphonesID(std::optional<QString> value) {
  assign(v_.analogHeadphonesID, std::move(value), [this] {
    if (v_.analogHeadphonesID) {
      writeText(kAnalogHeadphonesID, *v_.analogHeadphonesID);
    } else {
      defaults_.removeObject(QString::fromLatin1(kAnalogHeadphonesID));
    }
  });
}

void ZorSettings::setLanguage(Language value) {
  assign(v_.language, value, [this] { writeLanguage(); });
}

void ZorSettings::editButtonRemaps(const std::function<void(ButtonRemaps&)>& change) {
  edit(v_.buttonRemaps, change, [this] { writeJson(kButtonRemaps, v_.buttonRemaps); });
}

void ZorSettings::editButtonAssignments(const std::function<void(DeviceButtonAssignments&)>& change) {
  edit(v_.buttonAssignments, change, [this] { writeJson(kButtonAssignments, v_.buttonAssignments); });
}

void ZorSettings::editAppButtonAssignments(const std::function<void(AppButtonAssignments&)>& change) {
  edit(v_.appButtonAssignments, change, [this] { writeJson(kAppButtonAssignments, v_.appButtonAssignments); });
}

void ZorSettings::editHotKeys(const std::function<void(HotKeys&)>& change) {
  edit(v_.hotKeys, change, [this] { writeJson(kHotKeys, v_.hotKeys); });
}

void ZorSettings::editMouseScrolling(const std::function<void(MouseScrollSettings&)>& change) {
  edit(v_.mouseScrolling, change, [this] { writeJson(kMouseScrolling, v_.mouseScrolling); });
}

void ZorSettings::editDeviceArtwork(const std::function<void(DeviceArtwork&)>& change) {
  edit(v_.deviceArtwork, change, [this] { writeDeviceArtwork(); });
}

QString displayName(ZorSettings::Language language) {
  switch (language) {
    case ZorSettings::Language::system:
      return QCoreApplication::translate("Zorvane", "Match system");
    case ZorSettings::Language::portuguese:
      return QStringLiteral("Português (Brasil)");
    case ZorSettings::Language::english:
      return QStringLiteral("English");
    case ZorSettings::Language::spanish:
      return QStringLiteral("Español");
  }
  return QString();
}

}  // namespace zor
