#pragma once

// Where the application's notifications go: the desktop's notification server
// (`FreedesktopNotifications`), a recording fake in the tests.

#include <QString>
#include <stop_token>

#include "ZorCore/Support/Task.h"
#include "ZorCore/Support/ZorError.h"

namespace zor {

// The server refused a notification, or there is none.
class NotificationError final : public ZorError {
 public:
  explicit NotificationError(QString message) : message_(std::move(message)) {}
  QString message() const override { return message_; }

 private:
  QString message_;
};

class NotificationCenter {
 public:
  struct Notification {
    // One notification per identifier: a newer one takes the place of the one shown before.
    QString identifier;
    // Plain text, also where it holds a device's name: never read as markup.
    QString title;
    QString body;
    // A sound of the desktop's sound theme ("battery-low"); empty for the server's own choice.
    QString sound;
    bool operator==(const Notification&) const = default;
  };

  virtual ~NotificationCenter() = default;

  // Whether a notification server answers. Never throws; a stop of `token` answers false.
  virtual Task<bool> isAvailable(std::stop_token token) = 0;
  // Shows the notification. Throws NotificationError when it cannot be shown, CancellationError when
  // `token` stops the wait.
  virtual Task<void> post(Notification notification, std::stop_token token) = 0;
};

}  // namespace zor
