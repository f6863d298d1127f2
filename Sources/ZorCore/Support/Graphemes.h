#pragma once

#include <QStringView>
#include <vector>

namespace zor {

// Where each of the first `count` characters of `text` ends, in UTF-16 units. Characters are
// what a reader sees as one (grapheme clusters): an emoji, or a letter with its combining marks,
// is one character. Fewer entries when the text is shorter.
std::vector<qsizetype> characterEnds(QStringView text, qsizetype count);

}  // namespace zor
