#pragma once

#include <cstdint>
#include <span>

namespace zor {

// One buffer of an IO cycle as the audio system hands it over: `numberChannels` interleaved
// channels of 32-bit float samples in `dataByteSize` bytes at `data` (null when the buffer carries
// nothing this cycle). A planar stream occupies one single-channel buffer per channel.
struct AudioBuffer {
  std::uint32_t numberChannels = 0;
  std::uint32_t dataByteSize = 0;
  void* data = nullptr;
};

// The buffers of one side of an IO cycle, in order. The list is fixed for the cycle; for an output
// list the samples behind `data` are written.
using AudioBufferList = std::span<const AudioBuffer>;

}  // namespace zor
