#include "ZorCore/Support/Continuation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <atomic>
#include <map>
#include <utility>

#include "ZorCore/Support/Assert.h"
#include "ZorCore/Support/Log.h"

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#include <sanitizer/tsan_interface.h>
#define ZOR_TSAN_HANDOVER 1
#endif
#endif

namespace zor::detail {

// Qt hands events from one thread to another under its own lock, which ThreadSanitizer cannot see
// (Qt is not built with it). The kit declares each hand-over itself: everything the poster did
// before posting happens before the receiver runs (or drops) what was posted.
void handOverRelease(const void* key) {
#ifdef ZOR_TSAN_HANDOVER
  __tsan_release(const_cast<void*>(key));
#else
  (void)key;
#endif
}

void handOverAcquire(const void* key) {
#ifdef ZOR_TSAN_HANDOVER
  __tsan_acquire(const_cast<void*>(key));
#else
  (void)key;
#endif
}

namespace {

std::atomic<int> pending{0};

const QEvent::Type runEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

// Counts one accepted post until it runs or is dropped unrun (its target shut down first).
class QueuedMark {
 public:
  explicit QueuedMark(std::shared_ptr<ResumeTarget> target) : target_(std::move(target)) {
    ++pending;
    ++target_->queued_;
  }
  QueuedMark(const QueuedMark&) = delete;
  QueuedMark& operator=(const QueuedMark&) = delete;
  ~QueuedMark() { finish(false); }
  void finish(bool ran) {
    if (auto target = std::exchange(target_, nullptr)) {
      --pending;
      target->queuedDone(ran);
    }
  }

 private:
  std::shared_ptr<ResumeTarget> target_;
};

namespace {

// One posted piece of work. Made and filled by the poster before it is posted, so that the
// hand-over declared just before posting covers all of it.
class RunEvent final : public QEvent {
 public:
  RunEvent(std::function<void()> fn, std::shared_ptr<ResumeTarget> target)
      : QEvent(runEventType), fn_(std::move(fn)), mark_(std::move(target)) {}
  void run() {
    mark_.finish(true);
    auto fn = std::move(fn_);
    fn();
  }

 private:
  std::function<void()> fn_;
  QueuedMark mark_;
};

class ThreadContext final : public QObject {
 public:
  std::weak_ptr<ResumeTarget> target;

