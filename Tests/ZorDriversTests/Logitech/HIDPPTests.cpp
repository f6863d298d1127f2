#include <gtest/gtest.h>

#include "ZorDriversTests/Hex.h"
#include "ZorDrivers/Logitech/HIDPP.h"

namespace zor {
namespace {

using test::hx;
using HIDPP::Message;

TEST(HIDPPRequest, EncodesLongReports) {
  struct Case {
    HIDPP::Request request;
    const char* wire;
  };
  const Case cases[] = {
      // Function and software id keep their low nibble only.
      {{0xFF, 0x05, 0x13, 0x16}, "11 FF 05 36 00000000000000000000000000000000"},
      {{0x02, 0x09, 0x03, 0x06, hx("00 C3 03")}, "11 02 09 36 00C30300000000000000000000000000"},
      // The 17th parameter byte is not sent.
      {{0xFF, 0x01, 0x00, 0x07, hx("0102030405060708090A0B0C0D0E0F10 11")},
       "11 FF 01 07 0102030405060708090A0B0C0D0E0F10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    EXPECT_EQ(c.request.encodeLong(), hx(c.wire));
  }
  EXPECT_EQ(HIDPP::Request(0xFF, 0x05, 0x13, 0x16), HIDPP::Request(0xFF, 0x05, 0x03, 0x06));
}

TEST(HIDPPRequest, EncodesRegisterReadsAsShortReports) {
  EXPECT_EQ(HIDPP::encodeRegisterRead(true, 0xB5, hx("20")), hx("10 FF 83 B5 20 00 00"));
  EXPECT_EQ(HIDPP::encodeRegisterRead(false, 0x02, hx("01 02 03 04")), hx("10 FF 81 02 01 02 03"));
}

TEST(HIDPPParse, ReadsRepliesAndErrors) {
  struct Case {
    const char* report;
    std::optional<Message> message;
  };
  const Case cases[] = {
      {"10 FF 8F 05 10 02 00", Message::error10(0xFF, 0x05, 0x10, 2)},
      {"11 01 FF 05 16 02 00000000000000000000000000", Message::error20(0x01, 0x05, 1, 6, 2)},
      // A short error20 is an error as well.
      {"10 02 FF 09 36 05 00", Message::error20(0x02, 0x09, 3, 6, 5)},
      // 0x8F in a long report is a reply of feature index 0x8F.
      {"11 01 8F 00 0102000000000000000000000000000000",
       Message::response(0x01, 0x8F, 0, 0, hx("0102000000000000000000000000000000"))},
      // Too short to be an error: a reply with what is there.
      {"10 FF 8F 05 10", Message::response(0xFF, 0x8F, 0, 5, hx("10"))},
      {"10 FF FF 05 10", Message::response(0xFF, 0xFF, 0, 5, hx("10"))},
      {"11 FF 05 1A", Message::response(0xFF, 0x05, 1, 0x0A, {})},
      // Software id 0 (a notification) parses like any reply.
      {"11 01 04 00 0A 08 00", Message::response(0x01, 0x04, 0, 0, hx("0A 08 00"))},
      {"10 FF 8F", std::nullopt},
      {"", std::nullopt},
      {"20 FF 8F 05 10 02 00", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    EXPECT_EQ(HIDPP::parse(hx(c.report)), c.message);
  }
}

TEST(HIDPPNames, FormatsKnownAndUnknownValues) {
  const std::pair<QString, const char*> cases[] = {
      {HIDPP::errorName(0), "0x00"},
      {HIDPP::errorName(2), "invalid argument"},
      {HIDPP::errorName(9), "unsupported"},
      {HIDPP::errorName(0x0A), "0x0A"},
      {HIDPP::featureName(0x1B04), "Reprogrammable controls v4"},
      {HIDPP::featureName(0x0005), "Device name & type"},
      {HIDPP::featureName(0xABCD), "0xABCD"},
      {HIDPP::deviceTypeName(3), "Mouse"},
      {HIDPP::deviceTypeName(7), "Receiver"},
      {HIDPP::deviceTypeName(9), "Type 9"},
      {HIDPP::controlName(0x00C3), "Gesture button"},
      {HIDPP::controlName(0x0054), "Control 0x0054"},
      {HIDPP::controlName(0xBEEF), "Control 0xBEEF"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, QString::fromUtf8(expected));
  EXPECT_EQ(HIDPP::featureFromRaw(0x2201), HIDPP::Feature::adjustableDPI);
  EXPECT_EQ(HIDPP::featureFromRaw(0x2202), std::nullopt);
}

TEST(HIDPPControls, DecodesControlInfo) {
  const auto info = HIDPP::decodeControlInfo(hx("00C3 00AD 31 05 03 07 01"));
  ASSERT_TRUE(info);
  EXPECT_EQ(*info, (HIDPP::ControlInfo{0x00C3, 0x00AD, 0x31, 5, 3, 7, 1}));
  EXPECT_TRUE(info->isMouseButton());
  EXPECT_TRUE(info->isReprogrammable());
  EXPECT_TRUE(info->isDivertable());
  EXPECT_FALSE(info->isPersistentlyDivertable());
  EXPECT_FALSE(info->isVirtual());
  EXPECT_TRUE(info->supportsRawXY());
  EXPECT_EQ(HIDPP::decodeControlInfo(hx("00C3 00AD 31 05 03 07")), std::nullopt);
}

TEST(HIDPPControls, DecodesReportingState) {
  using R = HIDPP::ControlReporting;
  const std::pair<const char*, std::optional<R>> cases[] = {
      {"0053 01 0053", R{true, std::nullopt}},  // remap to itself is no remap
      {"0053 00 0056", R{false, 0x0056}},
      {"0053 04 0000", R{true, std::nullopt}},  // persistently diverted
      {"0053 02 0000 FF", R{false, std::nullopt}},
      {"0053 01 00", std::nullopt},
  };
  for (const auto& [payload, expected] : cases) {
    SCOPED_TRACE(payload);
    EXPECT_EQ(HIDPP::decodeControlReporting(hx(payload)), expected);
  }
  EXPECT_EQ(HIDPP::setCidReportingParameters(0x00C3, 0x03, 0x0056), hx("00 C3 03 00 56"));
}

TEST(HIDPPControls, DecodesDivertedButtonsAndMovement) {
  using Ids = std::vector<std::uint16_t>;
  EXPECT_EQ(HIDPP::decodeDivertedControls(hx("00C3 0000 0053")), (Ids{0x00C3, 0x0053}));
  EXPECT_EQ(HIDPP::decodeDivertedControls(hx("00C3 0053 00")), (Ids{0x00C3, 0x0053}));  // odd byte ignored
  EXPECT_EQ(HIDPP::decodeDivertedControls(hx("0001 0002 0003 0004 0005")), (Ids{1, 2, 3, 4}));
  EXPECT_EQ(HIDPP::decodeDivertedControls(hx("0000000000000000")), Ids{});
  EXPECT_EQ(HIDPP::decodeDivertedControls({}), Ids{});

  EXPECT_EQ(HIDPP::decodeRawMovement(hx("FFFE 0003")), (HIDPP::RawMovement{-2, 3}));
  EXPECT_EQ(HIDPP::decodeRawMovement(hx("8000 7FFF")), (HIDPP::RawMovement{-32768, 32767}));
  EXPECT_EQ(HIDPP::decodeRawMovement(hx("FFFE 00")), std::nullopt);
}

}  // namespace
}  // namespace zor
