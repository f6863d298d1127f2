/*
 * Pins the JSON form of MouseScrollSettings: an object with four strictly typed members that
 * survives a round trip.
 */
#include <gtest/gtest.h>

#include "ZorCore/Model/MouseScroll.h"
#include "ZorCore/Support/Coding.h"

namespace zor {
namespace {

TEST(MouseScrollSettingsJson, FormAndRoundTrip) {
  const MouseScrollSettings settings(true, false, 1.25, MouseScrollDirection::traditional);
  EXPECT_EQ(toJson(settings),
            parseJsonText(R"({"isEnabled":true,"smooth":false,"speed":1.25,"direction":"traditional"})"));
  EXPECT_EQ(decodeJson<MouseScrollSettings>(encodeJson(settings)), settings);
}

TEST(MouseScrollSettingsJson, SpeedIsReadAsStored) {
  const auto settings =
      decodeJson<MouseScrollSettings>(R"({"isEnabled":true,"smooth":true,"speed":5,"direction":"natural"})");
  // The decoder does not clamp, so code that uses a decoded speed cannot rely on the range the
  // constructor enforces.
  EXPECT_EQ(settings.speed, 5);
  EXPECT_EQ(settings.direction, MouseScrollDirection::natural);
}

TEST(MouseScrollSettingsJson, RejectsIncompleteOrMistypedValues) {
  // Each row has one flaw: a missing member, a number for a boolean, a string for a number, a
  // wrongly cased direction, a null, and an array in place of the object.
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
