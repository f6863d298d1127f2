/*
 * Checks the HID++ encoders and decoders as pure functions: hex text is turned into bytes and
 * whole results are compared, with no client, device or clock involved. Requests are checked on
 * their way out, then reports and the payloads for controls, battery, DPI and firmware on their
 * way in. Payload decoders get the bytes that follow a report's four header bytes. Apart from the
 * list of diverted controls, which comes back empty or shortened, they answer input they cannot
 * use with nullopt instead of a partial value.
 */
#include <gtest/gtest.h>

#include "Support/Hex.h"
#include "ZorDrivers/Logitech/HIDPP.h"

namespace zor {
namespace {

using HIDPP::Message;
using test::hx;

// In the first row function 0x13 and software id 0x16 are cut to 3 and 6 and packed as 3 * 16 + 6
// = 0x36. Uncut, the id would spill into the function's bits. Parameters are filled with zeros to
// 16 bytes, which makes 20 bytes in total.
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
  // The cut shows in the request object as well as on the wire, so requests that encode alike also
  // compare equal.
  EXPECT_EQ(HIDPP::Request(0xFF, 0x05, 0x13, 0x16), HIDPP::Request(0xFF, 0x05, 0x03, 0x06));
}

// The first argument selects sub id 0x83 when true and 0x81 when false. A short report has room
// for three parameter bytes: a single 20 is padded with zeros, and the 04 of the second read is
// left out.
TEST(HIDPPRequest, EncodesRegisterReadsAsShortReports) {
  EXPECT_EQ(HIDPP::encodeRegisterRead(true, 0xB5, hx("20")), hx("10 FF 83 B5 20 00 00"));
  EXPECT_EQ(HIDPP::encodeRegisterRead(false, 0x02, hx("01 02 03 04")), hx("10 FF 81 02 01 02 03"));
}

// An error20 splits the function byte, 0x16 becoming function 1 and software id 6, while an
// error10 keeps it whole, because a 1.0 device echoes two plain bytes. Without its error code, 10
// FF 8F 05 10 reads as a reply of feature index 0x8F whose byte 05 is function 0 and id 5. Four
// bytes are the least that parses, giving an empty payload; three give nullopt.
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

// Values without a name fall back to a number whose form depends on the kind: two hex digits for
// errors, four for features and controls, decimal for device types.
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
  // Nine bytes: two 16-bit ids with the high byte first, then five single bytes. The flags 0x31
  // are 0x01 + 0x10 + 0x20, one bit for each of the first three true answers below; raw movement
  // comes from the last byte.
  const auto info = HIDPP::decodeControlInfo(hx("00C3 00AD 31 05 03 07 01"));
  ASSERT_TRUE(info);
  EXPECT_EQ(*info, (HIDPP::ControlInfo{0x00C3, 0x00AD, 0x31, 5, 3, 7, 1}));
  EXPECT_TRUE(info->isMouseButton());
  EXPECT_TRUE(info->isReprogrammable());
  EXPECT_TRUE(info->isDivertable());
  EXPECT_FALSE(info->isPersistentlyDivertable());
  EXPECT_FALSE(info->isVirtual());
  EXPECT_TRUE(info->supportsRawXY());
  // Eight bytes, one short: the whole record is refused instead of filling in the missing flags.
  EXPECT_EQ(HIDPP::decodeControlInfo(hx("00C3 00AD 31 05 03 07")), std::nullopt);
}

TEST(HIDPPControls, DecodesReportingState) {
  using R = HIDPP::ControlReporting;
  // The payload is the control id, a flag byte and the id it is remapped to. Bit 0x01 or 0x04
  // counts as diverted, 0x02 alone does not. A target of 0000 means no remap, just like the
  // control's own id, and bytes after the target are ignored.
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
  // A zero id is an empty place and is skipped; it does not end the list, so 0x0053 behind it
  // still counts.
  EXPECT_EQ(HIDPP::decodeDivertedControls(hx("00C3 0000 0053")), (Ids{0x00C3, 0x0053}));
  EXPECT_EQ(HIDPP::decodeDivertedControls(hx("00C3 0053 00")), (Ids{0x00C3, 0x0053}));  // odd byte ignored
  // At most four ids are read, so the fifth is ignored.
  EXPECT_EQ(HIDPP::decodeDivertedControls(hx("0001 0002 0003 0004 0005")), (Ids{1, 2, 3, 4}));
  EXPECT_EQ(HIDPP::decodeDivertedControls(hx("0000000000000000")), Ids{});
  EXPECT_EQ(HIDPP::decodeDivertedControls({}), Ids{});

  // The values are signed 16-bit numbers with the high byte first: 0xFFFE is 65534 - 65536 = -2.
  EXPECT_EQ(HIDPP::decodeRawMovement(hx("FFFE 0003")), (HIDPP::RawMovement{-2, 3}));
  EXPECT_EQ(HIDPP::decodeRawMovement(hx("8000 7FFF")), (HIDPP::RawMovement{-32768, 32767}));
  EXPECT_EQ(HIDPP::decodeRawMovement(hx("FFFE 00")), std::nullopt);
}

