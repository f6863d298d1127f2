/*
 * Covers the settings captured for one device and the profile that maps device IDs to such
 * settings. The snapshot tests treat each setting as present or absent: absent ones leave no key
 * in the JSON, while zero, false and empty lists count as captured. The summary and the emptiness
 * check are tested side by side because they follow different rules. The profile tests then embed
 * snapshots and pin the array form of the settings map, the required keys and the accepted
 * spelling of the ID.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ZorCore/Persistence/DeviceProfile.h"
#include "ZorCore/Support/Coding.h"

namespace zor {
namespace {

QJsonObject parse(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Dates in the stored form count seconds from 2001-01-01 UTC.
QDateTime refDate(qint64 seconds) {
  return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).addSecs(seconds);
}

const ButtonConfiguration remap83to82{{{83, 82}}, {}, {}};

// --- DeviceSettingsSnapshot ---

TEST(DeviceSettingsSnapshotTest, EncodesOnlyCapturedSettings) {
  const DeviceSettingsSnapshot snapshot{.dpi = 1600, .buttons = remap83to82};
  const QJsonObject expected =
      parse(R"({"dpi":1600,"buttons":{"remaps":[83,82],"assignments":[],"appAssignments":{}}})");
  EXPECT_EQ(toJson(snapshot), expected);
  EXPECT_EQ(fromJson<DeviceSettingsSnapshot>(expected), snapshot);

  // An empty object and a snapshot with nothing captured stand for each other, so no key of a
  // snapshot is required.
  EXPECT_EQ(fromJson<DeviceSettingsSnapshot>(QJsonObject()), DeviceSettingsSnapshot{});
  EXPECT_EQ(toJson(DeviceSettingsSnapshot{}), QJsonObject());
}

TEST(DeviceSettingsSnapshotTest, EveryFieldRoundTripsAndNullReadsAsAbsent) {
  // Zero DPI and a false Speak-to-Chat are real values and must survive the round trip; testing a
  // field for truth instead of presence would lose them.
  const DeviceSettingsSnapshot full{
      .dpi = 0,
      .noiseControl = NoiseControlState{.mode = NoiseControlMode::ambientSound, .ambientLevel = 12},
      .equalizerPresetID = 255,
      .equalizerBands = std::vector<std::int64_t>{-10, 0, 10},
      .clearBass = -3,
      .speakToChat = false,
      .buttons = remap83to82,
      .deviceName = "WH-1000XM5",
  };
  EXPECT_EQ(decodeJson<DeviceSettingsSnapshot>(encodeJson(full)), full);

  // An explicit null reads the same as a missing key, though the writer itself leaves absent
  // settings out.
  const auto withNulls =
      fromJson<DeviceSettingsSnapshot>(parse(R"({"dpi":null,"deviceName":null,"clearBass":2})"));
  EXPECT_EQ(withNulls, DeviceSettingsSnapshot{.clearBass = 2});
}

TEST(DeviceSettingsSnapshotTest, UnreadableForms) {
  // 256 is one past the largest preset ID used above, 255. A number given as a string is not
  // converted, "loud" names no mode, and the buttons lack their app map, which shows that an error
  // in a nested value makes the whole snapshot unreadable.
  const char* unreadable[] = {
      R"({"equalizerPresetID":256})",
      R"({"dpi":"1600"})",
      R"({"buttons":{"remaps":[],"assignments":[]}})",
      R"({"noiseControl":{"mode":"loud"}})",
  };
  for (const char* text : unreadable) {
    EXPECT_THROW(fromJson<DeviceSettingsSnapshot>(parse(text)), DecodingError) << text;
  }
}

TEST(DeviceSettingsSnapshotTest, SummaryAndEmptiness) {
  const ButtonConfiguration onlyEmptyApps{{}, {}, {{"com.apple.Safari", {}}}};
  // Control 83 is changed in all three maps and for two apps, yet the summary must say "1
  // changed".
  const ButtonConfiguration oneControlEverywhere{
      {{83, 82}},
      {{83, ButtonAssignment::action(ButtonAction::click(MouseClick::back))}},
      {{"a", {{83, ButtonAssignment()}}}, {"b", {{83, ButtonAssignment()}}}},
  };
  struct Case {
    const char* name;
    DeviceSettingsSnapshot snapshot;
    QStringList summary;
    bool empty;
  };
  // Emptiness and an empty summary are separate things. A device name alone counts as empty, while
  // clear bass alone is not empty although it adds no summary line. A preset and a band list
  // together give a single "Equalizer" line, and captured default buttons still get a line because
  // applying them is a setting in itself.
  const Case cases[] = {
      {"only a device name", {.deviceName = "Mouse"}, {}, true},
      {"dpi of zero", {.dpi = 0}, {"0 DPI"}, false},
      {"clear bass alone", {.clearBass = 4}, {}, false},
      {"empty band list", {.equalizerBands = std::vector<std::int64_t>{}}, {"Equalizer"}, false},
      {"preset alone", {.equalizerPresetID = 3}, {"Equalizer"}, false},
      {"default buttons", {.buttons = ButtonConfiguration{}}, {"Buttons: mouse defaults"}, false},
      {"apps with empty maps", {.buttons = onlyEmptyApps}, {"Buttons: mouse defaults"}, false},
      {"one control counted once", {.buttons = oneControlEverywhere}, {"Buttons: 1 changed"}, false},
      {"every line in order",
       {.dpi = 1600,
        .noiseControl = NoiseControlState{.mode = NoiseControlMode::noiseCancelling},
        .equalizerPresetID = 1,
        .equalizerBands = std::vector<std::int64_t>{1},
        .clearBass = 2,
        .speakToChat = true,
        .buttons = ButtonConfiguration{{{83, 82}, {86, 82}}, {}, {}},
        .deviceName = "x"},
       {"1600 DPI", "Noise cancelling", "Equalizer", "Speak-to-Chat on", "Buttons: 2 changed"},
       false},
      {"speak-to-chat off", {.speakToChat = false}, {"Speak-to-Chat off"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.snapshot.summary(), c.summary) << c.name;
    EXPECT_EQ(c.snapshot.isEmpty(), c.empty) << c.name;
  }
}

// --- DeviceProfile ---

const QUuid profileID("{6F9619FF-8B86-D011-B42D-00CF4FC964FF}");

TEST(DeviceProfileTest, EncodesSettingsAsAlternatingArray) {
  const DeviceProfile profile{
      .id = profileID,
      .name = "Work",
      .symbolName = "briefcase",
      .settings = {{DeviceID("hid:1"), DeviceSettingsSnapshot{.dpi = 1600}}},
      .applyOnConnect = true,
      .createdAt = refDate(700000000),
      .updatedAt = refDate(700000060),
  };
  // The keys of the settings map are device IDs, which encode as objects and cannot serve as JSON
  // object keys, so the map becomes an array of key, value, key, value. The profile ID is written
  // in upper case without braces.
  const QJsonObject expected = parse(R"({
      "id": "6F9619FF-8B86-D011-B42D-00CF4FC964FF",
      "name": "Work",
      "symbolName": "briefcase",
      "settings": [{"rawValue": "hid:1"}, {"dpi": 1600}],
      "applyOnConnect": true,
      "createdAt": 700000000,
      "updatedAt": 700000060
  })");
  EXPECT_EQ(toJson(profile), expected);
  EXPECT_EQ(fromJson<DeviceProfile>(expected), profile);

  DeviceProfile two = profile;
  two.settings.emplace(DeviceID("bt:AA:BB"), DeviceSettingsSnapshot{.speakToChat = true});
  // Two devices give four elements. Checking positions 0 and 2 proves that keys and values
  // alternate without fixing which device comes first.
  const QJsonArray settings = toJson(two).toObject().value("settings").toArray();
  ASSERT_EQ(settings.size(), 4);
  for (int keyAt : {0, 2}) EXPECT_TRUE(settings.at(keyAt).toObject().contains("rawValue"));
  EXPECT_EQ(decodeJson<DeviceProfile>(encodeJson(two)), two);
}

TEST(DeviceProfileTest, UnreadableForms) {
  // The settings and the apply flag are left at their defaults, but both are still written, since
  // the loop below removes them and expects an error.
  QJsonObject good = toJson(DeviceProfile{.id = profileID,
                                          .name = "n",
                                          .symbolName = "s",
                                          .createdAt = refDate(0),
                                          .updatedAt = refDate(0)})
                         .toObject();
  // Establishes that the untouched form is readable; without this, the errors expected below could
  // come from the base object itself.
  ASSERT_NO_THROW(fromJson<DeviceProfile>(good));

  for (const char* key :
       {"id", "name", "symbolName", "settings", "applyOnConnect", "createdAt", "updatedAt"}) {
    QJsonObject missing = good;
    missing.remove(key);
    EXPECT_THROW(fromJson<DeviceProfile>(missing), DecodingError) << key;
  }
  // Only the hyphenated form without braces is read. The second and third strings hold the same
  // digits as the valid ID and are refused for their format alone.
  for (const char* id :
       {"not-a-uuid", "{6F9619FF-8B86-D011-B42D-00CF4FC964FF}", "6F9619FF8B86D011B42D00CF4FC964FF"}) {
    QJsonObject bad = good;
    bad.insert("id", id);
    EXPECT_THROW(fromJson<DeviceProfile>(bad), DecodingError) << id;
  }
  // One element is a key without its snapshot, so the array has an odd length and cannot be split
  // into pairs.
  QJsonObject odd = good;
  odd.insert("settings", QJsonArray{QJsonObject{{"rawValue", "hid:1"}}});
  EXPECT_THROW(fromJson<DeviceProfile>(odd), DecodingError);

  // Case is the one freedom allowed on reading: lower case gives the same ID, even though writing
  // uses upper case.
  QJsonObject lower = good;
  lower.insert("id", "6f9619ff-8b86-d011-b42d-00cf4fc964ff");
  EXPECT_EQ(fromJson<DeviceProfile>(lower).id, profileID);
}

}  // namespace
}  // namespace zor
