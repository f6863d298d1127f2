/*
 * Checks the path of settings through a backup file: exportSettings() turns stored values and
 * profiles into an XML property list, read() checks such a file and returns its contents or throws
 * a BackupError, and writeSettings() or restore() puts the values into a defaults store. Values
 * are filtered and clamped in read(), so what it returns is already what a write would store.
 * Tests of bad input start from a root that reads well, change an entry, and pass the bytes on, so
 * a failure can be put down to that change. No state is shared between tests.
 */
#include <gtest/gtest.h>

#include <QTimeZone>
#include <source_location>

#include "Support/ExpectError.h"
#include "Support/RecordingDefaults.h"
#include "ZorCore/Audio/SystemEqualizerSettings.h"
#include "ZorCore/Manager/SettingsBackup.h"
#include "ZorCore/Manager/ZorSettings.h"
#include "ZorCore/Support/Coding.h"

namespace zor {
namespace {

using test::RecordingDefaults;
using BackupError = SettingsBackup::BackupError;
using Dict = PropertyListValue::Dictionary;
using List = PropertyListValue::List;

// Qt::ISODate also parses fractions of a second, so the .250 in sampleProfile() reaches the
// exporter.
QDateTime utc(const char* iso) {
  return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

// The values are picked to be hard to carry over: an id in lower case, a creation time with
// milliseconds, two devices with different fields set, and nested button maps, one of them with an
// empty inner map.
DeviceProfile sampleProfile() {
  ButtonConfiguration buttons;
  buttons.remaps = {{83, 82}};
  buttons.assignments = {{86, ButtonAssignment::action(ButtonAction::system(SystemAction::copy))}};
  buttons.appAssignments = {{"com.app", {}}};
  return DeviceProfile{
      .id = QUuid::fromString(QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427")),
      .name = "Work",
      .symbolName = "briefcase",
      .settings = {{DeviceID("usb:046d:b034"), DeviceSettingsSnapshot{.dpi = 1600, .buttons = buttons}},
                   {DeviceID("bt:AA:BB"), DeviceSettingsSnapshot{.speakToChat = true, .deviceName = "WH"}}},
      .applyOnConnect = true,
      .createdAt = utc("2025-03-04T05:06:07.250Z"),
      .updatedAt = utc("2025-03-05T00:00:00Z"),
  };
}

// A backup file with the given entries in its root dictionary.
QByteArray backupWith(Dict root) {
  return PropertyListValue(std::move(root)).toXml();
}

// The default argument is evaluated at the call, so a missing error is reported at the test's own
// line rather than in here. The comparison is skipped when nothing was caught, since there is no
// error to dereference.
void expectReadError(const QByteArray& file, const BackupError& expected,
                     std::source_location where = std::source_location::current()) {
  if (const auto error = test::expectError<BackupError>([&] { SettingsBackup::read(file); }, where)) {
    EXPECT_EQ(*error, expected) << error->message().toStdString();
  }
}

// A root that read() accepts, for tests to alter. It has no "exported" entry, which read()
// therefore doesn't require.
Dict validRoot() {
  return Dict{{"format", "app.zorvane.settings"}, {"version", 1}, {"values", Dict{}}, {"profiles", List{}}};
}

TEST(SettingsBackup, KeysAreTheStoresFollowedByTheEqualizers) {
  const QStringList keys = SettingsBackup::keys();
  // Asserted before the slices below: 20 store keys and 2 equalizer keys. A key added to either
  // group has to be counted here as well.
  ASSERT_EQ(keys.size(), 22);
  EXPECT_EQ(keys.mid(0, 20), ZorSettings::backupKeys());
  EXPECT_EQ(keys.mid(20), (QStringList{"systemEqualizer.v1", "systemEqualizer.perOutput.v1"}));
}

// Settings that were never set are not exported with their default values, so "values" is an empty
// dictionary. Writing such a backup returns 0 and doesn't touch the target at all.
TEST(SettingsBackup, EmptyExportReadsBackEmpty) {
  InMemoryDefaults defaults;
  const QByteArray file = SettingsBackup::exportSettings(defaults, {}, utc("2025-01-01T00:00:00Z"));
  const auto root = PropertyListValue::fromXml(file);
  ASSERT_TRUE(root);
  EXPECT_EQ(*root, PropertyListValue(Dict{{"format", "app.zorvane.settings"},
                                          {"version", 1},
                                          {"exported", utc("2025-01-01T00:00:00Z")},
                                          {"values", Dict{}},
                                          {"profiles", List{}}}));
  const auto contents = SettingsBackup::read(file);
  EXPECT_EQ(contents, SettingsBackup::Contents{});
  RecordingDefaults target;
  EXPECT_EQ(contents.writeSettings(target), 0);
  EXPECT_TRUE(target.writes.isEmpty());
}

TEST(SettingsBackup, ExportThenReadGivesTheValuesAndProfilesBack) {
  InMemoryDefaults defaults;
  {
    ZorSettings settings(defaults);
    settings.setTheme(ZorSettings::Theme::plum);
    settings.setLowBatteryThreshold(12);
    settings.setShowInDock(false);
    settings.setHotKeys({{ZorAction::openZorvane, KeyShortcut{1, 0x100000, "⌘S"}}});
    settings.setDeviceArtwork({{"usb:1", "mx"}});
    settings.setLanguage(ZorSettings::Language::english);
    settings.setOnboardingCompleted(true);
  }
  defaults.setObject("systemEqualizer.v1", encodeJson(SystemEqualizerSettings{}));
  // Not a backup key, like the onboarding flag set above. Both are in the defaults and must be
  // missing from the file.
  defaults.setObject("traceToFile", true);

  const DeviceProfile profile = sampleProfile();
  // Same content under another id and without settings, so an empty settings list makes the round
  // trip too, and the order of the two profiles can be checked.
  DeviceProfile second = profile;
  second.id = QUuid::createUuid();
  second.settings.clear();
  const QByteArray file =
      SettingsBackup::exportSettings(defaults, {profile, second}, QDateTime::currentDateTimeUtc());
  const auto contents = SettingsBackup::read(file);

  // Starts from everything in the defaults and takes out the two keys that are not backed up. Any
  // other key that export or read() drops makes the comparison fail.
  Dict expected = defaults.dictionaryRepresentation();
  expected.erase("onboardingCompleted.v1");
  expected.erase("traceToFile");
  EXPECT_EQ(contents.values, expected);
  // setLanguage() ends up as a list with one language code under this key, and that is the form
  // the backup carries.
  EXPECT_EQ(contents.values.at("AppleLanguages"), PropertyListValue(List{"en"}));

  ASSERT_EQ(contents.profiles.size(), 2u);
  // Dates in an XML property list have whole seconds, so 05:06:07.250 comes back as 05:06:07. It
  // is the one difference between the exported profile and the one read.
  DeviceProfile wholeSeconds = profile;
  wholeSeconds.createdAt = utc("2025-03-04T05:06:07Z");
  EXPECT_EQ(contents.profiles[0], wholeSeconds);
  EXPECT_EQ(contents.profiles[1].id, second.id);

  // The profile's coded form: upper-case id, dates as dates, settings alternating DeviceID and snapshot.
  const auto root = PropertyListValue::fromXml(file);
  const Dict& tree = *root->dictionary()->at("profiles").list()->at(0).dictionary();
  EXPECT_EQ(*tree.at("id").text(), "1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
  EXPECT_EQ(tree.at("createdAt").date(), utc("2025-03-04T05:06:07Z"));
  EXPECT_EQ(tree.at("applyOnConnect").boolean(), true);
  const List& settings = *tree.at("settings").list();
  ASSERT_EQ(settings.size(), 4u);
  // Two devices give four elements: id, snapshot, id, snapshot. The test doesn't rely on which
  // device comes first, so it looks for the mouse's id at 0 or 2 and takes the snapshot right
  // after it, at 1 or 3.
  const qsizetype mouse = *settings[0].dictionary()->at("rawValue").text() == "usb:046d:b034" ? 0 : 2;
  EXPECT_EQ(settings[mouse + 1].dictionary()->at("dpi").integer(), 1600);
}

// Files with two faults show which check wins. Format and values come first, then the version,
// then the profiles: a wrong format with version 2 is not a backup, while version 7 with broken
// profiles is reported as newer. A user with a newer file is thus told to update, not that the
// profiles are damaged.
TEST(SettingsBackup, ReadChecksInTheirOrder) {
  struct Case {
    const char* what;
    QByteArray file;
    std::optional<BackupError> error;  // nothing: reads
  };
  const auto with =
      [](std::initializer_list<std::pair<const char*, std::optional<PropertyListValue>>> changes) {
        // Each call starts from a fresh valid root. A value replaces or adds the entry and nullopt
        // removes it, so "missing" and "wrong type" can be separate cases.
        Dict root = validRoot();
        for (const auto& [key, value] : changes) {
          if (value) {
            root.insert_or_assign(key, *value);
          } else {
            root.erase(key);
          }
        }
        return backupWith(root);
      };
  // Only the id is wrong and the other fields have their proper types, so the error can only come
  // from the id.
  const PropertyListValue badProfile(List{Dict{{"id", "not-a-uuid"},
                                               {"name", "x"},
                                               {"symbolName", "y"},
                                               {"settings", List{}},
                                               {"applyOnConnect", false},
                                               {"createdAt", utc("2025-01-01T00:00:00Z")},
                                               {"updatedAt", utc("2025-01-01T00:00:00Z")}}});
  const auto notABackup = BackupError::notABackup();
  const auto unreadable = BackupError::unreadableProfiles();
  // Only an integer version above 1 is refused. 0, -5, the text "2" and a missing version all
  // read, and so does a file without profiles, although profiles of the wrong type are an error.
  const Case cases[] = {
      {"no property list", "this is text", notABackup},
      {"binary form", "bplist00\xd0\x08", notABackup},
      {"truncated", backupWith(validRoot()).chopped(20), notABackup},
      {"array root", PropertyListValue(List{"app.zorvane.settings"}).toXml(), notABackup},
      {"empty root", backupWith({}), notABackup},
      {"no format", with({{"format", std::nullopt}}), notABackup},
      {"other format", with({{"format", "com.other.settings"}}), notABackup},
      {"format not text", with({{"format", QByteArray("app.zorvane.settings")}}), notABackup},
      {"no values", with({{"values", std::nullopt}}), notABackup},
      {"values an array", with({{"values", List{}}}), notABackup},
      {"wrong format and newer", with({{"format", "x"}, {"version", 2}}), notABackup},
      {"no values and newer", with({{"values", std::nullopt}, {"version", 2}}), notABackup},
      {"newer", with({{"version", 2}}), BackupError::newerVersion(2)},
      {"newer with bad profiles", with({{"version", 7}, {"profiles", Dict{}}}), BackupError::newerVersion(7)},
      {"version 0", with({{"version", 0}}), std::nullopt},
      {"version -5", with({{"version", -5}}), std::nullopt},
      {"version as text", with({{"version", "2"}}), std::nullopt},
      {"version missing", with({{"version", std::nullopt}}), std::nullopt},
      {"profiles missing", with({{"profiles", std::nullopt}}), std::nullopt},
      {"profiles a dictionary", with({{"profiles", Dict{}}}), unreadable},
      {"profile id no UUID", with({{"profiles", badProfile}}), unreadable},
      {"profile not a dictionary", with({{"profiles", List{"x"}}}), unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.error) {
      expectReadError(c.file, *c.error);
    } else {
      EXPECT_NO_THROW(SettingsBackup::read(c.file));
    }
  }
}

// Each case spoils one field of a properly exported profile: a wrong type, a missing key, or a
// settings list with an id but no snapshot after it. One bad field makes the whole file
// unreadable; the profile is not skipped or filled with defaults.
TEST(SettingsBackup, ProfileFieldOfTheWrongTypeIsUnreadable) {
  const Dict good =
      *PropertyListValue::fromXml(
           SettingsBackup::exportSettings(InMemoryDefaults(), {sampleProfile()}, utc("2025-01-01T00:00:00Z")))
           ->dictionary();
  struct Case {
    const char* key;
    std::optional<PropertyListValue> value;
  };
  const Case cases[] = {
      {"createdAt", 762757567},  // a number, not a date
      {"updatedAt", std::nullopt},  {"applyOnConnect", 1},
      {"name", QByteArray("Work")}, {"settings", List{Dict{{"rawValue", "usb:1"}}}},  // odd pair array
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Copied anew for each case, so one case's change can't carry over into the next.
    Dict root = good;
    Dict profile = *root.at("profiles").list()->at(0).dictionary();
    if (c.value) {
      profile.insert_or_assign(c.key, *c.value);
    } else {
      profile.erase(c.key);
    }
    root.insert_or_assign("profiles", List{profile});
    expectReadError(backupWith(root), BackupError::unreadableProfiles());
  }
  // The untouched export still reads, which ties the errors above to the changed fields.
  EXPECT_NO_THROW(SettingsBackup::read(backupWith(good)));
}

TEST(SettingsBackup, OversizedFileIsRefusedBeforeParsing) {
  QByteArray file = backupWith(validRoot());
  EXPECT_NO_THROW(SettingsBackup::read(file));
  // Spaces before the root element are legal XML, so the padded file is still well formed. It is
  // longer than maxFileSize by the length of the original, and size is the only ground for
  // refusing it.
  file.insert(file.indexOf("<plist"), QByteArray(SettingsBackup::maxFileSize, ' '));
  expectReadError(file, BackupError::notABackup());
}

TEST(SettingsBackup, ErrorMessages) {
  EXPECT_EQ(BackupError::newerVersion(2).message(),
            "This backup comes from a newer Zorvane (format 2). Update the app first.");
  EXPECT_EQ(BackupError::notABackup().message(), "This file is not a Zorvane settings backup.");
  EXPECT_EQ(BackupError::unreadableProfiles().message(),
            "The profiles in this file could not be read. Nothing was changed.");
  // Equality includes the version number. Without that, expectReadError() couldn't tell
  // newerVersion(2) from newerVersion(7).
  EXPECT_NE(BackupError::newerVersion(2), BackupError::newerVersion(3));
}

// Of the six values, three have keys outside the backup set and one has the wrong type, which
// leaves theme and the per-output equalizer. writeSettings() returns that number, 2. Keys that the
// contents lack are neither removed nor reset in the target: appearance stays light and the
// threshold stays 30.
TEST(SettingsBackup, WriteKeepsOnlyKnownKeysAndLeavesOthersAlone) {
  Dict root = validRoot();
  root["values"] = Dict{{"onboardingCompleted.v1", true},
                        {"traceToFile", true},
                        {"elsewhere", "x"},
                        {"theme", "ocean"},
                        {"lowBatteryThreshold", "not a number"},  // left out: the current value stays
                        {"systemEqualizer.perOutput.v1", QByteArray("{}")}};
  const auto contents = SettingsBackup::read(backupWith(root));
  EXPECT_EQ(contents.values.size(), 2u);

  InMemoryDefaults target(Dict{{"appearance", "light"}, {"theme", "sand"}, {"lowBatteryThreshold", 30}});
  EXPECT_EQ(contents.writeSettings(target), 2);
  EXPECT_EQ(target.dictionaryRepresentation(), (Dict{{"appearance", "light"},
                                                     {"theme", "ocean"},
                                                     {"lowBatteryThreshold", 30},
                                                     {"systemEqualizer.perOutput.v1", QByteArray("{}")}}));
}

// A running ZorSettings holds its values in memory and writes a whole map back when one entry is
// edited. If restore() changed only the defaults, the next edit would write the old-mouse map over
// the restored one.
TEST(SettingsBackup, RestoredSettingsAreNotUndoneByTheRunningStore) {
  InMemoryDefaults defaults;
  ZorSettings settings(defaults);
  const auto back = ButtonAssignment::action(ButtonAction::click(MouseClick::back));
  settings.setButtonAssignments({{"old-mouse", {{83, back}}}});

  InMemoryDefaults other;
  {
    ZorSettings source(other);
    source.setButtonAssignments({{"new-mouse", {{86, back}}}});
    source.setTheme(ZorSettings::Theme::ocean);
  }
  const auto contents =
      SettingsBackup::read(SettingsBackup::exportSettings(other, {}, utc("2025-01-01T00:00:00Z")));
  // The running store is passed in so that it takes over the restored values; the theme read from
  // it on the next line is already the new one.
  contents.restore(defaults, {&settings});
  EXPECT_EQ(settings.theme(), ZorSettings::Theme::ocean);

  // The device manager edits one entry; the map it writes is the restored one plus that entry.
  settings.editButtonAssignments(
      [&](ZorSettings::DeviceButtonAssignments& map) { map["new-mouse"][82] = back; });
  // A second store on the same defaults shows what was really saved, not just what the first one
  // has in memory. old-mouse must be gone, and new-mouse must have both 86 from the backup and 82
  // from the edit.
  ZorSettings next(defaults);
  EXPECT_EQ(next.buttonAssignments(),
            (ZorSettings::DeviceButtonAssignments{{"new-mouse", {{86, back}, {82, back}}}}));
  EXPECT_EQ(next.theme(), ZorSettings::Theme::ocean);
}

// A file is outside input: what its values would do is checked before anything is written.
TEST(SettingsBackup, HostileValuesAreCheckedClampedOrLeftOut) {
  const KeyShortcut commandK{40, KeyModifier::command, "⌘K"};
  const KeyShortcut plainA{0, 0, "A"};
  const KeyShortcut shiftA{0, KeyModifier::shift, "⇧A"};
  const KeyShortcut f5{96, 0, "F5"};
  // Plain A and Shift+A are ordinary typing and are dropped, while F5 may stand without a
  // modifier. The two entries with key 40 and Command are the same combination although their
  // labels differ, so only one of them stays.
  const ZorSettings::HotKeys hotKeys{
      {ZorAction::toggleEqualizer, plainA},
      {ZorAction::nextEqualizerPreset, shiftA},
      {ZorAction::cycleNoiseControl, commandK},
      {ZorAction::toggleMicrophone, KeyShortcut{40, KeyModifier::command, "again"}},
      {ZorAction::openZorvane, f5}};
  // Only the speed is out of range. It is clamped to the upper bound and the rest of the object is
  // kept, so one excessive number doesn't cost the other scroll settings.
  const QByteArray scrolling =
      QByteArray(R"({"isEnabled":true,"smooth":true,"speed":1000,"direction":"natural"})");

  struct Case {
    const char* key;
    PropertyListValue value;
    std::optional<PropertyListValue> kept;  // none: left out
  };
  // Integers outside their range are clamped: a threshold of 1000 becomes 50 and -3 becomes 5,
  // while 30 history days stay 30. A wrong type is left out, not converted, so 2.5 is no integer
  // and 1 is no boolean. Collections are taken or dropped whole: one number among the artwork
  // entries discards the valid entry beside it.
  const Case cases[] = {
      {"lowBatteryThreshold", std::int64_t(1000), std::int64_t(50)},
      {"lowBatteryThreshold", std::int64_t(-3), std::int64_t(5)},
      {"lowBatteryThreshold", "20", std::nullopt},
      {"batteryPollMinutes", std::int64_t(0), std::int64_t(1)},
      {"batteryPollMinutes", 2.5, std::nullopt},
      {"batteryHistoryDays", std::int64_t(100000), std::int64_t(365)},
      {"batteryHistoryDays", std::int64_t(30), std::int64_t(30)},
      {"showInDock", "NO", std::nullopt},
      {"autoConnect", std::int64_t(1), std::nullopt},
      {"notificationsEnabled", false, false},
      {"appearance", "Light", std::nullopt},
      {"theme", "ocean", "ocean"},
      {"languageOverride", "../../etc", std::nullopt},
      {"AppleLanguages", List{"en", "fr"}, std::nullopt},
      {"AppleLanguages", List{"es"}, List{"es"}},
      {"analogHeadphonesID", std::int64_t(4), std::nullopt},
      {"deviceArtwork.v1", Dict{{"usb:1", "art:mx"}, {"usb:2", std::int64_t(3)}}, std::nullopt},
      {"buttonRemaps.v1", "not bytes", std::nullopt},
      {"buttonAssignments.v1", QByteArray("[1,2,3]"), std::nullopt},
      {"systemEqualizer.v1", QByteArray("{\"gains\":[1,2]}"), std::nullopt},
      {"systemEqualizer.perOutput.v1", QByteArray("[]"), std::nullopt},
      // Shortcuts that would swallow typing go, and a combination stays on its first action.
      {"hotKeys.v1", encodeJson(hotKeys),
       encodeJson(
           ZorSettings::HotKeys{{ZorAction::cycleNoiseControl, commandK}, {ZorAction::openZorvane, f5}})},
      {"mouseScrolling.v1", scrolling,
       encodeJson(MouseScrollSettings(true, true, MouseScrollSettings::speedRange.upperBound,
                                      MouseScrollDirection::natural))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Dict root = validRoot();
    // One value per file, so the result holds exactly one entry or none, and a dropped value
    // doesn't make read() throw.
    root["values"] = Dict{{c.key, c.value}};
    const auto contents = SettingsBackup::read(backupWith(root));
    if (c.kept) {
      ASSERT_EQ(contents.values.size(), 1u);
      EXPECT_EQ(contents.values.at(c.key), *c.kept);
    } else {
      EXPECT_TRUE(contents.values.empty());
    }
  }
}

TEST(SettingsBackup, AFileThatHidesTheApplicationIsRefused) {
  Dict root = validRoot();
  // Either switch may be off alone; only the pair is refused. The valid theme doesn't save the
  // file, because the error rejects it as a whole.
  root["values"] = Dict{{"showMenuBarExtra", false}, {"showInDock", false}, {"theme", "plum"}};
  expectReadError(backupWith(root), BackupError::hidesApplication());
  EXPECT_EQ(
      BackupError::hidesApplication().message(),
      "This backup turns off both the menu-bar item and the taskbar entry, which would leave no way to open "
      "Zorvane. Nothing was changed.");

  // One of them off, or the other one of the wrong type, is a usable file.
  for (const Dict& values : {Dict{{"showMenuBarExtra", false}, {"showInDock", true}},
                             Dict{{"showMenuBarExtra", false}, {"showInDock", "NO"}}}) {
    // In the second case the text "NO" is left out for its type and doesn't count as turned off,
    // so the file reads and the menu-bar value is kept as false.
    root["values"] = values;
    EXPECT_EQ(SettingsBackup::read(backupWith(root)).values.at("showMenuBarExtra"), PropertyListValue(false));
  }
}

}  // namespace
}  // namespace zor
