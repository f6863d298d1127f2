#pragma once

// Notifications through the desktop's notification server (org.freedesktop.Notifications on the
// session bus). Each identifier keeps the id the server gave its last notification, which the next
// one replaces. Main thread only; the object outlives the calls it answers.
//
//   auto notifications = std::make_shared<FreedesktopNotifications>(QDBusConnection::sessionBus());
//   co_await notifications->post({"low-battery-usb:1", "Mouse: low battery", "Battery at 5%. …",
//   "battery-low"}, token);

#include <QDBusConnection>
#include <QString>
#include <map>
#include <optional>

#include "Zorvane/NotificationCenter.h"

namespace zor {

class FreedesktopNotifications final : public NotificationCenter {
 public:
  explicit FreedesktopNotifications(QDBusConnection bus);

  Task<bool> isAvailable(std::stop_token token) override;
  Task<void> post(Notification notification, std::stop_token token) override;

  // The body as sent: with &, < and > written as entities for a server that reads markup in bodies
  // (and, to be safe, for one whose capabilities are not known); unchanged for one that does not.
  static QString bodyText(const QString& body, bool serverReadsMarkup);

 private:
  Task<bool> readsMarkup(std::stop_token token);

  QDBusConnection bus_;
  // Identifier → the id of its notification on the server.
  std::map<QString, quint32> ids_;
  std::optional<bool> readsMarkup_;
};

}  // namespace zor
