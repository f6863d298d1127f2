#pragma once

// Awaitables that continue the calling coroutine on another thread's event loop:
//   co_await onMainThread();
//   co_await onThread(worker);   // the thread `worker` lives on

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <coroutine>

#include "ZorCore/Support/Continuation.h"

namespace zor {

class ThreadHop {
 public:
  explicit ThreadHop(QObject* target) : target_(target) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) {
    // A target that is gone leaves the coroutine suspended for good; callers hop only to objects
    // that outlive them (the application, a worker owned by the caller's owner).
    detail::postTo(target_.data(), [h] { h.resume(); });
  }
  void await_resume() const noexcept {}

 private:
  QPointer<QObject> target_;
};

inline ThreadHop onThread(QObject* target) { return ThreadHop(target); }
inline ThreadHop onMainThread() { return ThreadHop(QCoreApplication::instance()); }

}  // namespace zor
