// The profiles page's rules as plain functions: which profile is shown, the stored rows in identifier
// order with their names, what can be captured, the report's lines and the trimmed name.

#include <gtest/gtest.h>

#include "ZorFeatures/Profiles/ProfilesPresentation.h"
#include "ZorFeaturesTests/Profiles/ProfilesScene.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Scene = test::ProfilesScene;
using Kind = InlineMessage::Kind;

// Each call makes a fresh identifier, so two profiles with the same name are still different ones,
// and a test must keep the returned value to refer to its id later.
DeviceProfile profile(const char* name) {
  DeviceProfile p;
  p.id = QUuid::createUuid();
  p.name = QString::fromUtf8(name);
  return p;
}

// The profile name is fixed because the expected lines do not contain it; the three lists are what
// the report tests vary.
ProfileStore::ApplyReport report(QStringList applied, QStringList skipped = {}, QStringList failures = {}) {
  ProfileStore::ApplyReport r;
  r.profileName = u"Desk"_s;
  r.applied = std::move(applied);
  r.skipped = std::move(skipped);
  r.failures = std::move(failures);
  return r;
}

// A pick is an identifier that may outlive its profile, so it must be looked up again in the
// current list. With Work and Music left and Gaming picked, the result is Work.
TEST(ProfilesPresentation, TheSelectionFallsBackToTheFirstProfile) {
  const std::vector<DeviceProfile> list{profile("Work"), profile("Gaming"), profile("Music")};
  struct Case {
    const char* what;
    std::vector<DeviceProfile> profiles;
    std::optional<QUuid> picked;
    std::optional<QString> shown;
  } cases[] = {
      {"empty list", {}, std::nullopt, std::nullopt},
      {"empty list, a stale pick", {}, list[1].id, std::nullopt},
      {"nothing picked", list, std::nullopt, u"Work"_s},
      {"picked", list, list[2].id, u"Music"_s},
      {"picked profile deleted", {list[0], list[2]}, list[1].id, u"Work"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The result is a pointer, null for an empty list, so it is turned into an optional name
    // before comparing. Comparing names keeps a failure message readable.
    const auto* shown = ProfilesPresentation::selected(c.profiles, c.picked);
    EXPECT_EQ(shown ? std::optional(shown->name) : std::nullopt, c.shown);
  }
}

TEST(ProfilesPresentation, StoredRowsInIdentifierOrderWithTheirNames) {
  Scene scene;
  scene.connectAll();
  auto desk = profile("Desk");
  // Added in another order than shown; the unknown devices sort by their identifiers' texts.
  desk.settings[DeviceID(u"usb:9-gone"_s)] = {.dpi = 1200};
  // The stored name differs from the connected device's own name, so the expected row shows which
  // of the two wins.
  desk.settings[Scene::mouseID] = {.dpi = 800, .speakToChat = false, .deviceName = u"Old name"_s};
  desk.settings[DeviceID(u"usb:0-named"_s)] = {.speakToChat = true, .deviceName = u"Desk Speaker"_s};
  // An empty snapshot still counts as stored: it gives a row with an empty summary instead of
  // being dropped.
  desk.settings[Scene::awayID] = {};

  // Needs connectAll first, since the manager's devices supply the names and the known flag of
  // each row.
  const auto rows = ProfilesPresentation::storedRows(desk, *scene.devices.manager);
  using Row = ProfilesPresentation::StoredRow;
  // The identifiers sort as usb:0, usb:1, usb:4, usb:9, which mixes known and unknown devices. The
  // last field is true for devices the manager knows, connected or not. An unknown device shows
  // its stored name, or its identifier when none was stored.
  const std::vector<Row> expected{
      {DeviceID(u"usb:0-named"_s), u"Desk Speaker"_s, u"Speak-to-Chat on"_s, false},
      // A known device shows its own name, not the one stored with the snapshot.
      {Scene::mouseID, u"MX Vertical"_s, u"800 DPI · Speak-to-Chat off"_s, true},
      {Scene::awayID, u"Travel Mouse"_s, u""_s, true},
      {DeviceID(u"usb:9-gone"_s), u"usb:9-gone"_s, u"1200 DPI"_s, false},
  };
  EXPECT_EQ(rows, expected);
}

// Two conditions apply together: Travel Mouse fails on the connection, Button Mouse on its
// capabilities, since it offers nothing but button mapping.
TEST(ProfilesPresentation, OnlyReadyDevicesWithSettingsCanBeCaptured) {
  Scene scene;
  scene.connectAll();
  std::vector<QString> names;
  for (const auto& d : ProfilesPresentation::capturable(*scene.devices.manager))
    names.push_back(d->displayName());
  // The button-only mouse and the mouse that is not connected are left out.
  EXPECT_EQ(names, (std::vector<QString>{u"MX Vertical"_s, u"Studio Headset"_s}));

  // The title depends on whether the profile already has an entry for that device: without one it
  // is Capture, and after the assignment below it is Update.
  auto desk = profile("Desk");
  EXPECT_EQ(ProfilesPresentation::captureTitle(desk, Scene::mouseID), u"Capture"_s);
  desk.settings[Scene::mouseID] = {.dpi = 800};
  EXPECT_EQ(ProfilesPresentation::captureTitle(desk, Scene::mouseID), u"Update"_s);
}

// Applied devices share one info line, while skipped devices and failures get a line each, in that
// order. Two applied, two skipped and one failed therefore make four lines, not five.
TEST(ProfilesPresentation, ReportLines) {
  using Line = ProfilesPresentation::ReportLine;
  struct Case {
    const char* what;
    ProfileStore::ApplyReport report;
    std::vector<Line> lines;
  } cases[] = {
      {"written, skipped and failed",
       report({u"MX Vertical"_s, u"Studio Headset"_s},
              {u"Travel Mouse: not connected"_s, u"usb:9: unknown device"_s},
              {u"Keyboard: The device did not answer."_s}),
       {{Kind::info, u"Applied to MX Vertical, Studio Headset"_s},
        {Kind::warning, u"Skipped: Travel Mouse: not connected"_s},
        {Kind::warning, u"Skipped: usb:9: unknown device"_s},
        {Kind::error, u"Keyboard: The device did not answer."_s}}},
      {"nothing written: no info line",
       report({}, {u"Travel Mouse: not connected"_s}),
       {{Kind::warning, u"Skipped: Travel Mouse: not connected"_s}}},
      {"nothing at all", report({}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProfilesPresentation::reportLines(c.report), c.lines);
  }
}

// Trimming touches the ends alone: the two spaces inside "My  desk" stay. A name of nothing but
// spaces becomes empty, the same as no name.
TEST(ProfilesPresentation, NamesLoseTheSpacesAndTabsAroundThem) {
  struct Case {
    QString typed;
    QString trimmed;
  } cases[] = {
      {u" Work "_s, u"Work"_s},
      {u"\tMy  desk\t "_s, u"My  desk"_s},
      {u"   "_s, u""_s},
      {u""_s, u""_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    EXPECT_EQ(ProfilesPresentation::trimmedName(c.typed), c.trimmed);
  }
  EXPECT_EQ(ProfilesPresentation::deleteTitle(u"Desk"_s), u"Delete “Desk”?"_s);
}

}  // namespace
}  // namespace zor
