#pragma once

// A started task with its own stop source: the stand-in for a detached task that can be cancelled.
//
//   TaskHandle loop = spawn([weak](std::stop_token t) { return runLoop(weak, t); });
//   loop.cancel();                 // asks the task to stop (cooperative)
//   co_await loop.finished(token); // waits until it has ended
//
// The callable is not a coroutine lambda itself: it returns the task of a named coroutine.

#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/Task.h"
#include "ZorCore/Support/ZorError.h"

namespace zor {

class TaskHandle {
 public:
  struct State {
    std::stop_source source;
    std::mutex mutex;
    bool finished = false;
    std::vector<Continuation<void>> waiters;

    void markFinished() {
      std::vector<Continuation<void>> toResume;
      {
        std::lock_guard lock(mutex);
        finished = true;
        toResume.swap(waiters);
      }
      for (auto& w : toResume) w.resume();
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
    co_await suspend<void>(
        [state](Continuation<void> c) {
          {
            std::lock_guard lock(state->mutex);
            if (!state->finished) {
              state->waiters.push_back(c);
              return;
            }
          }
          c.resume();
        },
        token, [](Continuation<void>& c) { c.resumeThrowing(CancellationError()); });
  }

  std::shared_ptr<State> state_;
};

namespace detail {
template <typename F>
Task<void> runSpawned(std::shared_ptr<TaskHandle::State> state, F fn) {
  try {
    co_await fn(state->source.get_token());
  } catch (...) {
    // A detached task has nobody to report to; its body handles what it cares about.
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
