#pragma once

#include <QUuid>
#include <map>
#include <memory>
#include <mutex>

#include "ZorCore/Events/ZorEvent.h"
#include "ZorCore/Support/AsyncChannel.h"

namespace zor {

// The in-process publish/subscribe channel of device events. Shared by every thread.
//
//   auto events = bus->subscribe(256);
//   while (auto event = co_await events->next(token)) { ... }
//
// A subscription ends when its consumer is stopped or its stream is dropped. A subscriber that
// falls behind loses its oldest unread events; the publisher never waits.
class EventBus final : public std::enable_shared_from_this<EventBus> {
  struct Private {};

 public:
  explicit EventBus(Private) {}
  static std::shared_ptr<EventBus> create() { return std::make_shared<EventBus>(Private{}); }

  // A new, independent stream that buffers the newest `newest` events not yet taken.
  std::shared_ptr<AsyncChannel<ZorEvent>> subscribe(std::size_t newest);

  // Offers the event to every current subscriber.
  void publish(const ZorEvent& event);

  std::size_t subscriberCount() const;

 private:
  void remove(const QUuid& id);

  mutable std::mutex mutex_;
  // The subscriber owns its stream; the bus only offers to it while it lives.
  std::map<QUuid, std::weak_ptr<AsyncChannel<ZorEvent>>> continuations_;
};

}  // namespace zor
