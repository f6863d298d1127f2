#pragma once

// Gives the wheels of ordinary mice their own speed, direction and smoothing, system-wide. While
// it is on, each wheel notch it takes over is swallowed and its distance, in pixels and scaled, goes
// to a MouseScrollAnimator; ticks at 120 Hz then post the released pixels as wheel events of its own.
//
//   MouseScrollController scrolling(std::make_shared<linuxinput::EvdevWheelPlatform>());
//   MouseScrollStatus status = scrolling.apply(settings.mouseScrolling());
//
// apply() runs on the main thread; the tap calls handle() on its thread, where the ticks run too.
// The state lock guards the settings, the system's direction and the animator; the tap lock guards
// the tap; the two are never held together.

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

#include "ZorConnectivity/Input/WheelPlatform.h"
#include "ZorCore/Model/MouseScrollAnimator.h"
#include "ZorCore/Model/MouseScrollSettings.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/TaskScope.h"

namespace zor {

class MouseScrollController {
 public:
  static constexpr Duration tickInterval{8'333'333};
  static constexpr Duration systemReadInterval = std::chrono::seconds(2);
  static constexpr double tau = 0.08;

  explicit MouseScrollController(std::shared_ptr<WheelPlatform> platform,
                                 Clock& clock = SystemClock::shared());
  // Stops the tap.
  ~MouseScrollController();
  MouseScrollController(const MouseScrollController&) = delete;
  MouseScrollController& operator=(const MouseScrollController&) = delete;

  // Returns once the tap runs (or could not be started): off, active or needsAccessibility. New
  // settings hold from the next wheel event.
  MouseScrollStatus apply(const MouseScrollSettings& settings);
  bool isRunning() const;

 private:
  struct State {
    MouseScrollSettings settings;
    bool systemNatural = true;
    std::optional<Duration> systemReadAt;  // never read yet
    MouseScrollAnimator animator{tau};
    bool ticking = false;
  };

  bool startTap();
  void stopTap();
  WheelDecision handle(const WheelEvent& event, WheelTap& tap);
  void startTicking(WheelTap* tap);
  // One tick; true when nothing is pending any more.
  bool tick(WheelTap& tap);
  static Task<void> tickLoop(MouseScrollController* self, WheelTap* tap, std::stop_token token);

  std::shared_ptr<WheelPlatform> platform_;
  Clock& clock_;
  mutable std::mutex stateMutex_;
  State state_;
  mutable std::mutex tapMutex_;
  std::unique_ptr<WheelTap> tap_;
  // The tick loop; it runs on the tap's thread, as do the two fields after it.
  TaskScope ticks_{QStringLiteral("mouse scrolling")};
  bool timerRunning_ = false;
  Duration lastTick_{0};
};

}  // namespace zor
