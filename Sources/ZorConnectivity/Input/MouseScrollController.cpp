/*
 * Replaces wheel notches with scaled and, if wanted, smoothed scrolling. The tap gives each event
 * to handle, which passes it, negates it, or swallows it and adds its pixels to the animator. The
 * first swallowed event starts a tick loop that posts what the animator releases and ends when it
 * is idle. The ticking flag changes under the same lock as the animator and decides which event
 * has to start the loop.
 */
#include "ZorConnectivity/Input/MouseScrollController.h"

#include <QMetaObject>
#include <cmath>
#include <utility>

#include "ZorCore/Model/MouseScrollMath.h"
#include "ZorCore/Support/ProtocolTrace.h"

namespace zor {

namespace {

// The shortest text that reads back as the same number, always with a fractional part.
QString decimal(double value) {
  QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
  // 2 becomes "2.0", while 0.5, 1e+20, inf and nan stay as they are.
  if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
    text += QStringLiteral(".0");
  return text;
}

}  // namespace

MouseScrollController::MouseScrollController(std::shared_ptr<WheelPlatform> platform, Clock& clock)
    : platform_(std::move(platform)), clock_(clock) {}

MouseScrollController::~MouseScrollController() {
  stopTap();
}

bool MouseScrollController::isRunning() const {
  std::lock_guard lock(tapMutex_);
  return tap_ != nullptr;
}

MouseScrollStatus MouseScrollController::apply(const MouseScrollSettings& settings) {
  // The platform is asked before the lock is taken, so a slow answer does not hold up handle on
  // the tap's thread. The settings are stored before the tap starts, so its first event already
  // finds them.
  const bool natural = platform_->systemNatural();
  {
    std::lock_guard lock(stateMutex_);
    state_.settings = settings;
    state_.systemNatural = natural;
    state_.systemReadAt = clock_.uptime();
  }
  if (!settings.isEnabled) {
    stopTap();
    return MouseScrollStatus::off;
  }
  if (isRunning()) return MouseScrollStatus::active;
  return startTap() ? MouseScrollStatus::active : MouseScrollStatus::needsAccessibility;
}

bool MouseScrollController::startTap() {
  // The callback holds a plain this, so the tap must end before the controller does; the
  // destructor sees to that.
  auto tap = platform_->start([this](const WheelEvent& event, WheelTap& on) { return handle(event, on); });
  if (!tap) return false;
  {
    std::lock_guard lock(tapMutex_);
    tap_ = std::move(tap);
  }
  ProtocolTrace::note(QStringLiteral("[Scroll] wheel handling on"));
  return true;
}

void MouseScrollController::stopTap() {
  // The tap is moved out under the lock but destroyed after it, so isRunning is not blocked while
  // the tap's thread ends.
  std::unique_ptr<WheelTap> tap;
  {
    std::lock_guard lock(tapMutex_);
    tap = std::move(tap_);
  }
  if (tap) {
    // The tick loop runs on the tap's thread, which ends with the tap.
    ticks_.cancelAll();
    tap.reset();
    // This field belongs to the tap's thread and may be written here only because that thread has
    // ended.
    timerRunning_ = false;
    ProtocolTrace::note(QStringLiteral("[Scroll] wheel handling off"));
  }
  std::lock_guard lock(stateMutex_);
  // Drops distance not yet posted, so that a later start does not resume an old scroll. Clearing
  // ticking lets the next swallowed event start a new loop.
  state_.animator = MouseScrollAnimator(tau);
  state_.ticking = false;
}

WheelDecision MouseScrollController::handle(const WheelEvent& event, WheelTap& tap) {
  if (event.continuous || event.modified) return WheelDecision::pass;

  bool stale;
  {
    std::lock_guard lock(stateMutex_);
    // The user can change the system's direction at any time, so a reading older than two seconds
    // is renewed before the event is judged.
    stale = !state_.systemReadAt || clock_.uptime() - *state_.systemReadAt > systemReadInterval;
  }
  if (stale) {
    const bool natural = platform_->systemNatural();
    std::lock_guard lock(stateMutex_);
    state_.systemNatural = natural;
    state_.systemReadAt = clock_.uptime();
  }

  double factor;
  double vertical;
  bool wasTicking;
  {
    std::lock_guard lock(stateMutex_);
    const MouseScrollSettings& s = state_.settings;
    if (!s.isEnabled) return WheelDecision::pass;
    // With no smoothing and speed 1 there is nothing to recompute, so the original event can go
    // on, at most with its sign turned.
    const bool unchanged = !s.smooth && s.speed == 1.0;
    if (s.direction == MouseScrollDirection::followSystem) {
      if (unchanged) return WheelDecision::pass;
      factor = s.speed;
    } else {
      const bool invert = MouseScrollMath::flips(s.direction, state_.systemNatural);
      if (unchanged) return invert ? WheelDecision::negate : WheelDecision::pass;
      // At speed 2 with inversion the factor is -2, so a notch of 10 pixels adds -20.
      factor = invert ? -s.speed : s.speed;
    }
    vertical = MouseScrollMath::pixels(event.verticalFixed, event.verticalLines) * factor;
    const double horizontal = MouseScrollMath::pixels(event.horizontalFixed, event.horizontalLines) * factor;
    state_.animator.add(horizontal, vertical);
    // Only the event that finds the flag false starts the loop. tick clears it under this same
    // lock, so added distance is either seen by the running loop or starts a new one.
    wasTicking = std::exchange(state_.ticking, true);
  }

  if (ProtocolTrace::isEnabled())
    ProtocolTrace::note(QStringLiteral("[Scroll] wheel lines %1 fixed %2 → %3 px")
                            .arg(event.verticalLines)
                            .arg(decimal(event.verticalFixed))
                            .arg(static_cast<long long>(std::trunc(vertical))));
  if (!wasTicking)
    QMetaObject::invokeMethod(
        tap.context(), [this, on = &tap] { startTicking(on); }, Qt::QueuedConnection);
  return WheelDecision::swallow;
}

void MouseScrollController::startTicking(WheelTap* tap) {
  if (timerRunning_) return;
  timerRunning_ = true;
  // Without this reset the first step would count the whole pause since the last scroll as elapsed
  // time.
  lastTick_ = clock_.uptime();
  ticks_.spawn([this, tap](std::stop_token token) { return tickLoop(this, tap, std::move(token)); });
}

// The first tick comes before any sleep, so a scroll starts without waiting a full interval. The
// controller is passed as a parameter because parameters are kept in the coroutine's frame.
Task<void> MouseScrollController::tickLoop(MouseScrollController* self, WheelTap* tap,
                                           std::stop_token token) {
  Clock& clock = self->clock_;
  while (!self->tick(*tap)) co_await clock.sleep(tickInterval, token);
  self->timerRunning_ = false;
}

bool MouseScrollController::tick(WheelTap& tap) {
  const Duration now = clock_.uptime();
  // The real time since the last tick is used, not the nominal 8.33 ms: a tick that comes after 25
  // ms passes 0.025, so a delay does not slow the scroll.
  const double dt = std::chrono::duration<double>(now - lastTick_).count();
  lastTick_ = now;
  MouseScrollAnimator::Pixels pixels;
  bool idle;
  {
    std::lock_guard lock(stateMutex_);
    pixels = state_.animator.step(dt, !state_.settings.smooth);
    idle = state_.animator.isIdle();
    if (idle) state_.ticking = false;
  }
  // Posted after the lock is released, so the state is not held during a platform call. Zero steps
  // post nothing.
  if (pixels.dx != 0 || pixels.dy != 0) tap.post(pixels.dx, pixels.dy);
  return idle;
}

}  // namespace zor
