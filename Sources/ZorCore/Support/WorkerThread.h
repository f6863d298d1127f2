#pragma once

// A thread with an event loop for work that must leave the caller's thread (blocking file, database
// or device calls), reached with runOn:
//
//   WorkerThread worker("backup");
//   auto bytes = co_await runOn(worker.context(), token, [path](std::stop_token) { return readAll(path); });
//   ...
//   scope.cancelAll();   // the owner stops its work first,
//   worker.stop();       // then the thread, which runs out what is still suspended on it
//
// The thread does not end while coroutines it would resume are still suspended on it: stop() lets
// them run to their end, up to a limit. Whatever is still waiting then is logged, its callers get
// ThreadEndedError, and later resumptions aimed at the thread are refused, never silently dropped.

#include <QString>
#include <chrono>
#include <memory>

class QObject;

namespace zor {

class WorkerThread {
 public:
  // Starts the thread at once; name is the thread's name and appears in log lines.
  explicit WorkerThread(QString name);
  // stop()
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // The object whose thread runs the work: pass it to runOn. It lives as long as this object;
  // once the thread has ended, runOn refuses it with ThreadEndedError.
  QObject* context() const;

  // Ends the thread's event loop, waits until no coroutine is suspended on the thread or queued
  // for it (at most drainLimit), then ends the thread and waits for it. Called by the owner after it
  // has stopped its own work; never from the worker thread itself. Later calls do nothing.
  void stop(std::chrono::milliseconds drainLimit = std::chrono::seconds(5));

  bool isRunning() const;

 private:
  class Thread;
  std::unique_ptr<Thread> thread_;
};

}  // namespace zor
