#pragma once

// Every sleep, deadline, retry and poll goes through a Clock, so tests can run on virtual time.

#include <QDateTime>
#include <chrono>
#include <memory>
#include <stop_token>

#include "ZorCore/Support/Task.h"

namespace zor {

class Clock {
 public:
  virtual ~Clock() = default;

  // Wall time (UTC).
  virtual QDateTime now() const = 0;
  // Time since boot, counting through suspend; the base of every deadline.
  virtual Duration uptime() const = 0;
  // Resumes the caller on its own thread after d of uptime. Throws CancellationError when token is
  // stopped first (also when it is stopped already on entry). A zero or negative d still suspends once.
  virtual Task<void> sleep(Duration d, std::stop_token token) = 0;
};

// The real clock: CLOCK_BOOTTIME through a timerfd watched by the caller thread's event loop.
class SystemClock final : public Clock {
 public:
  // A process-wide instance that outlives every task.
  static SystemClock& shared();

  QDateTime now() const override;
  Duration uptime() const override;
  Task<void> sleep(Duration d, std::stop_token token) override;
};

}  // namespace zor
