#pragma once

#include <QDateTime>
#include <memory>
#include <stop_token>

#include "ZorCore/Support/Clock.h"

namespace zor {

// Virtual time. Nothing moves until advance(); sleepers fire in deadline order (ties in the order
// they started), each resumed with uptime() equal to its deadline.
class TestClock final : public Clock {
 public:
  explicit TestClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
  ~TestClock() override;

  QDateTime now() const override;
  Duration uptime() const override;
  Task<void> sleep(Duration d, std::stop_token token) override;

  // Moves time forward by d, firing due sleepers in order and running the event loop after each, so
  // work a sleeper starts (including new sleeps that fall within d) happens before advance returns.
  void advance(Duration d);
  // Number of sleepers waiting.
  int pendingSleepers() const;
  // Runs queued resumptions of this thread until none is left, without moving time.
  static void settle();

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace zor
