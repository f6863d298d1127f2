#pragma once

// A started task with its own stop source: the stand-in for a detached task that can be cancelled.
//
//   TaskHandle loop = spawn([weak](std::stop_token t) { return runLoop(weak, t); });
//   loop.cancel();                 // asks the task to stop (cooperative)
//   co_await loop.finished(token); // waits until it has ended
//
// The callable is not a coroutine lambda itself: it returns the task of a named coroutine.

#include <QLoggingCategory>
#include <QString>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>

#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/Task.h"
#include "ZorCore/Support/ZorError.h"

namespace zor {

class TaskHandle {
 public:
  struct State {
    std::stop_source source;
    mutable std::mutex mutex;
    bool finished = false;
    std::uint64_t nextWaiter = 1;  // 0: not waiting
    std::map<std::uint64_t, Continuation<void>> waiters;

    void markFinished() {
      std::map<std::uint64_t, Continuation<void>> toResume;
      {
        std::lock_guard lock(mutex);
        finished = true;
        toResume.swap(waiters);
      }
      for (auto& [id, w] : toResume) w.resume();
    }
    // Takes a stopped wait out, so that waits given up on do not pile up.
    void removeWaiter(std::uint64_t id) {
      Continuation<void> removed;  // released outside the lock
      std::lock_guard lock(mutex);
      if (auto it = waiters.find(id); it != waiters.end()) {
        removed = std::move(it->second);
        waiters.erase(it);
      }
    }
    std::size_t waiterCount() const {
      std::lock_guard lock(mutex);
      return waiters.size();
    }
  };

  TaskHandle() = default;
  explicit TaskHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

  // Requests a stop; the task ends at its next cancellation check.
  void cancel() const {
    if (state_) state_->source.request_stop();
  }
  bool isCancelled() const { return state_ && state_->source.stop_requested(); }
  bool isFinished() const {
    if (!state_) return true;
    std::lock_guard lock(state_->mutex);
    return state_->finished;
  }
  bool isValid() const { return state_ != nullptr; }

  // Completes when the task has ended. A stop of token ends the wait with CancellationError.
  Task<void> finished(std::stop_token token = {}) const { return waitFinished(state_, std::move(token)); }

 private:
  static Task<void> waitFinished(std::shared_ptr<State> state, std::stop_token token) {
    if (!state) co_return;
    std::uint64_t id = 0;
    co_await suspend<void>(
        [state, &id](Continuation<void> c) {
          {
            std::lock_guard lock(state->mutex);
            if (!state->finished) {
              id = state->nextWaiter++;
              state->waiters.emplace(id, c);
              return;
            }
          }
          c.resume();
        },
        token,
        [state, &id](Continuation<void>& c) {
          if (id != 0) state->removeWaiter(id);
          c.resumeThrowing(CancellationError());
        });
  }

  std::shared_ptr<State> state_;
};

namespace detail {
// Writes one warning line for a task that ended with an error: owner, then the error's message.
void logTaskFailure(const QLoggingCategory& category, const QString& owner, std::exception_ptr error);

template <typename F>
Task<void> runSpawned(std::shared_ptr<TaskHandle::State> state, F fn) {
  SameThread here;
  try {
    co_await fn(state->source.get_token());
    here.verify("a spawned task");
  } catch (const CancellationError&) {
  } catch (...) {
    // A detached task has nobody to report to but the log.
    logTaskFailure(Log::app(), QStringLiteral("spawned task"), std::current_exception());
  }
  state->markFinished();
}
}  // namespace detail

// Starts fn(std::stop_token) -> Task<void> at once (it runs up to its first suspension inline).
template <typename F>
TaskHandle spawn(F fn) {
  auto state = std::make_shared<TaskHandle::State>();
  detail::runSpawned(state, std::move(fn));
  return TaskHandle(state);
}

}  // namespace zor
