// Many rounds of the kit's cross-thread paths, meant to be run under AddressSanitizer (make test)
// and ThreadSanitizer (make tsan): a round that loses a wake-up hangs and fails, a race is reported.

#include <gtest/gtest.h>

#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "Support/Async.h"
#include "Support/TestClock.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Support/AsyncChannel.h"
#include "ZorCore/Support/AsyncSerialGate.h"
#include "ZorCore/Support/RunOn.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorCore/Support/Timeout.h"
#include "ZorCore/Support/WorkerThread.h"

using namespace std::chrono_literals;

namespace zor {
namespace {

using IntChannel = AsyncChannel<int>;

// The loop ends on the first empty optional, so a stopped token gives back the values read so far
// instead of an error. Channel and token are taken by value because the coroutine outlives the
// call that starts it.
Task<std::vector<int>> drainAll(std::shared_ptr<IntChannel> channel, std::stop_token token) {
  std::vector<int> out;
  while (auto v = co_await channel->next(token)) out.push_back(*v);
  co_return out;
}

// The next value, or CancellationError when the channel ends first.
Task<int> nextValue(std::shared_ptr<IntChannel> channel, std::stop_token token) {
  auto v = co_await channel->next(token);
  if (!v) throw CancellationError();
  co_return *v;
}

// How one raced call ended. Several outcomes can be right in a round, depending on who wins, but
// `other` is accepted by none of the tests.
enum class Outcome { value, timeout, cancelled, threadEnded, other };

// Sorts the stored exception by rethrowing it and catching by type. Ask only once the call is
// done, because a call without an error counts as a value.
template <typename T>
Outcome outcomeOf(const test::Started<T>& call) {
  if (!call.error()) return Outcome::value;
  try {
    std::rethrow_exception(call.error());
  } catch (const CancellationError&) {
    return Outcome::cancelled;
  } catch (const ThreadEndedError&) {
    return Outcome::threadEnded;
  } catch (const DriverError& e) {
    // The timeout test passes this same label to withTimeout, so change the two together.
    return e == DriverError::timeout("battery reading") ? Outcome::timeout : Outcome::other;
  } catch (...) {
  }
  return Outcome::other;
}

// Four threads send 600 values in all while the consumer is stopped somewhere in between. Whatever
// the interleaving, the channel must end once, the consumer must finish without an error, and each
// sender's values must still be in order.
TEST(KitStress, SendersIntoAChannelWhoseConsumerStops) {
  constexpr int senders = 4;
  constexpr int perSender = 150;
  std::mt19937 random(14);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    // Odd rounds keep only the newest 16 values, so some may be dropped. That is why the checks
    // below look at order and not at how many values arrived.
    auto channel = IntChannel::create(round % 2 ? Buffering::newest(16) : Buffering::unbounded());
    std::atomic<int> terminations{0};
    channel->onTermination([&terminations] { ++terminations; });
    std::stop_source stop;
    test::Started<std::vector<int>> consumer(drainAll(channel, stop.get_token()));
    // Falls in 1 to 600, and `sent` reaches 600 in every round, so exactly one send hits it and
    // the stop is requested once.
    const int stopAt = static_cast<int>(random() % (senders * perSender)) + 1;
    std::atomic<int> sent{0};
    std::vector<std::thread> threads;
    for (int s = 0; s < senders; ++s) {
      threads.emplace_back([&, s] {
        for (int i = 0; i < perSender; ++i) {
          // Sender and position share one number: sender 2 sending its item 7 gives 2 * 150 + 7 =
          // 307, and the check below gets them back as 307 / 150 = 2 and 307 % 150 = 7.
          channel->send(s * perSender + i);
          if (++sent == stopAt) stop.request_stop();
        }
      });
    }
    ASSERT_TRUE(test::runUntil([&] { return consumer.done(); }));
    for (auto& t : threads) t.join();
    EXPECT_EQ(terminations.load(), 1);
    ASSERT_FALSE(consumer.error());
    // Starts below the first position, so item 0 passes the strict comparison. Being strict, it
    // also catches a value delivered twice.
    std::vector<int> last(senders, -1);
    for (int v : *consumer.value()) {
      EXPECT_GT(v % perSender, last[v / perSender]) << "one sender's values arrive in order";
      last[v / perSender] = v % perSender;
    }
  }
}

// Three things race to settle one call: the value 7, the deadline and the caller's stop. Any of
// them may win, but the call must finish and the timer must not stay behind.
TEST(KitStress, TimeoutBodyResumedAtTheDeadlineWhileTheCallerIsStopped) {
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    TestClock clock;
    auto channel = IntChannel::create(Buffering::unbounded());
    std::stop_source caller;
    test::Started<int> call(withTimeout(clock, 1s, "battery reading", caller.get_token(),
                                        [channel](std::stop_token t) { return nextValue(channel, t); }));
    // Counts this thread and the two helpers, so that the send, the stop and the clock's advance
    // are let go together.
    std::latch go(3);
    std::thread resumer([&] {
      go.arrive_and_wait();
      channel->send(7);
    });
    std::thread stopper([&] {
      go.arrive_and_wait();
      caller.request_stop();
    });
    go.arrive_and_wait();
    // Moves the clock exactly to the 1s limit, without any real waiting.
    clock.advance(1s);
    ASSERT_TRUE(test::runUntil([&] { return call.done(); }));
    resumer.join();
    stopper.join();
    test::drainEvents();
    const auto outcome = outcomeOf(call);
    ASSERT_NE(outcome, Outcome::other);
    ASSERT_NE(outcome, Outcome::threadEnded);
    if (outcome == Outcome::value) EXPECT_EQ(*call.value(), 7);
    EXPECT_EQ(clock.pendingSleepers(), 0) << "the losing timer is stopped";
  }
}

