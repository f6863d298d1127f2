/*
 * Tests the conversion between bytes and hex text and the big-endian integer reads, where bad
 * input gives an empty optional.
 */
#include <gtest/gtest.h>

#include "ZorCore/Support/Bytes.h"

namespace zor {
namespace {

TEST(Bytes, HexRoundTrip) {
  EXPECT_EQ(hexString({}), QString());
  EXPECT_EQ(hexString({0x3E, 0x0C, 0x00, 0xFF}), QStringLiteral("3E 0C 00 FF"));
  // Spaces and lower case are accepted on reading, but a lone digit or a character outside hex is
  // refused.
  EXPECT_EQ(bytesFromHex("3e 0C00 ff"), (Bytes{0x3E, 0x0C, 0x00, 0xFF}));
  EXPECT_EQ(bytesFromHex(""), Bytes{});
  EXPECT_EQ(bytesFromHex("3E 0"), std::nullopt);
  EXPECT_EQ(bytesFromHex("3G"), std::nullopt);
}

TEST(Bytes, BigEndianReadsStayInsideTheBytes) {
  const Bytes b{0x12, 0x34, 0x56, 0x78, 0x9A};
  EXPECT_EQ(readUInt16BE(b, 0), 0x1234);
  EXPECT_EQ(readUInt16BE(b, 3), 0x789A);
  // Offset 4 is inside the five bytes but leaves only one to read.
  EXPECT_EQ(readUInt16BE(b, 4), std::nullopt);
  // Adding 2 to this offset wraps around to 1, so a bounds check must not rely on that sum.
  EXPECT_EQ(readUInt16BE(b, SIZE_MAX), std::nullopt);
  EXPECT_EQ(readUInt32BE(b, 1), 0x3456789Au);
  EXPECT_EQ(readUInt32BE(b, 2), std::nullopt);
  EXPECT_EQ(readUInt32BE({}, 0), std::nullopt);
}

}  // namespace
}  // namespace zor
