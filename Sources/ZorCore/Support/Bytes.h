#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zor {

// Protocol bytes as they travel on a wire.
using Bytes = std::vector<std::uint8_t>;

// "3E 0C 00": upper-case pairs separated by single spaces; empty for no bytes.
inline QString hexString(const Bytes& bytes) {
  static constexpr char digits[] = "0123456789ABCDEF";
  QString out;
  out.reserve(bytes.empty() ? 0 : static_cast<qsizetype>(bytes.size() * 3 - 1));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) out += QLatin1Char(' ');
    out += QLatin1Char(digits[bytes[i] >> 4]);
    out += QLatin1Char(digits[bytes[i] & 0x0F]);
  }
  return out;
}

// Reads hexadecimal pairs, ignoring spaces; none for an odd digit count or a non-hex character.
inline std::optional<Bytes> bytesFromHex(std::string_view text) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  Bytes out;
  int high = -1;
  for (char c : text) {
    if (c == ' ') continue;
    const int n = nibble(c);
    if (n < 0) return std::nullopt;
    if (high < 0) {
      high = n;
    } else {
      out.push_back(static_cast<std::uint8_t>(high << 4 | n));
      high = -1;
    }
  }
  if (high >= 0) return std::nullopt;
  return out;
}

// Big-endian reads that check the bytes are present; none when the value runs past the end.
inline std::optional<std::uint16_t> readUInt16BE(const Bytes& bytes, std::size_t offset) {
  if (offset >= bytes.size() || bytes.size() - offset < 2) return std::nullopt;
  return static_cast<std::uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

inline std::optional<std::uint32_t> readUInt32BE(const Bytes& bytes, std::size_t offset) {
  if (offset >= bytes.size() || bytes.size() - offset < 4) return std::nullopt;
  return std::uint32_t{bytes[offset]} << 24 | std::uint32_t{bytes[offset + 1]} << 16 |
         std::uint32_t{bytes[offset + 2]} << 8 | std::uint32_t{bytes[offset + 3]};
}

}  // namespace zor
