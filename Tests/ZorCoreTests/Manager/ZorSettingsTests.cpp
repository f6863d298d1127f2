/*
 * Runs ZorSettings against in-memory defaults stores and checks both directions: what a stored
 * property list value reads as, and what each setter stores. Most tests fill a store first and
 * then build ZorSettings on it, because the values are read at construction; after that, only a
 * reload picks up outside writes. RecordingDefaults also logs each mutation as text, such as "set
 * theme", in order, which lets a test prove that nothing was written. A QSignalSpy on the changed
 * signal tells writing apart from notifying. Setup calls are logged and counted too, so a test
 * clears the log or creates the spy after them.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSignalSpy>
#include <cmath>

#include "Support/RecordingDefaults.h"
#include "ZorCore/Manager/ZorSettings.h"

namespace zor {
namespace {

using test::RecordingDefaults;
using Dict = PropertyListValue::Dictionary;
using List = PropertyListValue::List;
using Appearance = ZorSettings::Appearance;
using Theme = ZorSettings::Theme;
using Language = ZorSettings::Language;

// The byte type matters: a PropertyListValue made from it holds data, while a plain literal holds
// a string, which the JSON keys reject.
QByteArray json(const char* text) {
  return QByteArray(text);
}

// Every property of `a` equals the same property of `b`.
void expectSameValues(const ZorSettings& a, const ZorSettings& b) {
  // One expectation per property makes a failure name the property that differs. A property added
  // to ZorSettings has to be added here as well, or the tests that rely on this helper pass
  // without looking at it.
  EXPECT_EQ(a.appearance(), b.appearance());
  EXPECT_EQ(a.theme(), b.theme());
  EXPECT_EQ(a.lowBatteryThreshold(), b.lowBatteryThreshold());
  EXPECT_EQ(a.batteryPollMinutes(), b.batteryPollMinutes());
  EXPECT_EQ(a.notificationsEnabled(), b.notificationsEnabled());
  EXPECT_EQ(a.autoConnect(), b.autoConnect());
  EXPECT_EQ(a.showMenuBarExtra(), b.showMenuBarExtra());
  EXPECT_EQ(a.menuBarShowsBattery(), b.menuBarShowsBattery());
  EXPECT_EQ(a.showInDock(), b.showInDock());
  EXPECT_EQ(a.announceConnections(), b.announceConnections());
  EXPECT_EQ(a.onboardingCompleted(), b.onboardingCompleted());
  EXPECT_EQ(a.batteryHistoryDays(), b.batteryHistoryDays());
  EXPECT_EQ(a.buttonRemaps(), b.buttonRemaps());
  EXPECT_EQ(a.buttonAssignments(), b.buttonAssignments());
  EXPECT_EQ(a.appButtonAssignments(), b.appButtonAssignments());
  EXPECT_EQ(a.hotKeys(), b.hotKeys());
  EXPECT_EQ(a.mouseScrolling(), b.mouseScrolling());
  EXPECT_EQ(a.deviceArtwork(), b.deviceArtwork());
  EXPECT_EQ(a.analogHeadphonesID(), b.analogHeadphonesID());
  EXPECT_EQ(a.language(), b.language());
  // Equal for two objects built from equal stores, since this value is taken at construction.
  EXPECT_EQ(a.launchLanguage(), b.launchLanguage());
}

// Pins the fallback of each property. The tests further down count notifications relative to these
// values, so changing a default here can change their counts too.
TEST(ZorSettings, EmptyDefaultsGiveTheDefaultsAndNothingIsWritten) {
  RecordingDefaults defaults;
  ZorSettings settings(defaults);
  EXPECT_EQ(settings.appearance(), Appearance::dark);
  EXPECT_EQ(settings.theme(), Theme::graphite);
  EXPECT_EQ(settings.lowBatteryThreshold(), 20);
  EXPECT_EQ(settings.batteryPollMinutes(), 5);
  EXPECT_EQ(settings.batteryHistoryDays(), 30);
  EXPECT_TRUE(settings.notificationsEnabled());
  EXPECT_TRUE(settings.autoConnect());
  EXPECT_TRUE(settings.showMenuBarExtra());
  EXPECT_TRUE(settings.menuBarShowsBattery());
  EXPECT_TRUE(settings.showInDock());
  EXPECT_TRUE(settings.announceConnections());
  EXPECT_FALSE(settings.onboardingCompleted());
  EXPECT_TRUE(settings.buttonRemaps().empty());
  EXPECT_TRUE(settings.buttonAssignments().empty());
  EXPECT_TRUE(settings.appButtonAssignments().empty());
  EXPECT_TRUE(settings.hotKeys().empty());
  EXPECT_TRUE(settings.deviceArtwork().empty());
  // The arguments are enabled, smooth, speed and direction, so the default is switched off but
  // already smooth, at speed 1.0.
  EXPECT_EQ(settings.mouseScrolling(),
            MouseScrollSettings::unclamped(false, true, 1.0, MouseScrollDirection::followSystem));
  EXPECT_FALSE(settings.analogHeadphonesID());
  EXPECT_EQ(settings.language(), Language::system);
  EXPECT_EQ(settings.launchLanguage(), Language::system);
  // Reading must leave the store alone, so that an absent key stays absent. The log shows that no
  // mutation was called, and the dictionary shows that no key appeared.
  EXPECT_TRUE(defaults.writes.isEmpty());
  EXPECT_TRUE(defaults.dictionaryRepresentation().empty());
}

// Stores one bad value under one key per row and expects the whole object to equal one built on an
// empty store. This also catches a bad value that disturbs a property other than its own.
TEST(ZorSettings, WronglyTypedOrUnreadableValuesReadAsTheDefault) {
  struct Case {
    const char* key;
    PropertyListValue stored;
  };
  // The C++ type of each literal picks the stored type and is part of the case: "30", 30.0 and
  // true are a string, a real and a Boolean, and none of them passes for an integer setting. In
  // the JSON rows one bad element discards the whole value: [82, action, 83] holds a good pair
  // followed by a key without a value, and the good pair is dropped with it. The onboarding flag
  // gets a list because, unlike the other Booleans, it does accept texts such as "YES".
  const Case cases[] = {
      {"appearance", "Light"},  // a display name, not a raw value
      {"appearance", 1},
      {"theme", "Ocean"},
      {"theme", "OCEAN"},
      {"lowBatteryThreshold", "30"},
      {"lowBatteryThreshold", 30.0},
      {"batteryPollMinutes", true},
      {"batteryHistoryDays", "30"},
      {"notificationsEnabled", 0},
      {"autoConnect", "NO"},
      {"showMenuBarExtra", "false"},
      {"menuBarShowsBattery", 0.0},
      {"showInDock", "NO"},
      {"announceConnections", List{false}},
      {"onboardingCompleted.v1", List{true}},
      {"buttonRemaps.v1", json("not json")},
      {"buttonRemaps.v1", "{\"dev\":[82,83]}"},  // text, not bytes
      {"buttonRemaps.v1", json("{\"dev\":[82]}")},
      {"buttonRemaps.v1", json("{\"dev\":[82,70000]}")},
      {"buttonAssignments.v1", json("{\"dev\":[82,{\"bogus\":{}}]}")},
      {"buttonAssignments.v1", json("{\"dev\":[82,{\"action\":{\"_0\":{\"click\":{\"_0\":\"left\"}}}},83]}")},
      {"appButtonAssignments.v1", json("{\"dev\":{\"com.app\":[82]}}")},
      {"appButtonAssignments.v1", json("{\"dev\":[]}")},
      {"hotKeys.v1", json("[\"openZorvane\"]")},
      {"hotKeys.v1", json("[\"openApp\",{\"keyCode\":1,\"modifiers\":0,\"display\":\"A\"}]")},
      {"mouseScrolling.v1", json("{")},
      {"mouseScrolling.v1", json("{\"isEnabled\":true,\"smooth\":true,\"speed\":2}")},
      {"mouseScrolling.v1", json("{\"isEnabled\":true,\"smooth\":true,\"speed\":2,\"direction\":\"up\"}")},
      {"deviceArtwork.v1", Dict{{"a", "mx"}, {"b", 3}}},
      {"deviceArtwork.v1", List{"mx"}},
      {"deviceArtwork.v1", json("{\"a\":\"mx\"}")},
      {"analogHeadphonesID", 5},
      {"languageOverride", "English"},
      {"languageOverride", "pt-br"},
  };
  // A store without keys yields the defaults, so the expected values need no second list here.
  InMemoryDefaults empty;
  const ZorSettings reference(empty);
  for (const Case& c : cases) {
    // The expectations fail inside the helper, where the row is unknown; the trace adds the key to
    // the message.
    SCOPED_TRACE(c.key);
    // A new store with a single key for each row keeps one row from hiding or causing the failure
    // of another.
    RecordingDefaults defaults(Dict{{c.key, c.stored}});
    ZorSettings settings(defaults);
    expectSameValues(settings, reference);
    // Seeding through the constructor leaves no log entry, so an entry here could only come from
    // ZorSettings.
    EXPECT_TRUE(defaults.writes.isEmpty());
    EXPECT_EQ(defaults.object(c.key), c.stored);  // not rewritten
  }
}

// Counterpart of the previous test: a value of the right type is kept even when it is out of any
// sensible range. Code that uses these numbers has to expect 0, negative and very large ones.
TEST(ZorSettings, StoredValuesAreTakenAsStored) {
  InMemoryDefaults defaults(Dict{
      {"appearance", "light"},
      {"theme", "highContrast"},
      {"lowBatteryThreshold", 0},
      {"batteryPollMinutes", -3},  // no range checks here; users bound it
      {"batteryHistoryDays", 400},
      {"showInDock", false},
      {"onboardingCompleted.v1", "YES"},  // the defaults' own Boolean reading
      {"deviceArtwork.v1", Dict{{"usb:1", "mx-vertical"}}},
      {"analogHeadphonesID", "bt:aa"},
      {"languageOverride", "pt-BR"},
      {"mouseScrolling.v1",
       json("{\"isEnabled\":true,\"smooth\":false,\"speed\":5,\"direction\":\"natural\"}")},
  });
  ZorSettings settings(defaults);
  EXPECT_EQ(settings.appearance(), Appearance::light);
  EXPECT_EQ(settings.theme(), Theme::highContrast);
  EXPECT_EQ(settings.lowBatteryThreshold(), 0);
  EXPECT_EQ(settings.batteryPollMinutes(), -3);
  EXPECT_EQ(settings.batteryHistoryDays(), 400);
  EXPECT_FALSE(settings.showInDock());
  EXPECT_TRUE(settings.onboardingCompleted());
  // The parentheses around the expected value keep the commas inside its braces from splitting the
  // macro's arguments.
  EXPECT_EQ(settings.deviceArtwork(), (ZorSettings::DeviceArtwork{{"usb:1", "mx-vertical"}}));
  EXPECT_EQ(settings.analogHeadphonesID(), "bt:aa");
  // The stored text is the raw value "pt-BR", matched exactly; "pt-br" falls back to the default
  // in the test above.
  EXPECT_EQ(settings.language(), Language::portuguese);
  EXPECT_EQ(settings.launchLanguage(), Language::portuguese);
  // The speed is kept outside its range.
  EXPECT_EQ(settings.mouseScrolling(),
            MouseScrollSettings::unclamped(true, false, 5, MouseScrollDirection::natural));
}

// Pins the JSON layout that already stored settings use. Changing it would make them unreadable,
// and unreadable values silently become defaults.
TEST(ZorSettings, JsonKeysReadTheirStoredForms) {
  // Maps keyed by a control number, a gesture or an action are flat arrays that alternate key and
  // value, while maps keyed by a device or app text are objects. So [82,83,86,80] means 82 to 83
  // and 86 to 80. A case with a payload is an object named after the case, with the payload under
  // "_0", and this nests: action, then click, then "back".
  InMemoryDefaults defaults(Dict{
      {"buttonRemaps.v1", json("{\"dev\":[82,83,86,80]}")},
      {"buttonAssignments.v1", json("{\"dev\":[83,{\"action\":{\"_0\":{\"click\":{\"_0\":\"back\"}}}},"
                                    "82,{\"gestures\":{\"_0\":[\"tap\",{\"nothing\":{}},\"up\",{\"system\":{"
                                    "\"_0\":\"missionControl\"}}]}}]}")},
      {"appButtonAssignments.v1", json("{\"dev\":{\"com.app\":[83,{\"action\":{\"_0\":{\"zor\":{\"_0\":"
                                       "\"openZorvane\"}}}}],\"com.empty\":[]}}")},
      {"hotKeys.v1",
       json("[\"toggleMicrophone\",{\"keyCode\":46,\"modifiers\":1179648,\"display\":\"⇧⌘M\"}]")},
  });
  ZorSettings settings(defaults);
  EXPECT_EQ(settings.buttonRemaps(), (ZorSettings::ButtonRemaps{{"dev", {{82, 83}, {86, 80}}}}));
  EXPECT_EQ(
      settings.buttonAssignments(),
      (ZorSettings::DeviceButtonAssignments{
          {"dev",
           {{83, ButtonAssignment::action(ButtonAction::click(MouseClick::back))},
            {82, ButtonAssignment::gestures(
                     {{GestureDirection::tap, ButtonAction::nothing()},
                      {GestureDirection::up, ButtonAction::system(SystemAction::missionControl)}})}}}}));
  // An app with an empty array keeps its entry with an empty map; it is not dropped while reading.
  EXPECT_EQ(settings.appButtonAssignments(),
            (ZorSettings::AppButtonAssignments{
                {"dev",
                 {{"com.app", {{83, ButtonAssignment::action(ButtonAction::zor(ZorAction::openZorvane))}}},
                  {"com.empty", {}}}}}));
  // The modifiers are stored in decimal: 1179648 is 1048576 + 131072, or 0x120000.
  EXPECT_EQ(settings.hotKeys(),
            (ZorSettings::HotKeys{{ZorAction::toggleMicrophone, KeyShortcut{46, 0x120000, "⇧⌘M"}}}));
}

// Writes each JSON key through its setter and reads the result back through new objects, so that
// writer and reader are checked against each other as well as against fixed text.
TEST(ZorSettings, JsonKeysRoundTripThroughANewStore) {
  InMemoryDefaults defaults;
  {
    // This object ends with the block, so whatever is read after it can only come from the store.
    ZorSettings settings(defaults);
    // Device "b" has no pairs and must still be written, as an empty array.
    settings.setButtonRemaps({{"a", {{82, 83}}}, {"b", {}}});
    settings.setButtonAssignments({{"a",
                                    {{86, ButtonAssignment::defaultGestures(
                                              ButtonAction::shortcut(KeyShortcut{3, 0x100000, "⌘F"}))}}}});
    settings.setAppButtonAssignments(
        {{"a",
          {{"com.x", {{83, ButtonAssignment::action(ButtonAction::openApp(AppLaunch{"com.y", "Y"}))}}}}}});
    settings.setHotKeys({{ZorAction::openZorvane, KeyShortcut{1, 0, "A"}},
                         {ZorAction::nextEqualizerPreset, KeyShortcut{2, 0x40000, "⌃B"}}});
    settings.setMouseScrolling(MouseScrollSettings(true, false, 2.5, MouseScrollDirection::traditional));
    settings.setDeviceArtwork({{"a", "x"}});
    // What is written is bytes of JSON text, in the forms other readers expect.
    const auto remaps = QJsonDocument::fromJson(*defaults.data("buttonRemaps.v1"));
    EXPECT_EQ(remaps, QJsonDocument::fromJson("{\"a\":[82,83],\"b\":[]}"));
    // The keys are actions, not texts, hence an array and not an object.
    EXPECT_TRUE(QJsonDocument::fromJson(*defaults.data("hotKeys.v1")).isArray());
    // Artwork is the exception among the versioned maps: it is stored as a property list
    // dictionary, not as JSON bytes.
    EXPECT_EQ(defaults.object("deviceArtwork.v1"), PropertyListValue(Dict{{"a", "x"}}));
  }
  // Carries only the exported dictionary over to the second store, the way a copy of the settings
  // would travel.
  InMemoryDefaults copy(defaults.dictionaryRepresentation());
  ZorSettings first(defaults);
  ZorSettings second(copy);
  expectSameValues(first, second);
  // The comparison above would also pass if both objects had fallen back to the defaults, so a few
  // values are checked outright.
  EXPECT_EQ(second.buttonRemaps().at("a").at(82), 83);
  EXPECT_EQ(second.hotKeys().size(), 2u);
  EXPECT_EQ(second.mouseScrolling().speed, 2.5);
}

// Separates the two effects of a setter: the store is written on each call, the signal is sent
// only if the new value differs from the held one.
TEST(ZorSettings, AssignmentWritesEveryTimeButNotifiesOnlyOnChange) {
  RecordingDefaults defaults;
  ZorSettings settings(defaults);
  QSignalSpy spy(&settings, &ZorSettings::changed);

  settings.setTheme(Theme::graphite);  // the value it holds
  EXPECT_EQ(spy.count(), 0);
  // Setting the default value still creates the key, so from here on the theme is stored
  // explicitly.
  EXPECT_EQ(defaults.writes, QStringList{"set theme"});
  EXPECT_EQ(defaults.string("theme"), "graphite");

  settings.setTheme(Theme::plum);
  settings.setLowBatteryThreshold(15);
  settings.setShowInDock(false);
  // Artwork is already empty, so this call writes without notifying. Of the four calls only theme,
  // threshold (20 to 15) and dock (true to false) count, which makes 3.
  settings.setDeviceArtwork({});
  EXPECT_EQ(spy.count(), 3);
  EXPECT_EQ(defaults.object("lowBatteryThreshold"), PropertyListValue(15));
  EXPECT_EQ(defaults.object("showInDock"), PropertyListValue(false));

  // A NaN speed is never equal, so it always notifies.
  MouseScrollSettings nan;
  nan.speed = std::nan("");
  settings.setMouseScrolling(nan);
  // The first call would notify anyway, since the held speed was 1.0. The repeated one is the real
  // check: NaN differs from itself, so the count goes from 3 to 5.
  settings.setMouseScrolling(nan);
  EXPECT_EQ(spy.count(), 5);
}

// The edit methods hand the held map to a callback and, unlike the setters, don't compare before
// and after. Callers should therefore expect a signal even from an edit that changes nothing.
TEST(ZorSettings, InPlaceEditWritesTheWholeMapAndAlwaysNotifies) {
  RecordingDefaults defaults;
  ZorSettings settings(defaults);
  settings.setButtonRemaps({{"a", {{82, 83}}}});
  // Created after the setter call above, so that its notification isn't counted.
  QSignalSpy spy(&settings, &ZorSettings::changed);
  defaults.writes.clear();

  // Indexing creates the missing entry for "b". The stored value must contain "a" as well, because
  // a key holds one complete map and can't be updated in part.
  settings.editButtonRemaps([](ZorSettings::ButtonRemaps& remaps) { remaps["b"][86] = 80; });
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(QJsonDocument::fromJson(*defaults.data("buttonRemaps.v1")),
            QJsonDocument::fromJson("{\"a\":[82,83],\"b\":[86,80]}"));

  // An empty edit still produces one write and one notification.
  settings.editDeviceArtwork([](ZorSettings::DeviceArtwork&) {});
  EXPECT_EQ(spy.count(), 2);
  EXPECT_EQ(defaults.writes, (QStringList{"set buttonRemaps.v1", "set deviceArtwork.v1"}));
}

// JSON has no number for NaN or infinity. Such a speed must not replace or remove the stored
// bytes, or the next start would lose the other scroll settings too.
TEST(ZorSettings, ValueWithoutJsonFormKeepsTheStoredOne) {
  RecordingDefaults defaults;
  ZorSettings settings(defaults);
  const MouseScrollSettings good(true, true, 2.0, MouseScrollDirection::natural);
  settings.setMouseScrolling(good);
  settings.setButtonAssignments(
      {{"a", {{83, ButtonAssignment::action(ButtonAction::click(MouseClick::back))}}}});
  // Snapshot of the last good bytes, compared below after the failed writes.
  const auto stored = defaults.object("mouseScrolling.v1");
  defaults.writes.clear();

  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    settings.editMouseScrolling([bad](MouseScrollSettings& s) { s.speed = bad; });
  }
  EXPECT_EQ(defaults.object("mouseScrolling.v1"), stored);
  EXPECT_TRUE(defaults.writes.isEmpty());
  // A second object on the same store shows what a restart would load: the good settings, and the
  // assignments under their own key untouched.
  ZorSettings next(defaults);
  EXPECT_EQ(next.mouseScrolling(), good);
  EXPECT_EQ(next.buttonAssignments(), settings.buttonAssignments());
}

// No headphones is represented by an absent key, not by an empty text. The first write matters:
// without it the key would be missing from the start and the check would prove nothing.
TEST(ZorSettings, HeadphonesNoneRemovesTheKey) {
  RecordingDefaults defaults;
  ZorSettings settings(defaults);
  settings.setAnalogHeadphonesID("usb:5");
  EXPECT_EQ(defaults.string("analogHeadphonesID"), "usb:5");
  settings.setAnalogHeadphonesID(std::nullopt);
  EXPECT_FALSE(defaults.object("analogHeadphonesID"));
  EXPECT_EQ(defaults.writes.last(), "remove analogHeadphonesID");
}

// AppleLanguages is the macOS preference that decides the localization of a process at launch, so
// a language choice has to maintain it next to the app's own key.
TEST(ZorSettings, LanguageWritesItsKeyAndAppleLanguages) {
  RecordingDefaults defaults;
  ZorSettings settings(defaults);
  QSignalSpy spy(&settings, &ZorSettings::changed);

  settings.setLanguage(Language::english);
  // Repeating the choice writes both keys again, in the same order, but doesn't notify.
  settings.setLanguage(Language::english);
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(defaults.writes, (QStringList{"set languageOverride", "set AppleLanguages",
                                          "set languageOverride", "set AppleLanguages"}));

  settings.setLanguage(Language::spanish);
  EXPECT_EQ(defaults.string("languageOverride"), "es");
  EXPECT_EQ(defaults.object("AppleLanguages"), PropertyListValue(List{"es"}));

  // Following the system means removing AppleLanguages, so that the system's own list applies
  // again. The override key isn't removed but holds the text "system".
  settings.setLanguage(Language::system);
  EXPECT_EQ(defaults.string("languageOverride"), "system");
  EXPECT_FALSE(defaults.object("AppleLanguages"));
  EXPECT_EQ(defaults.writes.last(), "remove AppleLanguages");
  // Three language changes later this is still the value read at construction, so comparing it
  // with the current language tells whether a choice has yet to take effect.
  EXPECT_EQ(settings.launchLanguage(), Language::system);

  settings.setLanguage(Language::portuguese);
  EXPECT_EQ(defaults.object("AppleLanguages"), PropertyListValue(List{"pt-BR"}));
  // Stands for the next launch: the new object starts with the stored language while the old one
  // keeps its launch value.
  ZorSettings next(defaults);
  EXPECT_EQ(next.launchLanguage(), Language::portuguese);
  EXPECT_EQ(settings.launchLanguage(), Language::system);
}

// Raw values are what gets stored, so they must stay exactly as they are; display names are free
// texts that don't convert back.
TEST(ZorSettings, EnumerationsRawValuesAndNames) {
  EXPECT_EQ(allCases<Language>(), (std::vector<Language>{Language::system, Language::portuguese,
                                                         Language::english, Language::spanish}));
  EXPECT_EQ(allCases<Theme>().size(), 5u);
  EXPECT_EQ(rawValue(Language::portuguese), "pt-BR");
  EXPECT_EQ(rawValue(Theme::highContrast), "highContrast");
  EXPECT_EQ(fromRaw<Language>(u"es"), Language::spanish);
  // Matching is case-sensitive, which is why a stored "English" or "Light" reads as the default.
  EXPECT_FALSE(fromRaw<Language>(u"ES"));
  EXPECT_FALSE(fromRaw<Appearance>(u"Dark"));
  EXPECT_EQ(displayName(Appearance::system), "Match system");
  EXPECT_EQ(displayName(Theme::highContrast), "High contrast");
  EXPECT_EQ(displayName(Language::system), "Match system");
  EXPECT_EQ(displayName(Language::portuguese), "Português (Brasil)");
  EXPECT_EQ(displayName(Language::spanish), "Español");
}

// Checks the list twice: against fixed text including the order, then against the keys that the
// setters really write, which exposes a new setting that was left out of the list.
TEST(ZorSettings, BackupKeysAreEveryKeyButOnboardingPlusAppleLanguages) {
  const QStringList& keys = ZorSettings::backupKeys();
  EXPECT_EQ(keys, (QStringList{"appearance",
                               "theme",
                               "lowBatteryThreshold",
                               "batteryPollMinutes",
                               "notificationsEnabled",
                               "autoConnect",
                               "showMenuBarExtra",
                               "menuBarShowsBattery",
                               "showInDock",
                               "announceConnections",
                               "batteryHistoryDays",
                               "analogHeadphonesID",
                               "buttonRemaps.v1",
                               "buttonAssignments.v1",
                               "appButtonAssignments.v1",
                               "hotKeys.v1",
                               "mouseScrolling.v1",
                               "deviceArtwork.v1",
                               "languageOverride",
                               "AppleLanguages"}));

  // Every key a fully set store writes is listed, but the onboarding flag.
  InMemoryDefaults defaults;
  ZorSettings settings(defaults);
  // Each setter has to be called once. Empty maps are enough, because a setter writes even when
  // the value doesn't change.
  settings.setAppearance(Appearance::light);
  settings.setTheme(Theme::sand);
  settings.setLowBatteryThreshold(1);
  settings.setBatteryPollMinutes(1);
  settings.setNotificationsEnabled(false);
  settings.setAutoConnect(false);
  settings.setShowMenuBarExtra(false);
  settings.setMenuBarShowsBattery(false);
  settings.setShowInDock(false);
  settings.setAnnounceConnections(false);
  settings.setOnboardingCompleted(true);
  settings.setBatteryHistoryDays(1);
  settings.setButtonRemaps({});
  settings.setButtonAssignments({});
  settings.setAppButtonAssignments({});
  settings.setHotKeys({});
  settings.setMouseScrolling({});
  settings.setDeviceArtwork({});
  // Needs a value, since none would remove the key. The language below is likewise not the system
  // one, which would remove AppleLanguages.
  settings.setAnalogHeadphonesID("x");
  settings.setLanguage(Language::english);
  QStringList written;
  for (const auto& [key, value] : defaults.dictionaryRepresentation()) {
    if (key != "onboardingCompleted.v1") written.append(key);
  }
  // Both sides are sorted because only membership counts here; the order was checked above.
  written.sort();
  QStringList sorted = keys;
  sorted.sort();
  EXPECT_EQ(written, sorted);
}

// Covers writes that bypass the setters, such as a restored backup: the object doesn't see them
// until it is told to reload.
TEST(ZorSettings, ReloadTakesValuesWrittenBehindItsBack) {
  RecordingDefaults defaults;
  ZorSettings settings(defaults);
  QSignalSpy spy(&settings, &ZorSettings::changed);

  settings.reloadFromDefaults();
  // A reload that finds equal values stays silent.
  EXPECT_EQ(spy.count(), 0);

  defaults.setObject("theme", "ocean");
  defaults.setObject("languageOverride", "es");
  defaults.writes.clear();
  settings.reloadFromDefaults();
  // Two properties changed, but one reload sends one signal.
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(settings.theme(), Theme::ocean);
  EXPECT_EQ(settings.language(), Language::spanish);
  // A reload updates the language but not the launch language, which belongs to the running
  // process.
  EXPECT_EQ(settings.launchLanguage(), Language::system);
  // Reloading only reads. Even the changed language doesn't write AppleLanguages, as its setter
  // would.
  EXPECT_TRUE(defaults.writes.isEmpty());
}

}  // namespace
}  // namespace zor
