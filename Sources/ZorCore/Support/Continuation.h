#pragma once

// A one-shot resumption handle for a suspended coroutine, and the awaitable that makes one.
//
//   T value = co_await zor::suspend<T>([](zor::Continuation<T> c) { startSomething(std::move(c)); },
//                                      token, [](zor::Continuation<T>& c) { c.resumeThrowing(...); });
//
// The continuation may be resumed from any thread, once; later calls are ignored. The coroutine
// always continues on the thread that suspended it, through a queued invocation on that thread's
// event loop, so it is never resumed inside the caller of resume().

#include <QObject>
#include <QPointer>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <variant>

namespace zor {

namespace detail {
// A QObject that lives on the calling thread, used as the target of queued resumptions.
QObject* threadContext();
// Runs fn on ctx's thread from its event loop; dropped when ctx is gone.
void postTo(QObject* ctx, std::function<void()> fn);
// Resumptions posted and not yet run, process-wide; lets virtual-time tests run chains to their end.
int pendingResumptions();

template <typename T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
}  // namespace detail

template <typename T>
class Continuation {
 public:
  using Value = detail::Stored<T>;

  struct Pending {};
  struct State {
    std::mutex mutex;
    bool resumed = false;
    std::coroutine_handle<> handle;
    QPointer<QObject> context;
    std::variant<Pending, Value, std::exception_ptr> result;
  };

  Continuation() = default;
  explicit Continuation(std::shared_ptr<State> state) : state_(std::move(state)) {}

  // Each returns false when the continuation had already been resumed.
  template <typename U = T>
    requires(!std::is_void_v<U>)
  bool resume(U value) {
    return complete(Value(std::move(value)));
  }
  bool resume()
    requires std::is_void_v<T>
  {
    return complete(Value{});
  }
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
  template <typename R>
  bool complete(R result) {
    if (!state_) return false;
    QPointer<QObject> context;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->resumed) return false;
      state_->resumed = true;
      state_->result = std::move(result);
      context = state_->context;
    }
    auto state = state_;
    detail::postTo(context.data(), [state] { state->handle.resume(); });
    return true;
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

  bool await_ready() const noexcept { return false; }

  void await_suspend(std::coroutine_handle<> handle) {
    state_->handle = handle;
    state_->context = threadContext();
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
        try {
          (*onStop)(continuation);
        } catch (...) {
        }
      }
    }
  };

  std::shared_ptr<State> state_ = std::make_shared<State>();
  Start start_;
  std::stop_token token_;
  OnStop onStop_;
  std::optional<std::stop_callback<StopHandler>> stopCallback_;
};

}  // namespace detail

// Suspends the calling coroutine; start(Continuation<T>) is called at once and must arrange for the
// continuation to be resumed. When token is stopped while suspended, onStop(Continuation<T>&) runs
// (on the stopping thread) and should resume it, typically with CancellationError.
template <typename T, typename Start>
auto suspend(Start start) {
  return detail::SuspendAwaiter<T, Start, std::nullptr_t>(std::move(start), std::stop_token{}, nullptr);
}
template <typename T, typename Start, typename OnStop>
auto suspend(Start start, std::stop_token token, OnStop onStop) {
  return detail::SuspendAwaiter<T, Start, OnStop>(std::move(start), std::move(token), std::move(onStop));
}

}  // namespace zor
