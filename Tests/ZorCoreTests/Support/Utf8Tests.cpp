#include <gtest/gtest.h>

#include "ZorCore/Support/Bytes.h"
#include "ZorCore/Support/Utf8.h"

namespace zor {
namespace {

TEST(DecodeUTF8Lossy, ReplacesEachInvalidSequenceOnce) {
  const QChar bad = QChar::ReplacementCharacter;
  const std::pair<const char*, QString> cases[] = {
      {"", QString()},
      {"41 C3A9 E282AC F09F9880", QStringLiteral("A\u00E9\u20AC") + QString::fromUcs4(U"\U0001F600")},
      // A sequence cut short is one invalid sequence, at the end or before another byte.
      {"41 E282", QStringLiteral("A") + bad},
      {"E282 41", bad + QStringLiteral("A")},
      {"F09F98 41", bad + QStringLiteral("A")},
      {"C3 C3A9", bad + QStringLiteral("\u00E9")},
      // Bytes that can never start or continue a sequence stand alone.
      {"FF 41", bad + QStringLiteral("A")},
      {"80 80", QString(2, bad)},
      {"C0AF", QString(2, bad)},                 // overlong
      {"E08080", QString(3, bad)},               // overlong
      {"EDA080", QString(3, bad)},               // a surrogate
      {"F4908080", QString(4, bad)},             // beyond U+10FFFF
      {"EFBBBF 41", QStringLiteral("\uFEFFA")},  // a byte-order mark is text like any other
  };
  for (const auto& [hex, expected] : cases) {
    const Bytes bytes = *bytesFromHex(hex);
    EXPECT_EQ(decodeUTF8Lossy(bytes.data(), bytes.size()), expected) << hex;
  }
}

}  // namespace
}  // namespace zor
