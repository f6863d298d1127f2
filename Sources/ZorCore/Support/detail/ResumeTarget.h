#pragma once

// The threads' resumption targets under Continuation (Continuation.h); include Continuation.h, not this.

#include <QObject>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
#include <variant>

namespace zor::detail {

// Where the resumptions aimed at one thread go: a QObject on that thread, whose event loop runs
// them. Open while the thread can run them; closed for good when the thread ends (or its owner
// shuts it down), after which every post is refused and the close hooks have run.
class ResumeTarget : public std::enable_shared_from_this<ResumeTarget> {
 public:
  // A target whose context object is made on the calling thread; whoever makes it for another
  // thread moves context() there before that thread starts. With ownsContext, shutdown() deletes
  // the context; otherwise the maker deletes it once the thread has ended, so that the pointer
  // stays valid (and refuses work) as long as the maker lives.
  static std::shared_ptr<ResumeTarget> create(bool ownsContext = true);
  ~ResumeTarget();
  ResumeTarget(const ResumeTarget&) = delete;
  ResumeTarget& operator=(const ResumeTarget&) = delete;

  // Queues fn to run on the target's thread. False when the target is closed: fn is not run.
  // A post that was accepted but never ran (its thread ended first) is logged when dropped.
  bool post(std::function<void()> fn);

  // Closes the target, runs its close hooks, then drops what is still queued (and deletes the
  // context when it owns it). Called on the target's own thread (by its thread-exit clean-up or
  // its owner).
  void shutdown();
  bool isOpen() const;

  // Coroutines suspended waiting to be resumed here, and posts accepted but not yet run.
  int suspendedCount() const;
  int queuedCount() const;
  void addSuspended(int delta);

  // A hook runs once, on the closing thread, when the target closes: for a caller elsewhere that
  // waits on work running here. Returns 0 (and keeps nothing) when the target is closed already.
  std::uint64_t addCloseHook(std::function<void()> hook);
  void removeCloseHook(std::uint64_t id);

  QObject* context() const {
    std::lock_guard lock(mutex_);
    return context_;
  }

 private:
  ResumeTarget(QObject* context, bool ownsContext) : context_(context), ownsContext_(ownsContext) {}
  friend class QueuedMark;
  void queuedDone(bool ran);

  mutable std::mutex mutex_;
  bool open_ = true;
  QObject* context_;  // null once an owned context is deleted
  const bool ownsContext_;
  std::atomic<int> suspended_{0};
  std::atomic<int> queued_{0};
  std::uint64_t nextHook_ = 1;
  std::map<std::uint64_t, std::function<void()>> closeHooks_;
};

// Declares a hand-over between threads that ThreadSanitizer cannot see (Qt's event queue, a
// thread's end seen through QThread::wait): what one thread did before release(key) happens
// before what another does after acquire(key). No-ops in other builds.
void handOverRelease(const void* key);
void handOverAcquire(const void* key);

// The calling thread's target, made on first use and shut down when the thread ends.
std::shared_ptr<ResumeTarget> currentTarget();
// The target of obj's thread (made for it when that thread has none yet), or of obj itself when
// obj is a target's context. Null when obj is null or its thread has ended.
std::shared_ptr<ResumeTarget> targetOf(QObject* obj);
// Makes target the calling thread's own (a worker thread adopting the target made for it).
void adoptTarget(std::shared_ptr<ResumeTarget> target);
// The calling thread's context object: the receiver of its resumptions.
QObject* threadContext();
// Runs fn on the thread of ctx from its event loop. False, and fn is not run, when ctx is null or
// its thread has ended.
bool postTo(QObject* ctx, std::function<void()> fn);
// Resumptions posted and not yet run, process-wide; lets virtual-time tests run chains to their end.
int pendingResumptions();

// Logs a resumption refused because the thread that was to run it has ended.
void logRefusedResumption();

// Remembers the thread a coroutine awaits on; verify() checks that the awaited task handed control
// back there. A task that ends on another thread than its awaiter resumes the awaiter on that
// thread and races with its registration, so this is a fault, never a way to hop.
class SameThread {
 public:
  SameThread() : thread_(QThread::currentThread()) {}
  void verify(const char* what) const;

 private:
  QThread* thread_;
};

template <typename T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

}  // namespace zor::detail
