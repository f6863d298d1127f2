#pragma once

// Runs asynchronous bodies one at a time, first come first served, across their suspension points.
//
//   Reply r = co_await gate.run(token, [client] { return client->exchange(request); });
//
// Waiting for the gate cannot be cut short: a caller stopped while it waits keeps its place and,
// when its turn comes, gives the gate on at once and throws CancellationError without running its
// body. The gate is released on every path. Its state is shared with running bodies, so a gate that
// is destroyed while a body runs does not leave that body releasing freed memory.

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <type_traits>

#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/Task.h"
#include "ZorCore/Support/ZorError.h"

namespace zor {

class AsyncSerialGate {
 public:
  struct State {
    std::mutex mutex;
    bool isLocked = false;
    std::deque<Continuation<void>> waiters;

    void release() {
      Continuation<void> next;
      {
        std::lock_guard lock(mutex);
        if (waiters.empty()) {
          isLocked = false;
          return;
        }
        // The gate passes straight to the oldest waiter; isLocked stays set.
        next = std::move(waiters.front());
        waiters.pop_front();
      }
      next.resume();
    }
  };

  AsyncSerialGate() : state_(std::make_shared<State>()) {}
  AsyncSerialGate(const AsyncSerialGate&) = delete;
  AsyncSerialGate& operator=(const AsyncSerialGate&) = delete;

  // body() -> Task<T>; returns its value or rethrows its error.
  template <typename Body>
  auto run(std::stop_token token, Body body) -> Task<TaskResultOf<Body>> {
    return runBody<TaskResultOf<Body>>(state_, std::move(token), std::move(body));
  }

  bool isLocked() const {
    std::lock_guard lock(state_->mutex);
    return state_->isLocked;
  }
  int waiterCount() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<int>(state_->waiters.size());
  }

 private:
  static bool tryAcquire(State& s) {
    std::lock_guard lock(s.mutex);
    if (s.isLocked) return false;
    s.isLocked = true;
    return true;
  }

  static Task<void> acquire(std::shared_ptr<State> state) {
    if (tryAcquire(*state)) co_return;
    co_await suspend<void>([state](Continuation<void> c) {
      {
        std::lock_guard lock(state->mutex);
        if (state->isLocked) {
          state->waiters.push_back(std::move(c));
          return;
        }
        state->isLocked = true;  // released while we were getting here
      }
      c.resume();
    });
  }

  template <typename T, typename Body>
  static Task<T> runBody(std::shared_ptr<State> state, std::stop_token token, Body body) {
    co_await acquire(state);
    if (token.stop_requested()) {
      state->release();
      throw CancellationError();
    }
    std::exception_ptr error;
    std::optional<detail::Stored<T>> value;
    detail::SameThread here;
    try {
      if constexpr (std::is_void_v<T>) {
        co_await body();
      } else {
        value.emplace(co_await body());
      }
      here.verify("a body run under AsyncSerialGate");
      if constexpr (std::is_void_v<T>) value.emplace();
    } catch (...) {
      error = std::current_exception();
    }
    state->release();
    if (error) std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>) co_return std::move(*value);
  }

  std::shared_ptr<State> state_;
};

}  // namespace zor
