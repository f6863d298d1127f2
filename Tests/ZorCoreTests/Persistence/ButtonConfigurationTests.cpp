/*
 * Checks how a button configuration counts its changed controls and how it travels to and from
 * JSON. A configuration is filled positionally with remaps, assignments and per-app assignments,
 * in that order. Expected JSON is written as text, parsed by one helper and compared as values, so
 * whitespace and the order of object keys do not matter, while the order inside arrays does.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "ZorCore/Persistence/ButtonConfiguration.h"
#include "ZorCore/Support/Coding.h"

namespace zor {
namespace {

// Text that is not valid JSON becomes an empty object here instead of an error, so keep the
// literals well formed.
QJsonValue parse(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

const ButtonAssignment backClick = ButtonAssignment::action(ButtonAction::click(MouseClick::back));
const ButtonAssignment missionControl =
    ButtonAssignment::action(ButtonAction::system(SystemAction::missionControl));

TEST(ButtonConfigurationTest, ChangedControlsCountsEachControlOnce) {
  struct Case {
    const char* name;
    ButtonConfiguration config;
    std::set<std::uint16_t> changed;
  };
  // Control 83 sits in the remaps, the assignments and two apps but is expected once. In the union
  // case each map contributes one control, 83, 86 and 195, and app "x" with an empty map adds
  // none.
  const Case cases[] = {
      {"empty", {}, {}},
      {"apps with empty maps", {{}, {}, {{"com.apple.Safari", {}}, {"com.apple.mail", {}}}}, {}},
      {"one control remapped, assigned and assigned for two apps",
       {{{83, 82}},
        {{83, backClick}},
        {{"com.apple.Safari", {{83, missionControl}}}, {"com.apple.mail", {{83, backClick}}}}},
       {83}},
      {"union of all three maps",
       {{{83, 82}}, {{86, backClick}}, {{"com.apple.Safari", {{195, missionControl}}}, {"x", {}}}},
       {83, 86, 195}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.config.changedControls(), c.changed) << c.name;
    // Being default must agree with having no changed controls, so apps with empty maps still
    // count as default.
    EXPECT_EQ(c.config.isDefault(), c.changed.empty()) << c.name;
  }
}

TEST(ButtonConfigurationTest, EncodesControlMapsAsAlternatingArraysAndAppsAsObject) {
  const ButtonConfiguration config{{{83, 82}}, {}, {}};
  EXPECT_EQ(toJson(config), parse(R"({"remaps":[83,82],"assignments":[],"appAssignments":{}})"));

  const ButtonConfiguration full{{}, {{86, backClick}}, {{"com.apple.Safari", {{83, missionControl}}}}};
  // Maps keyed by control number become flat arrays of key, value, key, value; the app map has
  // string keys and stays an object.
  const QJsonValue expected = parse(R"({
      "remaps": [],
      "assignments": [86, {"action": {"_0": {"click": {"_0": "back"}}}}],
      "appAssignments": {"com.apple.Safari": [83, {"action": {"_0": {"system": {"_0": "missionControl"}}}}]}
  })");
  EXPECT_EQ(toJson(full), expected);
  EXPECT_EQ(fromJson<ButtonConfiguration>(expected), full);
}

TEST(ButtonConfigurationTest, ReadingRequiresAllThreeMapsAndEvenArrays) {
  // The first three texts each lack one map. Then come a key without a value, 70000, which is
  // above the 16-bit maximum of 65535, and an object where an array is required.
  const char* unreadable[] = {
      R"({"remaps":[],"assignments":[]})",
      R"({"remaps":[],"appAssignments":{}})",
      R"({"assignments":[],"appAssignments":{}})",
      R"({"remaps":[83],"assignments":[],"appAssignments":{}})",
      R"({"remaps":[83,70000],"assignments":[],"appAssignments":{}})",
      R"({"remaps":{},"assignments":[],"appAssignments":{}})",
  };
  for (const char* text : unreadable) {
    EXPECT_THROW(fromJson<ButtonConfiguration>(parse(text)), DecodingError) << text;
  }
  // Unknown keys are ignored.
  EXPECT_EQ(
      fromJson<ButtonConfiguration>(parse(R"({"remaps":[],"assignments":[],"appAssignments":{},"x":1})")),
      ButtonConfiguration{});
}

}  // namespace
}  // namespace zor
