#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "ZorCore/Model/ButtonAction.h"
#include "ZorCore/Model/ButtonAssignment.h"
#include "ZorCore/Model/MouseScrollSettings.h"
#include "ZorCore/Support/ClosedRange.h"
#include "ZorCore/Support/Defaults.h"
#include "ZorCore/Support/EnumTable.h"

namespace zor {

// The user's preferences, over one defaults object. Every key is read once at creation; from then on
// the properties are the truth and every assignment writes its key at once. Main thread only.
//
// `changed()` is emitted after an assignment that changed a value, after every in-place edit, and
// after a reload that found other values; an assignment of the value already held writes the key
// again and emits nothing.
class ZorSettings final : public QObject, public DefaultsReloadable {
  Q_OBJECT

 public:
  enum class Appearance { dark, light, system };
  enum class Theme { graphite, ocean, plum, sand, highContrast };
  enum class Language { system, portuguese, english, spanish };

  // Device key (a DeviceID's raw value) → control → the control whose function it performs.
  using ButtonRemaps = std::map<QString, std::map<std::uint16_t, std::uint16_t>>;
  // Device key → control → assignment.
  using DeviceButtonAssignments = std::map<QString, ButtonAssignments>;
  // Device key → bundle identifier → control → assignment.
  using AppButtonAssignments = std::map<QString, PerAppButtonAssignments>;
  using HotKeys = std::map<ZorAction, KeyShortcut>;
  // Device key → the picture chosen for it.
  using DeviceArtwork = std::map<QString, QString>;

  // The keys a settings backup copies: every key of the store but the onboarding flag, and the
  // system's "AppleLanguages".
  static const QStringList& backupKeys();

  // What the settings pages let the user choose; values from elsewhere (a backup) are brought into
  // these ranges before they are stored.
  static constexpr ClosedRange<std::int64_t> lowBatteryThresholdRange{5, 50};
  static constexpr ClosedRange<std::int64_t> batteryPollMinutesRange{1, 60};
  static constexpr ClosedRange<std::int64_t> batteryHistoryDaysRange{1, 365};
  // Whether a global shortcut leaves ordinary typing alone: a function key F1–F20 (by its Mac key
  // code), or at least one of control, option and command (shift alone does not count).
  static bool isAllowedHotKey(const KeyShortcut& shortcut);

  // `defaults` must outlive the store. Reads every key; writes nothing.
  explicit ZorSettings(Defaults& defaults, QObject* parent = nullptr);

  Defaults& defaults() const { return defaults_; }

  Appearance appearance() const { return v_.appearance; }
  void setAppearance(Appearance value);
  Theme theme() const { return v_.theme; }
  void setTheme(Theme value);
  std::int64_t lowBatteryThreshold() const { return v_.lowBatteryThreshold; }
  void setLowBatteryThreshold(std::int64_t value);
  std::int64_t batteryPollMinutes() const { return v_.batteryPollMinutes; }
  void setBatteryPollMinutes(std::int64_t value);
  bool notificationsEnabled() const { return v_.notificationsEnabled; }
  void setNotificationsEnabled(bool value);
  bool autoConnect() const { return v_.autoConnect; }
  void setAutoConnect(bool value);
  bool showMenuBarExtra() const { return v_.showMenuBarExtra; }
  void setShowMenuBarExtra(bool value);
  bool menuBarShowsBattery() const { return v_.menuBarShowsBattery; }
  void setMenuBarShowsBattery(bool value);
  bool showInDock() const { return v_.showInDock; }
  void setShowInDock(bool value);
  bool announceConnections() const { return v_.announceConnections; }
  void setAnnounceConnections(bool value);
  bool onboardingCompleted() const { return v_.onboardingCompleted; }
  void setOnboardingCompleted(bool value);
  std::int64_t batteryHistoryDays() const { return v_.batteryHistoryDays; }
  void setBatteryHistoryDays(std::int64_t value);

  const ButtonRemaps& buttonRemaps() const { return v_.buttonRemaps; }
  void setButtonRemaps(ButtonRemaps value);
  const DeviceButtonAssignments& buttonAssignments() const { return v_.buttonAssignments; }
  void setButtonAssignments(DeviceButtonAssignments value);
  const AppButtonAssignments& appButtonAssignments() const { return v_.appButtonAssignments; }
  void setAppButtonAssignments(AppButtonAssignments value);
  const HotKeys& hotKeys() const { return v_.hotKeys; }
  void setHotKeys(HotKeys value);
  const MouseScrollSettings& mouseScrolling() const { return v_.mouseScrolling; }
  void setMouseScrolling(MouseScrollSettings value);
  const DeviceArtwork& deviceArtwork() const { return v_.deviceArtwork; }
  void setDeviceArtwork(DeviceArtwork value);
  const std::optional<QString>& analogHeadphonesID() const { return v_.analogHeadphonesID; }
  void setAnalogHeadphonesID(std::optional<QString> value);
  Language language() const { return v_.language; }
  // Also sets "AppleLanguages" to this one language, or removes it for `system`.
  void setLanguage(Language value);
  // The language of this run: `language` as it was when the store was created.
  Language launchLanguage() const { return launchLanguage_; }

