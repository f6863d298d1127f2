/*
 * Runs one listening task that takes connection events from the bus in turn and decides for each
 * connected device whether to show a notice. Disconnections go straight to the policy, whose
 * records later decide about the reconnection. The task can outlive the announcer for a moment, so
 * it holds a guarded pointer and tests it after waiting.
 */
#include "Zorvane/ConnectionAnnouncer.h"

#include <QCoreApplication>
#include <algorithm>

namespace zor {

ConnectionAnnouncer::ConnectionAnnouncer(std::shared_ptr<EventBus> bus, AppModel& model, Clock& clock,
                                         ConnectionAnnouncementPolicy policy, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), model_(model), clock_(clock), policy_(std::move(policy)) {}

ConnectionAnnouncer::~ConnectionAnnouncer() {
  if (task_) task_->cancel();
}

HUDContent ConnectionAnnouncer::notice(const ManagedDevice& device) {
  // The class symbols; headsets share the headphones' symbol.
  const QString symbol = symbolName(device.deviceClass());
  const auto& battery = device.battery();
  return HUDContent{
      .symbol = symbol,
      .title = device.displayName(),
      .detail = battery ? QCoreApplication::translate("Zorvane", "Battery %1").arg(battery->displayValue())
                        : QCoreApplication::translate("Zorvane", "Connected"),
  };
}

void ConnectionAnnouncer::start() {
  if (task_) return;
  policy_ = ConnectionAnnouncementPolicy(clock_.now());
  // The subscription is made here, before the task runs, so events published after start() returns
  // are not missed.
  task_ = spawn([self = QPointer(this), events = bus_->subscribe(256)](std::stop_token token) {
    return listen(self, events, token);
  });
}

Task<void> ConnectionAnnouncer::listen(QPointer<ConnectionAnnouncer> self,
                                       std::shared_ptr<AsyncChannel<ZorEvent>> events,
                                       std::stop_token token) {
  while (auto event = co_await events->next(token)) {
    if (!self) continue;
    if (const auto* connection = event->as<ZorEvent::DeviceConnected>()) {
      co_await connected(self, connection->id, token);
    } else if (const auto* disconnection = event->as<ZorEvent::DeviceDisconnected>()) {
      self->policy_.disconnected(disconnection->id, self->clock_.now());
    }
  }
}

Task<void> ConnectionAnnouncer::connected(QPointer<ConnectionAnnouncer> self, DeviceID id,
                                          std::stop_token token) {
  AppModel& model = self->model_;
  Clock& clock = self->clock_;
  // Leaves before the policy is asked, so while announcements are off the disconnection record
  // stays unused.
  if (!model.settings().announceConnections()) co_return;
  // Past the quiet period this uses up the device's disconnection record, whatever it answers.
  if (!self->policy_.shouldAnnounce(id, clock.now())) co_return;
  const std::shared_ptr<ManagedDevice> device = model.manager().device(id);
  if (!device) co_return;
  const auto home = model.homeDevices();
  if (std::none_of(home.begin(), home.end(), [&](const auto& d) { return d->id() == id; })) co_return;

  // A device ready with a battery at the third check ends the wait after about 1 s. One that has
  // failed, or is still not ready after 12 × 500 ms, gets its notice all the same.
  for (int check = 0; check < readinessChecks; ++check) {
    if (device->battery() && device->status().isReady()) break;
    if (device->status().as<DriverStatus::Failed>()) break;
    try {
      co_await clock.sleep(readinessInterval, token);
    } catch (const CancellationError&) {
    }
    if (!self) co_return;
  }
  // The device may have left during the wait; the shared pointer keeps the object readable until
  // here.
  if (!device->isConnected()) co_return;
  model.services().showHUD(notice(*device));
}

}  // namespace zor
