#include "ZorCore/Support/Continuation.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>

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

void postTo(QObject* ctx, std::function<void()> fn) {
  if (!ctx) return;
  ++pending;
  QMetaObject::invokeMethod(
      ctx,
      [fn = std::move(fn)] {
        --pending;
        fn();
      },
      Qt::QueuedConnection);
}

int pendingResumptions() { return pending.load(); }

}  // namespace zor::detail
