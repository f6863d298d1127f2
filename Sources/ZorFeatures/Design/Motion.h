#pragma once

// Animation curves and an animated number for widgets that move (the switch knob, the sliding
// segment pill, hover lifts, zooms).
//
//   Motion::Value zoom_{this};                                        // member; repaints `this`
//   zoom_.animateTo(1.06, Motion::Curve::spring(0.3, 0.85));
//   ... paint with zoom_.value() ...
//
// Tests and the snapshot renderer call Motion::setInstant(true): every animation then jumps to its
// end, so a picture shows the settled state.

#include <QObject>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace zor::Motion {

// How a value travels from 0 to 1 over time.
struct Curve {
  enum class Kind { spring, easeOut };
  Kind kind = Kind::easeOut;
  double response = 0.12;  // spring: period of the undamped oscillation (s); ease-out: duration (s)
  double damping = 1;      // spring: damping fraction (1 = critically damped)

  static constexpr Curve spring(double response, double damping) { return {Kind::spring, response, damping}; }
  static constexpr Curve easeOut(double duration) { return {Kind::easeOut, duration, 1}; }

  // Progress (0 → 1, a spring may overshoot) `t` seconds after the start.
  double at(double t) const;
  // When the motion is over: a spring's deviation has fallen below 0.1 %.
  double duration() const;

  bool operator==(const Curve&) const = default;
};

bool instant();
void setInstant(bool on);

// A number that animates towards targets, repainting its widget on every step.
class Value final : public QObject {
  Q_OBJECT

 public:
  explicit Value(QWidget* owner, double initial = 0);

  double value() const { return value_; }
  double target() const { return target_; }
  // Starts from the current value (also mid-flight). Without motion (instant), jumps.
  void animateTo(double target, const Curve& curve);
  void setImmediately(double value);

 signals:
  void changed(double value);

 private:
  void step(double value);

  QPointer<QWidget> owner_;
  QVariantAnimation animation_;
  double value_;
  double target_;
  double from_ = 0;
  Curve curve_;
};

}  // namespace zor::Motion
