#pragma once

// Tests whose suite is named DesktopSession* run through ctest on the private desktop session that
// Tests/Services/start-desktop-session starts for the test run (a D-Bus session bus with a
// notification server and a file manager, both python3-dbusmock objects). Such a test begins with
//
//   const auto session = test::DesktopSession::join();
//   ASSERT_TRUE(session);
//
// which connects to that bus, or fails the test: it never falls back to the machine's own session.

#include <QDBusConnection>
#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace zor::test {

class DesktopSession {
 public:
  // The mock objects of the session.
  struct Mock {
    const char* service;
    const char* path;
  };
  static constexpr Mock notifications{"org.freedesktop.Notifications", "/org/freedesktop/Notifications"};
  static constexpr Mock fileManager{"org.freedesktop.FileManager1", "/org/freedesktop/FileManager1"};

  // One method call a mock received.
  struct Call {
    QString method;
    QVariantList arguments;
  };

  static std::optional<DesktopSession> join();

  const QDBusConnection& bus() const { return bus_; }
  // The bus address, for programs the test starts.
  const QString& address() const { return address_; }
  // The calls the mock received since it started or since clearCalls, oldest first.
  std::vector<Call> calls(const Mock& mock) const;
  void clearCalls(const Mock& mock) const;

 private:
  DesktopSession(QDBusConnection bus, QString address) : bus_(std::move(bus)), address_(std::move(address)) {}

  QDBusConnection bus_;
  QString address_;
};

}  // namespace zor::test
