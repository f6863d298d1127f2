/*
 * Holds the preferences in memory and mirrors them to the defaults through one table of
 * declarations. Each row ties a member of `Values` to a key, a fallback and a form, and the form
 * alone knows how the value is stored. The constructor and `reloadFromDefaults` walk the whole
 * table to fill a fresh `Values`. A setter goes the other way: `assign` or `edit` changes `v_`
 * first, then finds the member's row and lets its form write from `v_`, and `changed()` comes
 * last, so listeners see the new value.
 */
#include "ZorCore/Manager/ZorSettings.h"

#include <QCoreApplication>
#include <array>
#include <set>
#include <tuple>
#include <type_traits>

#include "ZorCore/Support/Assert.h"
#include "ZorCore/Support/Coding.h"
#include "ZorCore/Support/Log.h"

namespace zor {

namespace {

// How a setting is kept in the defaults. Each form reads its value (the fallback for anything absent,
// of another type or unreadable) and writes it; `alsoWrites` names further keys its writes touch.
struct Form {
  // Empty unless a form hides it with a list of its own, as `LanguageForm` does;
  // `appendBackupKeys` reads it for each row, so a form must list here every extra key that its
  // `write` touches.
  static constexpr std::array<const char*, 0> alsoWrites{};
};

// Text: the raw value.
template <TabledEnum E>
struct EnumForm : Form {
  using Value = E;
  // Text that is no raw value of E, such as "blue" for the theme, reads as the fallback just like
  // an absent key.
  static E read(const Defaults& defaults, const QString& key, E fallback) {
    const auto text = defaults.string(key);
    return text ? fromRaw<E>(*text).value_or(fallback) : fallback;
  }
  static void write(Defaults& defaults, const QString& key, E value) {
    defaults.setObject(key, PropertyListValue(rawValue(value)));
  }
};

struct IntegerForm : Form {
  using Value = std::int64_t;
  static Value read(const Defaults& defaults, const QString& key, Value fallback) {
    const auto value = defaults.object(key);
    return value ? value->integer().value_or(fallback) : fallback;
  }
  static void write(Defaults& defaults, const QString& key, Value value) { defaults.setInteger(key, value); }
};

// Only a stored Boolean counts.
struct BooleanForm : Form {
  using Value = bool;
  static bool read(const Defaults& defaults, const QString& key, bool fallback) {
    const auto value = defaults.object(key);
    return value ? value->boolean().value_or(fallback) : fallback;
  }
  static void write(Defaults& defaults, const QString& key, bool value) { defaults.setBool(key, value); }
};

// The defaults' own Boolean reading: "YES", 1 and the like count too.
struct LenientBooleanForm : BooleanForm {
  // The presence check comes first because a plain Boolean answer could not tell an absent key
  // from a stored false. Only reading is lenient; writing is inherited and stores a plain Boolean.
  static bool read(const Defaults& defaults, const QString& key, bool fallback) {
    return defaults.object(key) ? defaults.boolValue(key) : fallback;
  }
};

// Bytes of UTF-8 JSON text; anything that does not decode as a whole reads as the fallback.
template <typename T>
struct JsonForm : Form {
  using Value = T;
  static T read(const Defaults& defaults, const QString& key, const T& fallback) {
    const auto bytes = defaults.data(key);
    if (!bytes) return fallback;
    try {
      return decodeJson<T>(*bytes);
    } catch (const std::exception&) {
      // Reading runs inside the constructor, so one undecodable entry must cost only its own
      // setting and not stop the store from being created.
      return fallback;
    }
  }
  // A value without a JSON form (a wheel speed that is not a number) leaves the stored value as it
  // is: removing the key would throw away every device's entry over one bad value.
  static void write(Defaults& defaults, const QString& key, const T& value) {
    QByteArray bytes;
    try {
      bytes = encodeJson(value);
    } catch (const std::exception& error) {
      qCWarning(Log::app, "Could not encode %s; the stored value is kept: %s", qUtf8Printable(key),
                error.what());
      return;
    }
    defaults.setObject(key, PropertyListValue(std::move(bytes)));
  }
};

// A dictionary of texts; one value of another type makes the whole of it read as the fallback.
struct TextDictionaryForm : Form {
  using Value = std::map<QString, QString>;
  static Value read(const Defaults& defaults, const QString& key, const Value& fallback) {
    const auto dictionary = defaults.dictionary(key);
    if (!dictionary) return fallback;
    Value texts;
    for (const auto& [name, value] : *dictionary) {
      // A half-read dictionary is never returned: the texts gathered so far are dropped. A stored
      // empty dictionary passes the loop and reads as empty, not as the fallback.
      if (!value.text()) return fallback;
      texts.emplace(name, *value.text());
    }
    return texts;
  }
  static void write(Defaults& defaults, const QString& key, const Value& texts) {
    PropertyListValue::Dictionary dictionary;
    for (const auto& [name, value] : texts) dictionary.emplace(name, PropertyListValue(value));
    defaults.setObject(key, PropertyListValue(std::move(dictionary)));
  }
};

// Text; no value removes the key.
struct OptionalTextForm : Form {
  using Value = std::optional<QString>;
  static Value read(const Defaults& defaults, const QString& key, const Value& fallback) {
    auto text = defaults.string(key);
    return text ? text : fallback;
  }
  static void write(Defaults& defaults, const QString& key, const Value& value) {
    if (value) {
      defaults.setObject(key, PropertyListValue(*value));
    } else {
      // The next read then finds no text and gives the fallback. The one row of this form has no
      // value as its fallback, so clearing the setting survives a restart.
      defaults.removeObject(key);
    }
  }
};

// The raw value, and the system's "AppleLanguages" that picks the interface language at the next
// start: a list of this one language, or removed for `system`.
struct LanguageForm : EnumForm<ZorSettings::Language> {
  static constexpr std::array<const char*, 1> alsoWrites{"AppleLanguages"};
  static void write(Defaults& defaults, const QString& key, ZorSettings::Language value) {
    // The qualified name is needed: this `write` hides the inherited one, and a bare call would
    // call itself. For `portuguese` the setting's own key gets the text "pt-BR" and
    // "AppleLanguages" the list holding just "pt-BR".
    EnumForm::write(defaults, key, value);
    const QString appleLanguages = QString::fromLatin1(alsoWrites[0]);
    if (value == ZorSettings::Language::system) {
      // The raw value "system" is not a language code, so it must not end up in the list; removing
      // the key also clears a language chosen earlier.
      defaults.removeObject(appleLanguages);
    } else {
      defaults.setObject(appleLanguages,
                         PropertyListValue(PropertyListValue::List{PropertyListValue(rawValue(value))}));
    }
  }
};

enum class Backup { included, excluded };

// One row of the table. The form is a type parameter, so the calls are resolved at compile time
// and the row holds data only. A form's `Value` must be exactly the member's type, or the member
// pointer does not fit.
template <typename F, typename Owner>
struct Setting {
  using Value = typename F::Value;
  Value Owner::*field;
  QString key;
  Value fallback;
  Backup backup = Backup::included;

