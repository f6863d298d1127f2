/*
 * Decides from two time differences whether a device's connection is announced.
 */
#include "ZorCore/Manager/ConnectionAnnouncementPolicy.h"

namespace zor {
namespace {
// Fractional seconds: 1500 ms gives 1.5; negative when `to` is earlier.
ConnectionAnnouncementPolicy::Seconds between(const QDateTime& from, const QDateTime& to) {
  return std::chrono::milliseconds(from.msecsTo(to));
}
}  // namespace

void ConnectionAnnouncementPolicy::disconnected(const DeviceID& id, const QDateTime& at) {
  disconnectedAt_.insert_or_assign(id, at);
}

bool ConnectionAnnouncementPolicy::shouldAnnounce(const DeviceID& id, const QDateTime& now) {
  if (between(launchedAt_, now) < launchQuietPeriod) return false;
  const auto record = disconnectedAt_.find(id);
  if (record == disconnectedAt_.end()) return true;
  // Copied first, as erase() destroys the record. With the default of 900 s, 899 s away stays
  // silent.
  const QDateTime away = record->second;
  disconnectedAt_.erase(record);
  return between(away, now) >= minimumAbsence;
}

}  // namespace zor
