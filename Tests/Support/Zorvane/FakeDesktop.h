#pragma once

// Fakes of the desktop the application services and the notifier talk to.
//
//   auto notifications = std::make_shared<test::FakeNotificationCenter>();
//   notifications->failure = NotificationError("not authorised");   // every post throws it
//   ... notifications->posted ...
//
//   auto launcher = std::make_shared<test::FakeProcessLauncher>();
//   ... launcher->started == {{"/bin/sh", {"-c", …}}} ...

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "Zorvane/NotificationCenter.h"
#include "Zorvane/ProcessLauncher.h"

namespace zor::test {

class FakeNotificationCenter final : public NotificationCenter {
 public:
  Task<bool> isAvailable(std::stop_token token) override;
  Task<void> post(Notification notification, std::stop_token token) override;

  bool available = true;
  std::optional<NotificationError> failure;
  // Every post, also the failed ones, in order.
  std::vector<Notification> posted;
  int availabilityQueries = 0;
};

class FakeProcessLauncher final : public ProcessLauncher {
 public:
  struct Start {
    QString program;
    QStringList arguments;
    bool operator==(const Start&) const = default;
  };

  std::optional<QString> startDetached(const QString& program, const QStringList& arguments) override;

  // The reason every start fails with, or none.
  std::optional<QString> failure;
  std::vector<Start> started;
};

}  // namespace zor::test
