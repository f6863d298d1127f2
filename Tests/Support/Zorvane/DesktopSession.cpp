/*
 * Connects a test to the private D-Bus session named by an environment variable, then reads or
 * clears the call log kept by a mock object there. join checks the variable, the socket and the
 * connection in that order, and each failed check records a test failure and yields no session.
 * calls and clearCalls send a request built by mockCall and block until the reply.
 */
#include "Support/Zorvane/DesktopSession.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>

namespace zor::test {

namespace {

// Goes to the mock's control interface on the object's own path, not to the interface it imitates.
QDBusMessage mockCall(const DesktopSession::Mock& mock, const char* method) {
  return QDBusMessage::createMethodCall(QLatin1String(mock.service), QLatin1String(mock.path),
                                        QStringLiteral("org.freedesktop.DBus.Mock"), QLatin1String(method));
}

}  // namespace

std::optional<DesktopSession> DesktopSession::join() {
  const QByteArray dir = qgetenv("ZOR_DESKTOP_SESSION");
  if (dir.isEmpty()) {
    ADD_FAILURE() << "DesktopSession tests run through ctest, which starts the private desktop session";
    return std::nullopt;
  }
  const QString socket = QString::fromLocal8Bit(dir + "/bus");
  if (!QFileInfo::exists(socket)) {
    ADD_FAILURE() << "no private desktop session in " << dir.constData() << " (see Tests/Services/README.md)";
    return std::nullopt;
  }
  const QString address = QStringLiteral("unix:path=") + socket;
  QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("zorvane-desktop-session"));
  if (!bus.isConnected()) {
    ADD_FAILURE() << "cannot connect to the desktop session's bus: "
                  << bus.lastError().message().toStdString();
    return std::nullopt;
  }
  return DesktopSession(bus, address);
}

std::vector<DesktopSession::Call> DesktopSession::calls(const Mock& mock) const {
  const QDBusMessage reply = bus_.call(mockCall(mock, "GetCalls"));
  std::vector<Call> calls;
  // A failed request also returns an empty list, so the recorded failure is what tells it from a
  // mock without calls.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    ADD_FAILURE() << "GetCalls failed: " << reply.errorMessage().toStdString();
    return calls;
  }
  // a(tsav): time, method, arguments
  const auto list = reply.arguments().constFirst().value<QDBusArgument>();
  // The argument is read as a stream: fields come in wire order, and each begin needs its matching
  // end.
  list.beginArray();
  while (!list.atEnd()) {
    list.beginStructure();
    qulonglong time = 0;
    Call call;
    list >> time >> call.method;
    list.beginArray();
    while (!list.atEnd()) {
      QDBusVariant value;
      list >> value;
      call.arguments.append(value.variant());
    }
    list.endArray();
    list.endStructure();
    calls.push_back(std::move(call));
  }
  list.endArray();
  return calls;
}

void DesktopSession::clearCalls(const Mock& mock) const {
  const QDBusMessage reply = bus_.call(mockCall(mock, "ClearCalls"));
  if (reply.type() != QDBusMessage::ReplyMessage)
    ADD_FAILURE() << "ClearCalls failed: " << reply.errorMessage().toStdString();
}

}  // namespace zor::test
