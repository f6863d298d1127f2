#pragma once

#include <span>
#include <vector>

namespace zor {

// One biquad section normalised to a0 = 1: (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
struct BiquadCoefficients {
  double b0 = 1;
  double b1 = 0;
  double b2 = 0;
  double a1 = 0;
  double a2 = 0;

  static constexpr BiquadCoefficients identity() { return {}; }
  bool operator==(const BiquadCoefficients&) const = default;
};

// The mathematics of the system equalizer: peaking sections, the summed response of a bank, and the
// solution that turns the ten user gains into the gains of the 31 filters. Frequencies in Hz, levels
// in dB. Every function may run on any thread.
struct EqualizerResponse {
  EqualizerResponse() = delete;

  // A section whose centre is not below this fraction of the sample rate is treated as flat.
  static constexpr double nyquistGuard = 0.45;
  // The width of every filter of the bank: the double just below 0.8.
  static constexpr double filterBandwidthOctaves = 0.7999999999999999;
  static constexpr int filterCount = 31;

  // 1000 x 2^(k/3) for k = -17 ... 13, ascending.
  static const std::vector<double>& filterFrequencies();

  // The peaking-EQ section of the Audio EQ Cookbook, bandwidth in octaves.
  static BiquadCoefficients peaking(double frequency, double gainDB, double bandwidthOctaves,
                                    double sampleRate);

  // Level of the whole bank at `frequency`, preamp included. Section i counts only when it has a gain,
  // that gain is not 0 and its centre is below the guard.
  static double responseDB(double frequency, std::span<const double> frequencies,
                           std::span<const double> gains, double bandwidthOctaves, double preampDB,
                           double sampleRate);

  // Highest level of the bank between 20 Hz and 20 kHz (below half the sample rate), preamp
  // excluded; minus infinity when half the sample rate is not above 20 Hz.
  static double peakDB(std::span<const double> gains, std::span<const double> frequencies,
                       double bandwidthOctaves, double sampleRate);

  // Monotone cubic (PCHIP) curve through (frequencies, values) over log2 frequency, continued
  // straight beyond the ends and clamped to -24 ... +24 there. The points are taken in ascending
  // frequency; of points at one frequency the first given counts. Not a number when `frequency` is
  // not a number or a point's frequency is not a positive finite number.
  static double smoothLine(double frequency, std::span<const double> values,
                           std::span<const double> frequencies);

  // Section gains whose summed response meets `targets` at the section centres (Gauss-Seidel passes,
  // each gain clamped to -limit ... +limit). A negative limit, or one that is not a number, counts
  // as 0; an infinite one bounds nothing.
  static std::vector<double> compensatedGains(std::span<const double> targets,
                                              std::span<const double> frequencies, double bandwidthOctaves,
                                              double sampleRate, int iterations, double limit,
                                              double tolerance);

  // The 31 filter gains for the user's sliders, solved at 48 kHz. The last solution is cached.
  static std::vector<double> filterGains(std::span<const double> sliders,
                                         std::span<const double> sliderFrequencies);
};

}  // namespace zor
