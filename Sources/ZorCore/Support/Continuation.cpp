#include "ZorCore/Support/Continuation.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <utility>

namespace zor::detail {

namespace {
// Deleted on thread exit, which ends any pending resumption aimed at that thread.
thread_local std::unique_ptr<QObject> tlsContext;
std::atomic<int> pending{0};
}  // namespace

QObject* threadContext() {
  if (!tlsContext) tlsContext = std::make_unique<QObject>();
  return tlsContext.get();
}

namespace {
// Counts one posted resumption until it runs or is dropped unrun (its target deleted first), so
// that a dropped one does not stay counted for ever.
class PendingMark {
 public:
  PendingMark() { ++pending; }
  PendingMark(PendingMark&& other) noexcept : live_(std::exchange(other.live_, false)) {}
  PendingMark(const PendingMark&) = delete;
  PendingMark& operator=(const PendingMark&) = delete;
  PendingMark& operator=(PendingMark&&) = delete;
  ~PendingMark() { done(); }
  void done() {
    if (std::exchange(live_, false)) --pending;
  }

 private:
  bool live_ = true;
};
}  // namespace

void postTo(QObject* ctx, std::function<void()> fn) {
  if (!ctx) return;
  QMetaObject::invokeMethod(
      ctx,
      [fn = std::move(fn), mark = PendingMark()]() mutable {
        mark.done();
        fn();
      },
      Qt::QueuedConnection);
}

int pendingResumptions() { return pending.load(); }

}  // namespace zor::detail
