#include "ZorFeatures/Overview/DeferredRefresh.h"

#include <QMetaObject>

namespace zor {

DeferredRefresh::DeferredRefresh(QObject* owner, std::function<void()> refresh)
    : QObject(owner), refresh_(std::move(refresh)) {}

void DeferredRefresh::schedule() {
  if (pending_) return;
  pending_ = true;
  // Queued on this object: dropped with it when the owner goes first.
  QMetaObject::invokeMethod(this, &DeferredRefresh::flush, Qt::QueuedConnection);
}

void DeferredRefresh::flush() {
  if (!pending_) return;
  pending_ = false;
  refresh_();
}

}  // namespace zor
