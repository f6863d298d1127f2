/*
 * Bridges Qt's asynchronous D-Bus replies to coroutines, by suspending the caller until a
 * pending-call watcher finishes or the token is stopped.
 */
#include "Zorvane/DBusCall.h"

#include <QDBusPendingCallWatcher>

#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/ZorError.h"

namespace zor {

Task<QDBusMessage> callDBus(QDBusConnection bus, QDBusMessage call, std::stop_token token, int timeoutMs) {
  co_return co_await suspend<QDBusMessage>(
      [&](Continuation<QDBusMessage> c) {
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [c](QDBusPendingCallWatcher* w) mutable {
                           // Deleted later because the watcher is still emitting this signal;
                           // after a stop it lives on until the call finishes.
                           w->deleteLater();
                           c.resume(w->reply());
                         });
      },
      token, [](Continuation<QDBusMessage>& c) { c.resumeThrowing(CancellationError()); });
}

}  // namespace zor
