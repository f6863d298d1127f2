/*
 * Parks coroutines until the platform shows a Bluetooth decision. requestDecision reads the
 * authorization and, while it is open, stores a continuation in waiters_ and makes sure a watch
 * exists; the watch's callback spawns readState, which reads again and resumes the waiters once
 * there is a decision.
 */
#include "ZorConnectivity/System/BluetoothAuthorizer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <vector>

#include "ZorCore/Support/TaskHandle.h"
#include "ZorCore/Support/ZorError.h"

namespace zor {

Task<void> BluetoothAuthorizerState::request(std::stop_token token) {
  // The coroutine gets an owning pointer, so the object outlives the suspended request.
  return requestDecision(shared_from_this(), std::move(token));
}

Task<void> BluetoothAuthorizerState::requestDecision(Self self, std::stop_token token) {
  if (co_await self->platform_->authorization(token) != BluetoothAuthorization::notDetermined) co_return;
  const std::uint64_t id = self->nextWaiter_++;
  // manager_ belongs to this object, so an owning pointer in its callback would form a cycle.
  std::weak_ptr<BluetoothAuthorizerState> weak = self;
  co_await suspend<void>(
      [&](Continuation<void> c) {
        self->waiters_.emplace(id, c);
        if (!self->manager_)
          self->manager_ = self->platform_->watchAuthorization([weak] {
            if (auto s = weak.lock()) s->centralManagerDidUpdateState();
          });
      },
      token,
      [weak, id](Continuation<void>& c) {
        // The waiter list is the main thread's: leave it there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak, id] {
              if (auto s = weak.lock()) s->waiters_.erase(id);
            },
            Qt::QueuedConnection);
        c.resumeThrowing(CancellationError());
      });
}

void BluetoothAuthorizerState::centralManagerDidUpdateState() {
  spawn([self = shared_from_this()](std::stop_token t) { return readState(self, t); });
}

Task<void> BluetoothAuthorizerState::readState(Self self, std::stop_token token) {
  if (co_await self->platform_->authorization(token) == BluetoothAuthorization::notDetermined) co_return;
  // The map is emptied before anyone resumes, so a waiter that requests again lands in the new
  // map, not in the one being walked.
  auto released = std::exchange(self->waiters_, {});
  for (auto& [id, waiter] : released) waiter.resume();
}

std::shared_ptr<BluetoothAuthorizerState> BluetoothAuthorizerShared::state(
    const std::shared_ptr<BluetoothPlatform>& platform) {
  // Left to the end of the process on purpose: requests may wait on it until then.
  static const auto* shared =
      new std::shared_ptr<BluetoothAuthorizerState>(std::make_shared<BluetoothAuthorizerState>(platform));
  return *shared;
}

}  // namespace zor
