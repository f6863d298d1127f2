/*
 * Checks the equalizer mostly by comparing output bit for bit: a bank under test and a reference
 * get the same input, and a rule holds if their samples match exactly. Inputs are repeatable noise
 * or sines, and BiquadEqualizerTestAccess opens the private lock, path choice and filter memory
 * where output alone cannot show the rule. Since a bank carries filter memory from one call to the
 * next, the order and number of runs on each bank are part of most comparisons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <numbers>
#include <thread>
#include <vector>

#include "ZorAudio/BiquadEqualizer.h"
#include "ZorCore/Audio/EqualizerPresetLibrary.h"
#include "ZorCore/Audio/EqualizerResponse.h"

namespace zor {

// Gives the tests access to private members. setWide(true) belongs only on a processor that has
// the four-lane path, which is why callers take the value from stereoPaths.
struct BiquadEqualizerTestAccess {
  static std::mutex& control(BiquadEqualizer& bank) { return bank.control_; }
  static bool wide(const BiquadEqualizer& bank) { return bank.wide_; }
  static void setWide(BiquadEqualizer& bank, bool wide) { bank.wide_ = wide; }
  // The largest magnitude in the filter memory of one channel.
  static double largestMemory(const BiquadEqualizer& bank, int channel) {
    double largest = 0;
    // A channel occupies two of the four lanes in a slot: 0 and 2 for channel 0, 1 and 3 for
    // channel 1.
    for (const auto& slot : bank.memory_)
      for (int lane : {channel, channel + 2})
        largest = std::max({largest, std::abs(slot.s1[lane]), std::abs(slot.s2[lane])});
    return largest;
  }
};

namespace {

using Samples = std::vector<float>;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

BiquadEqualizer makeBank() {
  return BiquadEqualizer(EqualizerResponse::filterFrequencies(), EqualizerResponse::filterBandwidthOctaves);
}

// The stereo paths this processor can run: the two-lane one always, the four-lane one where present.
std::vector<bool> stereoPaths() {
  // A new bank's own choice shows whether the processor has the four-lane path, so the tests can
  // force the narrow path anywhere but never the wide one where it is missing.
  auto probe = makeBank();
  return BiquadEqualizerTestAccess::wide(probe) ? std::vector<bool>{false, true} : std::vector<bool>{false};
}

std::vector<double> curveGains(const std::vector<double>& sliders) {
  return EqualizerResponse::filterGains(sliders, EqualizerPresetLibrary::frequencies);
}

// "Rock": boosts at both ends and a dip in the middle.
std::vector<double> rockGains() {
  // Chosen by position, so reordering the presets changes the curve used throughout these tests.
  return curveGains(EqualizerPresetLibrary::presets()[16].gains);
}

// The same seed yields the same samples, which the bit comparisons depend on. The unsigned seed
// wraps at 32 bits, and its upper 24 bits are scaled to at least -amplitude and below amplitude:
// an upper part of 2^23 gives (0.5 * 2 - 1) = 0.
Samples noise(std::size_t count, double amplitude, std::uint32_t seed = 1) {
  Samples out(count);
  for (auto& s : out) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<float>(amplitude * ((seed >> 8) / double(1 << 24) * 2 - 1));
  }
  return out;
}

Samples sine(double frequency, double amplitude, std::size_t count, double sampleRate = 48000) {
  Samples out(count);
  for (std::size_t n = 0; n < count; ++n)
    out[n] =
        static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * double(n) / sampleRate));
  return out;
}

// Takes the samples by value, so the caller's input can be reused for a reference. The null second
// channel makes it a mono run, and the bank's filter memory stays behind for the next run.
Samples runMono(BiquadEqualizer& bank, Samples samples) {
  bank.process(samples.data(), nullptr, static_cast<std::int64_t>(samples.size()));
  return samples;
}

// Compares bytes because == would not do: a NaN equals an identical NaN here, while 0 and -0
// differ.
bool bitEqual(const Samples& a, const Samples& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// A bank is flat if it was never set, was set to zeros, or was returned to no gains. The NaN, the
// tiny subnormal and the values beyond 1 show that a flat bank neither filters, cleans nor limits
// its input.
TEST(BiquadEqualizer, FlatBankLeavesSamplesBitForBit) {
  const Samples input{0.25f, -3.5f, 7.0f, std::numeric_limits<float>::quiet_NaN(), -1e-40f, 1.0f};
  auto fresh = makeBank();
  auto zeroed = makeBank();
  ASSERT_TRUE(zeroed.setGains(std::vector<double>(31, 0.0), 0));
  auto backToFlat = makeBank();
  ASSERT_TRUE(backToFlat.setGains(rockGains(), -4));
  // Runs once with real gains, so that going flat is tested on a bank that has already filtered.
  runMono(backToFlat, noise(64, 0.5));
  ASSERT_TRUE(backToFlat.setGains({}, 0));
  for (auto* bank : {&fresh, &zeroed, &backToFlat}) {
    Samples left = input, right = input;
    bank->process(left.data(), right.data(), static_cast<std::int64_t>(left.size()));
    EXPECT_TRUE(bitEqual(left, input));
    EXPECT_TRUE(bitEqual(right, input));
  }
}

TEST(BiquadEqualizer, AnyGainOrPreampTurnsProcessingOnAndLimitsOutput) {
  // Peaks near 4 lie well outside the output range, which gives the limiter something to do.
  const Samples loud = noise(2048, 4.0);
  std::vector<double> oneBand(31, 0.0);
  oneBand[20] = 3;
  const struct {
    const char* what;
    std::vector<double> gains;
    double preampDB;
  } cases[] = {{"one band", oneBand, 0}, {"preamp only", {}, 2}};
  for (const auto& c : cases) {
    auto bank = makeBank();
    ASSERT_TRUE(bank.setGains(c.gains, c.preampDB));
    const auto out = runMono(bank, loud);
    EXPECT_FALSE(bitEqual(out, loud)) << c.what;
    EXPECT_TRUE(std::ranges::all_of(out, [](float s) { return s >= -1 && s <= 1; })) << c.what;
  }

  // The preamp acts before the limiter: -6 dB brings 1.5 inside the range.
  auto bank = makeBank();
  ASSERT_TRUE(bank.setGains({}, -6));
  const auto out = runMono(bank, {1.5f, -0.5f});
  // The factor for -6 dB is about 0.501, so 1.5 becomes about 0.752. Limiting first would cut 1.5
  // to 1 and give 0.501.
  EXPECT_FLOAT_EQ(out[0], static_cast<float>(1.5 * std::pow(10.0, -6.0 / 20)));
  EXPECT_FLOAT_EQ(out[1], static_cast<float>(-0.5 * std::pow(10.0, -6.0 / 20)));
}

TEST(BiquadEqualizer, SineLevelMatchesResponse) {
  const auto gains = rockGains();
  // Lowering the level by the curve's peak keeps the quiet sine clear of the limiter, which would
  // otherwise distort the measured level.
  const double preampDB = -EqualizerResponse::peakDB(gains, EqualizerResponse::filterFrequencies(),
                                                     EqualizerResponse::filterBandwidthOctaves, 48000);
  const double amplitude = 0.1;
  // Frequencies with a whole number of samples per period, so the RMS over whole periods is exact.
  for (double frequency : {1000.0, 125.0, 8000.0}) {
    auto bank = makeBank();
    ASSERT_TRUE(bank.setGains(gains, preampDB));
    // Two seconds at 48 kHz let the start-up transient die away; only the following second is
    // measured. The three periods are 48, 384 and 6 samples, each of which divides 48000.
    const std::size_t settle = 96000, measured = 48000;
    Samples left = sine(frequency, amplitude, settle + measured), right = left;
    bank.process(left.data(), right.data(), static_cast<std::int64_t>(left.size()));
    for (const Samples* out : {&left, &right}) {
      double sum = 0;
      for (std::size_t n = settle; n < settle + measured; ++n) sum += double((*out)[n]) * (*out)[n];
      // The RMS of a sine is its amplitude divided by the root of 2, so this ratio is the gain of
      // the bank alone.
      const double levelDB = 20 * std::log10(std::sqrt(sum / measured) / (amplitude / std::sqrt(2.0)));
      EXPECT_NEAR(levelDB, bank.responseDB(frequency, gains, preampDB, 48000), 0.05) << frequency;
    }
  }
}

TEST(BiquadEqualizer, GainCountIsPaddedOrCut) {
  const auto base = rockGains();
  const std::vector<double> ten(base.begin(), base.begin() + 10);
  std::vector<double> tenPadded(31, 0.0);
  std::copy(ten.begin(), ten.end(), tenPadded.begin());
  std::vector<double> forty = base;
  // Fills the entries past the 31 bands with a large boost, so that using even one of them would
  // change the output.
  forty.resize(40, 18.0);
  const struct {
    const char* what;
    std::vector<double> given, meant;
  } cases[] = {{"ten", ten, tenPadded}, {"forty", forty, base}};
  const Samples input = noise(4096, 0.3);
  for (const auto& c : cases) {
    auto given = makeBank(), meant = makeBank();
    ASSERT_TRUE(given.setGains(c.given, -3));
    ASSERT_TRUE(meant.setGains(c.meant, -3));
    EXPECT_TRUE(bitEqual(runMono(given, input), runMono(meant, input))) << c.what;
  }
}

TEST(BiquadEqualizer, SampleRate) {
  const Samples input = noise(4096, 0.3);
  const auto gains = rockGains();
  auto reference = makeBank();
  ASSERT_TRUE(reference.setGains(gains, 0));
  const auto expected = runMono(reference, input);
  // Zero, negative and non-finite rates must be ignored, leaving the bank at its starting rate as
  // in the reference.
  for (double rate : {0.0, -44100.0, nan, inf}) {
    auto bank = makeBank();
    ASSERT_TRUE(bank.setGains(gains, 0));
    bank.setSampleRate(rate);
    EXPECT_TRUE(bitEqual(runMono(bank, input), expected)) << rate;
  }

  // The top band (about 20.2 kHz) sits above the guard at 44.1 kHz, not at 48 kHz.
  std::vector<double> topOnly(31, 0.0);
  topOnly[30] = 12;
  auto at44 = makeBank(), at48 = makeBank();
  at44.setSampleRate(44100);
  // 20.2 kHz is about 0.458 of 44.1 kHz but 0.421 of 48 kHz. With its only active band left out,
  // the bank at 44.1 kHz is flat and returns the input unchanged.
  ASSERT_TRUE(at44.setGains(topOnly, 0));
  ASSERT_TRUE(at48.setGains(topOnly, 0));
  EXPECT_TRUE(bitEqual(runMono(at44, input), input));
  EXPECT_FALSE(bitEqual(runMono(at48, input), input));
}

// Holds the control lock on another thread, as a recompute would.
class ControlHolder {
 public:
  explicit ControlHolder(BiquadEqualizer& bank)
      : thread_([this, &bank] {
          // Stays locked for the thread's whole life: the wait below releases m_ only, so the
          // bank's lock is free again once the thread ends.
          std::unique_lock held(BiquadEqualizerTestAccess::control(bank));
          std::unique_lock lock(m_);
          locked_ = true;
          cv_.notify_all();
          cv_.wait(lock, [this] { return released_; });
        }) {
    std::unique_lock lock(m_);
    // The constructor returns only when the bank's lock is really held; otherwise a test could
    // call process too early and find it free.
    cv_.wait(lock, [this] { return locked_; });
  }
  ~ControlHolder() {
    {
      std::lock_guard lock(m_);
      released_ = true;
    }
    cv_.notify_all();
    // Joining guarantees that the bank's lock has been given back before the statement after the
    // scope runs.
    thread_.join();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool locked_ = false, released_ = false;
  // Declared last because members are built in order: the thread uses the mutex, condition and
  // flags as soon as it starts.
  std::thread thread_;
};

// process may not wait for the control lock. If it did, this test would hang, since the holder
// lets go only in its destructor, after process has returned.
TEST(BiquadEqualizer, BusyLockKeepsPreviousCoefficients) {
  const Samples a = noise(512, 0.3, 7), b = noise(512, 0.3, 8), c = noise(512, 0.3, 9);
  const auto first = rockGains();
  const auto second = curveGains({0, 0, 0, 0, 0, 6, 0, 0, 0, 0});

  // Reference: `first` for blocks a and b, `second` from block c on.
  auto reference = makeBank();
  ASSERT_TRUE(reference.setGains(first, 0));
  const auto refA = runMono(reference, a), refB = runMono(reference, b);
  ASSERT_TRUE(reference.setGains(second, 0));
  const auto refC = runMono(reference, c);

  auto bank = makeBank();
  ASSERT_TRUE(bank.setGains(first, 0));
  {
    // Taken over by a call without frames, which touches no sample.
    Samples empty{0.5f};
    // Without this call the bank would still be flat when the lock is taken, and block a would
    // pass unfiltered.
    bank.process(empty.data(), nullptr, 0);
    EXPECT_EQ(empty[0], 0.5f);
  }
  {
    ControlHolder busy(bank);
    EXPECT_TRUE(bitEqual(runMono(bank, a), refA));
  }
  ASSERT_TRUE(bank.setGains(second, 0));
  {
    ControlHolder busy(bank);
    EXPECT_TRUE(bitEqual(runMono(bank, b), refB));  // still `first`, without waiting
  }
  // The lock is free now, so the new gains take effect, on top of the memory left by blocks a and
  // b as in the reference.
  EXPECT_TRUE(bitEqual(runMono(bank, c), refC));
}

// Setting gains or rate again must not clear the filter memory, or a playing signal would jump.
// `continued` includes the ringing of block a, `fromSilence` does not, and they tell apart a kept
// memory from a cleared one.
TEST(BiquadEqualizer, MemorySurvivesHandOverUntilReset) {
  const Samples a = noise(1024, 0.3, 3), b = noise(1024, 0.3, 4);
  const auto gains = rockGains();
  auto reference = makeBank();
  ASSERT_TRUE(reference.setGains(gains, -2));
  runMono(reference, a);
  const auto continued = runMono(reference, b);
  auto fresh = makeBank();
  ASSERT_TRUE(fresh.setGains(gains, -2));
  const auto fromSilence = runMono(fresh, b);

  auto bank = makeBank();
  ASSERT_TRUE(bank.setGains(gains, -2));
  runMono(bank, a);
  ASSERT_TRUE(bank.setGains(gains, -2));
  bank.setSampleRate(48000);
  EXPECT_TRUE(bitEqual(runMono(bank, b), continued));
  // Clears the memory but not the gains, since the result must equal that of a new bank with the
  // same gains.
  bank.resetState();
  EXPECT_TRUE(bitEqual(runMono(bank, b), fromSilence));
}

TEST(BiquadEqualizer, ChannelsAreIndependent) {
  for (bool wide : stereoPaths()) {
    SCOPED_TRACE(wide ? "four lanes" : "two lanes");
    const auto gains = rockGains();
    const Samples leftIn = noise(1024, 0.3, 5), rightIn = noise(1024, 0.3, 6);
    auto bank = makeBank();
    BiquadEqualizerTestAccess::setWide(bank, wide);
    ASSERT_TRUE(bank.setGains(gains, -1));
    // Left alone first: channel 1's memory must stay silent.
    const auto leftFirst = runMono(bank, leftIn);
    Samples left = leftIn, right = rightIn;
    bank.process(left.data(), right.data(), static_cast<std::int64_t>(left.size()));

    auto leftRef = makeBank(), rightRef = makeBank();
    ASSERT_TRUE(leftRef.setGains(gains, -1));
    ASSERT_TRUE(rightRef.setGains(gains, -1));
    EXPECT_TRUE(bitEqual(leftFirst, runMono(leftRef, leftIn)));
    // The second run on leftRef, after the one above, so its memory has the same history as the
    // bank's left channel. Swapping these two expectations, or using a new reference, would break
    // the match.
    EXPECT_TRUE(bitEqual(left, runMono(leftRef, leftIn)));
    // The right channel was absent from the first run, so its reference starts from silence.
    EXPECT_TRUE(bitEqual(right, runMono(rightRef, rightIn)));
  }
}

TEST(BiquadEqualizer, NonFiniteInputSamplesEnterAsSilence) {
  const auto gains = rockGains();
  Samples left = noise(2048, 0.3, 11), right = noise(2048, 0.3, 12);
  Samples leftZeroed = left, rightZeroed = right;
  const struct {
    std::size_t at;
    float value;
    bool onLeft;
  } bad[] = {{10, std::numeric_limits<float>::quiet_NaN(), true},
             {11, std::numeric_limits<float>::infinity(), false},
             {700, -std::numeric_limits<float>::infinity(), true},
             {701, std::numeric_limits<float>::quiet_NaN(), false}};
  // Builds two versions of the input: one with the bad value, one with 0 in its place. Each bad
  // frame affects one channel only, so a spill into the other would show.
  for (const auto& b : bad) {
    (b.onLeft ? left : right)[b.at] = b.value;
    (b.onLeft ? leftZeroed : rightZeroed)[b.at] = 0;
  }
  for (bool wide : stereoPaths()) {
    SCOPED_TRACE(wide ? "four lanes" : "two lanes");
    auto bank = makeBank(), reference = makeBank();
    // Only this bank is forced onto a path. The reference keeps its own choice, so on a processor
    // with four lanes the narrow pass also compares the two paths.
    BiquadEqualizerTestAccess::setWide(bank, wide);
    ASSERT_TRUE(bank.setGains(gains, -3));
    ASSERT_TRUE(reference.setGains(gains, -3));
    Samples l = left, r = right, lz = leftZeroed, rz = rightZeroed;
    bank.process(l.data(), r.data(), 2048);
    reference.process(lz.data(), rz.data(), 2048);
    EXPECT_TRUE(bitEqual(l, lz));
    EXPECT_TRUE(bitEqual(r, rz));
  }
}

TEST(BiquadEqualizer, NonFiniteGainsAreRefused) {
  const auto gains = rockGains();
  const Samples input = noise(2048, 0.3, 13);
  auto reference = makeBank();
  ASSERT_TRUE(reference.setGains(gains, -3));
  const auto expected = runMono(reference, input);

  auto withBad = [&](std::size_t index, double value) {
    auto g = gains;
    // Grows the list only when needed: index 3 leaves 31 entries, while index 35 makes 36, with
    // zeros from 31 to 34.
    g.resize(std::max(g.size(), index + 1), 0.0);
    g[index] = value;
    return g;
  };
  const struct {
    const char* what;
    std::vector<double> gains;
    double preampDB;
  } refused[] = {{"NaN gain", withBad(3, nan), -3},
                 {"infinite gain", withBad(30, -inf), -3},
                 {"NaN preamp", gains, nan},
                 {"infinite preamp", gains, inf}};
  for (const auto& c : refused) {
    auto bank = makeBank();
    ASSERT_TRUE(bank.setGains(gains, -3));
    EXPECT_FALSE(bank.setGains(c.gains, c.preampDB)) << c.what;
    // A refused call changes nothing, neither gains nor preamp, so the bank still sounds as it did
    // after the accepted call.
    EXPECT_TRUE(bitEqual(runMono(bank, input), expected)) << c.what;
  }

  // An extra entry is dropped before it is looked at.
  auto bank = makeBank();
  EXPECT_TRUE(bank.setGains(withBad(35, nan), -3));
  EXPECT_TRUE(bitEqual(runMono(bank, input), expected));
}

TEST(BiquadEqualizer, OverflowedChannelRestartsFromSilence) {
  // A preamp of 6100 dB drives the left channel past the double range; the right one stays finite.
  const auto gains = curveGains(std::vector<double>(10, 6.0));
  for (bool wide : stereoPaths()) {
    SCOPED_TRACE(wide ? "four lanes" : "two lanes");
    Samples left(256, 0.0f), right = noise(256, 1e-10, 14);
    // The preamp factor is 10^(6100 / 20) = 10^305. A sample of 1000 becomes 10^308, just below
    // the double limit of about 1.8 * 10^308, and the boosting filters take it over. The right
    // channel, at most 10^-10, only reaches about 10^295.
    for (int n = 0; n < 4; ++n) left[n] = 1000;
    auto bank = makeBank();
    BiquadEqualizerTestAccess::setWide(bank, wide);
    ASSERT_TRUE(bank.setGains(gains, 6100));
    auto rightOnly = makeBank();
    ASSERT_TRUE(rightOnly.setGains(gains, 6100));
    const auto rightReference = runMono(rightOnly, right);

    bank.process(left.data(), right.data(), 256);
    // The whole block of the overflowed channel is silenced, not just the frames after the
    // overflow.
    EXPECT_TRUE(std::ranges::all_of(left, [](float s) { return s == 0; }));
    EXPECT_TRUE(bitEqual(right, rightReference));

    // With sane settings again the left channel behaves as if it had never overflowed.
    const Samples music = noise(1024, 0.3, 15);
    ASSERT_TRUE(bank.setGains(gains, 0));
    auto fresh = makeBank();
    ASSERT_TRUE(fresh.setGains(gains, 0));
    // Infinities or NaNs left in the memory would spread into this run, so a match with a new bank
    // proves the memory was cleared.
    EXPECT_TRUE(bitEqual(runMono(bank, music), runMono(fresh, music)));
  }
}

// The plain chain, one sample through every band before the next.
Samples referenceChain(const std::vector<double>& frequencies, const std::vector<double>& gains,
                       double preampDB, const Samples& input) {
  std::vector<BiquadCoefficients> sections;
  for (std::size_t k = 0; k < frequencies.size(); ++k)
    sections.push_back(EqualizerResponse::peaking(frequencies[k], gains[k],
                                                  EqualizerResponse::filterBandwidthOctaves, 48000));
  // Two memory values per band, starting at zero as in a new bank.
  std::vector<double> s1(frequencies.size()), s2(frequencies.size());
  const double preamp = std::pow(10.0, preampDB / 20);
  Samples out(input.size());
  for (std::size_t n = 0; n < input.size(); ++n) {
    double x = input[n] * preamp;
    for (std::size_t k = 0; k < sections.size(); ++k) {
      const auto& c = sections[k];
      const double b0x = c.b0 * x;
      const double y = b0x + s1[k];
      const double b1x = c.b1 * x;
      const double a1y = c.a1 * y;
      const double b2x = c.b2 * x;
      const double a2y = c.a2 * y;
      // Must come before s2 is overwritten, because it needs the value from the previous sample.
      // The order of the sums matters too: regrouping them can round differently and break the bit
      // comparison.
      s1[k] = b1x - a1y + s2[k];
      s2[k] = b2x - a2y;
      x = y;
    }
    // Limits after the last band only, so values between bands may exceed 1.
    out[n] = static_cast<float>(std::clamp(x, -1.0, 1.0));
  }
  return out;
}

TEST(BiquadEqualizer, EveryPathMatchesThePlainChain) {
  const auto& all = EqualizerResponse::filterFrequencies();
  const auto allGains = rockGains();
  const Samples leftIn = noise(300, 0.4, 21), rightIn = noise(300, 0.4, 22);
  // Covers odd and even band counts down to a single band, where bands handled together would
  // leave one over.
  for (std::size_t count : {31u, 30u, 3u, 2u, 1u}) {
    SCOPED_TRACE(count);
    // Every other centre, so that small banks still spread over the range.
    std::vector<double> frequencies, gains;
    for (std::size_t k = 0; k < count; ++k) {
      // With 31 centres the step of 2 wraps without repeating: 30 bands take 0, 2, up to 30, then
      // 1, 3, up to 27, and three bands take 0, 2 and 4.
      const std::size_t i = count == 31 ? k : (k * 2) % all.size();
      frequencies.push_back(all[i]);
      // A zero gain becomes 1 dB so that each band really filters.
      gains.push_back(allGains[i] == 0 ? 1.0 : allGains[i]);
    }
    const auto expectedLeft = referenceChain(frequencies, gains, -2, leftIn);
    const auto expectedRight = referenceChain(frequencies, gains, -2, rightIn);

    BiquadEqualizer mono(frequencies, EqualizerResponse::filterBandwidthOctaves);
    ASSERT_TRUE(mono.setGains(gains, -2));
    EXPECT_TRUE(bitEqual(runMono(mono, leftIn), expectedLeft));
    for (bool wide : stereoPaths()) {
      SCOPED_TRACE(wide ? "four lanes" : "two lanes");
      BiquadEqualizer bank(frequencies, EqualizerResponse::filterBandwidthOctaves);
      BiquadEqualizerTestAccess::setWide(bank, wide);
      ASSERT_TRUE(bank.setGains(gains, -2));
      Samples left = leftIn, right = rightIn;
      // Uneven blocks, one of a single frame, so the pipeline fills and drains at odd places.
      std::int64_t done = 0;
      // The blocks add up to the 300 input frames, and memory must carry across each boundary to
      // match the unbroken chain.
      for (std::int64_t block : {1, 7, 100, 192}) {
        bank.process(left.data() + done, right.data() + done, block);
        done += block;
      }
      EXPECT_TRUE(bitEqual(left, expectedLeft));
      EXPECT_TRUE(bitEqual(right, expectedRight));
    }
  }
}

TEST(BiquadEqualizer, SilenceSettlesToExactZeroMemory) {
  // Left without a floor the memory would sink into the slow subnormal range and stay there.
  auto bank = makeBank();
  ASSERT_TRUE(bank.setGains(rockGains(), -2));
  Samples left = noise(512, 0.5, 31), right = noise(512, 0.5, 32);
  bank.process(left.data(), right.data(), 512);
  // Shows that the memory was filled first, so the zeros expected at the end mean something.
  EXPECT_GT(BiquadEqualizerTestAccess::largestMemory(bank, 0), 1e-3);
  // The integer division gives 281 blocks, just under three seconds at 48 kHz.
  for (int block = 0; block < 48000 * 3 / 512; ++block) {
    // New zeros each time, because process writes its output into them and reusing them would feed
    // the ringing back in.
    Samples l(512, 0.0f), r(512, 0.0f);
    bank.process(l.data(), r.data(), 512);
  }
  // Compared exactly, so even a subnormal remainder fails.
  EXPECT_EQ(BiquadEqualizerTestAccess::largestMemory(bank, 0), 0);
  EXPECT_EQ(BiquadEqualizerTestAccess::largestMemory(bank, 1), 0);
}

}  // namespace
}  // namespace zor
