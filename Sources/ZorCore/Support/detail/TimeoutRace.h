/*
 * Races a body against a timer and the caller's stop token: the first call of finish decides the
 * result, and later calls are dropped. runWithTimeout suspends the caller, and startRace registers
 * its continuation before it starts the body and the timer, either of which may finish inline.
 * Both tasks share ownership of the race, so the loser can still call finish after the caller has
 * moved on.
 */
#pragma once

// The machinery of withTimeout (Timeout.h); include Timeout.h, not this.

#include <QString>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <variant>

#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/Task.h"
#include "ZorCore/Support/ZorError.h"

namespace zor::detail {

template <typename T>
class TimeoutRace {
 public:
  using Value = Stored<T>;
  using Result = std::variant<Value, std::exception_ptr>;

  // Stores the caller's continuation, or answers it at once when the race was decided already.
  bool start(Continuation<T> continuation) {
    std::optional<Result> immediate;
    {
      std::lock_guard lock(mutex_);
      // When finish came before the continuation, its result was kept in pending_ and is delivered
      // from here. The false returned then keeps startRace from starting either task.
      if (finished_) {
        immediate = pending_ ? std::move(pending_) : Result(std::make_exception_ptr(CancellationError()));
      } else {
        continuation_ = continuation;
      }
    }
    if (immediate) {
      deliver(continuation, std::move(*immediate));
      return false;
    }
    return true;
  }

  // Called once both tasks exist; cancels them when the race ended while they were being created.
  void setTasks(std::stop_source work, std::stop_source timer) {
    bool finished;
    {
      std::lock_guard lock(mutex_);
      work_ = work;
      timer_ = timer;
      finished = finished_;
    }
    // A body that returns without suspending calls finish while work_ and timer_ are still empty,
    // so finish has nothing to stop. The timer started after it is stopped here instead.
    if (finished) {
      work.request_stop();
      timer.request_stop();
    }
  }

  void finish(Result result) {
    std::optional<Continuation<T>> continuation;
    std::optional<std::stop_source> work, timer;
    {
      std::lock_guard lock(mutex_);
      // With a 10 s limit, a body that ends at 12 s arrives here after the timer has won, and its
      // result is discarded.
      if (finished_) return;
      finished_ = true;
      if (continuation_) {
        continuation = std::move(continuation_);
        // Moving from an optional leaves it engaged; reset is what empties it.
        continuation_.reset();
      } else {
        pending_ = std::move(result);
      }
      work = work_;
      timer = timer_;
    }
    // result was moved into pending_ only when there was no continuation, so it is still whole
    // here. The caller is answered before the stop requests, whose callbacks run inline.
    if (continuation) deliver(*continuation, std::move(result));
    if (work) work->request_stop();
    if (timer) timer->request_stop();
  }

 private:
  static void deliver(Continuation<T>& c, Result result) {
    // The lookup is by type, so the two alternatives must differ: T cannot be std::exception_ptr.
    if (auto* error = std::get_if<std::exception_ptr>(&result)) {
      c.resumeThrowing(*error);
    } else if constexpr (std::is_void_v<T>) {
      c.resume();
    } else {
      c.resume(std::move(std::get<Value>(result)));
    }
  }

  std::mutex mutex_;
  std::optional<Continuation<T>> continuation_;
  std::optional<Result> pending_;
  bool finished_ = false;
  std::optional<std::stop_source> work_;
  std::optional<std::stop_source> timer_;
};

template <typename T, typename Body>
Task<void> timeoutWork(std::shared_ptr<TimeoutRace<T>> race, Body body, std::stop_token token) {
  using Result = typename TimeoutRace<T>::Result;
  SameThread here;
  try {
    if constexpr (std::is_void_v<T>) {
      co_await body(token);
      here.verify("the body of withTimeout");
      race->finish(Result(std::monostate{}));
    } else {
      T value = co_await body(token);
      here.verify("the body of withTimeout");
      race->finish(Result(std::move(value)));
    }
  } catch (...) {
    // Takes the body's own CancellationError as well. After a timeout that is usually how the
    // stopped body ends, and finish then ignores it.
    race->finish(Result(std::current_exception()));
  }
}

template <typename T>
Task<void> timeoutTimer(std::shared_ptr<TimeoutRace<T>> race, Clock& clock, Duration duration,
                        QString operation, std::stop_token token) {
  using Result = typename TimeoutRace<T>::Result;
  try {
    co_await clock.sleep(duration, token);
  } catch (...) {
    // An interrupted sleep is ignored; the stop check below decides.
  }
  // Only a stopped token silences the timer. A sleep that throws for another reason ends the race
  // as a timeout at once.
  if (token.stop_requested()) co_return;
  race->finish(Result(std::make_exception_ptr(DriverError::timeout(operation))));
}

template <typename T, typename Body>
void startRace(std::shared_ptr<TimeoutRace<T>> race, Continuation<T> continuation, Clock& clock,
               Duration duration, const QString& operation, Body& body) {
  if (!race->start(std::move(continuation))) return;
  std::stop_source work, timer;
  // The body is moved into this coroutine's frame, so its captures live as long as the work does,
  // even after the caller has been answered.
  timeoutWork<T>(race, std::move(body), work.get_token());
  timeoutTimer<T>(race, clock, duration, operation, timer.get_token());
  race->setTasks(work, timer);
}

template <typename T, typename Body>
Task<T> runWithTimeout(Clock& clock, Duration duration, QString operation, std::stop_token token, Body body) {
  using Result = typename TimeoutRace<T>::Result;
  if (token.stop_requested()) throw CancellationError();
  auto race = std::make_shared<TimeoutRace<T>>();
  // The stop handler holds the race weakly, so it does not prolong its life; with the race gone
  // there is nothing left to finish.
  std::weak_ptr<TimeoutRace<T>> weak = race;
  // Capturing by reference works because the parameters and race sit in this coroutine's frame,
  // which stays in place while it is suspended.
  co_return co_await suspend<T>(
      [&](Continuation<T> c) { startRace<T>(race, std::move(c), clock, duration, operation, body); }, token,
      [weak](Continuation<T>&) {
        if (auto r = weak.lock()) r->finish(Result(std::make_exception_ptr(CancellationError())));
      });
}

}  // namespace zor::detail
