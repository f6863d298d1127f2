/*
 * Turns a few slider gains into gains for a bank of third-octave filters and calculates the level
 * such a bank produces. filterGains draws a smooth curve through the sliders with smoothLine,
 * samples it at the filter centres and gives those targets to compensatedGains, which corrects the
 * section gains until their summed response meets them. The level queries build a temporary Bank
 * of peaking sections and add up the sections' decibels. The last solution is the only mutable
 * state shared between calls, and cacheLock guards it.
 */
#include "ZorCore/Audio/EqualizerResponse.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>
#include <optional>
#include <utility>

#include "ZorCore/Audio/EqualizerPresetLibrary.h"

namespace zor {

namespace {

// cos and sin of w and 2w for one evaluation frequency, so a solver pass computes them once.
struct Phase {
  double cos1, sin1, cos2, sin2;

  static Phase at(double frequency, double sampleRate) {
    const double w = 2 * std::numbers::pi * frequency / sampleRate;
    return {std::cos(w), std::sin(w), std::cos(2 * w), std::sin(2 * w)};
  }
};

// Evaluates the section on the unit circle. The sine terms are really negative there, but both
// imaginary parts are squared, so the sign is dropped. The factor is 10, not 20, because the ratio
// is one of squared magnitudes.
double levelDB(const BiquadCoefficients& c, const Phase& p) {
  const double numRe = c.b0 + c.b1 * p.cos1 + c.b2 * p.cos2;
  const double numIm = c.b1 * p.sin1 + c.b2 * p.sin2;
  const double denRe = 1 + c.a1 * p.cos1 + c.a2 * p.cos2;
  const double denIm = c.a1 * p.sin1 + c.a2 * p.sin2;
  return 10 * std::log10((numRe * numRe + numIm * numIm) / (denRe * denRe + denIm * denIm));
}

// The size test comes first, so a gain list shorter than the frequencies reads as flat at its end.
// At 48000 Hz the guard is 21600 Hz and the top centre of about 20159 Hz counts; at 44100 Hz it is
// 19845 Hz and that filter drops out.
bool counts(std::size_t i, std::span<const double> frequencies, std::span<const double> gains,
            double sampleRate) {
  return i < gains.size() && gains[i] != 0 && frequencies[i] < EqualizerResponse::nyquistGuard * sampleRate;
}

// The sections of a bank, with flat ones left out of every sum.
struct Bank {
  std::vector<std::optional<BiquadCoefficients>> sections;

  Bank(std::span<const double> frequencies, std::span<const double> gains, double bandwidthOctaves,
       double sampleRate)
      : sections(frequencies.size()) {
    for (std::size_t i = 0; i < frequencies.size(); ++i)
      update(i, frequencies, gains, bandwidthOctaves, sampleRate);
  }

  void update(std::size_t i, std::span<const double> frequencies, std::span<const double> gains,
              double bandwidthOctaves, double sampleRate) {
    // A gain that returns to 0 empties its slot again. Skipping it changes no sum, as a 0 dB
    // peaking section has equal numerator and denominator.
    sections[i] = counts(i, frequencies, gains, sampleRate)
                      ? std::optional(EqualizerResponse::peaking(frequencies[i], gains[i], bandwidthOctaves,
                                                                 sampleRate))
                      : std::nullopt;
  }

