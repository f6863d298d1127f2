#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "ZorCore/Audio/EqualizerResponse.h"

namespace zor {

// A chain of peaking biquads in series, one per centre frequency, run in place over up to two
// channels of float audio on the real-time IO thread. Gains and sample rate change on other
// threads; the IO thread picks up new coefficients only when it can take the control lock without
// waiting, so `process` never blocks, allocates or logs.
class BiquadEqualizer {
 public:
  static constexpr int maxChannels = 2;

  BiquadEqualizer(std::vector<double> frequencies, double bandwidthOctaves);
  BiquadEqualizer(const BiquadEqualizer&) = delete;
  BiquadEqualizer& operator=(const BiquadEqualizer&) = delete;

  const std::vector<double>& frequencies() const { return frequencies_; }
  double bandwidthOctaves() const { return bandwidthOctaves_; }
  std::int64_t bandCount() const { return bandCount_; }

  // Not on the IO thread. Takes exactly `bandCount` gains (missing ones read as 0 dB, extra ones are
  // dropped). A gain or preamp that is not finite would poison the filter memory, so such a call is
  // refused: it returns false and changes nothing.
  bool setGains(std::span<const double> gainsDB, double preampDB);
  // Not on the IO thread. Ignores a rate that is not a positive finite number.
  void setSampleRate(double rate);

  // IO thread only. Filters `left` (channel 0) and, when given, `right` (channel 1) in place.
  void process(float* left, float* right, std::int64_t frameCount) noexcept;

  // Clears the filter memory of both channels. Only while no IO cycle runs.
  void resetState() noexcept;

  // The summed response of this bank's frequencies and bandwidth.
  double responseDB(double frequency, std::span<const double> gainsDB, double preampDB,
                    double sampleRate) const;

 private:
  friend struct BiquadEqualizerTestAccess;

  // The bands are filtered as a two-stage pipeline: band k of the lower half runs beside band k of
  // the upper half, each on its own sample. Slot k holds both: lanes 0 and 1 are band k for the left
  // and right channel, lanes 2 and 3 band lowerCount + k. With an odd band count the last band has a
  // slot of its own at index lowerCount, in lanes 0 and 1.
  struct alignas(32) SlotSections {
    double b0[4], b1[4], b2[4], a1[4], a2[4];
  };
  struct alignas(32) SlotMemory {
    double s1[4], s2[4];
  };

  struct ControlState {
    bool dirty = false;
    bool bypass = true;
    double preamp = 1.0;
    double sampleRate = 48000;
    std::vector<double> gains;
    double preampDB = 0;
  };

  void recompute();  // with `control_` held
  void takePending() noexcept;
  template <class V, class Input, class Output>
  void run(std::int64_t frameCount, Input input, Output output) noexcept;
  void processMono(float* samples, std::int64_t frameCount) noexcept;
  void processStereo(float* left, float* right, std::int64_t frameCount) noexcept;
  void processStereoWide(float* left, float* right, std::int64_t frameCount) noexcept;
  float limited(double y, int channel) noexcept;
  void flushTinyMemory(int channels) noexcept;

  const std::vector<double> frequencies_;
  const double bandwidthOctaves_;
  const std::int64_t bandCount_;
  const std::size_t lowerCount_;  // bands in the lower half; the upper half has as many, plus the odd one
  const bool odd_;
  bool wide_;  // the processor runs four lanes at once

  std::vector<BiquadCoefficients> pending_;  // written with `control_` held
  std::mutex control_;
  ControlState controlState_;

  // The IO thread's own.
  std::vector<SlotSections> active_;
  std::vector<SlotMemory> memory_;
  bool activeBypass_ = true;
  double activePreamp_ = 1.0;
};

}  // namespace zor
