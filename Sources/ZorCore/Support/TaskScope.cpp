/*
 * Keeps the running child tasks and the waiting joins in maps under one mutex. A child is entered
 * by add before it starts and leaves through childEnded; the last one to leave takes all the
 * joiners and resumes them. Handlers, stop requests and resumptions run after the mutex is
 * released, since they may call back into the scope. A join ends by the last child leaving, by its
 * timer or by the caller's token.
 */
#include "ZorCore/Support/TaskScope.h"

#include <vector>

#include "ZorCore/Support/ZorError.h"

namespace zor {

std::uint64_t TaskScope::State::add(std::shared_ptr<TaskHandle::State> child) {
  std::lock_guard lock(mutex_);
  // Children and joiners draw from the same counter, so an id is not reused: with a first child 0,
  // a join may reserve 1 and the next child gets 2.
  const auto id = nextId_++;
  children_.emplace(id, std::move(child));
  return id;
}

void TaskScope::State::childEnded(std::uint64_t id, std::exception_ptr error) {
  // The error is reported while the child still counts as running, so a join cannot complete
  // before the handler has returned, and a child spawned by the handler is waited for too.
  if (error) {
    detail::logTaskFailure(*category_, name_, error);
    std::function<void(std::exception_ptr)> handler;
    {
      std::lock_guard lock(mutex_);
      // Copied, so that the handler can itself call setErrorHandler or spawn; the mutex is not
      // recursive.
      handler = errorHandler_;
    }
    if (handler) handler(error);
  }
  std::map<std::uint64_t, Continuation<bool>> joiners;
  {
    std::lock_guard lock(mutex_);
    children_.erase(id);
    if (children_.empty()) joiners.swap(joiners_);
  }
  for (auto& [joinerId, joiner] : joiners) joiner.resume(true);
}

void TaskScope::State::cancelAll() {
  // request_stop runs stop callbacks inline, and one of them may end its child and reach
  // childEnded, which locks the mutex and erases from children_. The copied pointers keep each
  // child's state alive meanwhile.
  std::vector<std::shared_ptr<TaskHandle::State>> running;
  {
    std::lock_guard lock(mutex_);
    running.reserve(children_.size());
    for (const auto& [id, child] : children_) running.push_back(child);
  }
  for (const auto& child : running) child->source.request_stop();
}

std::size_t TaskScope::State::runningCount() const {
  std::lock_guard lock(mutex_);
  return children_.size();
}

void TaskScope::State::setErrorHandler(std::function<void(std::exception_ptr)> handler) {
  std::lock_guard lock(mutex_);
  errorHandler_ = std::move(handler);
}

std::uint64_t TaskScope::State::reserveJoiner() {
  std::lock_guard lock(mutex_);
  return nextId_++;
}

bool TaskScope::State::addJoiner(std::uint64_t id, Continuation<bool> joiner) {
  std::lock_guard lock(mutex_);
  // Tested under the lock that childEnded erases under, so the last child cannot leave between the
  // test and the insertion and strand the joiner until its timeout.
  if (children_.empty()) return false;
  joiners_.emplace(id, std::move(joiner));
  return true;
}

void TaskScope::State::removeJoiner(std::uint64_t id) {
  Continuation<bool> removed;  // released outside the lock
  std::lock_guard lock(mutex_);
  if (auto it = joiners_.find(id); it != joiners_.end()) {
    removed = std::move(it->second);
    joiners_.erase(it);
  }
}

TaskScope::TaskScope(QString name, const QLoggingCategory& category)
    : state_(std::make_shared<State>(std::move(name), category)) {}

TaskScope::~TaskScope() {
  state_->setErrorHandler(nullptr);
  state_->cancelAll();
}

void TaskScope::cancelAll() {
  state_->cancelAll();
}

std::size_t TaskScope::runningCount() const {
  return state_->runningCount();
}

void TaskScope::setErrorHandler(std::function<void(std::exception_ptr)> handler) {
  state_->setErrorHandler(std::move(handler));
}

namespace {

// Stops the join's timer however the join ends, and takes the joiner out of the scope.
struct JoinCleanup {
  std::shared_ptr<TaskScope::State> scope;
  std::uint64_t id;
  std::stop_source timer;
  ~JoinCleanup() {
    timer.request_stop();
    scope->removeJoiner(id);
  }
};

Task<void> joinTimer(Clock& clock, std::chrono::milliseconds timeout, Continuation<bool> joiner,
                     std::stop_token token) {
  try {
    co_await clock.sleep(timeout, token);
  } catch (const CancellationError&) {
    co_return;
  }
  joiner.resume(false);
}

Task<bool> joinChildren(std::shared_ptr<TaskScope::State> scope, Clock& clock,
                        std::chrono::milliseconds timeout, std::stop_token token) {
  if (token.stop_requested()) throw CancellationError();
  if (scope->runningCount() == 0) co_return true;
  // Lives in the coroutine frame, so the reference captured below stays valid while the join is
  // suspended. The id is reserved beforehand so that the destructor knows what to remove on each
  // way out.
  JoinCleanup cleanup{scope, scope->reserveJoiner(), {}};
  co_return co_await suspend<bool>(
      [&cleanup, &clock, timeout](Continuation<bool> joiner) {
        // The last child may have ended since runningCount was read above, so the answer is given
        // here and no timer starts.
        if (!cleanup.scope->addJoiner(cleanup.id, joiner)) {
          joiner.resume(true);
          return;
        }
        joinTimer(clock, timeout, joiner, cleanup.timer.get_token());
      },
      token, [](Continuation<bool>& joiner) { joiner.resumeThrowing(CancellationError()); });
}

}  // namespace

Task<bool> TaskScope::joinAll(Clock& clock, std::chrono::milliseconds timeout, std::stop_token token) {
  // Passes the shared state, not this, so a join still waiting when the TaskScope is destroyed
  // keeps what it uses.
  return joinChildren(state_, clock, timeout, std::move(token));
}

}  // namespace zor
