#pragma once

// Test helpers that drive coroutines from a plain test body.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "Support/TestClock.h"
#include "ZorCore/Support/Task.h"

namespace zor::test {

namespace detail {
template <typename T>
struct Outcome {
  bool done = false;
  std::exception_ptr error;
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
};

template <typename T>
Task<void> capture(Task<T> task, std::shared_ptr<Outcome<T>> out) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
      out->value = true;
    } else {
      out->value.emplace(co_await task);
    }
  } catch (...) {
    out->error = std::current_exception();
  }
  out->done = true;
}
}  // namespace detail

// Runs the event loop until the task ends (at most timeoutMs of real time) and returns its value or
// rethrows its error. A task still running at the limit fails with std::runtime_error.
template <typename T>
T await(Task<T> task, int timeoutMs = 5000) {
  auto out = std::make_shared<detail::Outcome<T>>();
  detail::capture<T>(std::move(task), out);
  QElapsedTimer timer;
  timer.start();
  while (!out->done && timer.elapsed() < timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
  }
  if (!out->done) throw std::runtime_error("task did not finish in time");
  if (out->error) std::rethrow_exception(out->error);
  if constexpr (!std::is_void_v<T>) return std::move(*out->value);
}

// Runs the event loop until pred() holds, at most timeoutMs of real time; returns pred().
template <typename Pred>
bool runUntil(Pred pred, int timeoutMs = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!pred() && timer.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  return pred();
}

// Runs queued events until none are left (bounded, for tests only).
inline void drainEvents() {
  TestClock::settle();
}

// Starts a task and keeps its outcome for later inspection, without waiting.
template <typename T>
class Started {
 public:
  explicit Started(Task<T> task) : out_(std::make_shared<detail::Outcome<T>>()) {
    detail::capture<T>(std::move(task), out_);
  }
  bool done() const { return out_->done; }
  std::exception_ptr error() const { return out_->error; }
  const auto& value() const { return out_->value; }

 private:
  std::shared_ptr<detail::Outcome<T>> out_;
};

namespace detail {
template <typename T>
Task<T> recordFinish(TestClock& clock, Task<T> task, std::shared_ptr<std::optional<Duration>> at) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
      *at = clock.uptime();
    } else {
      T value = co_await task;
      *at = clock.uptime();
      co_return value;
    }
  } catch (...) {
    *at = clock.uptime();
    throw;
  }
}
}  // namespace detail

// Runs the task on virtual time, a second at a time, until it ends (at most `limit`); returns its
// value or rethrows its error. `finishedAt` receives the uptime at which it ended.
template <typename T>
T runVirtual(TestClock& clock, Task<T> task, Duration* finishedAt = nullptr,
             Duration limit = std::chrono::seconds(120)) {
  auto at = std::make_shared<std::optional<Duration>>();
  Started<T> started(detail::recordFinish<T>(clock, std::move(task), at));
  TestClock::settle();
  for (Duration passed{}; !started.done() && passed < limit; passed += std::chrono::seconds(1))
    clock.advance(std::chrono::seconds(1));
  if (!started.done()) throw std::runtime_error("task did not end within its virtual time");
  if (finishedAt) *finishedAt = **at;
  if (started.error()) std::rethrow_exception(started.error());
  if constexpr (!std::is_void_v<T>) return std::move(*started.value());
}

}  // namespace zor::test
