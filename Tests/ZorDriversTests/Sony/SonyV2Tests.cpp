#include <gtest/gtest.h>

#include "ZorDriversTests/Hex.h"
#include "ZorDrivers/Sony/SonyV2.h"

namespace zor {
namespace {

using test::hx;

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

TEST(SonyV2Decode, SupportFunctions) {
  using Set = std::set<std::uint8_t>;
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
  const std::pair<const char*, std::optional<QString>> cases[] = {
      {"05 01 03 41 42 43", QStringLiteral("ABC")},
      {"05 02 03 31 2E 30 FF FF", QStringLiteral("1.0")},
      {"05 01 04 41 42 43", std::nullopt},
      {"05 01 FF", std::nullopt},
      {"05 01 00", QString()},
      {"05 01 02 41 FF", QStringLiteral("A\uFFFD")},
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
  EXPECT_EQ(SonyV2::encodeSpeakToChat(true), hx("F8 0C 00 01"));
  EXPECT_EQ(SonyV2::encodeSpeakToChat(false), hx("F8 0C 01 01"));
  const std::pair<const char*, std::optional<bool>> cases[] = {
      {"F9 0C 00", true}, {"F7 0C 01", false}, {"F7 0C 02 01", false},
      {"F7 0D 00", std::nullopt}, {"F8 0C 00", std::nullopt}, {"F7 0C", std::nullopt},
  };
  for (const auto& [payload, expected] : cases) EXPECT_EQ(SonyV2::decodeSpeakToChat(hx(payload)), expected) << payload;
}

TEST(SonyV2Equalizer, EncodesPresetsAndCustomBands) {
  EXPECT_EQ(SonyV2::encodePreset(0x10), hx("58 00 10 00"));
  EXPECT_EQ(SonyV2::encodePreset(0xFE), hx("58 00 FE 00"));
  struct Case {
    std::vector<int> bands;
    int clearBass;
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
    if (c.payload) {
      EXPECT_EQ(encoded, hx(*c.payload));
    } else {
      EXPECT_EQ(encoded, std::nullopt);
    }
  }
}

}  // namespace
}  // namespace zor
