/*
 * Moves a number along a curve and repaints its widget on the way. animateTo notes the start, the
 * target and the curve, then runs a QVariantAnimation purely as a clock; each tick asks Curve::at
 * for the progress, and step stores the result, repaints and emits. The process-wide instant
 * switch replaces the run with a jump.
 */
#include "ZorFeatures/Design/Motion.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace zor::Motion {
namespace {
std::atomic<bool> instantValue{false};
}

double Curve::at(double t) const {
  if (t <= 0) return 0;
  if (kind == Kind::easeOut) {
    if (response <= 0 || t >= response) return 1;
    const double x = t / response;
    return 1 - (1 - x) * (1 - x);
  }
  if (response <= 0) return 1;
  const double omega = 2 * std::numbers::pi / response;
  const double zeta = std::max(damping, 0.01);
  // At a damping of 1 omegaD would be 0 and the last line would divide by it, so critical damping
  // has its own formula, also used for larger values.
  if (zeta >= 1) return 1 - std::exp(-omega * t) * (1 + omega * t);
  const double omegaD = omega * std::sqrt(1 - zeta * zeta);
  const double decay = std::exp(-zeta * omega * t);
  return 1 - decay * (std::cos(omegaD * t) + zeta * omega / omegaD * std::sin(omegaD * t));
}

double Curve::duration() const {
  if (kind == Kind::easeOut || response <= 0) return std::max(response, 0.0);
  const double omega = 2 * std::numbers::pi / response;
  // With damping 1 the remaining deviation at this time is exp(-9.3) * (1 + 9.3), about 0.094 %.
  // spring(0.22, 0.85) lasts about 0.38 s.
  return 9.3 / (std::clamp(damping, 0.01, 1.0) * omega);
}

bool instant() {
  return instantValue.load();
}
void setInstant(bool on) {
  instantValue.store(on);
}

Value::Value(QWidget* owner, double initial)
    : QObject(owner), owner_(owner), value_(initial), target_(initial) {
  animation_.setStartValue(0.0);
  animation_.setEndValue(1.0);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this] {
    // Setting up the next run (a new duration) reports the time the last one stopped at; only the
    // running animation moves the value.
    if (animation_.state() != QAbstractAnimation::Running) return;
    const double t = animation_.currentTime() / 1000.0;
    // A spring only approaches 1, so the last tick takes target_ itself.
    const bool done = animation_.currentTime() >= animation_.duration();
    step(done ? target_ : from_ + (target_ - from_) * curve_.at(t));
  });
}

void Value::animateTo(double target, const Curve& curve) {
  if (target == target_ && animation_.state() != QAbstractAnimation::Running && value_ == target) return;
  const int ms = int(std::ceil(curve.duration() * 1000));
  if (instant() || ms <= 0) {
    setImmediately(target);
    return;
  }
  animation_.stop();
  from_ = value_;
  target_ = target;
  curve_ = curve;
  animation_.setDuration(ms);
  animation_.start();
}

void Value::setImmediately(double value) {
  animation_.stop();
  target_ = value;
  step(value);
}

void Value::step(double value) {
  if (value == value_) return;
  value_ = value;
  if (owner_) owner_->update();
  emit changed(value_);
}

}  // namespace zor::Motion
