#pragma once

// Turns the device manager's low-battery events into desktop notifications, one per device (a newer
// one replaces the older), while notifications are on in the settings. Only an installed copy
// listens: a build run by hand posts nothing.
//
//   LowBatteryNotifier notifier(bus, settings, notifications, installation.isInstalled);
//   notifier.start();
//
// Main thread only. Events wait in a stream of the newest 256 while a notification is being posted.

#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include "ZorCore/Events/EventBus.h"
#include "ZorCore/Manager/ZorSettings.h"
#include "ZorCore/Support/TaskHandle.h"
#include "Zorvane/NotificationCenter.h"

namespace zor {

class LowBatteryNotifier final : public QObject {
  Q_OBJECT

 public:
  // `settings` must outlive the notifier.
  LowBatteryNotifier(std::shared_ptr<EventBus> bus, ZorSettings& settings,
                     std::shared_ptr<NotificationCenter> notifications, bool isInstalled,
                     QObject* parent = nullptr);
  ~LowBatteryNotifier() override;

  // Starts listening (once; later calls do nothing). Outside an installed copy nothing listens.
  void start();
  bool isListening() const { return task_.has_value(); }

  // The notification of one low-battery event.
  static NotificationCenter::Notification notification(const DeviceID& id, const QString& name,
                                                       const BatteryReading& reading);

 private:
  static Task<void> listen(QPointer<LowBatteryNotifier> self, std::shared_ptr<AsyncChannel<ZorEvent>> events,
                           std::stop_token token);
  static Task<void> notify(QPointer<LowBatteryNotifier> self, NotificationCenter::Notification notification,
                           std::stop_token token);

  std::shared_ptr<EventBus> bus_;
  ZorSettings& settings_;
  std::shared_ptr<NotificationCenter> notifications_;
  bool isInstalled_;
  std::optional<TaskHandle> task_;
};

}  // namespace zor
