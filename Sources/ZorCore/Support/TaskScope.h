#pragma once

// A set of child tasks owned together: cancelled together, awaited together with a deadline, their
// errors reported in one place. Long-lived loops and fire-and-forget work live in a scope, so that
// their owner's stop() can wait for them.
//
//   TaskScope scope("device manager", Log::manager());
//   scope.setErrorHandler([](std::exception_ptr e) { ... });
//   scope.spawn([weak](std::stop_token t) { return runEventLoop(weak, t); });
//   ...
//   scope.cancelAll();
//   const bool ended = co_await scope.joinAll(clock, 2000ms, token);
//
// A child leaves the scope as soon as its task ends. Its token stops when the scope is cancelled or
// when its own handle is cancelled. cancelAll() stops the children running at that moment; a child
// spawned later (for instance by a child's own clean-up) runs normally and is waited for by joinAll.
// A child's CancellationError is its normal way to end and is not reported.

#include <QLoggingCategory>
#include <QString>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <type_traits>

#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/Task.h"
#include "ZorCore/Support/TaskHandle.h"

namespace zor {

class TaskScope {
 public:
  // Shared with the running children, which may outlive the scope.
  class State {
   public:
    State(QString name, const QLoggingCategory& category) : name_(std::move(name)), category_(&category) {}

    std::uint64_t add(std::shared_ptr<TaskHandle::State> child);
    // Called by a child when its task has ended: reports its error, if any, then removes it.
    void childEnded(std::uint64_t id, std::exception_ptr error);
    void cancelAll();
    std::size_t runningCount() const;
    void setErrorHandler(std::function<void(std::exception_ptr)> handler);

    // Joiners are resumed with true once no child runs. addJoiner returns false when none runs now.
    std::uint64_t reserveJoiner();
    bool addJoiner(std::uint64_t id, Continuation<bool> joiner);
    void removeJoiner(std::uint64_t id);

    const QString& name() const { return name_; }

   private:
    const QString name_;
    const QLoggingCategory* category_;
    mutable std::mutex mutex_;
    std::uint64_t nextId_ = 0;
    std::map<std::uint64_t, std::shared_ptr<TaskHandle::State>> children_;
    std::map<std::uint64_t, Continuation<bool>> joiners_;
    std::function<void(std::exception_ptr)> errorHandler_;
  };

  // name appears in the log line of a child's error, written to category.
  explicit TaskScope(QString name, const QLoggingCategory& category = Log::app());
  // Requests the stop of every child still running and does not wait for them. The error handler
  // is dropped first: it may refer to the owner that is going away.
  ~TaskScope();
  TaskScope(const TaskScope&) = delete;
  TaskScope& operator=(const TaskScope&) = delete;

  // Starts a child at once (it runs up to its first suspension inline). makeTask(std::stop_token)
  // returns the Task<void> of a named coroutine; it is not a coroutine lambda with captures.
  template <typename F>
  TaskHandle spawn(F&& makeTask) {
    auto child = std::make_shared<TaskHandle::State>();
    const auto id = state_->add(child);
    runChild(state_, id, child, std::decay_t<F>(std::forward<F>(makeTask)));
    return TaskHandle(child);
  }

  void cancelAll();
  std::size_t runningCount() const;

  // Completes with true when every child has ended (at once when none runs), false when timeout
  // passed on clock first. A stop of token ends the wait with CancellationError. The children are
  // not cancelled by it: call cancelAll() first to stop them.
  Task<bool> joinAll(Clock& clock, std::chrono::milliseconds timeout, std::stop_token token = {});

  // A child's error other than CancellationError is logged with the scope's name, then given here,
  // on the thread where the child ended.
  void setErrorHandler(std::function<void(std::exception_ptr)> handler);

 private:
  template <typename F>
  static Task<void> runChild(std::shared_ptr<State> scope, std::uint64_t id,
                             std::shared_ptr<TaskHandle::State> child, F makeTask) {
    std::exception_ptr error;
    detail::SameThread here;
    try {
      co_await makeTask(child->source.get_token());
      here.verify("a task of a scope");
    } catch (const CancellationError&) {
    } catch (...) {
      error = std::current_exception();
    }
    scope->childEnded(id, error);
    child->markFinished();
  }

  std::shared_ptr<State> state_;
};

}  // namespace zor
