/*
 * Defines the logging categories and the redaction applied to private values, with the decision to
 * show them fixed at its first use.
 */
#include "ZorCore/Support/Log.h"

#include <cstdlib>

namespace zor::Log {

Q_LOGGING_CATEGORY(discovery, "app.zorvane.discovery")
Q_LOGGING_CATEGORY(manager, "app.zorvane.device-manager")
Q_LOGGING_CATEGORY(drivers, "app.zorvane.drivers")
Q_LOGGING_CATEGORY(transport, "app.zorvane.transport")
Q_LOGGING_CATEGORY(persistence, "app.zorvane.persistence")
Q_LOGGING_CATEGORY(app, "app.zorvane.app")

bool showsPrivateValues() {
  // Only presence counts: ZV_LOG_PRIVATE=0 shows private values too.
  static const bool shows = std::getenv("ZV_LOG_PRIVATE") != nullptr;
  return shows;
}

QString priv(const QString& value) {
  return showsPrivateValues() ? value : QStringLiteral("<private>");
}

}  // namespace zor::Log
