#include "ZorAudio/BiquadEqualizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zor {

namespace {

using Lanes = double __attribute__((vector_size(2 * sizeof(double))));
using Quad = double __attribute__((vector_size(4 * sizeof(double))));

bool hasWideLanes() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("avx");
#else
  return false;
#endif
}

}  // namespace

BiquadEqualizer::BiquadEqualizer(std::vector<double> frequencies, double bandwidthOctaves)
    : frequencies_(std::move(frequencies)),
      bandwidthOctaves_(bandwidthOctaves),
      bandCount_(static_cast<std::int64_t>(frequencies_.size())),
      lowerCount_(frequencies_.size() / 2),
      odd_(frequencies_.size() % 2 != 0),
      wide_(hasWideLanes()),
      pending_(frequencies_.size(), BiquadCoefficients::identity()),
      active_(lowerCount_ + (odd_ ? 1 : 0)),
      memory_(active_.size()) {
  for (auto& slot : active_) {
    std::fill(std::begin(slot.b0), std::end(slot.b0), 1.0);
    for (double* row : {slot.b1, slot.b2, slot.a1, slot.a2}) std::fill(row, row + 4, 0.0);
  }
  resetState();
  std::lock_guard lock(control_);
  controlState_.gains.assign(frequencies_.size(), 0.0);
}

bool BiquadEqualizer::setGains(std::span<const double> gainsDB, double preampDB) {
  const auto used = gainsDB.first(std::min(gainsDB.size(), frequencies_.size()));
  if (!std::isfinite(preampDB) || !std::ranges::all_of(used, [](double g) { return std::isfinite(g); }))
    return false;
  std::lock_guard lock(control_);
  auto& gains = controlState_.gains;
  std::fill(std::copy(used.begin(), used.end(), gains.begin()), gains.end(), 0.0);
  controlState_.preampDB = preampDB;
  recompute();
  return true;
}

void BiquadEqualizer::setSampleRate(double rate) {
  if (!(rate > 0) || !std::isfinite(rate)) return;
  std::lock_guard lock(control_);
  controlState_.sampleRate = rate;
  recompute();
}

void BiquadEqualizer::recompute() {
  auto& s = controlState_;
  const double limit = EqualizerResponse::nyquistGuard * s.sampleRate;
  for (std::size_t i = 0; i < frequencies_.size(); ++i) {
    pending_[i] =
        s.gains[i] == 0 || frequencies_[i] >= limit
            ? BiquadCoefficients::identity()
            : EqualizerResponse::peaking(frequencies_[i], s.gains[i], bandwidthOctaves_, s.sampleRate);
  }
  s.preamp = std::pow(10.0, s.preampDB / 20);
  s.bypass = s.preampDB == 0 && std::ranges::all_of(s.gains, [](double g) { return g == 0; });
  s.dirty = true;
}

double BiquadEqualizer::responseDB(double frequency, std::span<const double> gainsDB, double preampDB,
                                   double sampleRate) const {
  return EqualizerResponse::responseDB(frequency, frequencies_, gainsDB, bandwidthOctaves_, preampDB,
                                       sampleRate);
}

void BiquadEqualizer::resetState() noexcept {
  for (auto& slot : memory_) {
    std::fill(std::begin(slot.s1), std::end(slot.s1), 0.0);
    std::fill(std::begin(slot.s2), std::end(slot.s2), 0.0);
  }
}

void BiquadEqualizer::takePending() noexcept {
  if (!control_.try_lock()) return;  // busy: keep the coefficients we have, take the new ones next cycle
  if (controlState_.dirty) {
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      const auto& c = pending_[i];
      const bool upper = i >= lowerCount_ && i < 2 * lowerCount_;
      auto& slot = active_[i < lowerCount_ ? i : (upper ? i - lowerCount_ : lowerCount_)];
      const std::size_t lane = upper ? 2 : 0;
      for (std::size_t channel = lane; channel < lane + 2; ++channel) {
        slot.b0[channel] = c.b0;
        slot.b1[channel] = c.b1;
        slot.b2[channel] = c.b2;
        slot.a1[channel] = c.a1;
        slot.a2[channel] = c.a2;
      }
    }
    activeBypass_ = controlState_.bypass;
    activePreamp_ = controlState_.preamp;
    controlState_.dirty = false;
  }
  control_.unlock();
}

