/*
 * Holds one device's state and works out from it what the pages show. Writes go through a shared
 * compare-and-store step that announces real changes, while replacing the handles always
 * announces. Names, class, transport and capabilities are not stored but computed from the
 * snapshot, the bound driver and the last battery reading, so they follow whichever of these was
 * set last. Several of them first look for the driver's model entry that matches the snapshot and
 * fall back to the snapshot itself.
 */
#include "ZorCore/Manager/ManagedDevice.h"

#include <QCoreApplication>

namespace zor {

// The id is copied before the snapshot is moved from; this relies on id_ being declared ahead of
// snapshot_ in the class.
ManagedDevice::ManagedDevice(DiscoveredDevice snapshot, bool isPresent, QDateTime firstSeen, QObject* parent)
    : QObject(parent),
      id_(snapshot.id),
      snapshot_(std::move(snapshot)),
      isPresent_(isPresent),
      firstSeen_(std::move(firstSeen)) {}

std::unique_ptr<ManagedDevice> ManagedDevice::preview(DiscoveredDevice snapshot,
                                                      std::optional<BatteryReading> battery) {
  auto device = std::make_unique<ManagedDevice>(std::move(snapshot), true, QDateTime::currentDateTimeUtc());
  device->setBattery(std::move(battery));
  return device;
}

template <typename T>
void ManagedDevice::assign(T& field, T value) {
  // Compared before the move, which may empty value. The signal comes last, so a directly
  // connected slot already reads the new field.
  const bool same = field == value;
  field = std::move(value);
  if (!same) emit changed();
}

// The id stays the one given at construction, even if the new snapshot carries another.
void ManagedDevice::setSnapshot(DiscoveredDevice value) { assign(snapshot_, std::move(value)); }
void ManagedDevice::setIsPresent(bool value) { assign(isPresent_, value); }
void ManagedDevice::setDriver(std::optional<DriverDescriptor> value) { assign(driver_, std::move(value)); }
void ManagedDevice::setMatch(std::optional<DriverMatch> value) { assign(match_, std::move(value)); }
void ManagedDevice::setStatus(DriverStatus value) { assign(status_, std::move(value)); }
void ManagedDevice::setBattery(std::optional<BatteryReading> value) { assign(battery_, std::move(value)); }
void ManagedDevice::setDeviceInformation(std::optional<DeviceInformation> value) {
  assign(deviceInformation_, std::move(value));
}
void ManagedDevice::setFirmware(std::vector<FirmwareComponent> value) { assign(firmware_, std::move(value)); }
void ManagedDevice::setLastUpdated(std::optional<QDateTime> value) { assign(lastUpdated_, std::move(value)); }
void ManagedDevice::setLastError(std::optional<QString> value) { assign(lastError_, std::move(value)); }
void ManagedDevice::setFirstSeen(QDateTime value) { assign(firstSeen_, std::move(value)); }
void ManagedDevice::setAlias(std::optional<QString> value) { assign(alias_, std::move(value)); }
void ManagedDevice::setAutoConnect(bool value) { assign(autoConnect_, value); }

// Handles are references without equality: every write is a change.
void ManagedDevice::setHandles(CapabilityHandles value) {
  handles_ = std::move(value);
  emit changed();
}

bool ManagedDevice::identificationOnly() const {
  return driver_ && driver_->maturity == DriverMaturity::identificationOnly;
}

bool ManagedDevice::isControllable() const { return driver_ && !identificationOnly(); }

// The first match in the driver's order wins. The pointer leads into driver_, so it must not be
// kept across setDriver().
const DeviceModel* ManagedDevice::matchingModel() const {
  if (!driver_) return nullptr;
  for (const auto& model : driver_->supportedModels) {
    if (model.matches(snapshot_)) return &model;
  }
  return nullptr;
}

// The manager sorts its list by this name, so a new alias needs a resort. An empty alias counts as
// none.
QString ManagedDevice::displayName() const {
  if (alias_ && !alias_->isEmpty()) return *alias_;
  if (identificationOnly()) return modelName();
  return snapshot_.name;
}

QString ManagedDevice::modelName() const {
  // A name the device reports wins even when it is empty.
  if (deviceInformation_ && deviceInformation_->modelName) return *deviceInformation_->modelName;
  if (const auto* model = matchingModel()) return model->name;
  return snapshot_.name;
}

// An identification-only driver hides the real status, even a failed one.
QString ManagedDevice::statusText() const {
  if (identificationOnly()) return QCoreApplication::translate("Zorvane", "Identified");
  return status_.displayName();
}

DeviceClass ManagedDevice::deviceClass() const {
  if (const auto* model = matchingModel()) return model->deviceClass;
  return snapshot_.deviceClass;
}

TransportKind ManagedDevice::displayTransport() const {
  if (snapshot_.transport != TransportKind::unknown) return snapshot_.transport;
  // A model settles the transport only when it lists exactly one; with two, the choice falls to
  // whether a Bluetooth address is known.
  if (const auto* model = matchingModel(); model && model->transports.size() == 1) return *model->transports.begin();
  return snapshot_.bluetoothAddress ? TransportKind::bluetoothClassic : TransportKind::unknown;
}

std::set<DeviceCapability> ManagedDevice::capabilities() const {
  // Away or disconnected, only the last battery reading is still worth showing; a battery handle
  // left behind by a lost session shows nothing on its own.
  if (!isConnected()) return battery_ ? std::set{DeviceCapability::batteryMonitoring} : std::set<DeviceCapability>{};
  auto result = handles_.available();
  if (battery_) result.insert(DeviceCapability::batteryMonitoring);
  return result;
}

}  // namespace zor