  bool event(QEvent* e) override {
    handOverAcquire(this);
    if (e->type() != runEventType) return QObject::event(e);
    static_cast<RunEvent*>(e)->run();
    return true;
  }
};

// The calling thread's target; shut down when the thread ends, which refuses every later
// resumption aimed at the thread and answers the callers of work still waiting there.
struct ThreadTarget {
  std::shared_ptr<ResumeTarget> target;
  ~ThreadTarget() {
    if (target) target->shutdown();
  }
};
thread_local ThreadTarget tlsTarget;

// Each thread's target, so that work aimed at any object of a thread finds it.
std::mutex registryMutex;
std::map<QThread*, std::weak_ptr<ResumeTarget>> registry;

void unregisterTarget(const ResumeTarget* target) {
  std::lock_guard lock(registryMutex);
  std::erase_if(registry, [target](const auto& entry) {
    auto t = entry.second.lock();
    return !t || t.get() == target;
  });
}

// The target of thread, made for it when it has none yet (and shut down when it finishes).
// Null when the thread has ended.
std::shared_ptr<ResumeTarget> targetFor(QThread* thread) {
  std::lock_guard lock(registryMutex);
  if (auto it = registry.find(thread); it != registry.end()) {
    if (auto target = it->second.lock(); target && target->isOpen()) return target;
  }
  if (thread != QThread::currentThread()) {
    if (thread->isFinished()) return nullptr;
  }
  auto target = ResumeTarget::create();
  if (thread != QThread::currentThread()) target->context()->moveToThread(thread);
  const auto* app = QCoreApplication::instance();
  if (!app || thread != app->thread()) {
    // Closed as the thread finishes, on the thread itself and before QThread::wait() returns, so
    // that whatever comes later is refused rather than queued where nothing will run it.
    std::weak_ptr<ResumeTarget> weak = target;
    QObject::connect(
        thread, &QThread::finished, target->context(),
        [weak] {
          handOverAcquire(QThread::currentThread());
          if (auto t = weak.lock()) t->shutdown();
        },
        Qt::DirectConnection);
    handOverRelease(thread);
  }
  registry[thread] = target;
  return target;
}

}  // namespace

std::shared_ptr<ResumeTarget> ResumeTarget::create(bool ownsContext) {
  auto* context = new ThreadContext;
  std::shared_ptr<ResumeTarget> target(new ResumeTarget(context, ownsContext));
  context->target = target;
  return target;
}

ResumeTarget::~ResumeTarget() = default;

bool ResumeTarget::post(std::function<void()> fn) {
  // Posting under the lock leaves no window between the check and the post: shutdown() takes the
  // same lock before it closes.
  std::lock_guard lock(mutex_);
  if (!open_) return false;
  auto* event = new RunEvent(std::move(fn), shared_from_this());
  handOverRelease(context_);
  QCoreApplication::postEvent(context_, event);
  return true;
}

void ResumeTarget::queuedDone(bool ran) {
  --queued_;
  if (!ran)
    qCWarning(Log::app()) << "Work queued for a thread was dropped: the thread ended before running it";
}

void ResumeTarget::shutdown() {
  std::map<std::uint64_t, std::function<void()>> hooks;
  QObject* context;
  {
    std::lock_guard lock(mutex_);
    if (!open_) return;
    open_ = false;
    hooks.swap(closeHooks_);
    context = ownsContext_ ? std::exchange(context_, nullptr) : context_;
  }
  unregisterTarget(this);
  for (auto& [id, hook] : hooks) hook();
  handOverAcquire(context);                       // what is dropped was posted from elsewhere
  QCoreApplication::removePostedEvents(context);  // drops what is still queued for it
  if (ownsContext_) delete context;
}

bool ResumeTarget::isOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

int ResumeTarget::suspendedCount() const {
  return suspended_.load();
}
int ResumeTarget::queuedCount() const {
  return queued_.load();
}
void ResumeTarget::addSuspended(int delta) {
  suspended_ += delta;
}

std::uint64_t ResumeTarget::addCloseHook(std::function<void()> hook) {
  std::lock_guard lock(mutex_);
  if (!open_) return 0;
  const auto id = nextHook_++;
  closeHooks_.emplace(id, std::move(hook));
  return id;
}

void ResumeTarget::removeCloseHook(std::uint64_t id) {
  std::function<void()> removed;  // released outside the lock
  std::lock_guard lock(mutex_);
  if (auto it = closeHooks_.find(id); it != closeHooks_.end()) {
    removed = std::move(it->second);
    closeHooks_.erase(it);
  }
}

std::shared_ptr<ResumeTarget> currentTarget() {
  if (!tlsTarget.target) tlsTarget.target = targetFor(QThread::currentThread());
  return tlsTarget.target;
}

void adoptTarget(std::shared_ptr<ResumeTarget> target) {
  if (tlsTarget.target && tlsTarget.target != target) tlsTarget.target->shutdown();
  tlsTarget.target = target;
  std::lock_guard lock(registryMutex);
  registry[QThread::currentThread()] = target;
}

std::shared_ptr<ResumeTarget> targetOf(QObject* obj) {
  if (!obj) return nullptr;
  if (auto* context = dynamic_cast<ThreadContext*>(obj)) return context->target.lock();
  QThread* thread = obj->thread();
  return thread ? targetFor(thread) : nullptr;
}

QObject* threadContext() {
  return currentTarget()->context();
}

bool postTo(QObject* ctx, std::function<void()> fn) {
  auto target = targetOf(ctx);
  return target && target->post(std::move(fn));
}

int pendingResumptions() {
  return pending.load();
}

void startOn(QObject* context, std::function<void()> run, std::function<void()> dropped) {
  // Answers dropped unless run ran: at once when nothing can take the work, or when the queued
  // work is discarded with its thread.
  struct DropGuard {
    std::function<void()> dropped;
    ~DropGuard() {
      if (dropped) dropped();
    }
  };
  auto guard = std::make_shared<DropGuard>(std::move(dropped));
  auto work = [run = std::move(run), guard]() mutable {
    guard->dropped = nullptr;
    run();
  };
  if (auto target = targetOf(context)) target->post(std::move(work));
}

void logRefusedResumption() {
  qCWarning(Log::app()) << "A resumption was refused: the thread that was to run it has ended";
}

void SameThread::verify(const char* what) const {
  const bool here = QThread::currentThread() == thread_;
  if (!here) {
    qCCritical(Log::app(),
               "%s completed on another thread than the one that awaits it; run work on another thread "
               "with runOn, which hands the outcome back",
               what);
  }
  ZOR_ASSERT(here && "a task ends on the thread that awaits it", );
}

}  // namespace zor::detail
