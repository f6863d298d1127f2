/*
 * Measures how fast the stereo equalizer bank filters blocks in two conditions: a tone with noise,
 * and zeros after a long silence. Both cases build their bank with rockBank and hand it to
 * measure, which runs the timed loop and turns the iteration count into two rates. The input is
 * computed from fixed seeds, so every run filters the same samples.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "ZorAudio/BiquadEqualizer.h"
#include "ZorCore/Audio/EqualizerPresetLibrary.h"
#include "ZorCore/Audio/EqualizerResponse.h"

namespace {

using zor::BiquadEqualizer;
using zor::EqualizerPresetLibrary;
using zor::EqualizerResponse;

constexpr std::int64_t blockFrames = 512;
constexpr double sampleRate = 48000;

// A 220 Hz sine of amplitude 0.4 plus noise of up to 0.1, so samples stay within 0.5 of zero.
// Seeds change the noise alone; the unsigned arithmetic wraps by design.
std::vector<float> music(std::uint32_t seed) {
  std::vector<float> out(blockFrames);
  for (std::size_t n = 0; n < out.size(); ++n) {
    seed = seed * 1664525u + 1013904223u;
    // The shift leaves 24 bits, so the quotient lies in [0, 1) and the noise in [-0.1, 0.1): 0
    // gives -0.1, 1 << 23 gives 0.
    const double hiss = ((seed >> 8) / double(1 << 24) * 2 - 1) * 0.1;
    out[n] = static_cast<float>(0.4 * std::sin(2 * 3.141592653589793 * 220 * double(n) / sampleRate) + hiss);
  }
  return out;
}

// The 31 bands with the "Rock" curve.
std::unique_ptr<BiquadEqualizer> rockBank(double preampDB) {
  auto bank = std::make_unique<BiquadEqualizer>(EqualizerResponse::filterFrequencies(),
                                                EqualizerResponse::filterBandwidthOctaves);
  bank->setSampleRate(sampleRate);
  // The preset is picked by position, so reordering the list would change the curve that is
  // measured.
  bank->setGains(EqualizerResponse::filterGains(EqualizerPresetLibrary::presets()[16].gains,
                                                EqualizerPresetLibrary::frequencies),
                 preampDB);
  return bank;
}

// Processes one stereo block per iteration, each cycle on fresh input as the tap delivers it.
void measure(benchmark::State& state, BiquadEqualizer& bank, const std::vector<float>& sourceLeft,
             const std::vector<float>& sourceRight) {
  std::vector<float> left(blockFrames), right(blockFrames);
  for (auto _ : state) {
    // process works in place; without the copies each iteration would filter the previous output.
    // Their cost is part of the measured time.
    std::copy(sourceLeft.begin(), sourceLeft.end(), left.begin());
    std::copy(sourceRight.begin(), sourceRight.end(), right.begin());
    bank.process(left.data(), right.data(), blockFrames);
    benchmark::DoNotOptimize(left.data());
    benchmark::DoNotOptimize(right.data());
    benchmark::ClobberMemory();
  }
  const double frames = double(state.iterations()) * blockFrames;
  state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  // Seconds of audio per second of measured time: 48000 frames filtered in 0.01 s give 100.
  state.counters["x_realtime"] = benchmark::Counter(frames / sampleRate, benchmark::Counter::kIsRate);
}

// Stereo blocks of 512 frames at 48 kHz through the 31 bands with the "Rock" curve and its
// clipping preamp.
void BM_BiquadEqualizerStereo512(benchmark::State& state) {
  // Must be the same preset as in rockBank, or the preamp would belong to another curve. A peak of
  // 6 dB gives a preamp of -6 dB.
  const auto gains = EqualizerResponse::filterGains(EqualizerPresetLibrary::presets()[16].gains,
                                                    EqualizerPresetLibrary::frequencies);
  auto bank = rockBank(-EqualizerResponse::peakDB(gains, EqualizerResponse::filterFrequencies(),
                                                  EqualizerResponse::filterBandwidthOctaves, sampleRate));
  measure(state, *bank, music(1), music(2));
}
BENCHMARK(BM_BiquadEqualizerStereo512);

// The same after a minute of digital silence, when the filter memory has decayed to nothing.
void BM_BiquadEqualizerStereo512AfterSilence(benchmark::State& state) {
  auto bank = rockBank(-6);
  auto left = music(1), right = music(2);
  // One block of sound fills the filter memory, so that the silence has something to let decay.
  bank->process(left.data(), right.data(), blockFrames);
  const std::vector<float> silence(blockFrames, 0.0f);
  // 60 * 48000 / 512 is exactly 5625 blocks.
  for (int block = 0; block < 60 * 48000 / blockFrames; ++block) {
    left = silence;
    right = silence;
    bank->process(left.data(), right.data(), blockFrames);
  }
  measure(state, *bank, silence, silence);
}
BENCHMARK(BM_BiquadEqualizerStereo512AfterSilence);

}  // namespace
