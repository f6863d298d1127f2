#include <gtest/gtest.h>

#include "ZorCore/Support/Bytes.h"

namespace zor {
namespace {

TEST(Bytes, HexRoundTrip) {
  EXPECT_EQ(hexString({}), QString());
  EXPECT_EQ(hexString({0x3E, 0x0C, 0x00, 0xFF}), QStringLiteral("3E 0C 00 FF"));
  EXPECT_EQ(bytesFromHex("3e 0C00 ff"), (Bytes{0x3E, 0x0C, 0x00, 0xFF}));
  EXPECT_EQ(bytesFromHex(""), Bytes{});
  EXPECT_EQ(bytesFromHex("3E 0"), std::nullopt);
  EXPECT_EQ(bytesFromHex("3G"), std::nullopt);
}

}  // namespace
}  // namespace zor
