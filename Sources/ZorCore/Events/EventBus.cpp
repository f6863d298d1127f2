/*
 * Fans each event out to independent streams. subscribe() registers a weak entry, and the stream's
 * termination callback removes it. publish() copies the entries under the mutex and sends after
 * releasing it.
 */
#include "ZorCore/Events/EventBus.h"

#include <vector>

namespace zor {

std::shared_ptr<AsyncChannel<ZorEvent>> EventBus::subscribe(std::size_t newest) {
  const QUuid id = QUuid::createUuid();
  auto stream = AsyncChannel<ZorEvent>::create(Buffering::newest(newest));
  stream->onTermination([bus = weak_from_this(), id] {
    if (const auto self = bus.lock()) self->remove(id);
  });
  std::lock_guard lock(mutex_);
  continuations_.emplace(id, stream);
  return stream;
}

void EventBus::remove(const QUuid& id) {
  // Declared before the lock so that it is destroyed after the unlock.
  std::weak_ptr<AsyncChannel<ZorEvent>> removed;
  std::lock_guard lock(mutex_);
  if (const auto it = continuations_.find(id); it != continuations_.end()) {
    removed = std::move(it->second);
    continuations_.erase(it);
  }
}

void EventBus::publish(const ZorEvent& event) {
  std::vector<std::weak_ptr<AsyncChannel<ZorEvent>>> targets;
  {
    std::lock_guard lock(mutex_);
    targets.reserve(continuations_.size());
    for (const auto& [id, stream] : continuations_) targets.push_back(stream);
  }
  // Sent without the mutex, because a stream that ends here calls remove(), which locks it again.
  for (const auto& target : targets) {
    if (const auto stream = target.lock()) stream->send(event);
  }
}

std::size_t EventBus::subscriberCount() const {
  std::lock_guard lock(mutex_);
  return continuations_.size();
}

}  // namespace zor
