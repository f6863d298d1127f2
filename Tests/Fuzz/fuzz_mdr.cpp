// Feeds arbitrary byte streams, cut into chunks, through the MDR stream decoder and hands every
// decoded payload to the Sony decoders.
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "ZorDrivers/Sony/MDR.h"
#include "ZorDrivers/Sony/SonyV2.h"

using namespace zor;

namespace {

void decodePayload(const Bytes& p) {
  (void)SonyV2::decodeSupportFunctions(p);
  (void)SonyV2::decodeString(p);
  (void)SonyV2::decodeSpeakToChat(p);
  (void)SonyV2::decodeBattery(p, QStringLiteral("fuzz"));
  (void)SonyV2::decodeEqualizer(p);
  for (const auto& layout : SonyV2::Function::noiseControlLayouts) {
    const auto decoded = SonyV2::decodeNoiseControl(p, layout);
    if (!decoded) continue;
    // What the headphones report can always be sent back to them.
    if (!SonyV2::encodeNoiseControl(decoded->first, layout, decoded->second.value_or(0))) {
      if (decoded->first.ambientLevel.value_or(0) <= 20) std::abort();
    }
  }
}

void check(const MDR::DecodeResult& result) {
  const auto* frame = std::get_if<MDR::Frame>(&result);
  if (!frame) return;
  decodePayload(frame->payload);
  // Whatever decodes must survive a round trip through the encoder.
  const Bytes wire = MDR::encode(*frame);
  const auto again = MDR::decodeBody(Bytes(wire.begin() + 1, wire.end() - 1));
  if (again != result) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the chunk size, so frames split at every position get tried.
  const std::size_t chunk = std::size_t{data[0]} + 1;
  ++data;
  --size;
  MDR::StreamDecoder decoder;
  for (std::size_t offset = 0; offset < size; offset += chunk) {
    const std::size_t n = std::min(chunk, size - offset);
    for (const auto& result : decoder.feed(data + offset, n)) check(result);
    if (decoder.buffer.size() > MDR::StreamDecoder::maxBufferedBytes) std::abort();
  }
  // The whole input also decodes as one body.
  check(MDR::decodeBody(Bytes(data, data + size)));
  return 0;
}