using Level = BatteryReading::CoarseLevel;
using Charging = BatteryReading::ChargingState;
using Precision = BatteryReading::Precision;

// The fields that vary between battery rows. The source is the same throughout, so expectReading()
// checks it as a constant.
struct ExpectedReading {
  std::optional<int> percent;
  std::optional<Level> level;
  Charging charging;
  Precision precision;
};

// Returns void because ASSERT_EQ leaves the function with a plain return. That ends this helper
// but not the calling test, so the remaining rows still run.
void expectReading(const std::optional<BatteryReading>& actual,
                   const std::optional<ExpectedReading>& expected) {
  // Has to come before the fields are read: once both sides agree, an empty expectation also means
  // an empty actual value.
  ASSERT_EQ(actual.has_value(), expected.has_value());
  if (!expected) return;
  EXPECT_EQ(actual->percent, expected->percent);
  EXPECT_EQ(actual->level, expected->level);
  EXPECT_EQ(actual->charging, expected->charging);
  EXPECT_EQ(actual->precision, expected->precision);
  // Must be the same text that both battery tests hand to their decoders.
  EXPECT_EQ(actual->source, BatteryReading::Source::vendorProtocol(QStringLiteral("logi")));
}

TEST(HIDPPBattery, DecodesBatteryStatus) {
  // The bytes are the percent, a second byte and the charging state. The level follows from the
  // percent, with rows on both sides of each limit: up to 5 critical, 6 to 20 low, 21 to 89 good,
  // from 90 full. A second byte other than 0, as 0x14 in the second row, makes the precision
  // coarse. 0x65 is 101 percent and is refused.
  const std::pair<const char*, std::optional<ExpectedReading>> cases[] = {
      {"32 00 00", ExpectedReading{50, Level::good, Charging::discharging, Precision::percentage}},
      {"32 14 01", ExpectedReading{50, Level::good, Charging::charging, Precision::coarseLevel}},
      {"05 00 03", ExpectedReading{5, Level::critical, Charging::full, Precision::percentage}},
      {"06 00 02", ExpectedReading{6, Level::low, Charging::charging, Precision::percentage}},
      {"14 00 04", ExpectedReading{20, Level::low, Charging::charging, Precision::percentage}},
      {"15 00 05", ExpectedReading{21, Level::good, Charging::error, Precision::percentage}},
      {"59 00 06", ExpectedReading{89, Level::good, Charging::error, Precision::percentage}},
      {"5A 00 07", ExpectedReading{90, Level::full, Charging::unknown, Precision::percentage}},
      {"64 00 FF", ExpectedReading{100, Level::full, Charging::unknown, Precision::percentage}},
      {"65 00 00", std::nullopt},
      {"32 00", std::nullopt},
  };
  for (const auto& [payload, expected] : cases) {
    SCOPED_TRACE(payload);
    expectReading(HIDPP::decodeBatteryStatus(hx(payload), QStringLiteral("logi")), expected);
  }
}

