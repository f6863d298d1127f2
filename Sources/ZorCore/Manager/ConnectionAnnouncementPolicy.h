#pragma once

#include <QDateTime>
#include <chrono>
#include <map>

#include "ZorCore/Model/DeviceID.h"

namespace zor {

// When the on-screen notice for a newly connected device is due: not in the first moments after
// the announcer starts, and not for a device that was away only briefly. Used from the main thread.
class ConnectionAnnouncementPolicy {
 public:
  using Seconds = std::chrono::duration<double>;

  explicit ConnectionAnnouncementPolicy(QDateTime launchedAt) : launchedAt_(std::move(launchedAt)) {}

  Seconds minimumAbsence{900.0};
  Seconds launchQuietPeriod{10.0};

  const QDateTime& launchedAt() const { return launchedAt_; }

  // Remembers when the device went away, replacing an earlier record.
  void disconnected(const DeviceID& id, const QDateTime& at);

  // Whether the connection of the device at this moment is announced. Past the quiet period the
  // device's disconnect record is used up, whatever the answer.
  bool shouldAnnounce(const DeviceID& id, const QDateTime& now);

 private:
  QDateTime launchedAt_;
  std::map<DeviceID, QDateTime> disconnectedAt_;
};

}  // namespace zor
