/*
 * Checks how MouseScrollSettings are built, compared, judged to have no effect, and stored as
 * JSON. The ordinary constructor limits the speed, while unclamped() and the decoder keep the
 * number they are given, so a speed outside the range can exist in a valid object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ZorCore/Model/MouseScrollSettings.h"
#include "ZorCore/Support/Coding.h"

namespace zor {
namespace {

TEST(MouseScrollSettings, SpeedIsClampedOnConstruction) {
  struct Case {
    double given;
    double held;
  };
  // The range is 0.5 to 3. NaN needs its own handling, since it fails every comparison and would
  // pass through a plain clamp; it ends at the lower bound.
  const Case cases[] = {{5, 3.0}, {0.1, 0.5}, {1.25, 1.25}, {NAN, 0.5}, {INFINITY, 3.0}, {-INFINITY, 0.5}};
  for (const auto& c : cases) {
    EXPECT_EQ(MouseScrollSettings(true, true, c.given, MouseScrollDirection::natural).speed, c.held)
        << c.given;
  }
  EXPECT_EQ(MouseScrollSettings::unclamped(true, true, 5, MouseScrollDirection::natural).speed, 5);
}

TEST(MouseScrollSettings, ChangesNothing) {
  using D = MouseScrollDirection;
  struct Case {
    MouseScrollSettings settings;
    bool systemNatural;
    bool expected;
  };
  // Disabled settings change nothing whatever else they hold. Enabled ones do so only with
  // smoothing off, speed 1 and a direction that already matches the system: natural on a natural
  // system passes, natural on a traditional one does not.
  const Case cases[] = {
      {MouseScrollSettings(false, true, 3, D::natural), false, true},
      {MouseScrollSettings(true, false, 1.0, D::followSystem), false, true},
      {MouseScrollSettings(true, false, 1.25, D::followSystem), false, false},
      {MouseScrollSettings(true, true, 1.0, D::followSystem), false, false},
      {MouseScrollSettings(true, false, 1.0, D::natural), true, true},
      {MouseScrollSettings(true, false, 1.0, D::natural), false, false},
      {MouseScrollSettings(true, false, 1.0, D::traditional), false, true},
      {MouseScrollSettings(true, false, 1.0, D::traditional), true, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].settings.changesNothing(cases[i].systemNatural), cases[i].expected) << "case " << i;
  }
}

TEST(MouseScrollSettings, NanSpeedIsNeverEqual) {
  // The ordinary constructor would turn NaN into 0.5, so unclamped() is needed here. Such settings
  // differ even from themselves, and a comparison meant to detect changes would report one each
  // time.
  const auto nan = MouseScrollSettings::unclamped(true, true, NAN, MouseScrollDirection::natural);
  EXPECT_NE(nan, nan);
  // The defaults are disabled, smooth, speed 1 and the system's direction.
  EXPECT_EQ(MouseScrollSettings(), MouseScrollSettings(false, true, 1.0, MouseScrollDirection::followSystem));
}

TEST(MouseScrollSettingsJson, FormAndRoundTrip) {
  const MouseScrollSettings settings(true, false, 1.25, MouseScrollDirection::traditional);
  EXPECT_EQ(toJson(settings),
            parseJsonText(R"({"isEnabled":true,"smooth":false,"speed":1.25,"direction":"traditional"})"));
  EXPECT_EQ(decodeJson<MouseScrollSettings>(encodeJson(settings)), settings);
}

TEST(MouseScrollSettingsJson, SpeedIsReadAsStored) {
  const auto settings =
      decodeJson<MouseScrollSettings>(R"({"isEnabled":true,"smooth":true,"speed":5,"direction":"natural"})");
  // 5 stays 5 here, while the constructor would have made it 3.
  EXPECT_EQ(settings.speed, 5);
  EXPECT_EQ(settings.direction, MouseScrollDirection::natural);
}

TEST(MouseScrollSettingsJson, RejectsIncompleteOrMistypedValues) {
  // No member has a default and no type is converted, so a 1 is not read as true, nor "1" as a
  // number.
  const char* cases[] = {
      R"({"smooth":true,"speed":1,"direction":"natural"})",
      R"({"isEnabled":1,"smooth":true,"speed":1,"direction":"natural"})",
      R"({"isEnabled":true,"smooth":true,"speed":"1","direction":"natural"})",
      R"({"isEnabled":true,"smooth":true,"speed":1,"direction":"Natural"})",
      R"({"isEnabled":true,"smooth":true,"speed":1,"direction":null})",
      R"([true,true,1,"natural"])",
  };
  for (const char* json : cases) EXPECT_THROW(decodeJson<MouseScrollSettings>(json), DecodingError) << json;
}

}  // namespace
}  // namespace zor
