/*
 * Checks that a coroutine can move to the thread of a given object and back to the main thread,
 * and that a cancelled task completes.
 */
#include <gtest/gtest.h>

#include <QThread>

#include "Support/Async.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorCore/Support/ThreadHop.h"

namespace zor {
namespace {

struct Hops {
  QThread* onWorker = nullptr;
  QThread* back = nullptr;
};

Task<Hops> hopAndBack(QObject* worker) {
  Hops hops;
  co_await onThread(worker);
  hops.onWorker = QThread::currentThread();
  // Hops back before co_return so that the task ends on the thread where its awaiter runs.
  co_await onMainThread();
  hops.back = QThread::currentThread();
  co_return hops;
}

TEST(ThreadHop, ContinuesOnTheTargetThreadAndComesBack) {
  QThread thread;
  QObject worker;
  worker.moveToThread(&thread);
  thread.start();
  const auto hops = test::await(hopAndBack(&worker));
  // The worker is no longer needed; the checks below only compare thread pointers.
  thread.quit();
  thread.wait();
  EXPECT_EQ(hops.onWorker, &thread);
  EXPECT_EQ(hops.back, QThread::currentThread());
}

Task<void> waitForStop(std::stop_token token) {
  while (!token.stop_requested()) co_await SystemClock::shared().sleep(std::chrono::hours(1), token);
}

TEST(TaskHandle, CancelStopsTheTaskAndFinishedCompletes) {
  auto handle = spawn([](std::stop_token t) { return waitForStop(t); });
  EXPECT_FALSE(handle.isFinished());
  handle.cancel();
  test::await(handle.finished());
  EXPECT_TRUE(handle.isFinished());
  EXPECT_TRUE(handle.isCancelled());
}

}  // namespace
}  // namespace zor
