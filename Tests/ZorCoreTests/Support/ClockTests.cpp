/*
 * Tests the virtual clock that other tests rely on, then the real one. With the virtual clock,
 * time stands still until a test advances it; sleepers then wake at their own deadlines, including
 * ones that begin a new sleep during the same advance. Both clocks must end a sleep with a
 * cancellation error once its token is stopped. The tests of the real clock check only loose time
 * bounds, so that a slow machine does not fail them.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <vector>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/TestClock.h"
#include "ZorCore/Support/TaskHandle.h"

using namespace std::chrono_literals;

namespace zor {
namespace {

Task<void> sleepThenRecord(Clock& clock, Duration d, int tag, std::vector<std::pair<int, Duration>>* log,
                           std::stop_token token) {
  co_await clock.sleep(d, token);
  // Reached only when the sleep ends normally. It records the time seen on waking, which shows
  // whether a sleeper woke at its own deadline or at the end of the advance.
  log->push_back({tag, clock.uptime()});
}

TEST(TestClock, FiresSleepersInDeadlineOrderAtTheirDeadlines) {
  TestClock clock;
  std::vector<std::pair<int, Duration>> log;
  test::Started<void> a(sleepThenRecord(clock, 30s, 1, &log, {}));
  test::Started<void> b(sleepThenRecord(clock, 10s, 2, &log, {}));
  test::Started<void> c(
      sleepThenRecord(clock, 10s, 3, &log, {}));  // same deadline: started later, fires later
  test::Started<void> d(sleepThenRecord(clock, 400s, 4, &log, {}));
  EXPECT_EQ(clock.pendingSleepers(), 4);

  clock.advance(9s);
  EXPECT_TRUE(log.empty());
  // 9 + 291 = 300 seconds, which passes the deadlines at 10, 10 and 30 but not the one at 400, so
  // one sleeper stays pending.
  clock.advance(291s);  // to 300 s
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], std::make_pair(2, Duration(10s)));
  EXPECT_EQ(log[1], std::make_pair(3, Duration(10s)));
  EXPECT_EQ(log[2], std::make_pair(1, Duration(30s)));
  EXPECT_EQ(clock.uptime(), Duration(300s));
  EXPECT_FALSE(d.done());
  EXPECT_EQ(clock.pendingSleepers(), 1);
}

Task<void> pollEvery(Clock& clock, Duration period, int* ticks, std::stop_token token) {
  while (!token.stop_requested()) {
    // A cancelled sleep throws out of the loop here, so the interrupted period is not counted as a
    // tick.
    co_await clock.sleep(period, token);
    ++*ticks;
  }
}

TEST(TestClock, OneAdvanceRunsARepeatingLoopThroughEveryPeriod) {
  TestClock clock;
  int ticks = 0;
  auto loop = spawn([&clock, &ticks](std::stop_token t) { return pollEvery(clock, 30s, &ticks, t); });
  // Each wake starts the next sleep, so the advance must also serve sleepers added while it runs.
  // 300 / 30 gives 10 ticks, the last exactly at the end of the advance.
  clock.advance(300s);
  EXPECT_EQ(ticks, 10);
  // The loop is waiting in its eleventh sleep; draining events lets the cancellation reach it and
  // remove that sleeper.
  loop.cancel();
  test::drainEvents();
  EXPECT_TRUE(loop.isFinished());
  EXPECT_EQ(clock.pendingSleepers(), 0);
}

TEST(TestClock, CancelledSleepThrowsAndLeavesNoSleeper) {
  TestClock clock;
  std::stop_source stop;
  test::Started<void> s(clock.sleep(60s, stop.get_token()));
  EXPECT_EQ(clock.pendingSleepers(), 1);
  stop.request_stop();
  test::drainEvents();
  ASSERT_TRUE(s.done());
  EXPECT_TRUE(test::expectError<CancellationError>(s.error()));
  EXPECT_EQ(clock.pendingSleepers(), 0);
  // Cancelling wakes the sleeper without moving virtual time.
  EXPECT_EQ(clock.uptime(), Duration(0));
}

TEST(TestClock, SleepOnAStoppedTokenThrowsAtOnce) {
  TestClock clock;
  std::stop_source stop;
  stop.request_stop();
  // The token is stopped before the sleep begins, so this must fail without the clock being
  // advanced.
  EXPECT_THROW(test::await(clock.sleep(1s, stop.get_token())), CancellationError);
  EXPECT_EQ(clock.pendingSleepers(), 0);
}

TEST(TestClock, WallTimeFollowsVirtualTime) {
  TestClock clock;
  const auto start = clock.now();
  clock.advance(90s);
  EXPECT_EQ(start.secsTo(clock.now()), 90);
}

TEST(SystemClock, ShortSleepWaitsOnTheBootClock) {
  auto& clock = SystemClock::shared();
  const auto before = clock.uptime();
  test::await(clock.sleep(3ms, {}));
  // Only the lower bound is checked, since a real sleep may last longer than asked.
  EXPECT_GE(clock.uptime() - before, Duration(3ms));
}

TEST(SystemClock, CancellingALongSleepEndsItAtOnce) {
  auto& clock = SystemClock::shared();
  std::stop_source stop;
  QElapsedTimer timer;
  timer.start();
  // The sleep asks for 60 seconds, so finishing within 1000 milliseconds shows that the stop ended
  // it and not the timer.
  test::Started<void> s(clock.sleep(60s, stop.get_token()));
  stop.request_stop();
  test::drainEvents();
  ASSERT_TRUE(s.done());
  EXPECT_TRUE(test::expectError<CancellationError>(s.error()));
  EXPECT_LT(timer.elapsed(), 1000);
}

}  // namespace
}  // namespace zor
