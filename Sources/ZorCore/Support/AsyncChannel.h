#pragma once

// A stream from any number of producers to one consumer.
//
//   auto channel = AsyncChannel<Event>::create(Buffering::newest(256));
//   channel->onTermination([] { /* consumer gone or finished: stop producing */ });
//   channel->send(event);                       // any thread, never blocks
//   while (auto e = co_await channel->next(token)) { ... }   // the one consumer
//
// A full buffer drops its oldest element. finish() lets the consumer drain what is buffered and then
// read nullopt. A stop of the consumer's token terminates the channel: at once while the consumer
// waits (next() returns nullopt), otherwise at its next call of next(); later sends are dropped.
// The termination callback runs exactly once, on finish, on the consumer's stop, or when the
// channel is destroyed, whichever comes first, and never under the channel's lock. It may run on
// the stopping thread and may wait for the consumer's thread: the consumer is resumed only after it.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>

#include "ZorCore/Support/Assert.h"
#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/Task.h"

namespace zor {

struct Buffering {
  std::size_t limit = 0;  // 0: unbounded
  static Buffering newest(std::size_t n) { return Buffering{n == 0 ? 1 : n}; }
  static Buffering unbounded() { return Buffering{0}; }
};

template <typename T>
class AsyncChannel : public std::enable_shared_from_this<AsyncChannel<T>> {
  struct Private {};

 public:
  AsyncChannel(Private, Buffering buffering) : buffering_(buffering) {}
  ~AsyncChannel() { terminate(); }

  static std::shared_ptr<AsyncChannel> create(Buffering buffering) {
    return std::make_shared<AsyncChannel>(Private{}, buffering);
  }

  void send(T value) {
    std::optional<Continuation<std::optional<T>>> waiter;
    {
      std::lock_guard lock(mutex_);
      if (finished_ || terminated_) return;
      if (waiter_) {
        waiter = std::move(waiter_);
        waiter_.reset();
      } else {
        buffer_.push_back(std::move(value));
        if (buffering_.limit > 0 && buffer_.size() > buffering_.limit) buffer_.pop_front();
        return;
      }
    }
    waiter->resume(std::optional<T>(std::move(value)));
  }

  // No more elements; the consumer still reads what is buffered.
  void finish() {
    std::optional<Continuation<std::optional<T>>> waiter;
    std::function<void()> callback;
    {
      std::lock_guard lock(mutex_);
      if (finished_ || terminated_) return;
      finished_ = true;
      if (waiter_) {
        waiter = std::move(waiter_);
        waiter_.reset();
      }
      callback = std::move(onTermination_);
      onTermination_ = nullptr;
    }
    if (waiter) waiter->resume(std::optional<T>());
    if (callback) callback();
  }

  // Runs once when the channel ends; at once if it has ended already.
  void onTermination(std::function<void()> callback) {
    {
      std::lock_guard lock(mutex_);
      if (!finished_ && !terminated_) {
        onTermination_ = std::move(callback);
        return;
      }
    }
    if (callback) callback();
  }

  bool isTerminated() const {
    std::lock_guard lock(mutex_);
    return terminated_ || finished_;
  }

  std::size_t bufferedCount() const {
    std::lock_guard lock(mutex_);
    return buffer_.size();
  }

  // The next element, or nullopt when finished and drained, or when token is stopped.
  // Only one consumer may wait at a time: a second next() while one waits is a programming error
  // that aborts in Debug builds (and throws std::logic_error to the second caller otherwise).
  Task<std::optional<T>> next(std::stop_token token) {
    return nextElement(this->shared_from_this(), std::move(token));
  }

 private:
  static Task<std::optional<T>> nextElement(std::shared_ptr<AsyncChannel> self, std::stop_token token) {
    if (token.stop_requested()) {
      self->terminate();
      co_return std::nullopt;
    }
    {
      // Fast path: a buffered element or an ended channel needs no suspension.
      std::lock_guard lock(self->mutex_);
      if (!self->buffer_.empty()) {
        std::optional<T> value(std::move(self->buffer_.front()));
        self->buffer_.pop_front();
        co_return value;
      }
      if (self->finished_ || self->terminated_) co_return std::nullopt;
    }
    std::weak_ptr<AsyncChannel> weak = self;
    co_return co_await suspend<std::optional<T>>(
        [self](Continuation<std::optional<T>> c) { self->startWaiting(std::move(c)); }, token,
        [weak](Continuation<std::optional<T>>& c) {
          if (auto s = weak.lock()) s->terminate();
          c.resume(std::optional<T>());
        });
  }

  void startWaiting(Continuation<std::optional<T>> c) {
    std::optional<T> ready;  // stays empty when the channel has ended
    bool second = false;
    {
      std::lock_guard lock(mutex_);
      if (!buffer_.empty()) {
        ready = std::move(buffer_.front());
        buffer_.pop_front();
      } else if (!finished_ && !terminated_) {
        if (!waiter_) {
          waiter_ = std::move(c);
          return;
        }
        second = true;
      }
    }
    // A second consumer would silently take the first one's place.
    ZOR_ASSERT(!second && "AsyncChannel::next() called while another consumer waits",
               c.resumeThrowing(std::logic_error("AsyncChannel has one consumer"));
               return );
    c.resume(std::move(ready));
  }

  void terminate() {
    std::optional<Continuation<std::optional<T>>> waiter;
    std::function<void()> callback;
    {
      std::lock_guard lock(mutex_);
      if (terminated_) return;
      terminated_ = true;
      buffer_.clear();
      if (waiter_) {
        waiter = std::move(waiter_);
        waiter_.reset();
      }
      callback = std::move(onTermination_);
      onTermination_ = nullptr;
    }
    if (waiter) waiter->resume(std::optional<T>());
    if (callback) callback();
  }

  Buffering buffering_;
  mutable std::mutex mutex_;
  std::deque<T> buffer_;
  bool finished_ = false;
  bool terminated_ = false;
  std::optional<Continuation<std::optional<T>>> waiter_;
  std::function<void()> onTermination_;
};

}  // namespace zor
