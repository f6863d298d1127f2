#pragma once

// A one-shot resumption handle for a suspended coroutine, and the awaitable that makes one.
//
//   T value = co_await zor::suspend<T>([](zor::Continuation<T> c) { startSomething(std::move(c)); },
//                                      token, [](zor::Continuation<T>& c) { c.resumeThrowing(...); });
//
// The continuation may be resumed from any thread, once; later calls are ignored. The coroutine
// always continues on the thread that suspended it, through a queued invocation on that thread's
// event loop, so it is never resumed inside the caller of resume(). A thread that has ended cannot
// run it: resume() then reports false and a warning is logged.
//
// While the stop handler runs, the resumption is held back until the handler has returned, so the
// resumed coroutine never waits for a handler that is still at work (its std::stop_callback would
// otherwise block it, and a handler that needs the coroutine's thread would block both).

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <variant>

#include "ZorCore/Support/Assert.h"
#include "ZorCore/Support/detail/ResumeTarget.h"

namespace zor {

namespace detail {
template <typename T, typename Start, typename OnStop>
class SuspendAwaiter;
}  // namespace detail

template <typename T>
class Continuation {
 public:
  using Value = detail::Stored<T>;

  struct Pending {};
  struct State {
    std::mutex mutex;
    bool resumed = false;
    bool holding = false;  // the stop handler runs: a resumption waits for it to return
    bool held = false;     // a resumption was held back meanwhile
    std::coroutine_handle<> handle;
    std::shared_ptr<detail::ResumeTarget> target;
    std::variant<Pending, Value, std::exception_ptr> result;
  };

  Continuation() = default;
  explicit Continuation(std::shared_ptr<State> state) : state_(std::move(state)) {}

  // Each returns false when the continuation had already been resumed, or when the thread that
  // suspended has ended and cannot run it.
  template <typename U = T>
  requires(!std::is_void_v<U>) bool resume(U value) { return complete(Value(std::move(value))); }
  bool resume() requires std::is_void_v<T> { return complete(Value{}); }
  bool resumeThrowing(std::exception_ptr error) { return complete(std::move(error)); }
  template <typename E>
  bool resumeThrowing(E error) {
    return complete(std::make_exception_ptr(std::move(error)));
  }

  bool isResumed() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return state_->resumed;
  }
  bool isValid() const { return state_ != nullptr; }

 private:
  template <typename, typename, typename>
  friend class detail::SuspendAwaiter;

  template <typename R>
  bool complete(R result) {
    if (!state_) return false;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->resumed) return false;
      state_->resumed = true;
      state_->result = std::move(result);
      if (state_->holding) {
        state_->held = true;
        return true;
      }
    }
    return deliver(state_);
  }

  static bool deliver(const std::shared_ptr<State>& state) {
    if (state->target && state->target->post([state] { state->handle.resume(); })) return true;
    detail::logRefusedResumption();
    return false;
  }

  // The stop handler's bracket: false when already resumed (the handler then does nothing).
  bool beginHold() {
    std::lock_guard lock(state_->mutex);
    if (state_->resumed) return false;
    state_->holding = true;
    return true;
  }
  void endHold() {
    bool held;
    {
      std::lock_guard lock(state_->mutex);
      state_->holding = false;
      held = std::exchange(state_->held, false);
    }
    if (held) deliver(state_);
  }

  std::shared_ptr<State> state_;
};

namespace detail {

template <typename T, typename Start, typename OnStop>
class SuspendAwaiter {
 public:
  using State = typename Continuation<T>::State;

  SuspendAwaiter(Start start, std::stop_token token, OnStop onStop)
      : start_(std::move(start)), token_(std::move(token)), onStop_(std::move(onStop)) {}
  SuspendAwaiter(const SuspendAwaiter&) = delete;
  SuspendAwaiter& operator=(const SuspendAwaiter&) = delete;
  ~SuspendAwaiter() { uncount(); }

  bool await_ready() const noexcept { return false; }

  void await_suspend(std::coroutine_handle<> handle) {
    state_->handle = handle;
    state_->target = currentTarget();
    state_->target->addSuspended(1);
    counted_ = true;
    Continuation<T> continuation(state_);
    start_(continuation);
    if constexpr (!std::is_same_v<OnStop, std::nullptr_t>) {
      if (token_.stop_possible()) {
        // Runs inline when a stop was already requested.
        stopCallback_.emplace(token_, StopHandler{continuation, &onStop_});
      }
    }
  }

  T await_resume() {
    stopCallback_.reset();
    uncount();
    ZOR_ASSERT(state_->target == currentTarget() &&
                   "a continuation ran on another thread than the one that suspended", );
    auto& result = state_->result;
    if (auto* error = std::get_if<std::exception_ptr>(&result)) std::rethrow_exception(*error);
    if constexpr (!std::is_void_v<T>) return std::move(std::get<Value>(result));
  }

 private:
  using Value = Stored<T>;
  struct StopHandler {
    Continuation<T> continuation;
    OnStop* onStop;
    void operator()() noexcept {
      if constexpr (!std::is_same_v<OnStop, std::nullptr_t>) {
        // Already resumed: the coroutine may be tearing this handler down, so do nothing at all.
        if (!continuation.beginHold()) return;
        try {
          (*onStop)(continuation);
        } catch (...) {
        }
        continuation.endHold();
      }
    }
  };

  void uncount() {
    if (std::exchange(counted_, false)) state_->target->addSuspended(-1);
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
  Start start_;
  std::stop_token token_;
  OnStop onStop_;
  bool counted_ = false;
  std::optional<std::stop_callback<StopHandler>> stopCallback_;
};

}  // namespace detail

// Suspends the calling coroutine; start(Continuation<T>) is called at once and must arrange for the
// continuation to be resumed. When token is stopped while suspended, onStop(Continuation<T>&) runs
// (on the stopping thread) and should resume it, typically with CancellationError; it is skipped
// when the continuation was resumed first.
template <typename T, typename Start>
auto suspend(Start start) {
  return detail::SuspendAwaiter<T, Start, std::nullptr_t>(std::move(start), std::stop_token{}, nullptr);
}
template <typename T, typename Start, typename OnStop>
auto suspend(Start start, std::stop_token token, OnStop onStop) {
  return detail::SuspendAwaiter<T, Start, OnStop>(std::move(start), std::move(token), std::move(onStop));
}

}  // namespace zor