  // Sections in series multiply their magnitudes, so their decibels add. A bank without active
  // sections gives 0 dB.
  double sumDB(const Phase& phase) const {
    double sum = 0;
    for (const auto& section : sections)
      if (section) sum += levelDB(*section, phase);
    return sum;
  }
};

struct CachedSolution {
  std::vector<double> sliders;
  std::vector<double> sliderFrequencies;
  std::vector<double> gains;
};

std::mutex cacheLock;
std::optional<CachedSolution> lastFilterGains;

// Exact comparison, lengths included. A NaN never equals itself, so input that holds one is solved
// anew each time.
bool equal(std::span<const double> a, const std::vector<double>& b) {
  return std::ranges::equal(a, b);
}

bool anyNonZero(std::span<const double> values) {
  return std::ranges::any_of(values, [](double v) { return v != 0; });
}

}  // namespace

const std::vector<double>& EqualizerResponse::filterFrequencies() {
  static const std::vector<double> centres = [] {
    std::vector<double> list;
    // k = 0 gives 1000 Hz, k = -17 about 19.7 Hz and k = 13 about 20159 Hz. The loop must yield
    // filterCount entries.
    for (int k = -17; k <= 13; ++k) list.push_back(1000 * std::pow(2.0, k / 3.0));
    return list;
  }();
  return centres;
}

BiquadCoefficients EqualizerResponse::peaking(double frequency, double gainDB, double bandwidthOctaves,
                                              double sampleRate) {
  constexpr double c = std::numbers::ln2 / 2;
  // The divisor is 40 because the level at the centre is a squared: +12 dB gives a of about 2 and
  // a centre magnitude of about 4.
  const double a = std::pow(10.0, gainDB / 40);
  const double w0 = 2 * std::numbers::pi * frequency / sampleRate;
  const double sinW0 = std::sin(w0);
  // The factor w0 / sinW0 offsets the narrowing of bands near half the sample rate. The frequency
  // must lie strictly between 0 and that half, or sinW0 is 0 and the division fails; a Bank keeps
  // to the upper limit through counts.
  const double alpha = sinW0 * std::sinh(c * bandwidthOctaves * w0 / sinW0);
  const double a0 = 1 + alpha / a;
  const double b1 = -2 * std::cos(w0) / a0;
  return {(1 + alpha * a) / a0, b1, (1 - alpha * a) / a0, b1, (1 - alpha / a) / a0};
}

double EqualizerResponse::responseDB(double frequency, std::span<const double> frequencies,
                                     std::span<const double> gains, double bandwidthOctaves, double preampDB,
                                     double sampleRate) {
  return preampDB +
         Bank(frequencies, gains, bandwidthOctaves, sampleRate).sumDB(Phase::at(frequency, sampleRate));
}

double EqualizerResponse::peakDB(std::span<const double> gains, std::span<const double> frequencies,
                                 double bandwidthOctaves, double sampleRate) {
  const double nyquist = sampleRate / 2;
  // Written as a negation so that a sample rate that is NaN also ends here.
  if (!(nyquist > 20)) return -std::numeric_limits<double>::infinity();
  const Bank bank(frequencies, gains, bandwidthOctaves, sampleRate);
  double peak = -std::numeric_limits<double>::infinity();
  for (int i = 0; i <= 240; ++i) {
    // Logarithmic steps, 80 to a decade: i = 0 is 20 Hz, i = 80 is 200 Hz and i = 240 is 20 kHz.
    // The result is the highest of these probes.
    const double probe = 20 * std::pow(1000.0, i / 240.0);
    if (i > 0 && !(probe < nyquist)) break;
    peak = std::max(peak, bank.sumDB(Phase::at(probe, sampleRate)));
  }
  return peak;
}

double EqualizerResponse::smoothLine(double frequency, std::span<const double> values,
                                     std::span<const double> frequencies) {
  std::size_t n = std::min(values.size(), frequencies.size());
  // One point cannot give a slope, so its value holds at every frequency, without clamping.
  if (n < 2) return values.empty() ? 0.0 : values[0];

  std::vector<double> x(n), v(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
  for (std::size_t k = 0; k < n; ++k) {
    x[k] = std::log2(frequencies[k]);
    // A point at 0 Hz, below it or at no frequency at all has no place on the axis.
    if (!std::isfinite(x[k])) return std::numeric_limits<double>::quiet_NaN();
  }
  // Finds any neighbours that do not strictly ascend; points already in order skip the sort.
  if (std::ranges::adjacent_find(x, std::greater_equal<>()) != x.end()) {
    // Put the points in order; a repeated frequency keeps its first value, as a curve has one
    // value per frequency and a segment of zero width would divide by zero.
    std::vector<std::pair<double, std::size_t>> order;  // (position, index): ties keep the given order
    order.reserve(n);
    for (std::size_t k = 0; k < n; ++k) order.emplace_back(x[k], k);
    std::ranges::sort(order);
    std::vector<double> sortedX, sortedV;
    for (const auto& [position, k] : order) {
      if (!sortedX.empty() && sortedX.back() == position) continue;
      sortedX.push_back(position);
      sortedV.push_back(v[k]);
    }
    x = std::move(sortedX);
    v = std::move(sortedV);
    n = x.size();
    // All points shared one frequency, so the first value given is the whole curve.
    if (n < 2) return v[0];
  }

  // Segment widths in octaves, segment slopes in dB per octave, and the tangent at each point.
  std::vector<double> h(n - 1), d(n - 1), m(n);
  for (std::size_t k = 0; k + 1 < n; ++k) {
    h[k] = x[k + 1] - x[k];
    d[k] = (v[k + 1] - v[k]) / h[k];
  }
  // The end tangents take the slope of the end segment, which also sets the straight continuation
  // outside the points. A slope that is NaN fails the test and becomes 0.
  m[0] = d[0] * d[0] > 0 ? d[0] : 0.0;
  m[n - 1] = d[n - 2] * d[n - 2] > 0 ? d[n - 2] : 0.0;
  for (std::size_t k = 1; k + 1 < n; ++k) {
    // Slopes of opposite sign mark a peak or a dip, where a tangent of 0 prevents overshoot:
    // values 0, 6, 0 peak at exactly 6.
    if (d[k - 1] * d[k] > 0) {
      const double w1 = 2 * h[k] + h[k - 1];
      const double w2 = h[k] + 2 * h[k - 1];
      // A weighted harmonic mean, which stays nearer the gentler slope: with equal spacing, slopes
      // of 2 and 6 give 3, not 4.
      m[k] = (w1 + w2) / (w1 / d[k - 1] + w2 / d[k]);
    } else {
      m[k] = 0;
    }
  }

  const auto& range = EqualizerPresetLibrary::gainRange;
  const double t = std::log2(frequency);
  // The lowest filter centre lies about 0.7 octaves below a 32 Hz slider. With 12 dB at 32 Hz and
  // 6 dB at 64 Hz the line rises to about 16.2 dB there.
  if (t <= x[0]) return range.clamp(v[0] + (t - x[0]) * m[0]);
  if (t >= x[n - 1]) return range.clamp(v[n - 1] + (t - x[n - 1]) * m[n - 1]);
  std::size_t k = 0;
  while (k + 2 < n && !(t <= x[k + 1])) ++k;  // bounded: a NaN never compares true
  const double u = (t - x[k]) / h[k];
  const double u2 = u * u;
  const double u3 = u2 * u;
  // Cubic Hermite form: u = 0 gives v[k] and u = 1 gives v[k + 1].
  return (2 * u3 - 3 * u2 + 1) * v[k] + (u3 - 2 * u2 + u) * h[k] * m[k] + (3 * u2 - 2 * u3) * v[k + 1] +
         (u3 - u2) * h[k] * m[k + 1];
}

std::vector<double> EqualizerResponse::compensatedGains(std::span<const double> targets,
                                                        std::span<const double> frequencies,
                                                        double bandwidthOctaves, double sampleRate,
                                                        int iterations, double limit, double tolerance) {
  std::vector<double> g(targets.begin(), targets.end());
  if (!anyNonZero(targets) || iterations <= 0) return g;
  // A negative limit, or one that is not a number, admits no gain at all (std::clamp must not get
  // crossed bounds); an infinite one leaves the gains unbounded.
  const double bound = limit >= 0 ? limit : 0.0;

  std::vector<Phase> phases;
  phases.reserve(frequencies.size());
  for (double f : frequencies) phases.push_back(Phase::at(f, sampleRate));

  // Only section k changes at step k, so the others keep their coefficients.
  Bank bank(frequencies, g, bandwidthOctaves, sampleRate);
  for (int pass = 0; pass < iterations; ++pass) {
    double maxError = 0;
    // Targets without a matching frequency are returned unchanged.
    for (std::size_t k = 0; k < g.size() && k < frequencies.size(); ++k) {
      const double err = targets[k] - bank.sumDB(phases[k]);
      maxError = std::max(maxError, std::abs(err));
      // Neighbouring filters overlap, so only 60 percent of the error is corrected at once: 5 dB
      // missing moves the gain by 3 dB. The following sections of the same pass already see the
      // new gain.
      g[k] = std::clamp(g[k] + 0.6 * err, -bound, bound);
      bank.update(k, frequencies, g, bandwidthOctaves, sampleRate);
    }
    // The errors were measured before each correction, so the last pass has still improved the
    // gains.
    if (maxError < tolerance) break;
  }
  return g;
}

std::vector<double> EqualizerResponse::filterGains(std::span<const double> sliders,
                                                   std::span<const double> sliderFrequencies) {
  const auto& centres = filterFrequencies();
  if (!anyNonZero(sliders)) return std::vector<double>(centres.size(), 0.0);

  std::optional<CachedSolution> cached;
  {
    std::lock_guard lock(cacheLock);
    // Copied under the lock, so comparing and returning need no lock.
    cached = lastFilterGains;
  }
  if (cached && equal(sliders, cached->sliders) && equal(sliderFrequencies, cached->sliderFrequencies))
    return cached->gains;

  std::vector<double> targets;
  targets.reserve(centres.size());
  for (double f : centres) targets.push_back(smoothLine(f, sliders, sliderFrequencies));
  auto gains = compensatedGains(targets, centres, filterBandwidthOctaves, 48000, 150, 30, 0.005);

  CachedSolution solution{std::vector<double>(sliders.begin(), sliders.end()),
                          std::vector<double>(sliderFrequencies.begin(), sliderFrequencies.end()), gains};
  {
    // The solving ran unlocked, so two threads may solve at the same time. The later one to finish
    // stays cached, and each returns its own gains.
    std::lock_guard lock(cacheLock);
    lastFilterGains = std::move(solution);
  }
  return gains;
}

}  // namespace zor
