/*
 * Tests a channel that carries values from senders on any thread to one awaiting consumer. Most
 * tests send, finish and then drain, which shows what the buffering policy kept; others start the
 * consumer first, so that values or a stop request reach it while it waits. Where the consumer is
 * already running, the test has to drain events on its own thread before looking at the result.
 * The termination callback is followed through its possible triggers: finishing, a stop by the
 * consumer, destruction and late registration.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

#include "Support/Async.h"
#include "ZorCore/Support/AsyncChannel.h"

namespace zor {
namespace {

using IntChannel = AsyncChannel<int>;

// Collects values until next yields an empty optional, which marks the end of the stream. The
// channel is passed as a shared pointer by value, so the coroutine keeps it alive across
// suspensions.
Task<std::vector<int>> drain(std::shared_ptr<IntChannel> channel, std::stop_token token) {
  std::vector<int> out;
  while (auto v = co_await channel->next(token)) out.push_back(*v);
  co_return out;
}

// 300 values go into room for 256, so the first 300 - 256 = 44, numbered 0 to 43, are dropped and
// 44 to 299 remain without gaps.
TEST(AsyncChannel, NewestPolicyDropsTheOldest) {
  auto channel = IntChannel::create(Buffering::newest(256));
  for (int i = 0; i < 300; ++i) channel->send(i);
  channel->finish();
  auto got = test::await(drain(channel, {}));
  ASSERT_EQ(got.size(), 256u);
  EXPECT_EQ(got.front(), 44);
  EXPECT_EQ(got.back(), 299);
  for (std::size_t i = 1; i < got.size(); ++i) EXPECT_EQ(got[i], got[i - 1] + 1);
}

TEST(AsyncChannel, NewestOneKeepsOnlyTheLatest) {
  auto channel = IntChannel::create(Buffering::newest(1));
  channel->send(1);
  channel->send(2);
  channel->send(3);
  channel->finish();
  EXPECT_EQ(test::await(drain(channel, {})), std::vector<int>{3});
}

TEST(AsyncChannel, UnboundedKeepsEverything) {
  auto channel = IntChannel::create(Buffering::unbounded());
  for (int i = 0; i < 5000; ++i) channel->send(i);
  channel->finish();
  EXPECT_EQ(test::await(drain(channel, {})).size(), 5000u);
}

TEST(AsyncChannel, FinishDeliversBufferedThenEndsAndRunsTerminationOnce) {
  auto channel = IntChannel::create(Buffering::unbounded());
  int terminations = 0;
  channel->onTermination([&] { ++terminations; });
  channel->send(7);
  // The value 7 is still buffered at this point and must be delivered before the end. The second
  // call must not run the callback again.
  channel->finish();
  channel->finish();
  channel->send(8);  // after finish: dropped
  EXPECT_EQ(test::await(drain(channel, {})), std::vector<int>{7});
  EXPECT_EQ(terminations, 1);
}

TEST(AsyncChannel, BurstFromAnotherThreadArrivesInOrder) {
  auto channel = IntChannel::create(Buffering::unbounded());
  // Started before the producer exists, so values arrive for a consumer that is already being
  // served and not only from a filled buffer.
  test::Started<std::vector<int>> consumer(drain(channel, {}));
  std::thread producer([channel] {
    for (int i = 0; i < 1000; ++i) channel->send(i);
    channel->finish();
  });
  // Once the thread is joined, all sends and the finish have happened; draining events afterwards
  // lets the consumer catch up on this thread.
  producer.join();
  test::drainEvents();
  ASSERT_TRUE(consumer.done());
  ASSERT_EQ(consumer.value()->size(), 1000u);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ((*consumer.value())[i], i);
}

// Reports the thread on which the coroutine continues after its wait, which is what the next test
// compares.
Task<QThread*> nextThread(std::shared_ptr<IntChannel> channel) {
  co_await channel->next({});
  co_return QThread::currentThread();
}

TEST(AsyncChannel, SendFromAnotherThreadResumesConsumerOnItsThread) {
  auto channel = IntChannel::create(Buffering::newest(4));
  test::Started<QThread*> consumer(nextThread(channel));
  // The sending thread is gone after the join, so the consumer can only finish through the events
  // drained here.
  std::thread([channel] { channel->send(1); }).join();
  test::drainEvents();
  ASSERT_TRUE(consumer.done());
  EXPECT_EQ(*consumer.value(), QThread::currentThread());
}

// Eight senders with 500 values each give 4000. Only the count is checked, since the order between
// senders depends on scheduling.
TEST(AsyncChannel, ManyConcurrentSendersLoseNothingUnbounded) {
  auto channel = IntChannel::create(Buffering::unbounded());
  test::Started<std::vector<int>> consumer(drain(channel, {}));
  std::vector<std::thread> senders;
  for (int t = 0; t < 8; ++t)
    senders.emplace_back([channel, t] {
      for (int i = 0; i < 500; ++i) channel->send(t * 1000 + i);
    });
  for (auto& s : senders) s.join();
  channel->finish();
  test::drainEvents();
  while (!consumer.done()) test::drainEvents();
  EXPECT_EQ(consumer.value()->size(), 4000u);
}

// The value 1 is handed over before the stop, so it stays in the result. The stop ends the stream
// normally for the consumer, without an exception, and terminates the channel just as finishing
// does, so a later send leaves nothing in the buffer.
TEST(AsyncChannel, ConsumerStopEndsTheStreamAndTerminates) {
  auto channel = IntChannel::create(Buffering::unbounded());
  int terminations = 0;
  channel->onTermination([&] { ++terminations; });
  std::stop_source stop;
  test::Started<std::vector<int>> consumer(drain(channel, stop.get_token()));
  channel->send(1);
  test::drainEvents();
  stop.request_stop();
  test::drainEvents();
  ASSERT_TRUE(consumer.done());
  EXPECT_EQ(*consumer.value(), std::vector<int>{1});
  EXPECT_EQ(terminations, 1);
  EXPECT_TRUE(channel->isTerminated());
  channel->send(2);  // dropped
  EXPECT_EQ(channel->bufferedCount(), 0u);
}

TEST(AsyncChannel, DestroyingAnUnreadChannelRunsTermination) {
  // Declared outside the block because the callback refers to it while the channel is being
  // destroyed at the closing brace.
  int terminations = 0;
  {
    auto channel = IntChannel::create(Buffering::unbounded());
    channel->onTermination([&] { ++terminations; });
    channel->send(1);
  }
  EXPECT_EQ(terminations, 1);
}

// A callback registered too late would otherwise wait for an end that has already passed.
TEST(AsyncChannel, TerminationRegisteredAfterTheEndRunsAtOnce) {
  auto channel = IntChannel::create(Buffering::unbounded());
  channel->finish();
  bool ran = false;
  channel->onTermination([&] { ran = true; });
  EXPECT_TRUE(ran);
}

// Two consumers waiting at once would have the second silently replace the first, whose wait then
// never ends.
TEST(AsyncChannelDeathTest, ASecondWaitingConsumerFailsLoudly) {
  // The threadsafe style runs the death test in a newly started process, which avoids forking one
  // that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Death is expected only in builds with assertions; with NDEBUG defined, the statement simply
  // runs. Nothing is ever sent, so both calls have to wait.
  EXPECT_DEBUG_DEATH(
      {
        auto channel = IntChannel::create(Buffering::unbounded());
        test::Started<std::optional<int>> first(channel->next({}));
        test::Started<std::optional<int>> second(channel->next({}));
      },
      "called while another consumer waits");
}

}  // namespace
}  // namespace zor
