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

#include <QObject>
#include <QThread>
#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <variant>

namespace zor {

namespace detail {

// Where the resumptions aimed at one thread go: a QObject on that thread, whose event loop runs
// them. Open while the thread can run them; closed for good when the thread ends (or its owner
// shuts it down), after which every post is refused and the close hooks have run.
class ResumeTarget : public std::enable_shared_from_this<ResumeTarget> {
 public:
  // A target whose context object is made on the calling thread; whoever makes it for another
  // thread moves context() there before that thread starts. With ownsContext, shutdown() deletes
  // the context; otherwise the maker deletes it once the thread has ended, so that the pointer
  // stays valid (and refuses work) as long as the maker lives.
  static std::shared_ptr<ResumeTarget> create(bool ownsContext = true);
  ~ResumeTarget();
  ResumeTarget(const ResumeTarget&) = delete;
  ResumeTarget& operator=(const ResumeTarget&) = delete;

  // Queues fn to run on the target's thread. False when the target is closed: fn is not run.
  // A post that was accepted but never ran (its thread ended first) is logged when dropped.
  bool post(std::function<void()> fn);

  // Closes the target, runs its close hooks, then drops what is still queued (and deletes the
  // context when it owns it). Called on the target's own thread (by its thread-exit clean-up or
  // its owner).
  void shutdown();
  bool isOpen() const;

  // Coroutines suspended waiting to be resumed here, and posts accepted but not yet run.
  int suspendedCount() const;
  int queuedCount() const;
  void addSuspended(int delta);

  // A hook runs once, on the closing thread, when the target closes: for a caller elsewhere that
  // waits on work running here. Returns 0 (and keeps nothing) when the target is closed already.
  std::uint64_t addCloseHook(std::function<void()> hook);
  void removeCloseHook(std::uint64_t id);

  QObject* context() const {
    std::lock_guard lock(mutex_);
    return context_;
  }

 private:
  ResumeTarget(QObject* context, bool ownsContext) : context_(context), ownsContext_(ownsContext) {}
  friend class QueuedMark;
  void queuedDone(bool ran);

  mutable std::mutex mutex_;
  bool open_ = true;
  QObject* context_;  // null once an owned context is deleted
  const bool ownsContext_;
  std::atomic<int> suspended_{0};
  std::atomic<int> queued_{0};
  std::uint64_t nextHook_ = 1;
  std::map<std::uint64_t, std::function<void()>> closeHooks_;
};

// Declares a hand-over between threads that ThreadSanitizer cannot see (Qt's event queue, a
// thread's end seen through QThread::wait): what one thread did before release(key) happens
// before what another does after acquire(key). No-ops in other builds.
void handOverRelease(const void* key);
void handOverAcquire(const void* key);

// The calling thread's target, made on first use and shut down when the thread ends.
std::shared_ptr<ResumeTarget> currentTarget();
// The target of obj's thread (made for it when that thread has none yet), or of obj itself when
// obj is a target's context. Null when obj is null or its thread has ended.
std::shared_ptr<ResumeTarget> targetOf(QObject* obj);
// Makes target the calling thread's own (a worker thread adopting the target made for it).
void adoptTarget(std::shared_ptr<ResumeTarget> target);
// The calling thread's context object: the receiver of its resumptions.
QObject* threadContext();
// Runs fn on the thread of ctx from its event loop. False, and fn is not run, when ctx is null or
// its thread has ended.
bool postTo(QObject* ctx, std::function<void()> fn);
// Resumptions posted and not yet run, process-wide; lets virtual-time tests run chains to their end.
int pendingResumptions();

// A broken invariant of the kit: aborts in Debug builds, logs a critical line otherwise.
void kitFault(const char* what);
// Logs a resumption refused because the thread that was to run it has ended.
void logRefusedResumption();

// Remembers the thread a coroutine awaits on; verify() checks that the awaited task handed control
// back there. A task that ends on another thread than its awaiter resumes the awaiter on that
// thread and races with its registration, so this is a fault, never a way to hop.
class SameThread {
 public:
  SameThread() : thread_(QThread::currentThread()) {}
  void verify(const char* what) const;

 private:
  QThread* thread_;
};

template <typename T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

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
    if (state_->target != currentTarget())
      kitFault("a continuation ran on another thread than the one that suspended");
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
