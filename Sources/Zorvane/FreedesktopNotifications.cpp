/*
 * Posts desktop notifications over the session bus. Each post first learns whether the server
 * reads markup, escapes the body to suit, sends the call and keeps the id the server returns, so
 * that a later post with the same identifier replaces the earlier notice. The markup answer and
 * the ids are kept for the object's lifetime.
 */
#include "Zorvane/FreedesktopNotifications.h"

#include <QCoreApplication>
#include <QDBusMetaType>
#include <QStringList>
#include <QVariantMap>

#include "ZorCore/Support/Log.h"
#include "Zorvane/AppInstallation.h"
#include "Zorvane/DBusCall.h"

namespace zor {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

QDBusMessage methodCall(const QString& method) {
  return QDBusMessage::createMethodCall(service, path, interface, method);
}

// The desktop-entry hint takes the file's name without its ".desktop" suffix.
QString desktopEntryName() {
  QString name = QLatin1String(AppInstallation::desktopFileName);
  name.chop(int(qstrlen(".desktop")));
  return name;
}

}  // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus) : bus_(std::move(bus)) {}

// One pass over the characters, so an ampersand it writes is not escaped again: "a<b & c" becomes
// "a&lt;b &amp; c".
QString FreedesktopNotifications::bodyText(const QString& body, bool serverReadsMarkup) {
  if (!serverReadsMarkup) return body;
  QString text;
  text.reserve(body.size());
  for (const QChar c : body) {
    switch (c.unicode()) {
      case u'&':
        text += QStringLiteral("&amp;");
        break;
      case u'<':
        text += QStringLiteral("&lt;");
        break;
      case u'>':
        text += QStringLiteral("&gt;");
        break;
      default:
        text += c;
    }
  }
  return text;
}

// An error reply and a stopped wait both count as not available; neither throws.
Task<bool> FreedesktopNotifications::isAvailable(std::stop_token token) {
  if (!bus_.isConnected()) co_return false;
  try {
    const QDBusMessage reply =
        co_await callDBus(bus_, methodCall(QStringLiteral("GetServerInformation")), token);
    co_return reply.type() == QDBusMessage::ReplyMessage;
  } catch (const CancellationError&) {
    co_return false;
  }
}

Task<bool> FreedesktopNotifications::readsMarkup(std::stop_token token) {
  if (readsMarkup_) co_return *readsMarkup_;
  const QDBusMessage reply = co_await callDBus(bus_, methodCall(QStringLiteral("GetCapabilities")), token);
  // Without a usable answer the body is escaped as for markup, and nothing is remembered, so the
  // next post asks again.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) co_return true;
  readsMarkup_ = reply.arguments().constFirst().toStringList().contains(QStringLiteral("body-markup"));
  co_return *readsMarkup_;
}

Task<void> FreedesktopNotifications::post(Notification notification, std::stop_token token) {
  if (!bus_.isConnected()) {
    throw NotificationError(QCoreApplication::translate("Zorvane", "No notification server is running."));
  }
  const bool markup = co_await readsMarkup(token);

  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), desktopEntryName());
  if (!notification.sound.isEmpty()) hints.insert(QStringLiteral("sound-name"), notification.sound);
  const auto known = ids_.find(notification.identifier);
  // 0 asks the server for a new notification.
  const quint32 replaces = known == ids_.end() ? 0 : known->second;

  QDBusMessage call = methodCall(QStringLiteral("Notify"));
  // The argument types form the call's D-Bus signature, hence the explicit 32-bit integers; -1
  // leaves the display time to the server.
  call << QStringLiteral("Zorvane") << replaces << QString() << notification.title
       << bodyText(notification.body, markup) << QStringList() << hints << qint32(-1);
  const QDBusMessage reply = co_await callDBus(bus_, call, token);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    throw NotificationError(reply.errorMessage());
  }
  // Stored only after success, so a failed post keeps the previous id.
  ids_[notification.identifier] = reply.arguments().constFirst().toUInt();
}

}  // namespace zor
