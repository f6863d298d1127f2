/*
 * Checks the equalizer's arithmetic, from a handful of slider gains to a smooth curve over
 * frequency, then to the gains of 31 overlapping peaking filters, then to their combined response
 * and its peak. The functions under test are static, so the tests need no fixture. They build on
 * one another: smoothLine gives the target that filterGains has to hit, and responseDB measures
 * whether the solved gains hit it. The cache behind filterGains is state shared between calls,
 * which is why the last test runs it from several threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "ZorCore/Audio/EqualizerPresetLibrary.h"
#include "ZorCore/Audio/EqualizerResponse.h"

namespace zor {
namespace {

using R = EqualizerResponse;
constexpr double bw = R::filterBandwidthOctaves;
const std::span<const double> userFrequencies{EqualizerPresetLibrary::frequencies};

// A braced list assigned to `const auto` would deduce std::initializer_list; going through this
// function gives a vector that owns its values.
std::vector<double> sliders(std::initializer_list<double> values) {
  return values;
}

// The centres lie a third of an octave apart around 1000 Hz at index 17: the first is 1000 *
// 2^(-17/3) = 19.686 and the last is 1000 * 2^(13/3) = 20158.7.
TEST(EqualizerResponse, FilterCentresAndBandwidth) {
  const auto& f = R::filterFrequencies();
  ASSERT_EQ(f.size(), 31u);
  EXPECT_EQ(f.front(), 19.68626640460739);
  EXPECT_EQ(f[17], 1000);
  EXPECT_EQ(f.back(), 20158.73679831797);
  const double exact[] = {31.25, 62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
  // Every third centre, starting at index 2, is a whole octave step from 1000 Hz; i = 5 gives
  // f[17] = 1000. These are compared exactly, so a table built by repeated multiplication that
  // drifts in the last digit would fail.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(f[2 + 3 * i], exact[i]);
  EXPECT_TRUE(std::ranges::is_sorted(f));
  // nextafter gives the largest double below 0.8, so the constant is pinned to the bit and writing
  // plain 0.8 would fail here.
  EXPECT_EQ(bw, std::nextafter(0.8, 0.0));
}

TEST(EqualizerResponse, PeakingCoefficients) {
  // Reference values computed independently from the cookbook formulas.
  const struct {
    double frequency, gain, sampleRate;
    BiquadCoefficients expected;
  } cases[] = {
      {1000,
       6,
       48000,
       {1.0252455636597755, -1.9325922604876282, 0.9240229592611087, -1.9325922604876282,
        0.9492685229208844}},
      {100,
       -12,
       44100,
       {0.9940694323980797, -1.9839586664084745, 0.9900906165977694, -1.9839586664084745,
        0.9841600489958492}},
  };
  for (const auto& c : cases) {
    const auto got = R::peaking(c.frequency, c.gain, bw, c.sampleRate);
    EXPECT_NEAR(got.b0, c.expected.b0, 1e-14);
    EXPECT_NEAR(got.b1, c.expected.b1, 1e-14);
    EXPECT_NEAR(got.b2, c.expected.b2, 1e-14);
    EXPECT_NEAR(got.a1, c.expected.a1, 1e-14);
    EXPECT_NEAR(got.a2, c.expected.a2, 1e-14);
    // A peaking section reaches exactly its gain at its centre.
    const double f[] = {c.frequency};
    const double g[] = {c.gain};
    EXPECT_NEAR(R::responseDB(c.frequency, f, g, bw, 0, c.sampleRate), c.gain, 1e-9);
  }
}

TEST(EqualizerResponse, WhichSectionsCount) {
  const auto& f = R::filterFrequencies();
  // Without gains no section counts, so what remains is the preamp.
  EXPECT_EQ(R::responseDB(1000, f, {}, bw, -3.5, 48000), -3.5);

  // Only the top section has a gain; at 44.1 kHz it sits above the guard (19845 Hz).
  std::vector<double> top(31, 0.0);
  top[30] = 12;
  // The guard of 19845 Hz is 0.45 of 44100, below the top centre at 20158.7 Hz, so its 12 dB has
  // no effect. The same share of 48000 is 21600 Hz, and there the section counts again.
  EXPECT_EQ(R::responseDB(20000, f, top, bw, 0, 44100), 0);
  EXPECT_EQ(R::peakDB(top, f, bw, 44100), 0);
  EXPECT_GT(R::responseDB(20000, f, top, bw, 0, 48000), 6);

  // A gain list shorter than the frequencies leaves the rest out.
  const double first[] = {6};
  EXPECT_NEAR(R::responseDB(f[0], f, first, bw, 0, 48000), 6, 1e-9);

  // At a rate of 40 Hz, 0.45 of the rate is 18 Hz, below even the lowest centre at 19.69 Hz. The
  // peak is then minus infinity, which callers must tell apart from the 0 that a flat curve gives.
  EXPECT_EQ(R::peakDB(top, f, bw, 40), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(R::peakDB(std::vector<double>(31, 0.0), f, bw, 48000), 0);
}

// The curve is drawn over log frequency. At 700 Hz, t = log2(700 / 500) = 0.485 and 6 * (3t^2 -
// 2t^3) = 2.87, a cubic that is level at both points. Beyond the last slider it goes on straight:
// 12 dB over the octave from 8 to 16 kHz adds 4 dB in the next third of an octave, giving 16. With
// 24 dB the same line would reach 32, so it is held at 24.
TEST(EqualizerResponse, SmoothLine) {
  const auto oneAt1k = sliders({0, 0, 0, 0, 0, 6, 0, 0, 0, 0});
  const auto lowEnd = sliders({12, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const auto highEnd = sliders({0, 0, 0, 0, 0, 0, 0, 0, 0, 12});
  const auto highMax = sliders({0, 0, 0, 0, 0, 0, 0, 0, 0, 24});
  const auto lowMin = sliders({-24, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const struct {
    const char* what;
    double at;
    std::vector<double> values;
    double expected, tolerance;
  } cases[] = {
      {"through its point", 1000, oneAt1k, 6, 1e-12},
      {"between points", 700, oneAt1k, 2.87, 0.005},
      {"low end continues straight", 19.68626640460739, lowEnd, 20.41, 0.005},
      {"high end continues straight", 20158.73679831797, highEnd, 16, 1e-9},
      {"high end clamped", 20158.73679831797, highMax, 24, 0},
      {"low end clamped", 10, lowMin, -24, 0},
      {"one value", 5000, {4.5}, 4.5, 0},
      {"no values", 5000, {}, 0, 0},
  };
  // A tolerance of 0 asks for the exact value, which the clamped, single-value and empty cases
  // must give.
  for (const auto& c : cases)
    EXPECT_NEAR(R::smoothLine(c.at, c.values, userFrequencies), c.expected, c.tolerance) << c.what;
}

TEST(EqualizerResponse, SmoothLineWithAnUnorderedPointStaysInsideItsPoints) {
  // A frequency that is not a number fails every comparison, so the search for the segment around
  // it must stop at the last segment rather than run past the points.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> values{1, 2, 3};
  const struct {
    const char* what;
    double at;
    std::vector<double> frequencies;
  } cases[] = {{"not a number asked", nan, {100, 200, 400}},
               {"not a number as last point", 300, {100, 200, nan}},
               {"a point at 0 Hz", 300, {0, 200, 400}},
               {"a point below 0 Hz", 300, {100, -200, 400}},
               {"a point at infinity", 300, {100, 200, std::numeric_limits<double>::infinity()}}};
  // One bad point spoils the whole answer: with a point at 0 Hz the result is not a number even
  // though 300 Hz lies between the two good points at 200 and 400.
  for (const auto& c : cases) EXPECT_TRUE(std::isnan(R::smoothLine(c.at, values, c.frequencies))) << c.what;
}

TEST(EqualizerResponse, SmoothLineTakesPointsInOrderAndEachFrequencyOnce) {
  // The same curve as through (100, 1), (200, 4), (400, -2), (800, 0), however the points come.
  const std::vector<double> frequencies{100, 200, 400, 800};
  const std::vector<double> values{1, 4, -2, 0};
  const struct {
    const char* what;
    std::vector<double> frequencies, values;
  } cases[] = {
      {"reversed", {800, 400, 200, 100}, {0, -2, 4, 1}},
      {"shuffled", {400, 100, 800, 200}, {-2, 1, 0, 4}},
      {"a repeat keeps the first value", {100, 200, 200, 400, 800}, {1, 4, 9, -2, 0}},
      {"a repeat out of order", {200, 800, 100, 400, 200}, {4, 0, 1, -2, -7}},
  };
  for (const auto& c : cases) {
    // The positions cover both ends beyond the points (50 and 2000), points themselves (100, 200,
    // 800) and places between them, so a sort that moved frequencies without their values would
    // show up.
    for (double at : {50.0, 100.0, 150.0, 200.0, 300.0, 560.0, 800.0, 2000.0}) {
      const double expected = R::smoothLine(at, values, frequencies);
      EXPECT_DOUBLE_EQ(R::smoothLine(at, c.values, c.frequencies), expected) << c.what << " at " << at;
    }
  }
  // Points that all share one frequency leave one point: its value everywhere.
  EXPECT_EQ(R::smoothLine(1000, std::vector<double>{3, 5}, std::vector<double>{250, 250}), 3);
}

TEST(EqualizerResponse, SmoothLineIsMonotoneBetweenPoints) {
  // "Acoustic" swings hard between neighbours; the curve must pass through every point and never
  // overshoot the two values around it.
  const auto& v = EqualizerPresetLibrary::presets()[1].gains;
  const auto& f = EqualizerPresetLibrary::frequencies;
  for (std::size_t k = 0; k < f.size(); ++k) EXPECT_NEAR(R::smoothLine(f[k], v, f), v[k], 1e-12);
  for (std::size_t k = 0; k + 1 < f.size(); ++k) {
    const double lo = std::min(v[k], v[k + 1]);
    const double hi = std::max(v[k], v[k + 1]);
    for (int s = 1; s < 16; ++s) {
      // Steps evenly in log frequency between two neighbours; s = 8 is their geometric mean, about
      // 707 Hz between 500 and 1000.
      const double x = f[k] * std::pow(f[k + 1] / f[k], s / 16.0);
      const double y = R::smoothLine(x, v, f);
      // The slack of 1e-12 covers rounding where two neighbours are equal and the curve between
      // them has to be level.
      EXPECT_GE(y, lo - 1e-12) << x;
      EXPECT_LE(y, hi + 1e-12) << x;
    }
  }
}

TEST(EqualizerResponse, CompensatedGainsTrivialCases) {
  const auto& f = R::filterFrequencies();
  const std::vector<double> zeros(31, 0.0);
  EXPECT_EQ(R::compensatedGains(zeros, f, bw, 48000, 150, 30, 0.005), zeros);
  std::vector<double> targets(31, 0.0);
  targets[4] = 5;
  // With 0 where the other calls pass 150, the targets come back untouched, without any correction
  // for the overlap of neighbouring filters.
  EXPECT_EQ(R::compensatedGains(targets, f, bw, 48000, 0, 30, 0.005), targets);
  // The limit bounds every gain.
  const std::vector<double> steep(31, 40.0);
  for (double g : R::compensatedGains(steep, f, bw, 48000, 150, 30, 0.005)) EXPECT_LE(g, 30);
}

TEST(EqualizerResponse, CompensatedGainsLimitThatIsNoBound) {
  const auto& f = R::filterFrequencies();
  const std::vector<double> steep(31, 40.0);
  const double inf = std::numeric_limits<double>::infinity();
  // A negative limit, or one that is not a number, leaves no range from -limit to limit, and the
  // answer is then 31 zeros. An infinite limit is valid and simply does not bind.
  for (double limit : {-1.0, -inf, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(R::compensatedGains(steep, f, bw, 48000, 150, limit, 0.005), std::vector<double>(31, 0.0))
        << limit;
  }
  const auto unbounded = R::compensatedGains(steep, f, bw, 48000, 150, inf, 0.005);
  // Going above 30 here shows that the limit of 30 in the test before really cuts these gains.
  // They must still settle on finite numbers.
  EXPECT_GT(std::ranges::max(unbounded), 30);
  for (double g : unbounded) EXPECT_TRUE(std::isfinite(g));
}

TEST(EqualizerResponse, FilterGainsForFlatSlidersAreZeros) {
  EXPECT_EQ(R::filterGains(std::vector<double>(10, 0.0), userFrequencies), std::vector<double>(31, 0.0));
  EXPECT_EQ(R::filterGains({}, userFrequencies), std::vector<double>(31, 0.0));
}

TEST(EqualizerResponse, FilterGainsMeetTheTargetAtEveryCentre) {
  const auto& f = R::filterFrequencies();
  const auto oneAt1k = sliders({0, 0, 0, 0, 0, 6, 0, 0, 0, 0});
  const auto gains = R::filterGains(oneAt1k, userFrequencies);
  ASSERT_EQ(gains.size(), 31u);
  // The filter at 1000 Hz needs 3.83 dB of the 6, because its neighbours at indexes 16 and 18 add
  // the rest through their overlap.
  EXPECT_NEAR(gains[17], 3.83, 0.01);
  EXPECT_NEAR(gains[16], 2.2, 0.05);
  EXPECT_NEAR(gains[18], 2.2, 0.05);
  // Indexes 14 and 20 are 500 and 2000 Hz, where the target is 0. The filters there and next to
  // them turn slightly negative to cancel the skirts of the boosted ones.
  for (int k : {14, 15, 19, 20}) {
    EXPECT_LT(gains[k], 0) << k;
    EXPECT_GT(gains[k], -1.5) << k;
  }
  EXPECT_EQ(std::ranges::max_element(gains) - gains.begin(), 17);

  for (const auto& curve : {oneAt1k, EqualizerPresetLibrary::presets()[16].gains}) {
    const auto solved = R::filterGains(curve, userFrequencies);
    for (std::size_t k = 0; k < f.size(); ++k) {
      const double target = R::smoothLine(f[k], curve, userFrequencies);
      // Feeds the solved gains back through the response and compares with the curve they were
      // solved for, so an error in either direction shows. The 0.005 dB is the same tolerance that
      // the compensatedGains calls pass.
      EXPECT_NEAR(R::responseDB(f[k], f, solved, bw, 0, 48000), target, 0.005) << f[k];
    }
  }
}

TEST(EqualizerResponse, AllSixPeakAndPreamp) {
  const auto gains = R::filterGains(std::vector<double>(10, 6.0), userFrequencies);
  const double peak = R::peakDB(gains, R::filterFrequencies(), bw, 48000);
  // The target is 6 dB at the centres, so the peak near 6.2 comes from ripple away from them. A
  // peak taken at the centres alone would leave too little headroom.
  EXPECT_NEAR(peak, 6.2, 0.05);
  // The clipping preamp is the negated peak.
  EXPECT_NEAR(EqualizerPresetLibrary::headroom(std::vector<double>{peak}), -6.2, 0.05);
}

TEST(EqualizerResponse, FilterGainsCacheKeepsCurvesApartAcrossThreads) {
  const auto a = sliders({3, 0, 0, 0, 0, 0, 0, 0, 0, -3});
  const auto b = sliders({0, 0, 0, 0, 6, 0, 0, 0, 0, 0});
  // Same sliders at other frequencies: a different curve the cache must not confuse with `b`.
  const std::vector<double> shifted{40, 64, 125, 250, 700, 1000, 2000, 4000, 8000, 16000};
  // These calls run before the threads start, so the results the threads are compared with come
  // from undisturbed calls.
  const auto expectedA = R::filterGains(a, userFrequencies);
  const auto expectedB = R::filterGains(b, userFrequencies);
  const auto expectedShifted = R::filterGains(b, shifted);
  EXPECT_NE(expectedB, expectedShifted);
  EXPECT_EQ(R::filterGains(b, userFrequencies), expectedB);

  std::vector<std::thread> threads;
  std::atomic<int> mismatches = 0;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 6; ++i) {
        // Adding t staggers the threads: at i = 0 they ask for a, b, shifted and a, so different
        // curves compete for the cache at the same time. A mix-up then appears as a mismatch.
        switch ((t + i) % 3) {
          case 0:
            mismatches += R::filterGains(a, userFrequencies) != expectedA;
            break;
          case 1:
            mismatches += R::filterGains(b, userFrequencies) != expectedB;
            break;
          default:
            mismatches += R::filterGains(b, shifted) != expectedShifted;
            break;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace zor
