#pragma once

#include <QString>
#include <QUuid>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "ZorCore/Support/Bytes.h"
#include "ZorCore/Support/EnumTable.h"

// The MDR v2 frame layer: markers, frame encoding with checksum and escaping, body decoding
// and the stream decoder that cuts an RFCOMM byte stream into frames.
namespace zor::MDR {

inline constexpr std::uint8_t startMarker = 0x3E;
inline constexpr std::uint8_t endMarker = 0x3C;
inline constexpr std::uint8_t escapeMarker = 0x3D;

// RFCOMM service class of MDR protocol version 2.
inline constexpr QUuid serviceUUIDv2{0x956C7B26, 0xD49A, 0x4BA8, 0xB0, 0x3F, 0xB1,
                                     0x7D,       0x39,   0x3C,   0xB6, 0xE2};

enum class DataType : std::uint8_t {
  data = 0x00,
  ack = 0x01,
  dataMDR = 0x0C,
  dataMDRNo2 = 0x0E,
};

constexpr std::uint8_t rawValue(DataType t) {
  return static_cast<std::uint8_t>(t);
}
std::optional<DataType> dataTypeFromRaw(std::uint8_t raw);

struct Frame {
  std::uint8_t dataType = 0;  // any value is kept, not only the known ones
  std::uint8_t sequence = 0;
  Bytes payload;

  // The acknowledgement of a received frame with sequence number n: sequence (1 - n) mod 256.
  static Frame ack(std::uint8_t acknowledging) {
    return Frame{rawValue(DataType::ack), static_cast<std::uint8_t>(1 - acknowledging), {}};
  }

  bool operator==(const Frame&) const = default;
};

enum class DecodeError { badChecksum, badLength, truncated };

using DecodeResult = std::variant<Frame, DecodeError>;

std::uint8_t checksum(const Bytes& bytes);
Bytes escape(const Bytes& bytes);
Bytes unescape(const Bytes& bytes);

// The complete wire form, markers included. The payload must fit the 32-bit length field.
Bytes encode(const Frame& frame);

// Decodes the escaped bytes found between a start and an end marker.
DecodeResult decodeBody(const Bytes& raw);

// Cuts a byte stream into frames; a frame may arrive split over any number of feed calls.
struct StreamDecoder {
  // Escaped body bytes gathered beyond this discard the frame.
  static constexpr std::size_t maxBufferedBytes = 65536;

  Bytes buffer;
  bool inFrame = false;

  // Results in the order of their end markers.
  std::vector<DecodeResult> feed(const std::uint8_t* data, std::size_t size);
  std::vector<DecodeResult> feed(const Bytes& bytes) { return feed(bytes.data(), bytes.size()); }
};

}  // namespace zor::MDR

namespace zor {
// rawValue(e) is the case name, as written in log lines.
template <>
struct EnumTable<MDR::DecodeError> {
  static constexpr const char* typeName = "MDR.DecodeError";
  static constexpr EnumCase<MDR::DecodeError> cases[] = {
      {MDR::DecodeError::badChecksum, "badChecksum"},
      {MDR::DecodeError::badLength, "badLength"},
      {MDR::DecodeError::truncated, "truncated"},
  };
};
}  // namespace zor
