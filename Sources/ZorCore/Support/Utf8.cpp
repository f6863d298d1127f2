#include "ZorCore/Support/Utf8.h"

namespace zor {

QString decodeUTF8Lossy(const std::uint8_t* data, std::size_t size) {
  QString out;
  out.reserve(static_cast<qsizetype>(size));
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t lead = data[i];
    if (lead < 0x80) {
      out += QChar(lead);
      ++i;
      continue;
    }
    // Length and the allowed range of the second byte (well-formed sequences, Unicode table 3-7).
    int length = 0;
    std::uint8_t low = 0x80, high = 0xBF;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    std::size_t next = i + 1;
    int taken = 1;
    while (taken < length && next < size) {
      const std::uint8_t b = data[next];
      const bool fits = taken == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
      if (!fits) break;
      code = code << 6 | (b & 0x3F);
      ++taken;
      ++next;
    }
    if (length == 0 || taken < length) {
      // The lead and the continuation bytes that fitted form one invalid sequence; the byte that
      // did not fit starts the next one.
      out += QChar(QChar::ReplacementCharacter);
      i = next;
      continue;
    }
    if (code > 0xFFFF) {
      out += QChar(QChar::highSurrogate(code));
      out += QChar(QChar::lowSurrogate(code));
    } else {
      out += QChar(static_cast<char16_t>(code));
    }
    i = next;
  }
  return out;
}

}  // namespace zor
