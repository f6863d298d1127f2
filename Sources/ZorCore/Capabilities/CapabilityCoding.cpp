// JSON forms of the capability records that are stored (settings values, profile snapshots).

#include "ZorCore/Capabilities/DeviceInformation.h"
#include "ZorCore/Capabilities/Equalizer.h"
#include "ZorCore/Capabilities/Lighting.h"
#include "ZorCore/Capabilities/NoiseControl.h"
#include "ZorCore/Support/Coding.h"

namespace zor {

// The keys are the stored format: decode asks for the same strings, so a key renamed on one side
// only no longer finds what the other side wrote.
QJsonValue JsonCoding<InfoItem>::encode(const InfoItem& v) {
  return JsonObjectWriter().encode("label", v.label).encode("value", v.value).object();
}

InfoItem JsonCoding<InfoItem>::decode(const QJsonValue& json) {
  const JsonObjectReader r(json);
  // The braces fill the members by position. Both are QString, so swapping the two reads would
  // still compile and put the value into the label, which is also the item's id().
  return InfoItem{r.decode<QString>("label"), r.decode<QString>("value")};
}

// Mode goes through encode, the other three through encodeIfPresent, and decode mirrors that
// split. A field made optional on one side has to become optional on the other too.
QJsonValue JsonCoding<NoiseControlState>::encode(const NoiseControlState& v) {
  return JsonObjectWriter()
      .encode("mode", v.mode)
      .encodeIfPresent("ambientLevel", v.ambientLevel)
      .encodeIfPresent("ambientLevelRange", v.ambientLevelRange)
      .encodeIfPresent("focusOnVoice", v.focusOnVoice)
      .object();
}

NoiseControlState JsonCoding<NoiseControlState>::decode(const QJsonValue& json) {
  const JsonObjectReader r(json);
  return NoiseControlState{r.decode<NoiseControlMode>("mode"),
                           r.decodeIfPresent<std::int64_t>("ambientLevel"),
                           r.decodeIfPresent<ClosedRange<std::int64_t>>("ambientLevelRange"),
                           r.decodeIfPresent<bool>("focusOnVoice")};
}

QJsonValue JsonCoding<EqualizerPreset>::encode(const EqualizerPreset& v) {
  return JsonObjectWriter().encode("id", v.id).encode("name", v.name).object();
}

EqualizerPreset JsonCoding<EqualizerPreset>::decode(const QJsonValue& json) {
  const JsonObjectReader r(json);
  return EqualizerPreset{r.decode<std::uint8_t>("id"), r.decode<QString>("name")};
}

// The range is stored beside the value, so a saved band carries its own limits and can be read
// back without asking a device for them.
QJsonValue JsonCoding<EqualizerBand>::encode(const EqualizerBand& v) {
  return JsonObjectWriter()
      .encode("label", v.label)
      .encode("value", v.value)
      .encode("range", v.range)
      .object();
}

EqualizerBand JsonCoding<EqualizerBand>::decode(const QJsonValue& json) {
  const JsonObjectReader r(json);
  return EqualizerBand{r.decode<QString>("label"), r.decode<std::int64_t>("value"),
                       r.decode<ClosedRange<std::int64_t>>("range")};
}

// Preset and bands nest the records coded above, so a change to the form of EqualizerPreset or
// EqualizerBand changes this one as well. A state without bands still passes its empty vector to
// encode.
QJsonValue JsonCoding<EqualizerState>::encode(const EqualizerState& v) {
  return JsonObjectWriter()
      .encodeIfPresent("preset", v.preset)
      .encode("bands", v.bands)
      .encodeIfPresent("clearBass", v.clearBass)
      .encodeIfPresent("clearBassRange", v.clearBassRange)
      .object();
}

EqualizerState JsonCoding<EqualizerState>::decode(const QJsonValue& json) {
  const JsonObjectReader r(json);
  // The preset and the two clearBass fields are read independently of each other, so a state can
  // come back with a level but no range.
  return EqualizerState{r.decodeIfPresent<EqualizerPreset>("preset"),
                        r.decode<std::vector<EqualizerBand>>("bands"),
                        r.decodeIfPresent<std::int64_t>("clearBass"),
                        r.decodeIfPresent<ClosedRange<std::int64_t>>("clearBassRange")};
}

QJsonValue JsonCoding<RGBColor>::encode(const RGBColor& v) {
  return JsonObjectWriter().encode("red", v.red).encode("green", v.green).encode("blue", v.blue).object();
}

RGBColor JsonCoding<RGBColor>::decode(const QJsonValue& json) {
  const JsonObjectReader r(json);
  // Three channels of one type filled by position: the reads must stay in the order red, green,
  // blue, as a swap would compile and change the color.
  return RGBColor{r.decode<std::uint8_t>("red"), r.decode<std::uint8_t>("green"),
                  r.decode<std::uint8_t>("blue")};
}

}  // namespace zor
