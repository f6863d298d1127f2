/*
 * Keeps virtual time as an offset from a start date, beside a list of suspended sleepers. sleep()
 * registers a continuation under a fresh id, and either popDue() or the cancel handler later takes
 * it out of the list under the mutex. advance() resumes sleepers one at a time with the mutex
 * released, because the woken code may read the clock or sleep again.
 */
#include "Support/TestClock.h"

#include <QCoreApplication>
#include <algorithm>
#include <list>
#include <mutex>
#include <optional>

#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/ZorError.h"

namespace zor {

struct TestClock::Impl {
  struct Sleeper {
    Duration deadline;
    std::uint64_t id;
    Continuation<void> continuation;
  };
  mutable std::mutex mutex;
  QDateTime start;
  Duration now{0};
  std::uint64_t nextId = 0;
  std::list<Sleeper> sleepers;

  // The id is fixed before the coroutine suspends, so that the cancel handler can name its
  // sleeper; it also settles ties between equal deadlines.
  std::uint64_t reserveId() {
    std::lock_guard lock(mutex);
    return nextId++;
  }
  void add(Duration d, std::uint64_t id, Continuation<void> c) {
    std::lock_guard lock(mutex);
    // A negative duration counts as zero, so that sleeper is due at the next advance(), even
    // advance(0).
    sleepers.push_back({now + std::max(d, Duration::zero()), id, std::move(c)});
  }
  // Removes the sleeper and hands back its continuation, or nothing when it already fired.
  std::optional<Continuation<void>> take(std::uint64_t id) {
    std::lock_guard lock(mutex);
    auto it = std::find_if(sleepers.begin(), sleepers.end(), [id](const Sleeper& s) { return s.id == id; });
    if (it == sleepers.end()) return std::nullopt;
    auto c = it->continuation;
    sleepers.erase(it);
    return c;
  }
  // The earliest due sleeper (deadline <= limit, ties by id), with now moved to its deadline.
  std::optional<Continuation<void>> popDue(Duration limit) {
    // The list is in order of arrival, hence the full scan. With limit 10 and deadlines 12 (id 0),
    // 7 (id 2) and 7 (id 1), it picks id 1 and moves now to 7.
    std::lock_guard lock(mutex);
    auto best = sleepers.end();
    for (auto it = sleepers.begin(); it != sleepers.end(); ++it) {
      if (it->deadline > limit) continue;
      if (best == sleepers.end() || it->deadline < best->deadline ||
          (it->deadline == best->deadline && it->id < best->id))
        best = it;
    }
    if (best == sleepers.end()) return std::nullopt;
    now = std::max(now, best->deadline);
    auto c = best->continuation;
    sleepers.erase(best);
    return c;
  }
};

namespace {

Task<void> testSleep(std::shared_ptr<TestClock::Impl> impl, Duration d, std::stop_token token) {
  if (token.stop_requested()) throw CancellationError();
  const auto id = impl->reserveId();
  std::weak_ptr<TestClock::Impl> weak = impl;
  co_await suspend<void>([impl, d, id](Continuation<void> c) { impl->add(d, id, std::move(c)); }, token,
                         [weak, id](Continuation<void>& c) {
                           // Taken out of the list first, so that a later advance() cannot resume
                           // the same continuation again.
                           if (auto i = weak.lock()) i->take(id);
                           c.resumeThrowing(CancellationError());
                         });
}

}  // namespace

TestClock::TestClock(QDateTime start) : impl_(std::make_shared<Impl>()) {
  impl_->start = start;
}

TestClock::~TestClock() = default;

QDateTime TestClock::now() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->start.addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(impl_->now).count());
}

Duration TestClock::uptime() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->now;
}

Task<void> TestClock::sleep(Duration d, std::stop_token token) {
  return testSleep(impl_, d, std::move(token));
}

void TestClock::advance(Duration d) {
  Duration target;
  {
    std::lock_guard lock(impl_->mutex);
    // Fixed before anything fires. In advance(10) from 0, a sleeper woken at 4 that sleeps 5 more
    // fires at 9; if it then sleeps another 5, it is due at 14 and stays waiting.
    target = impl_->now + std::max(d, Duration::zero());
  }
  // Lets work already queued reach its sleep() first, so that its deadline counts from the time
  // before the move.
  settle();
  while (auto c = impl_->popDue(target)) {
    c->resume();
    // Let everything the sleeper sets off run up to its next suspension before looking again.
    settle();
  }
  {
    std::lock_guard lock(impl_->mutex);
    // The last sleeper leaves now at its own deadline; this covers the rest of the way to target.
    impl_->now = std::max(impl_->now, target);
  }
  settle();
}

void TestClock::settle() {
  // Bounded: a resumption aimed at a thread that has gone is never run.
  for (int round = 0; round < 10000; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (detail::pendingResumptions() == 0) break;
  }
}

int TestClock::pendingSleepers() const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(impl_->sleepers.size());
}

}  // namespace zor
