#include "ZorCore/Manager/DeviceManager.h"

#include <QCoreApplication>
#include <algorithm>

#include "ZorCore/Manager/ZorSettings.h"
#include "ZorCore/Support/Log.h"

namespace zor {

namespace {
Task<void> rescanAll(std::vector<std::shared_ptr<DiscoverySource>> sources, std::stop_token token) {
  for (const auto& source : sources) co_await source->rescan(token);
}
}  // namespace

DeviceManager::DeviceManager(DriverRegistry registry, std::shared_ptr<TransportProvider> transports,
                             std::vector<std::shared_ptr<DiscoverySource>> sources,
                             std::shared_ptr<DeviceRepository> repository, std::shared_ptr<EventBus> bus,
                             ZorSettings& settings, Timing timing, Clock& clock, QObject* parent)
    : QObject(parent),
      registry_(std::move(registry)),
      transports_(std::move(transports)),
      sources_(std::move(sources)),
      repository_(std::move(repository)),
      bus_(std::move(bus)),
      settings_(settings),
      timing_(std::move(timing)),
      clock_(clock),
      loops_(QStringLiteral("device manager discovery and maintenance"), Log::manager()),
      sessions_(QStringLiteral("device manager sessions"), Log::manager()),
      writes_(QStringLiteral("device manager repository writes"), Log::persistence()) {}

DeviceManager::~DeviceManager() {
  // The scopes ask their children to stop as they go; the children find the manager gone when they
  // resume and end without touching it.
  sessions_.cancelAll();
  loops_.cancelAll();
}

// --- observed state ---------------------------------------------------------------------------------

void DeviceManager::setDevices(Devices value) {
  // The list notifies on every assignment: a page redraws with the new order even when the same
  // records are listed.
  devices_ = std::move(value);
  emit devicesChanged();
  emit changed();
}

void DeviceManager::setPermission(ConnectionRequirement requirement, PermissionStatus status) {
  const auto it = permissions_.find(requirement);
  if (it != permissions_.end() && it->second == status) return;
  permissions_[requirement] = status;
  emit changed();
}

void DeviceManager::setIsRunning(bool value) {
  if (isRunning_ == value) return;
  isRunning_ = value;
  emit changed();
}

void DeviceManager::setLastDiscoveryUpdate(std::optional<QDateTime> value) {
  if (lastDiscoveryUpdate_ == value) return;
  lastDiscoveryUpdate_ = std::move(value);
  emit changed();
}

void DeviceManager::setLastButtonActivity(std::optional<ButtonActivity> value) {
  if (lastButtonActivity_ == value) return;
  lastButtonActivity_ = std::move(value);
  emit changed();
}

std::shared_ptr<ManagedDevice> DeviceManager::device(const DeviceID& id) const {
  const auto it = index_.find(id);
  return it == index_.end() ? nullptr : it->second;
}

std::size_t DeviceManager::runningTaskCount() const {
  return loops_.runningCount() + sessions_.runningCount() + writes_.runningCount();
}

// --- life cycle -------------------------------------------------------------------------------------

Task<void> DeviceManager::start(std::stop_token token) {
  return runStart(Self(this), std::move(token));
}

Task<void> DeviceManager::runStart(Self self, std::stop_token token) {
  if (self->isRunning_) co_return;
  self->setIsRunning(true);
  const auto generation = ++self->runGeneration_;
  // A stop() that comes while the permissions or the known devices load leaves nothing to start.
  const auto overtaken = [&self, generation] { return !self || self->runGeneration_ != generation; };

  co_await runRefreshPermissions(self, token);
  if (overtaken()) co_return;
  co_await loadKnownDevices(self, token);
  if (overtaken() || token.stop_requested()) co_return;

  for (const auto& source : self->sources_) {
    const auto kind = source->kind();
    auto stream = source->start();
    self->sourceTasks_.push_back(self->loops_.spawn(
        [self, kind, stream](std::stop_token t) { return runSource(self, kind, stream, std::move(t)); }));
    if (overtaken()) co_return;
  }
  self->maintenanceTask_ =
      self->loops_.spawn([self, &clock = self->clock_, interval = self->timing_.maintenanceInterval](
                             std::stop_token t) { return runMaintenance(self, clock, interval, t); });
  qCInfo(Log::manager(), "Device manager started with %ld drivers and %ld discovery sources",
         static_cast<long>(self->registry_.drivers().size()), static_cast<long>(self->sources_.size()));
}

Task<void> DeviceManager::stop(std::stop_token token) {
  return runStop(Self(this), std::move(token));
}

Task<void> DeviceManager::runStop(Self self, std::stop_token token) {
  ++self->runGeneration_;
  self->stopping_ = true;
  for (const auto& task : self->sourceTasks_) task.cancel();
  self->sourceTasks_.clear();
  if (self->maintenanceTask_) self->maintenanceTask_->cancel();
  self->maintenanceTask_.reset();
  // Attempts under way end now and disconnect what they opened; event loops end with their sessions.
  self->sessions_.cancelAll();

  const auto sources = self->sources_;
  for (const auto& source : sources) {
    co_await source->stop(token);
    if (!self) co_return;
  }
  const auto devices = self->devices_;
  for (const auto& device : devices) {
    co_await closeSession(self, device, self->closedStatus(*device), token);
    if (!self) co_return;
  }

  // Whatever is still running ends at its next wait; repository writes run to their end.
  const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(self->timing_.operationTimeout);
  auto& clock = self->clock_;
  for (TaskScope* scope : {&self->loops_, &self->sessions_, &self->writes_}) {
    bool ended = false;
    try {
      ended = co_await scope->joinAll(clock, limit, token);
    } catch (const CancellationError&) {
    }
    if (!self) co_return;
    if (!ended)
      qCWarning(Log::manager(), "Device manager stopped with %ld tasks still running",
                static_cast<long>(scope->runningCount()));
  }
  self->stopping_ = false;
  self->setIsRunning(false);
}

Task<void> DeviceManager::rescan(std::stop_token token) {
  return rescanAll(sources_, std::move(token));
}

Task<void> DeviceManager::runSource(Self self, DiscoverySourceKind kind,
                                    std::shared_ptr<AsyncChannel<DiscoverySource::DeviceList>> stream,
                                    std::stop_token token) {
  while (auto list = co_await stream->next(token)) {
    // Lists that arrive while the manager is gone are dropped.
    if (!self) continue;
    self->snapshots_[kind] = std::move(*list);
    self->applyMerged();
  }
}

Task<void> DeviceManager::runMaintenance(Self self, Clock& clock, Duration interval, std::stop_token token) {
  while (!token.stop_requested()) {
    try {
      co_await clock.sleep(interval, token);
    } catch (const CancellationError&) {
      // A stop ends the sleep early; the tick below still runs once.
    }
    if (self) co_await maintenanceTick(self, token);
  }
}

Task<void> DeviceManager::maintenanceTick(Self self, std::stop_token token) {
  const auto minutes = std::max<std::int64_t>(self->settings_.batteryPollMinutes(), 1);
  const auto period = std::chrono::minutes(minutes);
  const auto devices = self->devices_;
  for (const auto& device : devices) {
    if (!self) co_return;
    const auto now = self->clock_.now();
    if (device->status().isReady() && device->handles().battery) {
      const auto& last = device->lastVendorBatteryRead;
      if (!last || std::chrono::milliseconds(last->msecsTo(now)) >= period) {
        co_await runRefreshBattery(self, device, token);
      }
      continue;
    }
    if (!device->status().as<DriverStatus::Failed>()) continue;
    // The tick that runs after stop() was requested opens nothing: stop() has closed, or is closing,
    // every session and would not see a new one.
    if (token.stop_requested()) continue;
    if (!device->isPresent() || !device->snapshot().isConnected) continue;
    if (!self->settings_.autoConnect() || !device->autoConnect()) continue;
    if (!device->nextRetry || *device->nextRetry > now) continue;
    co_await self->connect(device, token);
  }
}

}  // namespace zor
