/*
 * Checks that a TaskScope counts its running children, stops them, waits for them with a deadline,
 * and reports their errors. The children are small coroutines that obey or ignore their stop token
 * and note their end in a shared Trace. A TestClock decides when sleeps are due, so the tests step
 * time forward and look at the scope in between. After a stop, they drain the event queue before
 * they check its effect.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/TestClock.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Support/TaskScope.h"

using namespace std::chrono_literals;

namespace zor {
namespace {

// Collects the warnings written while it lives.
class LogCapture {
 public:
  // The list is static and outlives each capture, so lines from an earlier one are cleared first.
  LogCapture() {
    lines().clear();
    // The handler must be a plain function pointer and cannot capture this object, hence the
    // static list.
    previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtWarningMsg) lines().append(text);
    });
  }
  ~LogCapture() { qInstallMessageHandler(previous_); }
  static QStringList& lines() {
    static QStringList captured;
    return captured;
  }

 private:
  QtMessageHandler previous_;
};

// Held by shared_ptr, since a child may still write to it after its scope is gone. Several
// children can share one, and ended then adds up their ends.
struct Trace {
  int ended = 0;
  bool sawStop = false;
};

Task<void> sleeper(Clock& clock, Duration d, std::shared_ptr<Trace> trace, std::stop_token token) {
  try {
    co_await clock.sleep(d, token);
  } catch (const CancellationError&) {
    trace->sawStop = true;
    ++trace->ended;
    // Passed on so that the scope sees a cancelled child and not one that completed normally.
    throw;
  }
  ++trace->ended;
}

// Keeps running whatever happens to its token.
Task<void> stubborn(Clock& clock, Duration d, std::shared_ptr<Trace> trace, std::stop_token) {
  // An empty token can never be stopped, so only the clock ends this sleep.
  co_await clock.sleep(d, {});
  ++trace->ended;
}

Task<void> failing(std::stop_token) {
  throw DriverError::timeout("battery reading");
  // Makes this a coroutine, so the error belongs to the task and is not thrown while the child is
  // being created.
  co_return;
}

Task<void> noWork(std::stop_token) {
  co_return;
}

// Ignores its token, then fails.
Task<void> failingLate(Clock& clock, Duration d, std::shared_ptr<Trace> trace, std::stop_token) {
  co_await clock.sleep(d, {});
  // Counted before the throw, so a test can tell that the child ran to this point even when its
  // error goes nowhere.
  ++trace->ended;
  throw DriverError::notConnected();
}

TEST(TaskScope, FinishedChildrenLeaveTheScope) {
  TestClock clock;
  TaskScope scope("probe");
  auto trace = std::make_shared<Trace>();
  // The lambda is no coroutine itself: it hands its captures over as arguments, so the child's
  // frame holds its own reference to the trace. The clock is passed by reference and must outlive
  // the child.
  scope.spawn([&clock, trace](std::stop_token t) { return sleeper(clock, 1s, trace, t); });
  scope.spawn([&clock, trace](std::stop_token t) { return sleeper(clock, 3s, trace, t); });
  EXPECT_EQ(scope.runningCount(), 2u);
  clock.advance(1s);
  EXPECT_EQ(scope.runningCount(), 1u);
  // Brings the time to 3s, when the second child is due.
  clock.advance(2s);
  EXPECT_EQ(scope.runningCount(), 0u);
  EXPECT_EQ(trace->ended, 2);

  // Work that ends inline leaves no trace either, however much of it there is.
  for (int i = 0; i < 1000; ++i) scope.spawn([](std::stop_token t) { return noWork(t); });
  EXPECT_EQ(scope.runningCount(), 0u);
}

TEST(TaskScope, CancelAllStopsEveryChildAndAHandleStopsOnlyItsOwn) {
  TestClock clock;
  TaskScope scope("probe");
  auto first = std::make_shared<Trace>();
  auto second = std::make_shared<Trace>();
  auto third = std::make_shared<Trace>();
  auto handle = scope.spawn([&clock, first](std::stop_token t) { return sleeper(clock, 1h, first, t); });
  scope.spawn([&clock, second](std::stop_token t) { return sleeper(clock, 1h, second, t); });
  scope.spawn([&clock, third](std::stop_token t) { return sleeper(clock, 1h, third, t); });

  // Only the first child has this handle's stop; the other two must still be running afterwards.
  handle.cancel();
  test::drainEvents();
  EXPECT_TRUE(first->sawStop);
  EXPECT_TRUE(handle.isFinished());
  EXPECT_FALSE(second->sawStop);
  EXPECT_EQ(scope.runningCount(), 2u);

  scope.cancelAll();
  test::drainEvents();
  EXPECT_TRUE(second->sawStop);
  EXPECT_TRUE(third->sawStop);
  EXPECT_EQ(scope.runningCount(), 0u);

  // The scope stays usable after cancelAll.
  auto later = std::make_shared<Trace>();
  scope.spawn([&clock, later](std::stop_token t) { return sleeper(clock, 1s, later, t); });
  clock.advance(1s);
  EXPECT_EQ(later->ended, 1);
  EXPECT_FALSE(later->sawStop);
}

TEST(TaskScope, JoinAllAnswersWhenTheLastChildEndsOrAtTheDeadline) {
  TestClock clock;
  TaskScope scope("probe");
  // With no children the answer is there at once, without moving the clock or draining events.
  test::Started<bool> idle(scope.joinAll(clock, 1s));
  ASSERT_TRUE(idle.done());
  EXPECT_TRUE(*idle.value());

  auto trace = std::make_shared<Trace>();
  // The children end at 2s and 5s, both before the join's deadline of 10s, so the join is still
  // open after the first and answers true at the second.
  scope.spawn([&clock, trace](std::stop_token t) { return sleeper(clock, 2s, trace, t); });
  scope.spawn([&clock, trace](std::stop_token t) { return stubborn(clock, 5s, trace, t); });
  test::Started<bool> join(scope.joinAll(clock, 10s));
  clock.advance(2s);
  EXPECT_FALSE(join.done());
  clock.advance(3s);
  ASSERT_TRUE(join.done());
  EXPECT_TRUE(*join.value());
  EXPECT_EQ(clock.pendingSleepers(), 0) << "the join's timer is stopped once it has answered";

  // Ignores the cancelAll that follows, so this join can end only at its deadline: not at 499ms,
  // but at 500ms.
  scope.spawn([&clock, trace](std::stop_token t) { return stubborn(clock, 1h, trace, t); });
  scope.cancelAll();
  test::Started<bool> late(scope.joinAll(clock, 500ms));
  clock.advance(499ms);
  EXPECT_FALSE(late.done());
  clock.advance(1ms);
  ASSERT_TRUE(late.done());
  // False means that the deadline came first; the child is neither dropped nor forgotten and still
  // counts as running.
  EXPECT_FALSE(*late.value());
  EXPECT_EQ(scope.runningCount(), 1u);
}

TEST(TaskScope, StoppedJoinThrowsCancellationAndLeavesNothingBehind) {
  TestClock clock;
  TaskScope scope("probe");
  auto trace = std::make_shared<Trace>();
  scope.spawn([&clock, trace](std::stop_token t) { return stubborn(clock, 1h, trace, t); });
  std::stop_source stop;
  test::Started<bool> join(scope.joinAll(clock, 10s, stop.get_token()));
  // One sleeper is the child with its hour, the other is the join's own timer.
  EXPECT_EQ(clock.pendingSleepers(), 2);
  stop.request_stop();
  test::drainEvents();
  ASSERT_TRUE(join.done());
  EXPECT_TRUE(test::expectError<CancellationError>(join.error()));
  EXPECT_EQ(clock.pendingSleepers(), 1) << "only the child still sleeps";
  EXPECT_EQ(scope.runningCount(), 1u) << "stopping the join does not stop the children";

  std::stop_source already;
  already.request_stop();
  test::Started<bool> refused(scope.joinAll(clock, 10s, already.get_token()));
  // A token stopped before the call is answered straight away, with no events drained.
  ASSERT_TRUE(refused.done());
  EXPECT_TRUE(test::expectError<CancellationError>(refused.error()));
}

TEST(TaskScope, ChildErrorsAreLoggedWithTheScopeNameAndHandedOn) {
  LogCapture log;
  TestClock clock;
  TaskScope scope("battery poller");
  std::vector<std::exception_ptr> handled;
  // The handler gets the error in addition to the log line, so both are checked below.
  scope.setErrorHandler([&handled](std::exception_ptr e) { handled.push_back(e); });

  scope.spawn([](std::stop_token t) { return failing(t); });
  auto trace = std::make_shared<Trace>();
  scope.spawn([&clock, trace](std::stop_token t) { return sleeper(clock, 1h, trace, t); });
  scope.cancelAll();
  test::drainEvents();

  ASSERT_EQ(handled.size(), 1u) << "a cancelled child is not an error";
  EXPECT_TRUE(test::expectError<DriverError>(handled[0]));
  // Exactly one line: the child stopped by cancelAll is neither handed to the handler nor logged.
  ASSERT_EQ(LogCapture::lines().size(), 1);
  EXPECT_EQ(LogCapture::lines()[0],
            "Task in battery poller failed: The device did not answer in time (battery reading).");
}

TEST(TaskScope, DestroyingTheScopeStopsChildrenAndDropsTheHandler) {
  TestClock clock;
  auto trace = std::make_shared<Trace>();
  int handled = 0;
  // Declared outside the block so that the child can still be observed after its scope is
  // destroyed.
  TaskHandle handle;
  {
    TaskScope scope("probe");
    scope.setErrorHandler([&handled](std::exception_ptr) { ++handled; });
    handle = scope.spawn([&clock, trace](std::stop_token t) { return sleeper(clock, 1h, trace, t); });
    // Does not react to the scope's stop and fails a second later, when there is no scope left to
    // report to.
    scope.spawn([&clock, trace](std::stop_token t) { return failingLate(clock, 1s, trace, t); });
  }
  // Destroying the scope requests the stop but does not wait; the child is seen to finish only
  // after the events are drained.
  EXPECT_TRUE(handle.isCancelled());
  test::drainEvents();
  EXPECT_TRUE(handle.isFinished());
  clock.advance(1s);
  // The sleeper was counted when it was stopped, and the other child just before it threw.
  EXPECT_EQ(trace->ended, 2) << "a child outlives its scope safely";
  EXPECT_EQ(handled, 0) << "the handler may refer to the owner that is gone";
}

}  // namespace
}  // namespace zor
