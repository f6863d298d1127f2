#include <gtest/gtest.h>

#include <QString>

#include "ZorCore/Support/Graphemes.h"

namespace zor {
namespace {

TEST(CharacterEnds, CountsWhatAReaderSeesAsOneCharacter) {
  using Ends = std::vector<qsizetype>;
  const std::pair<QString, Ends> cases[] = {
      {QString(), Ends{}},
      {QStringLiteral("abcd"), Ends{1, 2, 3}},
      {QStringLiteral("ab"), Ends{1, 2}},
      {QStringLiteral("a\u0301bc"), Ends{2, 3, 4}},         // a letter and its mark
      {QStringLiteral("abc\u0301"), Ends{1, 2, 4}},         // the mark after the prefix joins it
      {QString::fromUcs4(U"\U0001F600bc"), Ends{2, 3, 4}},  // one emoji, two units
      {QStringLiteral("\r\nab"), Ends{2, 3, 4}},            // CR LF is one
  };
  for (const auto& [text, ends] : cases) EXPECT_EQ(characterEnds(text, 3), ends) << text.toStdString();
}

}  // namespace
}  // namespace zor
