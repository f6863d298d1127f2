/*
 * Runs one coroutine that takes events from a bus subscription, picks out the low-battery ones and
 * posts each as a notification, waiting for one post to finish before it takes the next event. The
 * task holds the notifier only through a QPointer, and the destructor cancels it. The settings are
 * asked at each event, so a change there takes effect without a restart. A failed post is logged
 * and the loop goes on.
 */
#include "Zorvane/LowBatteryNotifier.h"

#include <QCoreApplication>

#include "ZorCore/Support/Log.h"

namespace zor {

LowBatteryNotifier::LowBatteryNotifier(std::shared_ptr<EventBus> bus, ZorSettings& settings,
                                       std::shared_ptr<NotificationCenter> notifications, bool isInstalled,
                                       QObject* parent)
    : QObject(parent),
      bus_(std::move(bus)),
      settings_(settings),
      notifications_(std::move(notifications)),
      isInstalled_(isInstalled) {}

LowBatteryNotifier::~LowBatteryNotifier() {
  if (task_) task_->cancel();
}

NotificationCenter::Notification LowBatteryNotifier::notification(const DeviceID& id, const QString& name,
                                                                  const BatteryReading& reading) {
  // Both body values go in through one arg() call, so a percent sign and digit inside the first is
  // not taken for a place marker.
  return {
      .identifier = QStringLiteral("low-battery-") + id.rawValue(),
      .title = QCoreApplication::translate("Zorvane", "%1: low battery").arg(name),
      .body = QCoreApplication::translate("Zorvane", "Battery at %1. %2.")
                  .arg(reading.displayValue(), reading.source.detailText()),
      .sound = QStringLiteral("battery-low"),
  };
}

void LowBatteryNotifier::start() {
  if (task_ || !isInstalled_) return;
  // The subscription is made while the lambda is built, before the coroutine first runs, so it
  // already exists when start() returns.
  task_ = spawn([self = QPointer(this), events = bus_->subscribe(256)](std::stop_token token) {
    return listen(self, events, token);
  });
}

Task<void> LowBatteryNotifier::listen(QPointer<LowBatteryNotifier> self,
                                      std::shared_ptr<AsyncChannel<ZorEvent>> events, std::stop_token token) {
  while (auto event = co_await events->next(token)) {
    const auto* low = event->as<ZorEvent::LowBattery>();
    // notify() uses self without a check of its own, so this test has to come before the call.
    if (!low || !self) continue;
    co_await notify(self, notification(low->id, low->name, low->reading), token);
  }
}

Task<void> LowBatteryNotifier::notify(QPointer<LowBatteryNotifier> self,
                                      NotificationCenter::Notification notification, std::stop_token token) {
  if (!self->settings_.notificationsEnabled()) co_return;
  // This copy keeps the centre alive through the wait even if the notifier is destroyed meanwhile.
  const std::shared_ptr<NotificationCenter> center = self->notifications_;
  try {
    co_await center->post(std::move(notification), token);
  } catch (const CancellationError&) {
    // Passed on so that a stop also ends the loop in listen().
    throw;
  } catch (const ZorError& error) {
    // Nobody to tell; a later event posts again.
    qCInfo(Log::app()).noquote() << "The low-battery notification was not shown:" << error.message();
  } catch (const std::exception& error) {
    qCInfo(Log::app()).noquote() << "The low-battery notification was not shown:" << error.what();
  }
}

}  // namespace zor
