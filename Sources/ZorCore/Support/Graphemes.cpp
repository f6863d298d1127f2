#include "ZorCore/Support/Graphemes.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace zor {

std::vector<qsizetype> characterEnds(QStringView text, qsizetype count) {
  std::vector<qsizetype> ends;
  if (count <= 0) return ends;
  // Plain ASCII (but CR, which pairs with a following LF) is one unit per character, as long as
  // the unit after the prefix is ASCII too and so cannot join the last character.
  const qsizetype checked = std::min(text.size(), count + 1);
  const bool ascii = std::all_of(text.begin(), text.begin() + checked,
                                 [](QChar c) { return c.unicode() < 0x80 && c != u'\r'; });
  if (ascii) {
    for (qsizetype i = 1; i <= std::min(text.size(), count); ++i) ends.push_back(i);
    return ends;
  }
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  while (qsizetype(ends.size()) < count) {
    const qsizetype next = finder.toNextBoundary();
    if (next <= 0) break;
    ends.push_back(next);
  }
  return ends;
}

}  // namespace zor