  void read(const Defaults& defaults, Owner& values) const {
    values.*field = F::read(defaults, key, fallback);
  }
  void write(Defaults& defaults, const Owner& values) const { F::write(defaults, key, values.*field); }
  void appendBackupKeys(QStringList& keys) const {
    // Leaves out the form's further keys too, not just the row's own.
    if (backup == Backup::excluded) return;
    keys.append(key);
    for (const char* other : F::alsoWrites) keys.append(QString::fromLatin1(other));
  }
};

}  // namespace

// Every setting once: its property, key, stored form, default and whether a backup carries it.
// Reading, writing, reloading and the backup key list all follow this table; its order is the order
// of the backup keys.
struct ZorSettings::Declarations {
  template <typename F>
  using S = Setting<F, Values>;

  // A tuple, because each row has its own type. A new member of `Values` needs a row here: without
  // one, reading leaves it value-initialised and the first write to it fails the assertion in
  // `find`. Changing a key or a stored form makes values that are already stored unreadable under
  // the new declaration, so they fall back to the default.
  static const auto& all() {
    static const auto table = std::make_tuple(
        S<EnumForm<Appearance>>{&Values::appearance, "appearance", Appearance::dark},
        S<EnumForm<Theme>>{&Values::theme, "theme", Theme::graphite},
        S<IntegerForm>{&Values::lowBatteryThreshold, "lowBatteryThreshold", 20},
        S<IntegerForm>{&Values::batteryPollMinutes, "batteryPollMinutes", 5},
        S<BooleanForm>{&Values::notificationsEnabled, "notificationsEnabled", true},
        S<BooleanForm>{&Values::autoConnect, "autoConnect", true},
        S<BooleanForm>{&Values::showMenuBarExtra, "showMenuBarExtra", true},
        S<BooleanForm>{&Values::menuBarShowsBattery, "menuBarShowsBattery", true},
        S<BooleanForm>{&Values::showInDock, "showInDock", true},
        S<BooleanForm>{&Values::announceConnections, "announceConnections", true},
        S<LenientBooleanForm>{&Values::onboardingCompleted, "onboardingCompleted.v1", false,
                              Backup::excluded},
        S<IntegerForm>{&Values::batteryHistoryDays, "batteryHistoryDays", 30},
        S<OptionalTextForm>{&Values::analogHeadphonesID, "analogHeadphonesID", std::nullopt},
        S<JsonForm<ButtonRemaps>>{&Values::buttonRemaps, "buttonRemaps.v1", {}},
        S<JsonForm<DeviceButtonAssignments>>{&Values::buttonAssignments, "buttonAssignments.v1", {}},
        S<JsonForm<AppButtonAssignments>>{&Values::appButtonAssignments, "appButtonAssignments.v1", {}},
        S<JsonForm<HotKeys>>{&Values::hotKeys, "hotKeys.v1", {}},
        S<JsonForm<MouseScrollSettings>>{&Values::mouseScrolling, "mouseScrolling.v1", MouseScrollSettings{}},
        S<TextDictionaryForm>{&Values::deviceArtwork, "deviceArtwork.v1", {}},
        S<LanguageForm>{&Values::language, "languageOverride", Language::system});
    return table;
  }

