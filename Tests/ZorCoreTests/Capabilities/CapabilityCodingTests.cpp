/*
 * Checks how capability records turn into JSON and back. Values go out through encodeJson and
 * return through decodeJson for the round trips, while the other tests call toJson and fromJson on
 * parsed values to pin the exact keys and the refusals. Together they fix one rule: an optional
 * field without a value is left out on writing and may be missing or null on reading, but a
 * required or malformed field raises DecodingError.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "ZorCore/Capabilities/DeviceCapability.h"
#include "ZorCore/Capabilities/DeviceInformation.h"
#include "ZorCore/Capabilities/Equalizer.h"
#include "ZorCore/Capabilities/Lighting.h"
#include "ZorCore/Capabilities/NoiseControl.h"
#include "ZorCore/Support/Coding.h"

namespace zor {
namespace {

// Text that fails to parse, or is not an object, gives an empty object here, so a typo in a
// literal shows up as missing fields and not as a parse error.
QJsonObject object(const char* json) {
  return QJsonDocument::fromJson(json).object();
}

template <typename T>
void expectRoundTrip(const T& value) {
  // T needs operator==. The value is encoded a second time only to show its JSON when the
  // comparison fails.
  EXPECT_EQ(decodeJson<T>(encodeJson(value)), value) << encodeJson(value).toStdString();
}

TEST(CapabilityCoding, RoundTrips) {
  expectRoundTrip(InfoItem{"Software ID", "7"});
  expectRoundTrip(
      NoiseControlState{NoiseControlMode::ambientSound, 12, ClosedRange<std::int64_t>{0, 20}, true});
  expectRoundTrip(NoiseControlState{NoiseControlMode::noiseCancelling, std::nullopt, std::nullopt, false});
  // Preset id 255 is the highest that reads back, since 256 is refused below, and the second
  // band's value 10 sits right on its upper bound.
  expectRoundTrip(EqualizerState{EqualizerPreset{255, "Custom"},
                                 {EqualizerBand{"400", -3, {-10, 10}}, EqualizerBand{"1k", 10, {-10, 10}}},
                                 -2,
                                 ClosedRange<std::int64_t>{-10, 10}});
  expectRoundTrip(EqualizerState{});
  expectRoundTrip(RGBColor{0, 128, 255});
  expectRoundTrip(
      std::set<DeviceCapability>{DeviceCapability::dpiConfiguration, DeviceCapability::rgbProfiles});
}

TEST(CapabilityCoding, AbsentFieldsAreLeftOutAndNullReadsAsAbsent) {
  EXPECT_EQ(toJson(NoiseControlState{}).toObject(), object(R"({"mode":"off"})"));
  // An empty band list is still written as [], because the reader requires the key: a record with
  // only a preset is refused further down.
  EXPECT_EQ(toJson(EqualizerState{}).toObject(), object(R"({"bands":[]})"));
  // The unknown key "future" is skipped without an error, and both nulls leave the fields as they
  // are in a default state.
  const auto state = fromJson<NoiseControlState>(
      object(R"({"mode":"ambientSound","ambientLevel":null,"focusOnVoice":null,"future":1})"));
  EXPECT_EQ(state, NoiseControlState{.mode = NoiseControlMode::ambientSound});
}

TEST(CapabilityCoding, WrittenForm) {
  const EqualizerState state{
      EqualizerPreset{3, "Bright"}, {EqualizerBand{"2.5k", 4, {-10, 10}}}, std::nullopt, std::nullopt};
  EXPECT_EQ(
      toJson(state).toObject(),
      object(R"({"preset":{"id":3,"name":"Bright"},"bands":[{"label":"2.5k","value":4,"range":[-10,10]}]})"));
  EXPECT_EQ(toJson(DeviceCapability::dpiConfiguration), QJsonValue("dpiConfiguration"));
}

TEST(CapabilityCoding, RefusesMalformedRecords) {
  const struct {
    const char* json;
    const char* why;
  } noise[] = {
      {R"({"ambientLevel":1})", "mode is required"},
      {R"({"mode":"Off"})", "mode texts are case-sensitive"},
      {R"({"mode":"transparent"})", "unknown mode"},
      {R"({"mode":"off","ambientLevel":"3"})", "level must be a number"},
      {R"({"mode":"off","ambientLevel":1.5})", "level must be whole"},
      {R"({"mode":"off","ambientLevelRange":[5,1]})", "range reversed"},
      {R"({"mode":"off","ambientLevelRange":[1]})", "range needs two bounds"},
  };
  // Each text breaks a single rule, so the reason printed on failure names the check that let it
  // through.
  for (const auto& c : noise)
    EXPECT_THROW(fromJson<NoiseControlState>(object(c.json)), DecodingError) << c.why;

  // 256 and -1 lie just outside the range 0 to 255 on either side, so neither may wrap into a
  // valid id.
  EXPECT_THROW(fromJson<EqualizerPreset>(object(R"({"id":256,"name":"x"})")), DecodingError);
  EXPECT_THROW(fromJson<EqualizerPreset>(object(R"({"id":-1,"name":"x"})")), DecodingError);
  EXPECT_THROW(fromJson<RGBColor>(object(R"({"red":0,"green":256,"blue":0})")), DecodingError);
  EXPECT_THROW(fromJson<EqualizerState>(object(R"({"preset":{"id":1,"name":"x"}})")), DecodingError);
  EXPECT_THROW(fromJson<EqualizerBand>(object(R"({"label":"1k","value":0,"range":[3,-3]})")), DecodingError);
  EXPECT_THROW(fromJson<InfoItem>(object(R"({"label":"a"})")), DecodingError);
  EXPECT_THROW(fromJson<DeviceCapability>(QJsonValue("DPIConfiguration")), DecodingError);
}

}  // namespace
}  // namespace zor