void BiquadEqualizer::process(float* left, float* right, std::int64_t frameCount) noexcept {
  takePending();
  if (frameCount <= 0 || activeBypass_) return;
  if (right && wide_)
    processStereoWide(left, right, frameCount);
  else if (right)
    processStereo(left, right, frameCount);
  else
    processMono(left, frameCount);
  flushTinyMemory(right ? 2 : 1);
}

// In silence the memory decays towards the subnormal range, where every operation costs some
// hundred cycles: after about 40 s a cycle took eighty times as long. Far below anything audible,
// the memory is set to exactly 0 instead.
void BiquadEqualizer::flushTinyMemory(int channels) noexcept {
  constexpr double tiny = 1e-30;
  for (auto& slot : memory_) {
    for (int lane = 0; lane < 4; ++lane) {
      if (lane % 2 >= channels) continue;
      for (double* s : {&slot.s1[lane], &slot.s2[lane]})
        if (*s != 0 && std::abs(*s) < tiny) *s = 0;
    }
  }
}

namespace {

// A sample that is not finite enters the chain as silence.
inline double finiteOrZero(float sample) {
  return std::isfinite(sample) ? sample : 0.0;
}

template <class V>
V load(const double* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <class V>
void store(double* p, V v) {
  std::memcpy(p, &v, sizeof v);
}

// One band at `lane` of its slot, transposed direct form II, over one lane (V = double), two lanes
// (both channels of one band) or four (two bands). Each product sits in its own statement so that no
// build fuses a multiply and an add: every path then rounds alike.
template <class V>
[[gnu::always_inline]] inline V section(const auto& c, auto& m, std::size_t lane, V x) {
  const V b0x = load<V>(c.b0 + lane) * x;
  const V y = b0x + load<V>(m.s1 + lane);
  const V b1x = load<V>(c.b1 + lane) * x;
  const V a1y = load<V>(c.a1 + lane) * y;
  const V b2x = load<V>(c.b2 + lane) * x;
  const V a2y = load<V>(c.a2 + lane) * y;
  store(m.s1 + lane, b1x - a1y + load<V>(m.s2 + lane));
  store(m.s2 + lane, b2x - a2y);
  return y;
}

#if defined(__x86_64__) || defined(__i386__)
#define ZOR_WIDE_TARGET __attribute__((target("avx")))
#else
#define ZOR_WIDE_TARGET
#endif

// `section` for two bands at once: lanes 0 and 1 of the slot's lower band, 2 and 3 of its upper one.
ZOR_WIDE_TARGET __attribute__((always_inline)) inline Quad sectionWide(const auto& c, auto& m, Quad x) {
  Quad b0, b1, b2, a1, a2, s1, s2;
  std::memcpy(&b0, c.b0, sizeof b0);
  std::memcpy(&b1, c.b1, sizeof b1);
  std::memcpy(&b2, c.b2, sizeof b2);
  std::memcpy(&a1, c.a1, sizeof a1);
  std::memcpy(&a2, c.a2, sizeof a2);
  std::memcpy(&s1, m.s1, sizeof s1);
  std::memcpy(&s2, m.s2, sizeof s2);
  const Quad b0x = b0 * x;
  const Quad y = b0x + s1;
  const Quad b1x = b1 * x;
  const Quad a1y = a1 * y;
  const Quad b2x = b2 * x;
  const Quad a2y = a2 * y;
  s1 = b1x - a1y + s2;
  s2 = b2x - a2y;
  std::memcpy(m.s1, &s1, sizeof s1);
  std::memcpy(m.s2, &s2, sizeof s2);
  return y;
}

}  // namespace

// Every sample passes every band in order. While the upper half of the bands works on sample n - 1,
// the lower half already works on sample n. Each band still sees its samples in order with the same
// arithmetic, so the result is that of the plain chain; the two independent halves keep the
// processor busy where one chain would wait on each multiply and add.
template <class V, class Input, class Output>
void BiquadEqualizer::run(std::int64_t frameCount, Input input, Output output) noexcept {
  const SlotSections* const c = active_.data();
  SlotMemory* const m = memory_.data();
  const std::size_t lowerCount = lowerCount_;
  const bool odd = odd_;

  V between = input(0);
  for (std::size_t k = 0; k < lowerCount; ++k) between = section<V>(c[k], m[k], 0, between);
  for (std::int64_t n = 1; n < frameCount; ++n) {
    V a = input(n);
    V b = between;
    for (std::size_t k = 0; k < lowerCount; ++k) {
      a = section<V>(c[k], m[k], 0, a);
      b = section<V>(c[k], m[k], 2, b);
    }
    if (odd) b = section<V>(c[lowerCount], m[lowerCount], 0, b);
    output(n - 1, b);
    between = a;
  }
  for (std::size_t k = 0; k < lowerCount; ++k) between = section<V>(c[k], m[k], 2, between);
  if (odd) between = section<V>(c[lowerCount], m[lowerCount], 0, between);
  output(frameCount - 1, between);
}

void BiquadEqualizer::processMono(float* samples, std::int64_t frameCount) noexcept {
  const double preamp = activePreamp_;
  run<double>(
      frameCount, [&](std::int64_t n) { return finiteOrZero(samples[n]) * preamp; },
      [&](std::int64_t n, double y) { samples[n] = limited(y, 0); });
}

void BiquadEqualizer::processStereo(float* left, float* right, std::int64_t frameCount) noexcept {
  const Lanes preamp{activePreamp_, activePreamp_};
  run<Lanes>(
      frameCount,
      [&](std::int64_t n) {
        const Lanes x{finiteOrZero(left[n]), finiteOrZero(right[n])};
        return x * preamp;
      },
      [&](std::int64_t n, Lanes y) {
        left[n] = limited(y[0], 0);
        right[n] = limited(y[1], 1);
      });
}

// The pipeline of `run` with both halves in one four-lane register. Written out without lambdas:
// they would not inherit the wider target.
ZOR_WIDE_TARGET void BiquadEqualizer::processStereoWide(float* left, float* right,
                                                        std::int64_t frameCount) noexcept {
  const SlotSections* const c = active_.data();
  SlotMemory* const m = memory_.data();
  const std::size_t lowerCount = lowerCount_;
  const bool odd = odd_;
  const Lanes preamp{activePreamp_, activePreamp_};

  Lanes between = Lanes{finiteOrZero(left[0]), finiteOrZero(right[0])} * preamp;
  for (std::size_t k = 0; k < lowerCount; ++k) between = section<Lanes>(c[k], m[k], 0, between);
  for (std::int64_t n = 1; n < frameCount; ++n) {
    const Lanes a = Lanes{finiteOrZero(left[n]), finiteOrZero(right[n])} * preamp;
    Quad q = __builtin_shufflevector(a, between, 0, 1, 2, 3);
    for (std::size_t k = 0; k < lowerCount; ++k) q = sectionWide(c[k], m[k], q);
    Lanes b = __builtin_shufflevector(q, q, 2, 3);
    if (odd) b = section<Lanes>(c[lowerCount], m[lowerCount], 0, b);
    left[n - 1] = limited(b[0], 0);
    right[n - 1] = limited(b[1], 1);
    between = __builtin_shufflevector(q, q, 0, 1);
  }
  for (std::size_t k = 0; k < lowerCount; ++k) between = section<Lanes>(c[k], m[k], 2, between);
  if (odd) between = section<Lanes>(c[lowerCount], m[lowerCount], 0, between);
  left[frameCount - 1] = limited(between[0], 0);
  right[frameCount - 1] = limited(between[1], 1);
}

float BiquadEqualizer::limited(double y, int channel) noexcept {
  if (!std::isfinite(y)) [[unlikely]] {
    // The channel's memory has overflowed: start it again from silence rather than emit a
    // full-scale value on every following sample.
    for (auto& slot : memory_) {
      for (int lane : {channel, channel + 2}) {
        slot.s1[lane] = 0;
        slot.s2[lane] = 0;
      }
    }
    return 0.0f;
  }
  return static_cast<float>(std::clamp(y, -1.0, 1.0));
}

}  // namespace zor