  // The comma fold visits the rows from first to last. The visitor has to be generic, as it is
  // instantiated for each row type.
  template <typename Visit>
  static void forEach(Visit&& visit) {
    std::apply([&](const auto&... setting) { (visit(setting), ...); }, all());
  }

  // The declaration of one property.
  template <typename T, typename Visit>
  static void find(T Values::*field, Visit&& visit) {
    // Member pointers to different types cannot be compared, so rows of another type are dropped
    // at compile time and the rest are told apart by pointer. For `showInDock`, the seven Boolean
    // rows are compared and one matches.
    int found = 0;
    forEach([&](const auto& setting) {
      if constexpr (std::is_same_v<typename std::decay_t<decltype(setting)>::Value, T>) {
        if (setting.field == field) {
          ++found;
          visit(setting);
        }
      }
    });
    // Zero means the member has no row, two that it was declared twice and has been visited twice
    // by now.
    ZOR_ASSERT(found == 1, );
  }
};

// Built on first use and then shared. The 20 rows give 20 keys: the onboarding flag drops out, and
// "AppleLanguages" follows "languageOverride" at the end.
const QStringList& ZorSettings::backupKeys() {
  static const QStringList keys = [] {
    QStringList list;
    Declarations::forEach([&](const auto& setting) { setting.appendBackupKeys(list); });
    return list;
  }();
  return keys;
}

bool ZorSettings::isAllowedHotKey(const KeyShortcut& shortcut) {
  // F1 to F20.
  static const std::set<std::uint16_t> functionKeys{122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                                    103, 111, 105, 107, 113, 106, 64, 79,  80,  90};
  constexpr std::uint64_t typingSafe = KeyModifier::control | KeyModifier::option | KeyModifier::command;
  // Any one of the three modifier bits is enough. Shift with a letter has none of them and is
  // refused, command with the same letter passes, and F5 passes with no modifier at all.
  return functionKeys.contains(shortcut.keyCode) || (shortcut.modifiers & typingSafe) != 0;
}

// `read()` uses `defaults_`, so that member must stay declared before `v_` in the class; members
// are initialised in declaration order, not in the order written here.
ZorSettings::ZorSettings(Defaults& defaults, QObject* parent)
    : QObject(parent), defaults_(defaults), v_(read()) {
  // Taken once and left alone by `setLanguage` and by reloads, because a new choice takes effect
  // only at the next start.
  launchLanguage_ = v_.language;
}

ZorSettings::Values ZorSettings::read() const {
  Values values;
  Declarations::forEach([&](const auto& setting) { setting.read(defaults_, values); });
  return values;
}

// Compares all values at once, so a restore that changes many settings emits a single signal, and
// one that changes none emits nothing. `v_` is replaced before the signal, so slots already read
// the restored values.
void ZorSettings::reloadFromDefaults() {
  Values fresh = read();
  if (fresh == v_) return;
  v_ = std::move(fresh);
  emit changed();
}

// Takes the value from `v_`, not from an argument, so callers must update the member first.
template <typename T>
void ZorSettings::write(T Values::*field) {
  Declarations::find(field, [this](const auto& setting) { setting.write(defaults_, v_); });
}

// The comparison has to come before the move, which leaves `value` unspecified. The key is written
// even when nothing changed: with no stored threshold the property reads 20, and assigning 20
// stores it without a signal.
template <typename T>
void ZorSettings::assign(T Values::*field, T value) {
  const bool same = v_.*field == value;
  v_.*field = std::move(value);
  write(field);
  if (!same) emit changed();
}

// Works on the live value and keeps no copy to compare with, hence the signal after each edit. The
// write must follow `change`, since it encodes what the member holds by then.
template <typename T>
void ZorSettings::edit(T Values::*field, const std::function<void(T&)>& change) {
  change(v_.*field);
  write(field);
  emit changed();
}

void ZorSettings::setAppearance(Appearance value) {
  assign(&Values::appearance, value);
}
void ZorSettings::setTheme(Theme value) {
  assign(&Values::theme, value);
}
// Stores the number as given; `lowBatteryThresholdRange` is not applied here.
void ZorSettings::setLowBatteryThreshold(std::int64_t value) {
  assign(&Values::lowBatteryThreshold, value);
}
void ZorSettings::setBatteryPollMinutes(std::int64_t value) {
  assign(&Values::batteryPollMinutes, value);
}
void ZorSettings::setNotificationsEnabled(bool value) {
  assign(&Values::notificationsEnabled, value);
}
void ZorSettings::setAutoConnect(bool value) {
  assign(&Values::autoConnect, value);
}
void ZorSettings::setShowMenuBarExtra(bool value) {
  assign(&Values::showMenuBarExtra, value);
}
void ZorSettings::setMenuBarShowsBattery(bool value) {
  assign(&Values::menuBarShowsBattery, value);
}
void ZorSettings::setShowInDock(bool value) {
  assign(&Values::showInDock, value);
}
void ZorSettings::setAnnounceConnections(bool value) {
  assign(&Values::announceConnections, value);
}
void ZorSettings::setOnboardingCompleted(bool value) {
  assign(&Values::onboardingCompleted, value);
}
void ZorSettings::setBatteryHistoryDays(std::int64_t value) {
  assign(&Values::batteryHistoryDays, value);
}
// Replaces the entries of all devices. To change one device and keep the others, use
// `editButtonRemaps`.
void ZorSettings::setButtonRemaps(ButtonRemaps value) {
  assign(&Values::buttonRemaps, std::move(value));
}
void ZorSettings::setButtonAssignments(DeviceButtonAssignments value) {
  assign(&Values::buttonAssignments, std::move(value));
}
void ZorSettings::setAppButtonAssignments(AppButtonAssignments value) {
  assign(&Values::appButtonAssignments, std::move(value));
}
void ZorSettings::setHotKeys(HotKeys value) {
  assign(&Values::hotKeys, std::move(value));
}
void ZorSettings::setMouseScrolling(MouseScrollSettings value) {
  assign(&Values::mouseScrolling, value);
}
void ZorSettings::setDeviceArtwork(DeviceArtwork value) {
  assign(&Values::deviceArtwork, std::move(value));
}
// Passing no value removes the key from the defaults.
void ZorSettings::setAnalogHeadphonesID(std::optional<QString> value) {
  assign(&Values::analogHeadphonesID, std::move(value));
}
// Touches two keys through `LanguageForm`, while `launchLanguage()` keeps its value.
void ZorSettings::setLanguage(Language value) {
  assign(&Values::language, value);
}

// The callback gets the stored map itself and may add, change or erase single devices; afterwards
// the whole map is encoded again under its one key.
void ZorSettings::editButtonRemaps(const std::function<void(ButtonRemaps&)>& change) {
  edit(&Values::buttonRemaps, change);
}
void ZorSettings::editButtonAssignments(const std::function<void(DeviceButtonAssignments&)>& change) {
  edit(&Values::buttonAssignments, change);
}
void ZorSettings::editAppButtonAssignments(const std::function<void(AppButtonAssignments&)>& change) {
  edit(&Values::appButtonAssignments, change);
}
void ZorSettings::editHotKeys(const std::function<void(HotKeys&)>& change) {
  edit(&Values::hotKeys, change);
}
void ZorSettings::editMouseScrolling(const std::function<void(MouseScrollSettings&)>& change) {
  edit(&Values::mouseScrolling, change);
}
void ZorSettings::editDeviceArtwork(const std::function<void(DeviceArtwork&)>& change) {
  edit(&Values::deviceArtwork, change);
}

// Each language is named in itself, so only `system` depends on the translator installed at the
// time of the call.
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
  // Reached only by a value outside the four enumerators, such as one cast from an integer.
  return QString();
}

}  // namespace zor
