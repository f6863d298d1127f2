/*
 * Checks that runOn executes a body on the thread of a context object and then continues the
 * awaiting coroutine on its own thread, with the body's value or error. Small coroutines record
 * the threads they ran on in a shared Seen, and a channel keeps a body suspended until a test
 * sends, stops or ends the worker. Later tests cover workers that have ended and the order of
 * stopping work and thread. The final death test shows why a task must not finish on a foreign
 * thread.
 */
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QThread>
#include <coroutine>
#include <memory>
#include <thread>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Support/AsyncChannel.h"
#include "ZorCore/Support/RunOn.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorCore/Support/WorkerThread.h"

using namespace std::chrono_literals;

namespace zor {
namespace {

// Shared between the body, which writes its field on the worker, and the caller, which writes the
// other after its co_await. A null back therefore means that the caller never got past the
// co_await.
struct Seen {
  QThread* body = nullptr;
  QThread* back = nullptr;
};

// An ordinary function rather than a coroutine: runOn accepts bodies that return a plain value as
// well as those that return a Task.
int plainWork(std::shared_ptr<Seen> seen, int value) {
  seen->body = QThread::currentThread();
  return value * 2;
}

Task<int> suspendingWork(std::shared_ptr<AsyncChannel<int>> channel, std::shared_ptr<Seen> seen,
                         std::stop_token t) {
  seen->body = QThread::currentThread();
  auto value = co_await channel->next(t);
  // An empty result from the channel becomes an error, so the caller can never mistake it for a
  // value.
  if (!value) throw CancellationError();
  co_return *value;
}

Task<void> failingWork(std::stop_token) {
  throw DriverError::notConnected();
  // Never reached, but it makes the function a coroutine, so the error is raised inside the task
  // and not by the call that creates it.
  co_return;
}

Task<int> callPlain(QObject* context, std::shared_ptr<Seen> seen) {
  // The body doubles 21, which gives the 42 the tests expect.
  const int v = co_await runOn(context, {}, [seen](std::stop_token) { return plainWork(seen, 21); });
  seen->back = QThread::currentThread();
  co_return v;
}

Task<int> callSuspending(QObject* context, std::shared_ptr<AsyncChannel<int>> channel,
                         std::shared_ptr<Seen> seen, std::stop_token token) {
  const int v = co_await runOn(
      context, token, [channel, seen](std::stop_token t) { return suspendingWork(channel, seen, t); });
  // Runs only if the body gave a value; an error leaves the coroutine at the co_await above.
  seen->back = QThread::currentThread();
  co_return v;
}

TEST(RunOn, BodyRunsOnTheWorkerAndTheCallerContinuesOnItsOwnThread) {
  WorkerThread worker("probe");
  auto seen = std::make_shared<Seen>();
  EXPECT_EQ(test::await(callPlain(worker.context(), seen)), 42);
  EXPECT_NE(seen->body, QThread::currentThread());
  EXPECT_EQ(seen->back, QThread::currentThread());

  // A body that suspends on the worker and is resumed from a third thread still hands back here.
  auto channel = AsyncChannel<int>::create(Buffering::unbounded());
  auto again = std::make_shared<Seen>();
  test::Started<int> call(callSuspending(worker.context(), channel, again, {}));
  // It does not matter whether the value arrives before or after the body starts to wait, because
  // the unbounded channel keeps it.
  std::thread sender([channel] { channel->send(5); });
  sender.join();
  ASSERT_TRUE(test::runUntil([&] { return call.done(); }));
  EXPECT_EQ(*call.value(), 5);
  EXPECT_NE(again->body, QThread::currentThread());
  EXPECT_EQ(again->back, QThread::currentThread());
}

TEST(RunOn, ErrorsAndStopsReachTheCaller) {
  WorkerThread worker("probe");
  EXPECT_THROW(test::await(runOn(worker.context(), {}, [](std::stop_token t) { return failingWork(t); })),
               DriverError);

  auto channel = AsyncChannel<int>::create(Buffering::unbounded());
  auto seen = std::make_shared<Seen>();
  std::stop_source stop;
  test::Started<int> call(callSuspending(worker.context(), channel, seen, stop.get_token()));
  // A round trip through the worker: once it answers, the body queued earlier has run up to its
  // wait, so the stop below meets a suspended body and not one that has yet to start.
  ASSERT_TRUE(test::await(runOn(worker.context(), {}, [](std::stop_token) { return true; })));
  stop.request_stop();
  // The second round trip lets the worker run the stopped body to its end; draining then delivers
  // the outcome on this thread.
  ASSERT_TRUE(test::await(runOn(worker.context(), {}, [](std::stop_token) { return true; })));
  test::drainEvents();
  ASSERT_TRUE(call.done());
  EXPECT_TRUE(test::expectError<CancellationError>(call.error()));
  EXPECT_EQ(seen->back, nullptr);
}

TEST(RunOn, AnEndedWorkerAnswersItsCallersWithThreadEndedError) {
  auto worker = std::make_unique<WorkerThread>("probe");
  // Fetched while the worker runs and used again after it has stopped; the worker object itself
  // lives until the end of the test.
  QObject* context = worker->context();
  auto channel = AsyncChannel<int>::create(Buffering::unbounded());
  auto seen = std::make_shared<Seen>();
  // The empty token can never be stopped and nothing is sent, so only the end of the thread can
  // answer this caller.
  test::Started<int> waiting(callSuspending(context, channel, seen, {}));
  ASSERT_TRUE(test::await(runOn(context, {}, [](std::stop_token) { return true; })));
  worker->stop(5ms);  // the body waits for ever: the drain gives up at its limit
  ASSERT_TRUE(test::runUntil([&] { return waiting.done(); }));
  EXPECT_TRUE(test::expectError<ThreadEndedError>(waiting.error()));
  EXPECT_FALSE(worker->isRunning());

  EXPECT_THROW(test::await(runOn(context, {}, [](std::stop_token) { return 1; })), ThreadEndedError)
      << "a stopped worker refuses work";
  // A null context is answered with the same error as a thread that has ended.
  EXPECT_THROW(test::await(runOn(nullptr, {}, [](std::stop_token) { return 1; })), ThreadEndedError);
}

TEST(RunOn, StoppingTheWorkerRunsOutWhatItsOwnerStopped) {
  WorkerThread worker("probe");
  auto channel = AsyncChannel<int>::create(Buffering::unbounded());
  auto seen = std::make_shared<Seen>();
  std::stop_source stop;
  test::Started<int> call(callSuspending(worker.context(), channel, seen, stop.get_token()));
  ASSERT_TRUE(test::await(runOn(worker.context(), {}, [](std::stop_token) { return true; })));
  // The owner stops its work, then the thread at once: the body's resumption is still queued on
  // the worker, and the thread runs it before it ends.
  stop.request_stop();
  worker.stop();
  ASSERT_TRUE(test::runUntil([&] { return call.done(); }));
  // Compare the previous test: there the body never ended and the caller got ThreadEndedError,
  // while here the body ends in time and its CancellationError is passed on.
  EXPECT_TRUE(test::expectError<CancellationError>(call.error())) << "the body's own outcome";
}

TEST(RunOn, AnyObjectOfAThreadWithAnEventLoopServesAsContext) {
  QThread thread;
  QObject worker;
  // Moved before the start, so everything invoked on the object runs in the new thread's event
  // loop.
  worker.moveToThread(&thread);
  thread.start();
  auto seen = std::make_shared<Seen>();
  EXPECT_EQ(test::await(callPlain(&worker, seen)), 42);
  EXPECT_EQ(seen->body, &thread);
  EXPECT_EQ(seen->back, QThread::currentThread());
  thread.quit();
  // The thread must have ended before its QThread is destroyed, and quit only asks the event loop
  // to leave.
  thread.wait();
}

// What the kit no longer offers: a task that moves itself to another thread and ends there, so that
// its awaiter would be resumed there, racing with its own registration.
struct RawHop {
  QObject* target;
  // Suspends even when already on the target's thread.
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    // Resuming from the target's event loop makes the rest of the coroutine, its completion
    // included, run on that thread.
    QMetaObject::invokeMethod(
        target, [h] { h.resume(); }, Qt::QueuedConnection);
  }
  void await_resume() const noexcept {}
};

Task<void> endElsewhere(QObject* target, std::stop_token) {
  // Nothing hops back afterwards, so the task ends on the target's thread while its starter
  // belongs to another.
  co_await RawHop{target};
}

TEST(RunOnDeathTest, ATaskThatEndsOnAnotherThreadThanItsAwaiterFailsLoudly) {
  // Runs the statement in a freshly started process instead of a plain fork, which matters in a
  // program that uses threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Death is expected in debug builds only. With NDEBUG the block simply runs, which is why the
  // wait has a limit and the thread is still shut down in order.
  EXPECT_DEBUG_DEATH(
      {
        QThread thread;
        QObject worker;
        worker.moveToThread(&thread);
        thread.start();
        auto handle = spawn([&worker](std::stop_token t) { return endElsewhere(&worker, t); });
        test::runUntil([&] { return handle.isFinished(); }, 2000);
        thread.quit();
        thread.wait();
      },
      "a spawned task completed on another thread");
}

}  // namespace
}  // namespace zor