TEST(HIDPPBattery, DecodesUnifiedBattery) {
  struct Case {
    const char* payload;
    bool reportsPercentage;
    std::optional<ExpectedReading> expected;
  };
  // The bytes are the percent, a set of level bits and the charging state. The highest level bit
  // decides: 0x0F is full, 0x03 low, 0x01 critical, and 0x00 gives no level. If the device does
  // not report a percentage, the first byte is dropped and the precision is coarse. The state
  // codes differ from the battery status above: 4 means error here and charging there.
  const Case cases[] = {
      {"50 04 01", false,
       ExpectedReading{std::nullopt, Level::good, Charging::charging, Precision::coarseLevel}},
      {"50 00 07", true, ExpectedReading{80, std::nullopt, Charging::unknown, Precision::percentage}},
      {"50 0F 03", true, ExpectedReading{80, Level::full, Charging::full, Precision::percentage}},
      {"0A 03 04", false, ExpectedReading{std::nullopt, Level::low, Charging::error, Precision::coarseLevel}},
      {"0A 01 02", false,
       ExpectedReading{std::nullopt, Level::critical, Charging::charging, Precision::coarseLevel}},
      {"0A 01 05", false,
       ExpectedReading{std::nullopt, Level::critical, Charging::unknown, Precision::coarseLevel}},
      // A percent above 100 is held at 100 by the reading.
      {"C8 08 00", true, ExpectedReading{100, Level::full, Charging::discharging, Precision::percentage}},
      {"50 04", true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    expectReading(HIDPP::decodeUnifiedBattery(hx(c.payload), c.reportsPercentage, QStringLiteral("logi")),
                  c.expected);
  }
}

TEST(HIDPPDPI, DecodesListsAndRanges) {
  // The first byte is skipped and the rest are 16-bit values with the high byte first. A value
  // whose top three bits are set marks a range and holds the step in its low 13 bits: 0xE032 is
  // step 0x32 = 50, standing between 0x0190 = 400 and 0x0FA0 = 4000. A value of 0 ends the list,
  // but the end of the payload does so too.
  const std::pair<const char*, std::optional<DPISupport>> cases[] = {
      {"00 0190 E032 0FA0 0000", DPISupport::range(400, 4000, 50)},
      {"00 0190 E032 0FA0", DPISupport::range(400, 4000, 50)},
      {"00 0FA0 E032 0190", std::nullopt},  // min not below max
      {"00 0190 E000 0FA0", std::nullopt},  // step 0
      {"00 0320 0640 0000", DPISupport::list({800, 1600})},
      {"00 0320 0640 0000 0C80", DPISupport::list({800, 1600})},  // stops at the terminator
      {"00 0320 0640 0C80", DPISupport::list({800, 1600, 3200})},
      {"00 0320 E032 0FA0 0000 0000", DPISupport::range(800, 4000, 50)},
      {"00 0190 E032 0FA0 E032 1F40", std::nullopt},  // two ranges
      {"00 E032 0190 0FA0", std::nullopt},            // marker out of place
      {"00", std::nullopt},
      {"00 03", std::nullopt},  // half a value
      {"00 0000", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [payload, expected] : cases) {
    SCOPED_TRACE(payload);
    EXPECT_EQ(HIDPP::decodeDPIList(hx(payload)), expected);
  }
}

TEST(HIDPPFirmware, DecodesComponents) {
  // The low nibble of the first byte is the kind, so 0xF2 is hardware. Three name bytes follow, of
  // which unprintable ones are left out: 42 00 4C gives "BL". Version and build are written as
  // their hex digits, 01 2A as "01.2A", and the build gets its "B" just when there is a name.
  // Eight bytes are needed; the last row has seven.
  const std::pair<const char*, std::optional<FirmwareComponent>> cases[] = {
      {"00 4D504D 16 00 0009", FirmwareComponent{"Application", "MPM 16.00.B0009", std::nullopt}},
      {"00 000000 16 00 0009", FirmwareComponent{"Application", "16.00.0009", std::nullopt}},
      {"01 42 00 4C 01 2A ABCD FF", FirmwareComponent{"Bootloader", "BL 01.2A.BABCD", std::nullopt}},
      {"F2 7F1F80 00 01 0002", FirmwareComponent{"Hardware", "00.01.0002", std::nullopt}},
      {"05 4D504D 16 00 0009", FirmwareComponent{"Other (5)", "MPM 16.00.B0009", std::nullopt}},
      {"00 4D504D 16 00 00", std::nullopt},
  };
  for (const auto& [payload, expected] : cases) {
    SCOPED_TRACE(payload);
    EXPECT_EQ(HIDPP::decodeFirmwareInfo(hx(payload)), expected);
  }
}

}  // namespace
}  // namespace zor
