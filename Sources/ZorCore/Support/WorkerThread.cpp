#include "ZorCore/Support/WorkerThread.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include "ZorCore/Support/Assert.h"
#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/Log.h"

namespace zor {

class WorkerThread::Thread final : public QThread {
 public:
  explicit Thread(QString name) : target_(detail::ResumeTarget::create(false)), context_(target_->context()) {
    setObjectName(name);
    context_->moveToThread(this);
  }

  QObject* context() const { return context_.get(); }
  detail::ResumeTarget& target() const { return *target_; }

  // On the worker: waits, from its own event loop, until nothing is suspended on the thread or
  // queued for it, or until limit, and then ends the loop.
  void drain(std::chrono::milliseconds limit) {
    QObject* context = context_.get();
    auto* timer = new QTimer(context);
    const QDeadlineTimer deadline(limit);
    auto check = [this, timer, deadline] {
      const bool idle = target_->suspendedCount() == 0 && target_->queuedCount() == 0;
      if (!idle && !deadline.hasExpired()) return;
      timer->stop();
      timer->deleteLater();
      if (const int left = target_->suspendedCount(); left > 0) {
        qCCritical(Log::app()).noquote() << "Worker thread" << objectName() << "ended with" << left
                                         << "coroutines still waiting to be resumed on it";
      }
      quit();
    };
    QObject::connect(timer, &QTimer::timeout, context, check);
    timer->start(1);
  }

 protected:
  void run() override {
    detail::adoptTarget(target_);
    exec();
    // Refuses what comes later, answers the callers of work still waiting here, drops the rest.
    target_->shutdown();
    detail::handOverRelease(this);  // seen by stop() once wait() returns
  }

 private:
  std::shared_ptr<detail::ResumeTarget> target_;
  std::unique_ptr<QObject> context_;  // outlives the thread: a late runOn is refused, not a dangling call
};

WorkerThread::WorkerThread(QString name) : thread_(std::make_unique<Thread>(std::move(name))) {
  thread_->start();
}

WorkerThread::~WorkerThread() {
  stop();
}

QObject* WorkerThread::context() const {
  return thread_->context();
}

void WorkerThread::stop(std::chrono::milliseconds drainLimit) {
  ZOR_ASSERT(QThread::currentThread() != thread_.get() && "a worker thread cannot stop itself", return );
  if (thread_->isFinished()) return;
  Thread* thread = thread_.get();
  if (!thread->target().post([thread, drainLimit] { thread->drain(drainLimit); })) thread->quit();
  thread->wait();
  detail::handOverAcquire(thread);
}

bool WorkerThread::isRunning() const {
  return thread_->isRunning();
}

}  // namespace zor
