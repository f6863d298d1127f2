/*
 * Checks that a gate runs asynchronous bodies one at a time, in the order they arrived, even when
 * a body suspends midway. Each body writes a mark when it starts and another when it ends, so an
 * overlap would show as interleaved marks in the shared log. Time comes from a virtual clock: the
 * tests start a holder, queue others behind it and then advance the clock far enough for the whole
 * queue to run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/TestClock.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Support/AsyncSerialGate.h"

using namespace std::chrono_literals;

namespace zor {
namespace {

using Log = std::vector<std::string>;

// A body that suspends on the clock between its start and its end.
Task<int> step(TestClock& clock, std::string name, std::shared_ptr<Log> log, Duration d) {
  log->push_back(name + "+");
  co_await clock.sleep(d, {});
  log->push_back(name + "-");
  co_return static_cast<int>(name.size());
}

// The co_return after the throw is never reached, but it makes the function a coroutine, so the
// error is raised when the task is awaited and not when it is created.
Task<int> throwing(std::shared_ptr<Log> log) {
  log->push_back("throw");
  throw DriverError::invalidResponse("bad");
  co_return 0;
}

auto runStep(AsyncSerialGate& gate, TestClock& clock, std::string name, std::shared_ptr<Log> log, Duration d,
             std::stop_token token = {}) {
  // The gate receives a function and not a ready task, so the body is created when its turn comes.
  // Name, log and duration are captured by value; the clock is a reference and must outlive the
  // run.
  return gate.run(token, [&clock, name, log, d] { return step(clock, name, log, d); });
}

TEST(AsyncSerialGate, WaitersRunOneAfterAnotherInArrivalOrderAcrossSuspensions) {
  TestClock clock;
  AsyncSerialGate gate;
  auto log = std::make_shared<Log>();
  // The holder takes the open gate, which leaves the other three waiting.
  test::Started<int> holder(runStep(gate, clock, "h", log, 5s));
  test::Started<int> a(runStep(gate, clock, "a", log, 3s));
  test::Started<int> b(runStep(gate, clock, "b", log, 1s));
  test::Started<int> c(runStep(gate, clock, "c", log, 2s));
  test::drainEvents();
  EXPECT_EQ(gate.waiterCount(), 3);
  // The bodies need 5 + 3 + 1 + 2 = 11 seconds in sequence, so a single advance has to carry the
  // gate through all of them. The shortest body, "b", still runs after "a", because arrival
  // decides and not duration.
  clock.advance(60s);
  ASSERT_TRUE(a.done() && b.done() && c.done() && holder.done());
  EXPECT_EQ(*log, (Log{"h+", "h-", "a+", "a-", "b+", "b-", "c+", "c-"}));
  EXPECT_EQ(clock.uptime(), Duration(60s));
  EXPECT_FALSE(gate.isLocked());
}

TEST(AsyncSerialGate, ThrowingBodyReleasesTheGate) {
  TestClock clock;
  AsyncSerialGate gate;
  auto log = std::make_shared<Log>();
  test::Started<int> holder(runStep(gate, clock, "h", log, 1s));
  // Queued behind the holder, so "throw" may appear only after "h-". The error goes to this caller
  // alone, and "n" must still get its turn.
  test::Started<int> bad(gate.run({}, [log] { return throwing(log); }));
  test::Started<int> next(runStep(gate, clock, "n", log, 1s));
  clock.advance(5s);
  ASSERT_TRUE(bad.done());
  EXPECT_TRUE(test::expectError<DriverError>(bad.error()));
  ASSERT_TRUE(next.done());
  EXPECT_EQ(*log, (Log{"h+", "h-", "throw", "n+", "n-"}));
  EXPECT_FALSE(gate.isLocked());
}

TEST(AsyncSerialGate, CancelledWaiterKeepsItsPlaceThenGivesTheGateOn) {
  TestClock clock;
  AsyncSerialGate gate;
  auto log = std::make_shared<Log>();
  std::stop_source stop;
  test::Started<int> holder(runStep(gate, clock, "h", log, 2s));
  test::Started<int> cancelled(runStep(gate, clock, "x", log, 1s, stop.get_token()));
  test::Started<int> next(runStep(gate, clock, "n", log, 1s));
  // The stop comes while "x" is queued. When its turn arrives it fails with a cancellation error
  // without running its body, so the log has no marks for it, and the gate passes on to "n".
  stop.request_stop();
  test::drainEvents();
  EXPECT_FALSE(cancelled.done());  // waiting is not cut short
  clock.advance(10s);
  ASSERT_TRUE(cancelled.done());
  EXPECT_TRUE(test::expectError<CancellationError>(cancelled.error()));
  ASSERT_TRUE(next.done());
  EXPECT_EQ(*log, (Log{"h+", "h-", "n+", "n-"}));
}

TEST(AsyncSerialGate, OpenGateRunsAtOnce) {
  TestClock clock;
  AsyncSerialGate gate;
  auto log = std::make_shared<Log>();
  test::Started<int> only(runStep(gate, clock, "abc", log, 0s));
  clock.advance(0s);
  ASSERT_TRUE(only.done());
  // The caller gets the result of the body itself, here the length of "abc".
  EXPECT_EQ(*only.value(), 3);
}

}  // namespace
}  // namespace zor
