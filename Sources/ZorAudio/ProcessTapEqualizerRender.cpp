// The render path of the equalizer engine. Everything here runs on the sound server's real-time
// thread, once per IO cycle: no allocation, no waiting lock, no log line and no call into the
// sound server.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ZorAudio/ProcessTapEqualizer.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace zor {

namespace {

// Treats subnormal floats as zero for the length of one cycle: a decaying tail would otherwise cost
// each sample a slow path on the IO thread. The caller's mode is put back afterwards.
class DenormalsFlushed {
 public:
  DenormalsFlushed() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    saved_ = _mm_getcsr();
    _mm_setcsr(saved_ | 0x8040u);  // flush-to-zero and denormals-are-zero
#elif defined(__aarch64__)
    __asm__ volatile("mrs %0, fpcr" : "=r"(saved_));
    const std::uint64_t flushed = saved_ | (1ull << 24);
    __asm__ volatile("msr fpcr, %0" : : "r"(flushed));
#endif
  }
  ~DenormalsFlushed() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_setcsr(saved_);
#elif defined(__aarch64__)
    __asm__ volatile("msr fpcr, %0" : : "r"(saved_));
#endif
  }
  DenormalsFlushed(const DenormalsFlushed&) = delete;
  DenormalsFlushed& operator=(const DenormalsFlushed&) = delete;

 private:
#if defined(__aarch64__)
  std::uint64_t saved_ = 0;
#else
  unsigned int saved_ = 0;
#endif
};

std::int64_t wholeFrames(const AudioBuffer& buffer) {
  const std::uint64_t frameBytes = 4ull * buffer.numberChannels;
  if (frameBytes == 0 || buffer.dataByteSize < frameBytes) return 0;
  return static_cast<std::int64_t>(buffer.dataByteSize / frameBytes);
}

}  // namespace

void ProcessTapEqualizer::renderEntry(void* context, AudioBufferList input, AudioBufferList output,
                                      std::int64_t tapBuffers) noexcept {
  auto* engine = static_cast<ProcessTapEqualizer*>(context);
  engine->render(input, output, static_cast<std::int64_t>(input.size()) - tapBuffers);
}

void ProcessTapEqualizer::render(AudioBufferList input, AudioBufferList output,
                                 std::int64_t tapIndex) noexcept {
  const DenormalsFlushed flushed;
  ioCycles_.fetch_add(1, std::memory_order_relaxed);
  if (!layoutCaptured_.load(std::memory_order_relaxed)) captureLayout(input, output);

  const std::int64_t frames = tapIndex < 0 ? 0 : readTap(input, tapIndex);
  framesCaptured_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);

  if (frames > 0) {
    float* left = scratchLeft_.get();
    float* right = scratchRight_.get();
    float peak = 0;  // one pass per channel, which the compiler vectorises
    for (std::int64_t i = 0; i < frames; ++i) peak = std::max(peak, std::fabs(left[i]));
    for (std::int64_t i = 0; i < frames; ++i) peak = std::max(peak, std::fabs(right[i]));
    if (peak > signalThreshold) signalSeen_.store(true, std::memory_order_relaxed);

    if (outputEnabled_.load(std::memory_order_acquire)) {
      dsp_.process(left, right, frames);
      write(left, right, frames, output);
      framesProcessed_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
      double sumSquares = 0;
      for (std::int64_t i = 0; i < frames; ++i) sumSquares += double(left[i]) * double(left[i]);
      outputMeter_.tryAdd(sumSquares, frames);
      return;
    }
  }
  zero(output);
}

void ProcessTapEqualizer::captureLayout(AudioBufferList input, AudioBufferList output) noexcept {
  int slot = 0;
  for (const AudioBufferList list : {input, output}) {
    layoutScratch_[slot++] = static_cast<std::int64_t>(list.size());
    for (std::size_t i = 0; i < list.size() && i < layoutBuffers; ++i) {
      layoutScratch_[slot++] = list[i].numberChannels;
      layoutScratch_[slot++] = list[i].dataByteSize;
    }
  }
  layoutCaptured_.store(true, std::memory_order_release);
}

std::int64_t ProcessTapEqualizer::readTap(AudioBufferList input, std::int64_t tapIndex) noexcept {
  if (tapIndex < 0 || tapIndex >= static_cast<std::int64_t>(input.size())) return 0;
  const AudioBuffer& tap = input[static_cast<std::size_t>(tapIndex)];
  if (!tap.data || tap.numberChannels == 0) return 0;
  const std::int64_t frames = std::min(wholeFrames(tap), scratchFrames);
  const auto* samples = static_cast<const float*>(tap.data);
  float* left = scratchLeft_.get();
  float* right = scratchRight_.get();

  if (tap.numberChannels == 1) {
    std::copy_n(samples, frames, left);
    const auto next = static_cast<std::size_t>(tapIndex) + 1;
    if (next < input.size() && input[next].numberChannels == 1 && input[next].data) {
      // The second plane of a planar tap. When it is shorter than the first, the rest of the
      // channel is silence, not what an earlier cycle left in the scratch buffer.
      const auto copied = std::min<std::int64_t>(frames, input[next].dataByteSize / 4);
      std::copy_n(static_cast<const float*>(input[next].data), copied, right);
      std::fill(right + copied, right + frames, 0.0f);
    } else {
      std::copy_n(samples, frames, right);  // mono plays on both channels
    }
    return frames;
  }

  if (frames == 0) return 0;
  const std::uint32_t stride = tap.numberChannels;
  for (std::int64_t i = 0; i < frames; ++i) {
    left[i] = samples[i * stride];
    right[i] = samples[i * stride + 1];
  }
  return frames;
}

void ProcessTapEqualizer::write(const float* left, const float* right, std::int64_t frames,
                                AudioBufferList output) noexcept {
  std::uint64_t total = 0;
  for (const auto& buffer : output) total += buffer.numberChannels;
  std::uint64_t channel = 0;
  for (const auto& buffer : output) {
    if (!buffer.data || buffer.numberChannels == 0) continue;
    const std::uint32_t c = buffer.numberChannels;
    const std::int64_t capacity = wholeFrames(buffer);
    const std::int64_t written = std::min(capacity, frames);
    auto* samples = static_cast<float*>(buffer.data);
    for (std::int64_t i = 0; i < written; ++i) {
      for (std::uint32_t j = 0; j < c; ++j) {
        const std::uint64_t m = channel + j;
        float value = 0;
        if (total == 1) {
          value = (left[i] + right[i]) * 0.5f;
        } else if (m == 0) {
          value = left[i];
        } else if (m == 1) {
          value = right[i];
        }
        samples[i * c + j] = value;
      }
    }
    if (capacity > frames) std::fill(samples + written * c, samples + capacity * c, 0.0f);
    channel += c;
  }
}

void ProcessTapEqualizer::zero(AudioBufferList output) noexcept {
  for (const auto& buffer : output) {
    if (buffer.data) std::memset(buffer.data, 0, buffer.dataByteSize);
  }
}

}  // namespace zor
