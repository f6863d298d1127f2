#include <gtest/gtest.h>

#include <QObject>
#include <QThread>
#include <memory>

#include "Support/Async.h"
#include "ZorCore/Support/Continuation.h"

namespace zor {
namespace {

// Work queued for a target that shuts down before running it is dropped: it must not stay counted,
// or every later settle() spins through its whole bound waiting for it; and once shut down, the
// target refuses new work instead of accepting it into the void.
TEST(Continuation, ShutDownTargetDropsWhatIsQueuedAndRefusesMore) {
  const int before = detail::pendingResumptions();
  auto target = detail::ResumeTarget::create();
  bool ran = false;
  EXPECT_TRUE(target->post([&ran] { ran = true; }));
  EXPECT_EQ(detail::pendingResumptions(), before + 1);
  EXPECT_EQ(target->queuedCount(), 1);
  int hooks = 0;
  target->addCloseHook([&hooks] { ++hooks; });
  const auto removed = target->addCloseHook([&hooks] { hooks += 100; });
  target->removeCloseHook(removed);

  target->shutdown();
  EXPECT_EQ(hooks, 1);
  EXPECT_EQ(detail::pendingResumptions(), before);
  EXPECT_EQ(target->queuedCount(), 0);
  EXPECT_FALSE(target->post([&ran] { ran = true; }));
  EXPECT_EQ(target->addCloseHook([] {}), 0u);
  test::drainEvents();
  EXPECT_FALSE(ran);

  EXPECT_TRUE(detail::currentTarget()->post([&ran] { ran = true; }));
  test::drainEvents();
  EXPECT_TRUE(ran);
  EXPECT_EQ(detail::pendingResumptions(), before);
}

struct Slot {
  std::mutex mutex;
  Continuation<int> continuation;
  Continuation<int> get() {
    std::lock_guard lock(mutex);
    return continuation;
  }
};

Task<int> waitInSlot(std::shared_ptr<Slot> slot) {
  co_return co_await suspend<int>([slot](Continuation<int> c) {
    std::lock_guard lock(slot->mutex);
    slot->continuation = c;
  });
}

// A coroutine suspended on a thread that then ends can never run again: resuming it says so.
Task<void> startWaiting(std::shared_ptr<Slot> slot) {
  waitInSlot(slot);
  co_return;
}

TEST(Continuation, ResumingForAThreadThatHasEndedIsReported) {
  auto slot = std::make_shared<Slot>();
  QThread* thread = QThread::create([slot] { startWaiting(slot); });
  thread->start();
  thread->wait();
  delete thread;
  auto c = slot->get();
  ASSERT_TRUE(c.isValid());
  EXPECT_FALSE(c.resume(7));
  EXPECT_TRUE(c.isResumed());
}

}  // namespace
}  // namespace zor
