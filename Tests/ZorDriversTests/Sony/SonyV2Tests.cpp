/*
 * Pins the bytes SonyV2 writes and the values it reads back, for support functions, names,
 * battery, noise control, speak-to-chat and the equalizer. Most tests walk a table: hx turns the
 * hex text into bytes, SonyV2 encodes or decodes, and the result is compared with an optional.
 * There std::nullopt means refused, which is kept apart from a valid but empty answer such as an
 * empty set. The payload text is attached to failures in the decoding tables, so a broken row can
 * be found without counting.
 */
#include <gtest/gtest.h>

#include "Support/Hex.h"
#include "ZorDrivers/Sony/SonyV2.h"

namespace zor {
namespace {

using test::hx;

// The functions with an argument put it second, after their own message byte: batteryRequest(0x08)
// gives 22 08 and batteryReply(0x08) gives 23 08. The noise control pair does the same behind 66
// and 67.
TEST(SonyV2Requests, AreTheFixedPayloads) {
  const std::pair<Bytes, const char*> cases[] = {
      {SonyV2::initRequest, "00 00"},
      {SonyV2::supportFunctionRequest, "06 00"},
      {SonyV2::modelNameRequest, "04 01"},
      {SonyV2::firmwareRequest, "04 02"},
      {SonyV2::batteryRequest(0x08), "22 08"},
      {SonyV2::batteryReply(0x08), "23 08"},
      {SonyV2::noiseControlRequest(0x17), "66 17"},
      {SonyV2::noiseControlReply(0x17), "67 17"},
      {SonyV2::equalizerRequest, "56 00"},
      {SonyV2::speakToChatRequest, "F6 0C"},
      {SonyV2::speakToChatReply, "F7 0C"},
  };
  for (const auto& [payload, expected] : cases) EXPECT_EQ(payload, hx(expected)) << expected;
}

// After 07 00 comes a count, then that many two-byte entries, of which the first byte is kept. 07
// 00 02 20 01 50 02 announces two entries and yields {0x20, 0x50}.
TEST(SonyV2Decode, SupportFunctions) {
  using Set = std::set<std::uint8_t>;
  // The count governs how much is read: too few bytes for it refuse the whole reply, while bytes
  // after the last entry are ignored, like the final FF of the fourth row. Its three entries give
  // two members because 0x20 occurs twice. A count of zero is a valid empty set, but a missing
  // count is refused.
  const std::pair<const char*, std::optional<Set>> cases[] = {
      {"07 00 02 20 01 50 02", Set{0x20, 0x50}},
      {"07 00 03 20 01 50 02", std::nullopt},  // one entry short
      {"07 00 02 20 01 50", std::nullopt},     // second byte of the last entry missing
      {"07 00 03 20 01 20 02 FC 00 FF", Set{0x20, 0xFC}},
      {"07 00 00", Set{}},
      {"07 00 FF", std::nullopt},
      {"06 00 00", std::nullopt},
      {"07 00", std::nullopt},
  };
  for (const auto& [payload, expected] : cases) {
    SCOPED_TRACE(payload);
    EXPECT_EQ(SonyV2::decodeSupportFunctions(hx(payload)), expected);
  }
}

TEST(SonyV2Decode, Strings) {
  // The third byte is the length in bytes, not characters: C3 A9 has length 2 and decodes to one
  // letter. A length beyond the payload is refused and surplus bytes are dropped, so 03 31 2E 30
  // FF FF reads "1.0". Invalid UTF-8 does not refuse the string; the bad part becomes U+FFFD.
  const std::pair<const char*, std::optional<QString>> cases[] = {
      {"05 01 03 41 42 43", QStringLiteral("ABC")},
      {"05 02 03 31 2E 30 FF FF", QStringLiteral("1.0")},
      {"05 01 04 41 42 43", std::nullopt},
      {"05 01 FF", std::nullopt},
      {"05 01 00", QString()},
      {"05 01 02 41 FF", QStringLiteral("A\uFFFD")},
      {"05 01 03 41 E2 82", QStringLiteral("A\uFFFD")},  // a name cut inside a character: one mark
      {"05 01 02 C3 A9", QStringLiteral("\u00E9")},
      {"04 01 00", std::nullopt},
      {"05 01", std::nullopt},
  };
  for (const auto& [payload, expected] : cases) {
    SCOPED_TRACE(payload);
    EXPECT_EQ(SonyV2::decodeString(hx(payload)), expected);
  }
}

TEST(SonyV2SpeakToChat, EncodesAndDecodes) {
  // The value byte is inverted: 00 switches the feature on and 01 switches it off.
  EXPECT_EQ(SonyV2::encodeSpeakToChat(true), hx("F8 0C 00 01"));
  EXPECT_EQ(SonyV2::encodeSpeakToChat(false), hx("F8 0C 01 01"));
  // F7 and F9 are both read, and 00 in the third byte means on. The 02 row shows that a value
  // other than 00 and 01 counts as off instead of being refused. A different second byte, a set
  // message (F8) or a missing value gives no answer.
  const std::pair<const char*, std::optional<bool>> cases[] = {
      {"F9 0C 00", true},         {"F7 0C 01", false},        {"F7 0C 02 01", false},
      {"F7 0D 00", std::nullopt}, {"F8 0C 00", std::nullopt}, {"F7 0C", std::nullopt},
  };
  for (const auto& [payload, expected] : cases)
    EXPECT_EQ(SonyV2::decodeSpeakToChat(hx(payload)), expected) << payload;
}

// Values travel with 10 added, so -10 to 10 becomes 00 to 14: 3 is sent as 0D and -3 as 07. Clear
// bass goes first, ahead of the five bands, and the 06 before them counts all six.
TEST(SonyV2Equalizer, EncodesPresetsAndCustomBands) {
  EXPECT_EQ(SonyV2::encodePreset(0x10), hx("58 00 10 00"));
  EXPECT_EQ(SonyV2::encodePreset(0xFE), hx("58 00 FE 00"));
  struct Case {
    // Exactly five are accepted; four or six encode to nothing, as does a value outside -10 to 10.
    std::vector<std::int64_t> bands;
    std::int64_t clearBass;
    std::optional<const char*> payload;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0}, 0, "58 00 A0 06 0A 0A0A0A0A0A"},
      {{-10, 10, 3, -3, 0}, -10, "58 00 A0 06 00 00140D070A"},
      {{0, 0, 0, 0}, 0, std::nullopt},
      {{0, 0, 0, 0, 0, 0}, 0, std::nullopt},
      {{0, 0, 11, 0, 0}, 0, std::nullopt},
      {{0, 0, 0, 0, -11}, 0, std::nullopt},
      {{0, 0, 0, 0, 0}, 11, std::nullopt},
      {{0, 0, 0, 0, 0}, -11, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto encoded = SonyV2::encodeCustomBands(c.bands, c.clearBass);
    // An empty optional never equals a byte string, so an unexpected refusal fails the comparison
    // without being dereferenced.
    if (c.payload) {
      EXPECT_EQ(encoded, hx(*c.payload));
    } else {
      EXPECT_EQ(encoded, std::nullopt);
    }
  }
}

TEST(SonyV2Battery, DecodesRepliesAndNotifications) {
  using Charging = BatteryReading::ChargingState;
  // The third byte is the percentage, 0x32 being 50, and 0x65 (101) is refused. The fourth is the
  // charging state: 00 discharging, 01 charging, 03 full. The codes 02 and 04 give unknown but
  // keep the percentage.
  const std::pair<const char*, std::optional<std::pair<int, Charging>>> cases[] = {
      {"25 00 32 01", std::pair{50, Charging::charging}},
      {"23 00 64 03", std::pair{100, Charging::full}},
      {"23 08 00 00", std::pair{0, Charging::discharging}},
      {"23 00 32 02", std::pair{50, Charging::unknown}},
      {"23 00 32 04", std::pair{50, Charging::unknown}},
      {"23 00 65 00", std::nullopt},
      {"23 00 32", std::nullopt},
      {"24 00 32 00", std::nullopt},
  };
  for (const auto& [payload, expected] : cases) {
    SCOPED_TRACE(payload);
    const auto reading = SonyV2::decodeBattery(hx(payload), QStringLiteral("sony"));
    // This must be an ASSERT: the lines below dereference both optionals, and the check after it
    // skips just the rows where both are empty.
    ASSERT_EQ(reading.has_value(), expected.has_value());
    if (!reading) continue;
    EXPECT_EQ(reading->percent, expected->first);
    EXPECT_EQ(reading->charging, expected->second);
    EXPECT_EQ(reading->level, std::nullopt);
    EXPECT_EQ(reading->precision, BatteryReading::Precision::percentage);
    EXPECT_EQ(reading->source, BatteryReading::Source::vendorProtocol(QStringLiteral("sony")));
  }
}

// Builds an expected state. The range is filled in only together with a level, because equality
// covers it too.
NoiseControlState noise(NoiseControlMode mode, std::optional<std::int64_t> level, std::optional<bool> focus) {
  return NoiseControlState{mode, level, level ? std::optional(SonyV2::ambientLevelRange) : std::nullopt,
                           focus};
}

TEST(SonyV2NoiseControl, DecodesEachLayout) {
  // In a layout the second number must match the payload's second byte and the third is the length
  // in bytes. The eight-byte form carries one more byte at the end, returned beside the state.
  const SonyV2::NoiseControlLayout short7{0x6B, 0x17, 7}, long8{0x68, 0x15, 8};
  using Result = std::pair<NoiseControlState, std::optional<std::uint8_t>>;
  struct Case {
    const char* payload;
    SonyV2::NoiseControlLayout layout;
    std::optional<Result> expected;
  };
  // Counting from zero, byte 3 is on or off, byte 4 picks ambient sound (01) or noise cancelling
  // (00), byte 5 is the focus flag and byte 6 the level. Byte 3 wins: 01 00 01 00 0A is off
  // although byte 4 is set, and level 10 is still reported. With the seven-byte layout an eighth
  // byte is ignored.
  const Case cases[] = {
      {"67 17 01 01 01 00 0A", short7,
       Result{noise(NoiseControlMode::ambientSound, 10, false), std::nullopt}},
      {"67 17 01 00 01 00 0A", short7, Result{noise(NoiseControlMode::off, 10, false), std::nullopt}},
      {"69 17 01 01 00 00 00 FF", short7,
       Result{noise(NoiseControlMode::noiseCancelling, 0, false), std::nullopt}},
      {"67 15 01 01 00 00 00", short7, std::nullopt},  // wrong inquired type
      {"67 17 01 01 01 00", short7, std::nullopt},
      {"68 17 01 01 01 00 0A", short7, std::nullopt},  // a set message is no reply
      {"69 15 01 01 00 01 05 02", long8, Result{noise(NoiseControlMode::noiseCancelling, 5, true), 0x02}},
      {"69 15 01 01 00 01 05", long8, std::nullopt},
      // A layout that claims fewer bytes than the fields need still gets them checked.
      {"67 17 01 01", {0x6B, 0x17, 2}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    EXPECT_EQ(SonyV2::decodeNoiseControl(hx(c.payload), c.layout), c.expected);
  }
}

TEST(SonyV2NoiseControl, Encodes) {
  const SonyV2::NoiseControlLayout short7{0x6B, 0x17, 7}, long8{0x6D, 0x19, 8};
  struct Case {
    NoiseControlState state;
    SonyV2::NoiseControlLayout layout;
    std::optional<std::uint8_t> trailing;
    std::optional<const char*> payload;
  };
  // Level 20 goes out as 14, while 21 and -1 are refused. A missing level or focus is written as
  // 00. The eight-byte layout refuses to encode without a trailing byte, whereas the seven-byte
  // one drops a trailing byte it is given, as the 0x07 row shows.
  const Case cases[] = {
      {noise(NoiseControlMode::ambientSound, 20, true), short7, std::nullopt, "68 17 01 01 01 01 14"},
      {noise(NoiseControlMode::ambientSound, 21, true), short7, std::nullopt, std::nullopt},
      {noise(NoiseControlMode::ambientSound, -1, true), short7, std::nullopt, std::nullopt},
      {noise(NoiseControlMode::ambientSound, 20, true), long8, 0x00, "68 19 01 01 01 01 14 00"},
      {noise(NoiseControlMode::ambientSound, 20, true), long8, std::nullopt, std::nullopt},
      {noise(NoiseControlMode::off, std::nullopt, std::nullopt), short7, std::nullopt,
       "68 17 01 00 00 00 00"},
      {noise(NoiseControlMode::noiseCancelling, 3, false), short7, 0x07, "68 17 01 01 00 00 03"},
  };
  for (const auto& c : cases) {
    const auto encoded = SonyV2::encodeNoiseControl(c.state, c.layout, c.trailing);
    if (c.payload) {
      EXPECT_EQ(encoded, hx(*c.payload));
    } else {
      EXPECT_EQ(encoded, std::nullopt);
    }
  }
}

TEST(SonyV2Equalizer, DecodesPresetAndBands) {
  // Reads as preset 10, six values, clear bass 0A, then the bands. Taking 10 off each value turns
  // 0C into 2 and 08 into -2.
  const auto full = SonyV2::decodeEqualizer(hx("57 00 10 06 0A 0C 08 0A 0A 0A"));
  ASSERT_TRUE(full);
  EXPECT_EQ(full->preset, (EqualizerPreset{0x10, "Bright"}));
  EXPECT_EQ(full->clearBass, 0);
  EXPECT_EQ(full->clearBassRange, SonyV2::equalizerValueRange);
  const std::vector<EqualizerBand> bands = {
      {"400 Hz", 2, {-10, 10}},  {"1 kHz", -2, {-10, 10}}, {"2.5 kHz", 0, {-10, 10}},
      {"6.3 kHz", 0, {-10, 10}}, {"16 kHz", 0, {-10, 10}},
  };
  EXPECT_EQ(full->bands, bands);

  // The ends of the range are values; a byte beyond them makes the reply undecodable.
  const auto loud = SonyV2::decodeEqualizer(hx("59 00 A0 06 00 00 14 0A 0A 0A"));
  ASSERT_TRUE(loud);
  EXPECT_EQ(loud->clearBass, -10);
  EXPECT_EQ(loud->bands.at(0).value, -10);
  EXPECT_EQ(loud->bands.at(1).value, 10);
  // 0x15 would be 11. The bad byte stands once in the clear bass place and once in the last band,
  // so both ends of the list are checked.
  for (const char* outOfRange : {"57 00 A0 06 15 0A 0A 0A 0A 0A", "59 00 A0 06 0A 0A 0A 0A 0A FF"}) {
    SCOPED_TRACE(outOfRange);
    EXPECT_EQ(SonyV2::decodeEqualizer(hx(outOfRange)), std::nullopt);
  }

  // A count of zero leaves the bands empty and clear bass and its range unset. An id without a
  // name of its own is labelled with its hex value, so 0x05 is still reported.
  const std::pair<const char*, std::optional<EqualizerState>> presetOnly[] = {
      {"59 00 A0 00", EqualizerState{EqualizerPreset{0xA0, "Custom"}, {}, std::nullopt, std::nullopt}},
      {"57 00 05 00", EqualizerState{EqualizerPreset{0x05, "Preset 0x05"}, {}, std::nullopt, std::nullopt}},
      // Six values announced but not all there: the preset only.
      {"57 00 A2 06 0A 0A 0A",
       EqualizerState{EqualizerPreset{0xA2, "User Setting 2"}, {}, std::nullopt, std::nullopt}},
      {"57 00 10", std::nullopt},
      {"58 00 10 00", std::nullopt},
  };
  for (const auto& [payload, expected] : presetOnly) {
    SCOPED_TRACE(payload);
    EXPECT_EQ(SonyV2::decodeEqualizer(hx(payload)), expected);
  }
  EXPECT_EQ(SonyV2::presets().size(), 12u);
}

}  // namespace
}  // namespace zor
