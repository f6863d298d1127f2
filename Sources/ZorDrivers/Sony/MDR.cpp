/*
 * Turns frames into wire bytes and back. On the way out encode() builds header, payload and
 * checksum, escapes the whole and puts the markers around it. On the way in StreamDecoder::feed()
 * collects the bytes between two markers, and decodeBody() unescapes them before it checks length
 * and checksum.
 */
#include "ZorDrivers/Sony/MDR.h"

#include <limits>

#include "ZorCore/Support/Assert.h"

namespace zor::MDR {

namespace {

constexpr std::size_t headerLength = 6;             // data type, sequence, 32-bit length
constexpr std::size_t overhead = headerLength + 1;  // plus the checksum

std::uint8_t sumOf(const std::uint8_t* data, std::size_t size) {
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < size; ++i) sum = static_cast<std::uint8_t>(sum + data[i]);
  return sum;
}

bool needsEscape(std::uint8_t b) {
  return b == startMarker || b == endMarker || b == escapeMarker;
}

}  // namespace

std::optional<DataType> dataTypeFromRaw(std::uint8_t raw) {
  for (DataType t : {DataType::data, DataType::ack, DataType::dataMDR, DataType::dataMDRNo2})
    if (rawValue(t) == raw) return t;
  return std::nullopt;
}

std::uint8_t checksum(const Bytes& bytes) {
  return sumOf(bytes.data(), bytes.size());
}

// Markers differ from their escaped form in bit 4 alone: 0x3E goes out as 0x3D 0x2E, so no raw
// marker is left inside a body.
Bytes escape(const Bytes& bytes) {
  Bytes out;
  out.reserve(bytes.size() + 4);
  for (std::uint8_t b : bytes) {
    if (needsEscape(b)) {
      out.push_back(escapeMarker);
      out.push_back(b & 0x2F);
    } else {
      out.push_back(b);
    }
  }
  return out;
}

Bytes unescape(const Bytes& bytes) {
  Bytes out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != escapeMarker) {
      out.push_back(bytes[i]);
    } else if (i + 1 < bytes.size()) {
      // Setting bit 4 again undoes the mask in escape(): 0x2E becomes 0x3E.
      out.push_back(bytes[++i] | 0x10);
    }  // a trailing escape marker is dropped
  }
  return out;
}

Bytes encode(const Frame& frame) {
  ZOR_ASSERT(frame.payload.size() <= std::numeric_limits<std::uint32_t>::max(), return {});
  const auto length = static_cast<std::uint32_t>(frame.payload.size());
  Bytes body;
  body.reserve(frame.payload.size() + overhead);
  body.push_back(frame.dataType);
  body.push_back(frame.sequence);
  body.push_back(static_cast<std::uint8_t>(length >> 24));
  body.push_back(static_cast<std::uint8_t>(length >> 16));
  body.push_back(static_cast<std::uint8_t>(length >> 8));
  body.push_back(static_cast<std::uint8_t>(length));
  body.insert(body.end(), frame.payload.begin(), frame.payload.end());
  // The sum covers header and payload, unescaped. Type 0x0C, sequence 0 and payload 06 00 have
  // length 2 and give 0x0C + 0x02 + 0x06 = 0x14.
  body.push_back(checksum(body));

  Bytes wire;
  wire.reserve(body.size() * 2 + 2);
  wire.push_back(startMarker);
  const Bytes escaped = escape(body);
  wire.insert(wire.end(), escaped.begin(), escaped.end());
  wire.push_back(endMarker);
  return wire;
}

DecodeResult decodeBody(const Bytes& raw) {
  Bytes body = unescape(raw);
  if (body.size() < overhead) return DecodeError::truncated;
  // The length field is peer input: it must match the bytes present before it locates anything.
  const std::uint64_t length = *readUInt32BE(body, 2);
  // The size test above makes the four length bytes readable. The sum is 64-bit, so a length of
  // 0xFFFFFFFF cannot wrap round to a small size.
  if (length + overhead != body.size()) return DecodeError::badLength;
  const std::size_t checksumAt = headerLength + static_cast<std::size_t>(length);
  if (sumOf(body.data(), checksumAt) != body[checksumAt]) return DecodeError::badChecksum;
  return Frame{body[0], body[1], Bytes(body.begin() + headerLength, body.begin() + checksumAt)};
}

std::vector<DecodeResult> StreamDecoder::feed(const std::uint8_t* data, std::size_t size) {
  std::vector<DecodeResult> results;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    // A start marker inside an unfinished frame drops what was gathered without a result, so a
    // lost end marker costs one frame.
    if (b == startMarker) {
      buffer.clear();
      inFrame = true;
    } else if (b == endMarker) {
      if (!inFrame) continue;
      results.push_back(decodeBody(buffer));
      buffer.clear();
      inFrame = false;
    } else if (inFrame) {
      buffer.push_back(b);
      // Byte 65537 discards the frame without a result; what follows is ignored until the next
      // start marker.
      if (buffer.size() > maxBufferedBytes) {
        Bytes().swap(buffer);  // give the oversized storage back
        inFrame = false;
      }
    }
  }
  return results;
}

}  // namespace zor::MDR