// Odd turns suspend before they record themselves. If the gate let turn 4 in while turn 3 was
// suspended, 4 would be recorded first and the order check would fail. The sleep gets an empty
// token, so a stop cannot keep a body that has begun from recording its turn.
Task<void> recordTurn(std::vector<int>* ran, int i) {
  if (i % 2) co_await SystemClock::shared().sleep(0ns, {});
  ran->push_back(i);
}

// Waiters are cancelled while the gate is being released to them. Each must either run its body
// and succeed, or never run and report cancellation; afterwards the gate must be unlocked with
// nobody queued.
TEST(KitStress, GateWaitersCancelledAtRandom) {
  constexpr int waiters = 24;
  std::mt19937 random(14);
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    AsyncSerialGate gate;
    auto release = IntChannel::create(Buffering::unbounded());
    // Keeps the gate taken until the releaser sends a value, so the waiters created below have to
    // queue, in index order.
    test::Started<int> holder(gate.run({}, [release] { return nextValue(release, {}); }));
    std::vector<int> ran;  // written by the bodies, which run on this thread
    std::vector<std::stop_source> stops(waiters);
    std::vector<std::unique_ptr<test::Started<void>>> calls;
    for (int i = 0; i < waiters; ++i) {
      calls.push_back(std::make_unique<test::Started<void>>(
          gate.run(stops[i].get_token(), [&ran, i] { return recordTurn(&ran, i); })));
    }
    // Chosen before the threads start, so the generator is used on this thread only and the
    // choices repeat from run to run.
    std::vector<int> toCancel;
    for (int i = 0; i < waiters; ++i) {
      if (random() % 2) toCancel.push_back(i);
    }
    std::thread canceller([&] {
      for (int i : toCancel) stops[i].request_stop();
    });
    std::thread releaser([&] { release->send(1); });
    ASSERT_TRUE(test::runUntil([&] {
      for (auto& c : calls) {
        if (!c->done()) return false;
      }
      return holder.done();
    }));
    canceller.join();
    releaser.join();
    for (std::size_t k = 1; k < ran.size(); ++k)
      EXPECT_LT(ran[k - 1], ran[k]) << "bodies run in arrival order";
    for (int i = 0; i < waiters; ++i) {
      const bool didRun = std::find(ran.begin(), ran.end(), i) != ran.end();
      // Being picked for cancelling does not decide the result: the stop may come after the waiter
      // got its turn. So the check ties the error to whether the body ran, not to `toCancel`.
      EXPECT_EQ(didRun, !calls[i]->error()) << "waiter " << i;
      if (!didRun) EXPECT_EQ(outcomeOf(*calls[i]), Outcome::cancelled);
    }
    EXPECT_FALSE(gate.isLocked());
    EXPECT_EQ(gate.waiterCount(), 0);
  }
}