  // In-place edits: the value is changed where it stands, then written and announced as one change,
  // also when the edit changed nothing.
  void editButtonRemaps(const std::function<void(ButtonRemaps&)>& edit);
  void editButtonAssignments(const std::function<void(DeviceButtonAssignments&)>& edit);
  void editAppButtonAssignments(const std::function<void(AppButtonAssignments&)>& edit);
  void editHotKeys(const std::function<void(HotKeys&)>& edit);
  void editMouseScrolling(const std::function<void(MouseScrollSettings&)>& edit);
  void editDeviceArtwork(const std::function<void(DeviceArtwork&)>& edit);

  // Reads every key again (not `launchLanguage`), so that values written into the defaults by a
  // restore are what the running system uses and writes from now on. Writes nothing.
  void reloadFromDefaults() override;

 signals:
  void changed();

 private:
  // The stored properties. Keys, stored forms and defaults are declared once, in ZorSettings.cpp.
  struct Values {
    Appearance appearance{};
    Theme theme{};
    std::int64_t lowBatteryThreshold{};
    std::int64_t batteryPollMinutes{};
    bool notificationsEnabled{};
    bool autoConnect{};
    bool showMenuBarExtra{};
    bool menuBarShowsBattery{};
    bool showInDock{};
    bool announceConnections{};
    bool onboardingCompleted{};
    std::int64_t batteryHistoryDays{};
    ButtonRemaps buttonRemaps;
    DeviceButtonAssignments buttonAssignments;
    AppButtonAssignments appButtonAssignments;
    HotKeys hotKeys;
    MouseScrollSettings mouseScrolling;
    DeviceArtwork deviceArtwork;
    std::optional<QString> analogHeadphonesID;
    Language language{};
    bool operator==(const Values&) const = default;
  };
  struct Declarations;

  Values read() const;
  template <typename T>
  void write(T Values::*field);
  template <typename T>
  void assign(T Values::*field, T value);
  template <typename T>
  void edit(T Values::*field, const std::function<void(T&)>& change);

  Defaults& defaults_;
  Values v_;
  Language launchLanguage_ = Language::system;
};

template <>
struct EnumTable<ZorSettings::Appearance> {
  static constexpr const char* typeName = "Appearance";
  static constexpr EnumCase<ZorSettings::Appearance> cases[] = {
      {ZorSettings::Appearance::dark, "dark", QT_TRANSLATE_NOOP("Zorvane", "Dark")},
      {ZorSettings::Appearance::light, "light", QT_TRANSLATE_NOOP("Zorvane", "Light")},
      {ZorSettings::Appearance::system, "system", QT_TRANSLATE_NOOP("Zorvane", "Match system")},
  };
};

template <>
struct EnumTable<ZorSettings::Theme> {
  static constexpr const char* typeName = "Theme";
  static constexpr EnumCase<ZorSettings::Theme> cases[] = {
      {ZorSettings::Theme::graphite, "graphite", QT_TRANSLATE_NOOP("Zorvane", "Graphite")},
      {ZorSettings::Theme::ocean, "ocean", QT_TRANSLATE_NOOP("Zorvane", "Ocean")},
      {ZorSettings::Theme::plum, "plum", QT_TRANSLATE_NOOP("Zorvane", "Plum")},
      {ZorSettings::Theme::sand, "sand", QT_TRANSLATE_NOOP("Zorvane", "Sand")},
      {ZorSettings::Theme::highContrast, "highContrast", QT_TRANSLATE_NOOP("Zorvane", "High contrast")},
  };
};

// The three language names read the same in every interface language, so only `system` has a
// translation key; displayName(Language) below supplies the others.
template <>
struct EnumTable<ZorSettings::Language> {
  static constexpr const char* typeName = "Language";
  static constexpr EnumCase<ZorSettings::Language> cases[] = {
      {ZorSettings::Language::system, "system", QT_TRANSLATE_NOOP("Zorvane", "Match system")},
      {ZorSettings::Language::portuguese, "pt-BR"},
      {ZorSettings::Language::english, "en"},
      {ZorSettings::Language::spanish, "es"},
  };
};

QString displayName(ZorSettings::Language language);

}  // namespace zor
