// Known devices, remembered across launches: loading them at start, storing them, the user's rename,
// automatic-connection choice and forget, and the queue every repository call goes through.

#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Manager/ZorSettings.h"
#include "ZorCore/Support/Log.h"

namespace zor {

namespace {
// A record is written again at most this often unless forced.
constexpr auto persistInterval = std::chrono::seconds(300);
constexpr std::int64_t secondsPerDay = 86'400;
// Far enough back for any history, near enough that the arithmetic cannot overflow.
constexpr std::int64_t maximumDays = 3'650'000;
}  // namespace

// --- the repository queue ---------------------------------------------------------------------------

TaskHandle DeviceManager::enqueueWrite(RepositoryCall call) {
  // The child reaches the queue before spawn() returns, so writes queue in the order they are made.
  return writes_.spawn([turns = repositoryTurns_, repository = repository_, call = std::move(call)](
                           std::stop_token t) { return runWrite(turns, repository, call, std::move(t)); });
}

Task<void> DeviceManager::runWrite(std::shared_ptr<AsyncSerialGate> turns,
                                   std::shared_ptr<DeviceRepository> repository, RepositoryCall call,
                                   std::stop_token token) {
  try {
    co_await turns->run(token,
                        [repository, call = std::move(call), token] { return call(*repository, token); });
  } catch (...) {
    // The in-memory copy counts as written.
  }
}

// --- loading ----------------------------------------------------------------------------------------

Task<void> DeviceManager::loadKnownDevices(Self self, std::stop_token token) {
  std::vector<KnownDevice> records;
  std::exception_ptr error;
  try {
    records = co_await self->inTurn(
        [](DeviceRepository& repository, std::stop_token t) { return repository.knownDevices(std::move(t)); },
        token);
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

  const auto days = std::clamp<std::int64_t>(self->settings_.batteryHistoryDays(), 0, maximumDays);
  const auto cutoff = self->clock_.now().addSecs(-days * secondsPerDay);
  try {
    co_await self->inTurn(
        [cutoff](DeviceRepository& repository, std::stop_token t) {
          return repository.pruneBatteryHistory(cutoff, std::move(t));
        },
        token);
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    qCCritical(Log::persistence(), "Could not load known devices: %s",
               qUtf8Printable(Log::pub(messageOf(error))));
  }
}

// --- storing ----------------------------------------------------------------------------------------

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
  enqueueWrite([record = std::move(record)](DeviceRepository& repository, std::stop_token t) {
    return repository.upsert(record, std::move(t));
  });
}

// --- the user's changes -----------------------------------------------------------------------------

void DeviceManager::rename(const std::shared_ptr<ManagedDevice>& device, std::optional<QString> name) {
  if (!device) return;
  if (name) {
    *name = name->trimmed();
    if (name->isEmpty()) name.reset();
  }
  device->setAlias(std::move(name));
  persistIfNeeded(*device, true);
  // The display name orders the list.
  resort();
}

void DeviceManager::setAutoConnect(bool value, const std::shared_ptr<ManagedDevice>& device) {
  if (!device) return;
  device->setAutoConnect(value);
  persistIfNeeded(*device, true);
}

Task<void> DeviceManager::forget(std::shared_ptr<ManagedDevice> device, std::stop_token token) {
  return runForget(Self(this), std::move(device), std::move(token));
}

Task<void> DeviceManager::runForget(Self self, Device device, std::stop_token token) {
  if (!device) co_return;
  co_await closeSession(self, device, DriverStatus::noDriver(), token);
  if (!self) co_return;
  const DeviceID id = device->id();
  self->knownDevices_.erase(id);
  const auto listed = self->index_.find(id);
  const bool isListed = listed != self->index_.end() && listed->second == device;
  if (!device->isPresent()) {
    if (isListed) self->index_.erase(listed);
  } else if (isListed) {
    // What was remembered goes with the record; the device starts again as one just discovered, with
    // its driver bound, so that it connects and the pages show it as supported.
    device->setAlias(std::nullopt);
    device->setAutoConnect(true);
    device->setFirstSeen(self->clock_.now());
    device->lastPersistedSample.reset();
    device->lowBatteryNotified = false;
    device->consecutiveFailures = 0;
    device->nextRetry.reset();
    device->userDisconnected = false;
    self->bindDriver(*device);
  }
  // Queued behind every write made before it, which it therefore always undoes, and made to the end
  // even when the caller stops waiting.
  const auto forgotten = self->enqueueWrite(
      [id](DeviceRepository& repository, std::stop_token t) { return repository.forget(id, std::move(t)); });
  try {
    co_await forgotten.finished(token);
  } catch (const CancellationError&) {
  }
  if (!self) co_return;
  self->resort();
  if (isListed && device->isPresent()) self->autoConnectIfReady(device);
}

}  // namespace zor