// Hands the continuation from the suspended coroutine to the resuming thread. get() returns a copy
// and leaves the original in place; the mutex covers both ends.
struct Slot {
  std::mutex mutex;
  Continuation<int> continuation;
  void set(Continuation<int> c) {
    std::lock_guard lock(mutex);
    continuation = std::move(c);
  }
  Continuation<int> get() {
    std::lock_guard lock(mutex);
    return continuation;
  }
};

// Suspends with its continuation parked in the slot. The last callable answers a stop with
// CancellationError, so a stop and a resume can both reach the same continuation.
Task<int> awaitSlot(std::shared_ptr<Slot> slot, std::stop_token token) {
  co_return co_await suspend<int>([slot](Continuation<int> c) { slot->set(std::move(c)); }, token,
                                  [](Continuation<int>& c) { c.resumeThrowing(CancellationError()); });
}

// Resume and stop are released together on two threads. The winner varies, so the test only
// demands that each round ends in exactly one of the two ways and that a value is the round's own.
TEST(KitStress, ContinuationResumedWhileItsAwaiterIsStopped) {
  int values = 0;
  int cancelled = 0;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    auto slot = std::make_shared<Slot>();
    std::stop_source stop;
    // Has to come before the threads start: the resumer takes whatever is in the slot, so the
    // coroutine must have suspended and filled it by then.
    test::Started<int> call(awaitSlot(slot, stop.get_token()));
    std::latch go(2);
    std::thread resumer([&] {
      go.arrive_and_wait();
      slot->get().resume(round);
    });
    std::thread stopper([&] {
      go.arrive_and_wait();
      stop.request_stop();
    });
    ASSERT_TRUE(test::runUntil([&] { return call.done(); }));
    resumer.join();
    stopper.join();
    const auto outcome = outcomeOf(call);
    if (outcome == Outcome::value) {
      EXPECT_EQ(*call.value(), round);
      ++values;
    } else {
      EXPECT_EQ(outcome, Outcome::cancelled);
      ++cancelled;
    }
  }
  EXPECT_EQ(values + cancelled, 400);
}

// Work that runs on the worker, suspends there, and ends there.
Task<int> workOnWorker(int value, std::stop_token token) {
  co_await SystemClock::shared().sleep(0ns, token);
  co_return value + 1;
}

// Shared between the test and the spawned task, which has no result of its own to return.
// `resumedOn` is the thread on which the caller went on after the hop.
struct HopProbe {
  int result = 0;
  QThread* resumedOn = nullptr;
};

Task<void> hopAndBack(QObject* context, int value, std::shared_ptr<HopProbe> probe, std::stop_token token) {
  probe->result =
      co_await runOn(context, token, [value](std::stop_token t) { return workOnWorker(value, t); });
  probe->resumedOn = QThread::currentThread();
}

Task<int> hopInsideTimeout(QObject* context, int value, std::stop_token token) {
  co_return co_await runOn(context, token, [value](std::stop_token t) { return workOnWorker(value, t); });
}

// One worker serves all rounds. Every hop must bring back the value plus one, and the first kind
// must also resume on the thread that made it. The clock is never advanced, so the 10s limit does
// not come into play.
TEST(KitStress, HopToAWorkerThatEndsThere) {
  WorkerThread worker("stress");
  TestClock clock;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    // Through spawn, whose body is the task that hops.
    auto probe = std::make_shared<HopProbe>();
    auto handle = spawn([ctx = worker.context(), round, probe](std::stop_token t) {
      return hopAndBack(ctx, round, probe, t);
    });
    test::await(handle.finished(), 2000);
    EXPECT_EQ(probe->result, round + 1);
    EXPECT_EQ(probe->resumedOn, QThread::currentThread());

    // Through withTimeout, whose work task awaits the hop.
    const int viaTimeout = test::await(withTimeout(clock, 10s, "battery reading", {},
                                                   [ctx = worker.context(), round](std::stop_token t) {
                                                     return hopInsideTimeout(ctx, round, t);
                                                   }),
                                       2000);
    EXPECT_EQ(viaTimeout, round + 1);
  }
}

