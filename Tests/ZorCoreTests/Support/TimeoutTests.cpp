/*
 * Checks that withTimeout answers with whichever comes first: the body's result, the deadline, or
 * a stop by the caller. Bodies record in a shared Probe how far they got, because the caller may
 * be answered while a body is still running. Most tests step a TestClock to exact moments and
 * count the sleepers left over, which shows whether the body and the timer were both cleaned up.
 * The last two use the real clock.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/TestClock.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Support/Timeout.h"

using namespace std::chrono_literals;

namespace zor {
namespace {

// What a body saw, shared with the test because the body may outlive the caller.
struct Probe {
  // Separates a body that was never entered from one that was entered and then stopped.
  bool started = false;
  bool finished = false;
  bool sawStop = false;
};

Task<int> sleepyBody(Clock& clock, Duration d, int value, std::shared_ptr<Probe> probe,
                     std::stop_token token) {
  probe->started = true;
  try {
    co_await clock.sleep(d, token);
  } catch (const CancellationError&) {
    probe->sawStop = true;
    // Rethrown so that the stopped body does not end with a value.
    throw;
  }
  probe->finished = true;
  co_return value;
}

// Ignores cancellation entirely: sleeps on its own, unstoppable token.
Task<int> stubbornBody(Clock& clock, Duration d, std::shared_ptr<Probe> probe, std::stop_token token) {
  probe->started = true;
  co_await clock.sleep(d, {});
  // Read only after the sleep, this shows that the stop was requested even though the body did not
  // react to it.
  probe->sawStop = token.stop_requested();
  probe->finished = true;
  co_return 99;
}

Task<int> failingBody(std::stop_token) {
  throw DriverError::deviceError(5, "battery reading");
  // Makes this a coroutine, so the error arises inside the body's task.
  co_return 0;
}

auto timed(TestClock& clock, Duration limit, Duration work, int value, std::shared_ptr<Probe> probe,
           std::stop_token token) {
  // The body listens to the token withTimeout hands it, not to the caller's. Both the deadline and
  // a stop by the caller have to reach it through that one.
  return withTimeout(clock, limit, "battery reading", token, [&clock, work, value, probe](std::stop_token t) {
    return sleepyBody(clock, work, value, probe, t);
  });
}

TEST(WithTimeout, BodyBeforeDeadlineGivesItsValueAndTheTimerStaysQuiet) {
  TestClock clock;
  auto probe = std::make_shared<Probe>();
  // The work takes 2s of the 10s allowed, so the body wins and its timer has to be cancelled.
  test::Started<int> call(timed(clock, 10s, 2s, 42, probe, {}));
  clock.advance(2s);
  ASSERT_TRUE(call.done());
  EXPECT_EQ(*call.value(), 42);
  clock.advance(20s);  // the cancelled timer reports nothing
  EXPECT_EQ(clock.pendingSleepers(), 0);
}

TEST(WithTimeout, DeadlineAnswersAtOnceAndCancelsTheBody) {
  TestClock clock;
  auto probe = std::make_shared<Probe>();
  test::Started<int> call(timed(clock, 10s, 60s, 1, probe, {}));
  // One second short of the limit: still no answer. The next second reaches 10s exactly, and that
  // is enough.
  clock.advance(9s);
  EXPECT_FALSE(call.done());
  clock.advance(1s);
  // Already answered before the events are drained, so the caller does not wait for the body to
  // unwind; the body's own view of the stop is checked after draining.
  ASSERT_TRUE(call.done());
  if (const auto e = test::expectError<DriverError>(call.error())) {
    EXPECT_EQ(*e, DriverError::timeout("battery reading"));
    EXPECT_EQ(e->message(), QStringLiteral("The device did not answer in time (battery reading)."));
  }
  test::drainEvents();
  EXPECT_TRUE(probe->sawStop);
  EXPECT_FALSE(probe->finished);
  // The body's 60s never passed: its sleep was cut short at the deadline.
  EXPECT_EQ(clock.uptime(), Duration(10s));
}

TEST(WithTimeout, BodyThatIgnoresCancellationIsNotWaitedFor) {
  TestClock clock;
  auto probe = std::make_shared<Probe>();
  // The limit of 1s falls well inside the body's 5s sleep, which nothing can interrupt.
  test::Started<int> call(withTimeout(clock, 1s, "connection", {}, [&clock, probe](std::stop_token t) {
    return stubbornBody(clock, 5s, probe, t);
  }));
  clock.advance(1s);
  ASSERT_TRUE(call.done());
  EXPECT_TRUE(test::expectError<DriverError>(call.error()));
  clock.advance(10s);  // the body ends later; its value is dropped
  EXPECT_TRUE(probe->finished);
  EXPECT_TRUE(probe->sawStop);
}

TEST(WithTimeout, CallerStoppedBeforeEntryStartsNothing) {
  TestClock clock;
  auto probe = std::make_shared<Probe>();
  std::stop_source stop;
  stop.request_stop();
  test::Started<int> call(timed(clock, 10s, 1s, 1, probe, stop.get_token()));
  test::drainEvents();
  ASSERT_TRUE(call.done());
  EXPECT_TRUE(test::expectError<CancellationError>(call.error()));
  // Neither the body nor a timer may have been started, so no sleeper is left either.
  EXPECT_FALSE(probe->started);
  EXPECT_EQ(clock.pendingSleepers(), 0);
}

TEST(WithTimeout, CallerStoppedWhileBodyRunsIsAnsweredAtOnce) {
  TestClock clock;
  auto probe = std::make_shared<Probe>();
  std::stop_source stop;
  test::Started<int> call(timed(clock, 10s, 60s, 1, probe, stop.get_token()));
  clock.advance(3s);
  // At 3s both the body and the timer are asleep, so the stop has to end two sleeps.
  stop.request_stop();
  test::drainEvents();
  ASSERT_TRUE(call.done());
  EXPECT_TRUE(test::expectError<CancellationError>(call.error()));
  EXPECT_TRUE(probe->sawStop);
  EXPECT_EQ(clock.pendingSleepers(), 0);  // body and timer both stopped
  EXPECT_EQ(clock.uptime(), Duration(3s));
}

TEST(WithTimeout, BodyErrorReachesTheCallerUnchanged) {
  TestClock clock;
  // The body can be passed without a lambda because it takes nothing but the stop token.
  EXPECT_EQ(test::expectError<DriverError>(
                [&] { test::await(withTimeout(clock, 10s, "battery reading", {}, failingBody)); }),
            DriverError::deviceError(5, "battery reading"));
  EXPECT_EQ(clock.pendingSleepers(), 0);
}

// Never suspends, so the result is there long before any deadline.
Task<void> voidBody(std::shared_ptr<Probe> probe, std::stop_token) {
  probe->finished = true;
  co_return;
}

TEST(WithTimeout, VoidBodyAndTheRealClock) {
  auto probe = std::make_shared<Probe>();
  test::await(withTimeout(SystemClock::shared(), 2s, "write", {},
                          [probe](std::stop_token t) { return voidBody(probe, t); }));
  EXPECT_TRUE(probe->finished);
}

TEST(WithTimeout, RealDeadlineOfAFewMilliseconds) {
  auto probe = std::make_shared<Probe>();
  auto& clock = SystemClock::shared();
  // The body would sleep for 10s, so the error can only come from the 5ms limit.
  EXPECT_THROW(test::await(withTimeout(
                   clock, 5ms, "ping", {},
                   [&clock, probe](std::stop_token t) { return sleepyBody(clock, 10s, 0, probe, t); })),
               DriverError);
  // Lets the stopped body run its handler before the probe is read.
  test::drainEvents();
  EXPECT_TRUE(probe->sawStop);
}

}  // namespace
}  // namespace zor
