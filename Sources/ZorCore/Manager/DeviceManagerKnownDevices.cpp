// Known devices (remembered across launches) and the permission states.

#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Manager/ZorSettings.h"
#include "ZorCore/Support/Log.h"

namespace zor {

namespace {
// A record is written again at most this often unless forced.
constexpr auto persistInterval = std::chrono::seconds(300);
constexpr std::int64_t secondsPerDay = 86'400;
}  // namespace

Task<void> DeviceManager::refreshPermissions(std::stop_token token) {
  return runRefreshPermissions(Self(this), std::move(token));
}

Task<void> DeviceManager::runRefreshPermissions(Self self, std::stop_token token) {
  for (const auto requirement : {ConnectionRequirement::inputMonitoring, ConnectionRequirement::bluetooth}) {
    PermissionStatus status;
    try {
      status = co_await self->transports_->status(requirement, token);
    } catch (const CancellationError&) {
      co_return;
    }
    if (!self) co_return;
    self->setPermission(requirement, status);
  }
}

Task<void> DeviceManager::loadKnownDevices(Self self, std::stop_token token) {
  const auto repository = self->repository_;
  std::vector<KnownDevice> records;
  std::exception_ptr error;
  try {
    records = co_await repository->knownDevices(token);
  } catch (...) {
    error = std::current_exception();
  }
  if (!self) co_return;
  if (error) {
    qCCritical(Log::persistence(), "Could not load known devices: %s",
               qUtf8Printable(Log::pub(messageOf(error))));
    co_return;
  }
  for (auto& record : records) {
    const DeviceID id = record.id;
    auto& stored = self->knownDevices_[id];
    stored = std::move(record);
    // After a restart the record of this run stays as it is.
    if (self->index_.contains(id)) continue;
    auto device = std::make_shared<ManagedDevice>(stored.offlineSnapshot(), false, stored.firstSeen);
    device->setAlias(stored.alias);
    device->setAutoConnect(stored.autoConnect);
    self->index_.emplace(id, device);
    // A known device shows its driver and model name while absent.
    self->bindDriver(*device);
  }
  self->resort();

  const auto days = self->settings_.batteryHistoryDays();
  const auto cutoff = self->clock_.now().addSecs(-days * secondsPerDay);
  try {
    co_await repository->pruneBatteryHistory(cutoff, token);
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    qCCritical(Log::persistence(), "Could not load known devices: %s",
               qUtf8Printable(Log::pub(messageOf(error))));
  }
}

bool DeviceManager::shouldPersist(const ManagedDevice& device) const {
  // A HID identity over Bluetooth changes from one pairing to the next: not worth remembering.
  if (!device.id().rawValue().startsWith(QStringLiteral("hid:"))) return true;
  const auto transport = device.snapshot().transport;
  return transport != TransportKind::bluetoothClassic && transport != TransportKind::bluetoothLE;
}

void DeviceManager::persistIfNeeded(ManagedDevice& device, bool force) {
  if (!shouldPersist(device)) return;
  const auto now = clock_.now();
  if (!force && device.lastPersisted &&
      std::chrono::milliseconds(device.lastPersisted->msecsTo(now)) < persistInterval) {
    return;
  }
  device.lastPersisted = now;
  const auto& snapshot = device.snapshot();
  const auto known = knownDevices_.find(device.id());
  KnownDevice record{
      .id = device.id(),
      .name = snapshot.name,
      .alias = device.alias(),
      .vendorID = snapshot.vendorID,
      .productID = snapshot.productID,
      .transport = snapshot.transport,
      .deviceClass = device.deviceClass(),
      .driverIdentifier = device.driver() ? std::optional(device.driver()->identifier) : std::nullopt,
      .bluetoothAddress = snapshot.bluetoothAddress,
      .firstSeen = device.firstSeen(),
      .lastSeen = now,
      .lastConnected = device.isConnected()           ? std::optional(now)
                       : known != knownDevices_.end() ? known->second.lastConnected
                                                      : std::nullopt,
      .autoConnect = device.autoConnect(),
  };
  knownDevices_[device.id()] = record;
  writes_.spawn([repository = repository_, record = std::move(record)](std::stop_token t) {
    return write(repository, record, std::move(t));
  });
}

Task<void> DeviceManager::write(std::shared_ptr<DeviceRepository> repository, KnownDevice record,
                                std::stop_token token) {
  try {
    co_await repository->upsert(std::move(record), token);
  } catch (...) {
    // The in-memory copy counts as written.
  }
}

}  // namespace zor
