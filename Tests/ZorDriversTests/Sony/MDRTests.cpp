/*
 * Checks the MDR framing without a client: single frames, escaping, the checksum, and cutting a
 * byte stream into frames. A frame is a start marker, an escaped body and an end marker; the body
 * holds type, number, a four-byte big-endian length, payload and a one-byte checksum. Expected
 * wire bytes are spelled out as literals, so a mistake shared by encoder and decoder still shows.
 */
#include <gtest/gtest.h>

#include "Support/Hex.h"
#include "ZorDrivers/Sony/MDR.h"

namespace zor::MDR {
// The casts to int matter: a std::uint8_t streamed directly would print as a character.
void PrintTo(const Frame& f, std::ostream* os) {
  *os << "Frame(" << int(f.dataType) << ", " << int(f.sequence) << ", " << hexString(f.payload).toStdString()
      << ")";
}
void PrintTo(DecodeError e, std::ostream* os) {
  *os << zor::rawValue(e).toStdString();
}
}  // namespace zor::MDR

namespace zor {
namespace {

using MDR::DecodeError;
using MDR::DecodeResult;
using MDR::Frame;
using test::hx;

constexpr std::uint8_t dataMDR = 0x0C;

// The escaped body of a wire frame: what sits between the markers.
Bytes bodyOf(const Bytes& wire) {
  return Bytes(wire.begin() + 1, wire.end() - 1);
}

// The checksum is the low byte of the sum over the unescaped body: 0C + 00 + 02 = 0E in the first
// case. The length counts unescaped bytes too, so 58 00 3E 00 has length 4 although its payload
// takes five bytes on the wire.
TEST(MDRFrame, EncodesAndDecodesWireExamples) {
  struct Case {
    Frame frame;
    const char* wire;
  };
  const Case cases[] = {
      {{dataMDR, 0, hx("00 00")}, "3E 0C 00 00000002 00 00 0E 3C"},
      {{dataMDR, 1, hx("22 00")}, "3E 0C 01 00000002 22 00 31 3C"},
      {Frame::ack(0), "3E 01 01 00000000 02 3C"},
      {Frame::ack(1), "3E 01 00 00000000 01 3C"},
      // A payload byte 0x3E is escaped ...
      {{dataMDR, 0, hx("58 00 3E 00")}, "3E 0C 00 00000004 58 00 3D2E 00 A6 3C"},
      // ... and so is a checksum byte 0x3C.
      {{dataMDR, 0, hx("2E 00")}, "3E 0C 00 00000002 2E 00 3D2C 3C"},
      {{dataMDR, 0, hx("3D")}, "3E 0C 00 00000001 3D2D 4A 3C"},
      // Unknown data types are kept.
      {{0x02, 7, {}}, "3E 02 07 00000000 09 3C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    const Bytes wire = MDR::encode(c.frame);
    EXPECT_EQ(wire, hx(c.wire));
    EXPECT_EQ(MDR::decodeBody(bodyOf(wire)), DecodeResult(c.frame));
  }
}

TEST(MDRFrame, AckSequenceWrapsAround) {
  EXPECT_EQ(Frame::ack(0).sequence, 1);
  EXPECT_EQ(Frame::ack(1).sequence, 0);
  // The number is 1 minus the input in eight bits: 1 - 255 is -254, which wraps to 2, and 1 - 2 is
  // -1, which wraps to 0xFF.
  EXPECT_EQ(Frame::ack(0xFF).sequence, 2);
  EXPECT_EQ(Frame::ack(2).sequence, 0xFF);
  EXPECT_EQ(MDR::dataTypeFromRaw(0x0C), MDR::DataType::dataMDR);
  EXPECT_EQ(MDR::dataTypeFromRaw(0x0E), MDR::DataType::dataMDRNo2);
  EXPECT_EQ(MDR::dataTypeFromRaw(0x02), std::nullopt);
}

// Unescaping drops the 3D and raises the next byte by 0x10, so 2E becomes 3E. Bytes that escape
// never produces are treated alike: 41 becomes 51.
TEST(MDRFrame, Unescapes) {
  const std::pair<const char*, const char*> cases[] = {
      {"41 3D2E", "41 3E"}, {"41 3D", "41"},  // a lone trailing escape marker is dropped
      {"3D 41", "51"},      {"3D2C 3D2D", "3C 3D"}, {"", ""},
  };
  for (const auto& [escaped, plain] : cases) {
    SCOPED_TRACE(escaped);
    EXPECT_EQ(MDR::unescape(hx(escaped)), hx(plain));
  }
  EXPECT_EQ(MDR::escape(hx("3C 3D 3E 2C")), hx("3D2C 3D2D 3D2E 2C"));
  EXPECT_EQ(MDR::checksum({}), 0);
  EXPECT_EQ(MDR::checksum(hx("FF 02")), 1);
}

// The smallest body is seven bytes, six of header and one of checksum. The length is checked
// before the checksum: with a count of 1 the sum is 0D and not 0F, yet the result is badLength.
// The count FFFFFFFA covers overflow, as adding the six header bytes in 32 bits would wrap to 0.
TEST(MDRFrame, RejectsShortOrLyingBodies) {
  const std::pair<const char*, DecodeError> cases[] = {
      {"", DecodeError::truncated},
      {"0C 00 00000002", DecodeError::truncated},  // six bytes
      {"0C 00 0000 3D", DecodeError::truncated},   // escape eats into the count
      {"0C 00 00000003 00 00 0F", DecodeError::badLength},
      {"0C 00 00000001 00 00 0F", DecodeError::badLength},
      // A length field far beyond the bytes present is refused before it is used.
      {"0C 00 FFFFFFFF 00 00 0E", DecodeError::badLength},
      {"0C 00 FFFFFFFA 0B", DecodeError::badLength},
      {"0C 00 00000002 00 00 0F", DecodeError::badChecksum},
      {"0C 00 00000002 00 00 0D", DecodeError::badChecksum},
  };
  for (const auto& [body, error] : cases) {
    SCOPED_TRACE(body);
    EXPECT_EQ(MDR::decodeBody(hx(body)), DecodeResult(error));
  }
  EXPECT_EQ(rawValue(DecodeError::badChecksum), QStringLiteral("badChecksum"));
  EXPECT_EQ(rawValue(DecodeError::truncated), QStringLiteral("truncated"));
}

// Bytes outside a frame are ignored, and a start marker inside one begins again without a result.
// This works because escaping keeps 3E out of the body.
TEST(MDRStreamDecoder, CutsTheStreamIntoFrames) {
  const Bytes first = MDR::encode({dataMDR, 0, hx("00 00")});
  const Bytes second = MDR::encode({dataMDR, 1, hx("58 00 3E 00")});
  struct Case {
    const char* name;
    std::vector<Bytes> chunks;
    std::vector<DecodeResult> results;
  };
  auto cat = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  const Frame f1{dataMDR, 0, hx("00 00")};
  const Frame f2{dataMDR, 1, hx("58 00 3E 00")};
  // In the split inside an escape, the first ten bytes of the second frame end with 3D, so its 2E
  // arrives only with the next call.
  const Case cases[] = {
      {"empty frame", {hx("3E 3C")}, {DecodeError::truncated}},
      {"stray end marker", {hx("3C")}, {}},
      {"noise before the start", {cat({hx("01 02 3C 0C"), first})}, {f1}},
      {"two frames in one call", {cat({first, second})}, {f1, f2}},
      {"split after the third byte",
       {Bytes(second.begin(), second.begin() + 3), Bytes(second.begin() + 3, second.end())},
       {f2}},
      {"split inside an escape",
       {Bytes(second.begin(), second.begin() + 10), Bytes(second.begin() + 10, second.end())},
       {f2}},
      {"one byte at a time",
       [&] {
         std::vector<Bytes> bytes;
         for (auto b : second) bytes.push_back({b});
         return bytes;
       }(),
       {f2}},
      {"restart drops the unfinished frame", {cat({hx("3E 0C 00 00"), first})}, {f1}},
      {"bad frame then a good one",
       {cat({hx("3E 0C 00 00000002 00 00 0F 3C"), first})},
       {DecodeError::badChecksum, f1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MDR::StreamDecoder decoder;
    std::vector<DecodeResult> results;
    for (const auto& chunk : c.chunks) {
      auto more = decoder.feed(chunk);
      // The split cases hold one frame that ends in the last chunk, so an earlier result would
      // mean it was reported before its end marker.
      if (c.chunks.size() > 1 && &chunk != &c.chunks.back()) EXPECT_TRUE(more.empty());
      results.insert(results.end(), more.begin(), more.end());
    }
    EXPECT_EQ(results, c.results);
    EXPECT_FALSE(decoder.inFrame);
  }
}

TEST(MDRStreamDecoder, CapsTheBufferAt65536Bytes) {
  // A body of exactly the limit is still decoded (here: a length that disagrees).
  MDR::StreamDecoder decoder;
  // The zero bytes claim a length of 0 while 65529 payload bytes are present, so badLength proves
  // that the body was kept and decoded.
  Bytes atLimit(MDR::StreamDecoder::maxBufferedBytes, 0x00);
  atLimit.insert(atLimit.begin(), MDR::startMarker);
  atLimit.push_back(MDR::endMarker);
  EXPECT_EQ(decoder.feed(atLimit), std::vector<DecodeResult>{DecodeError::badLength});

  // A valid frame whose escaped body is exactly the limit decodes.
  Bytes payload(MDR::StreamDecoder::maxBufferedBytes - 7, 0x00);
  // Seven bytes go to header and checksum. Nothing here needs escaping: the length is 0x0000FFF9
  // and the checksum 0C + 03 + FF + F9 = 0x207, kept as 07, so the body stays exactly at the
  // limit.
  const Frame big{dataMDR, 3, payload};
  EXPECT_EQ(decoder.feed(MDR::encode(big)), std::vector<DecodeResult>{big});

  // One byte more discards the frame, its end marker included; the next frame decodes.
  Bytes over(MDR::StreamDecoder::maxBufferedBytes + 1, 0x00);
  over.insert(over.begin(), MDR::startMarker);
  EXPECT_TRUE(decoder.feed(over).empty());
  EXPECT_FALSE(decoder.inFrame);
  EXPECT_TRUE(decoder.buffer.empty());
  // The decoder is outside a frame by now, so the rest of the oversized one is passed over as
  // noise and its end marker yields no result.
  EXPECT_TRUE(decoder.feed(hx("00 01 02 3C")).empty());
  const Frame after{dataMDR, 4, hx("01")};
  EXPECT_EQ(decoder.feed(MDR::encode(after)), std::vector<DecodeResult>{after});
}

TEST(MDRService, HasTheVersion2UUID) {
  EXPECT_EQ(MDR::serviceUUIDv2, QUuid(QStringLiteral("956C7B26-D49A-4BA8-B03F-B17D393CB6E2")));
}

}  // namespace
}  // namespace zor
