#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <stop_token>

#include "ZorCore/Support/Task.h"

namespace zor {

// Sends a method call and resumes the caller with the reply, or with the error message the bus or
// the peer answered (a QDBusMessage of type ErrorMessage: no exception). A stop of `token` ends the
// wait with CancellationError; the call itself is not taken back.
Task<QDBusMessage> callDBus(QDBusConnection bus, QDBusMessage call, std::stop_token token,
                            int timeoutMs = -1);

}  // namespace zor