TEST(KitStress, WorkerThreadExitsWhileACoroutineWaitsOnIt) {
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    auto channel = IntChannel::create(Buffering::unbounded());
    // Even rounds use a WorkerThread, odd rounds a plain QThread.
    const bool plainThread = round % 2;
    // A WorkerThread, which runs out what waits on it up to its limit; or a plain QThread with an
    // event loop, which just ends.
    std::unique_ptr<WorkerThread> worker;
    std::unique_ptr<QThread> thread;
    std::unique_ptr<QObject> object;
    QObject* context = nullptr;
    if (plainThread) {
      thread = std::make_unique<QThread>();
      object = std::make_unique<QObject>();
      object->moveToThread(thread.get());
      thread->start();
      context = object.get();
    } else {
      worker = std::make_unique<WorkerThread>("stress");
      context = worker->context();
    }
    test::Started<int> call(
        runOn(context, {}, [channel](std::stop_token t) { return nextValue(channel, t); }));
    std::thread sender([channel, round] {
      // Shifts the send relative to the thread's end. Every third round covers both kinds of
      // thread: round 0 is a WorkerThread, round 3 a plain one.
      if (round % 3 == 0) std::this_thread::yield();
      channel->send(7);
    });
    if (plainThread) {
      thread->quit();
      // The thread must have ended before the object is deleted from here, since a QObject may not
      // be destroyed while its own thread could be delivering events to it.
      thread->wait();
      object.reset();  // drops a start that never ran
    } else {
      worker->stop(1ms);
    }
    sender.join();
    ASSERT_TRUE(test::runUntil([&] { return call.done(); }, 2000))
        << "the caller is answered, never left hanging";
    const auto outcome = outcomeOf(call);
    ASSERT_TRUE(outcome == Outcome::value || outcome == Outcome::threadEnded);
    if (outcome == Outcome::value) EXPECT_EQ(*call.value(), 7);
  }
}

// Passes the optional on unchanged, so the end of the channel shows as an empty result and not as
// the exception nextValue() throws.
Task<std::optional<int>> consumeOne(std::shared_ptr<IntChannel> channel, std::stop_token token) {
  co_return co_await channel->next(token);
}

// The termination callback blocks until the consumer's thread has run a posted task. If the
// callback ran on that thread, or the thread waited for it, the task could not run and `served`
// would be false after one second.
TEST(KitStress, TerminationCallbackThatNeedsTheConsumersThread) {
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    auto channel = IntChannel::create(Buffering::unbounded());
    auto consumerThread = detail::currentTarget();
    std::atomic<bool> served{false};
    // The producer's clean-up has to run something on the consumer's thread and waits for it.
    channel->onTermination([consumerThread, &served] {
      // Shared with the posted task, which may run only after the wait has given up; the promise
      // must still exist then.
      auto done = std::make_shared<std::promise<void>>();
      auto ran = done->get_future();
      consumerThread->post([done] { done->set_value(); });
      served = ran.wait_for(1s) == std::future_status::ready;
    });
    std::stop_source stop;
    test::Started<std::optional<int>> consumer(consumeOne(channel, stop.get_token()));
    std::thread stopper([&stop] { stop.request_stop(); });
    ASSERT_TRUE(test::runUntil([&] { return consumer.done(); }));
    // The consumer can be done before the callback has stored `served`, so the stopping thread is
    // joined before the flag is read.
    stopper.join();
    EXPECT_TRUE(served) << "the consumer's thread stayed free while the stop handler worked";
    EXPECT_FALSE(*consumer.value());
  }
}

}  // namespace
}  // namespace zor
