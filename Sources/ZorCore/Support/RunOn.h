#pragma once

// Runs work on another thread and hands its outcome back to the calling coroutine, on the caller's
// own thread. This is the kit's only way for a coroutine to use another thread: a task never ends
// on another thread than the one that awaits it.
//
//   WorkerThread worker("backup");
//   QByteArray data = co_await runOn(worker.context(), token, [path](std::stop_token) { return readAll(path);
//   }); Reply reply = co_await runOn(worker.context(), token, [c](std::stop_token t) { return c->exchange(t);
//   });
//
// body(std::stop_token) returns a value, or the Task of a named coroutine (not a coroutine lambda
// with captures). It runs on the thread of context from that thread's event loop, and may suspend
// there. The caller gets its value or its error. token is handed to the body: a stop asks the body
// to end, and the caller still waits for it to end, as for any awaited task. When context's thread
// ends before the body could end there (context deleted, thread stopped), the caller gets
// ThreadEndedError.

#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <stop_token>
#include <type_traits>
#include <utility>

#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/Task.h"
#include "ZorCore/Support/ZorError.h"

namespace zor {

namespace detail {

template <typename R>
struct BodyResult {
  using type = R;
  static constexpr bool isTask = false;
};
template <typename T>
struct BodyResult<QCoro::Task<T>> {
  using type = T;
  static constexpr bool isTask = true;
};
template <typename Body>
using RunOnResult = BodyResult<std::invoke_result_t<Body&, std::stop_token>>;

// Runs run on context's thread; when that thread cannot run it, dropped runs instead (at once or
// when the queued run is discarded).
void startOn(QObject* context, std::function<void()> run, std::function<void()> dropped);

template <typename T, typename Body>
Task<void> runBodyHere(Body body, std::stop_token token, Continuation<T> done) {
  auto target = currentTarget();
  const auto hook = target->addCloseHook([done]() mutable { done.resumeThrowing(ThreadEndedError()); });
  if (hook == 0) {
    done.resumeThrowing(ThreadEndedError());
    co_return;
  }
  try {
    if constexpr (RunOnResult<Body>::isTask) {
      SameThread here;
      if constexpr (std::is_void_v<T>) {
        co_await body(token);
        here.verify("runOn's body");
        done.resume();
      } else {
        T value = co_await body(token);
        here.verify("runOn's body");
        done.resume(std::move(value));
      }
    } else if constexpr (std::is_void_v<T>) {
      body(token);
      done.resume();
    } else {
      done.resume(body(token));
    }
  } catch (...) {
    done.resumeThrowing(std::current_exception());
  }
  target->removeCloseHook(hook);
}

template <typename T, typename Body>
Task<T> runOnThread(QPointer<QObject> context, std::stop_token token, Body body) {
  co_return co_await suspend<T>([&](Continuation<T> done) {
    startOn(
        context.data(),
        [body = std::move(body), token, done]() mutable {
          runBodyHere<T>(std::move(body), std::move(token), done);
        },
        [done]() mutable { done.resumeThrowing(ThreadEndedError()); });
  });
}

}  // namespace detail

template <typename Body>
auto runOn(QObject* context, std::stop_token token, Body body)
    -> Task<typename detail::RunOnResult<Body>::type> {
  return detail::runOnThread<typename detail::RunOnResult<Body>::type>(QPointer<QObject>(context),
                                                                       std::move(token), std::move(body));
}

}  // namespace zor
