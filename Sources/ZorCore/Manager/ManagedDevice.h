#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "ZorCore/Capabilities/CapabilityHandles.h"
#include "ZorCore/Capabilities/DeviceCapability.h"
#include "ZorCore/Capabilities/DeviceInformation.h"
#include "ZorCore/Drivers/DeviceModel.h"
#include "ZorCore/Drivers/DriverDescriptor.h"
#include "ZorCore/Drivers/DriverMatch.h"
#include "ZorCore/Drivers/DriverSession.h"
#include "ZorCore/Model/BatteryReading.h"
#include "ZorCore/Model/ButtonGestureTracker.h"
#include "ZorCore/Model/DiscoveredDevice.h"
#include "ZorCore/Model/DriverStatus.h"
#include "ZorCore/Persistence/BatterySample.h"
#include "ZorCore/Support/TaskHandle.h"

namespace zor {

// The observable state of one device, owned and written by the device manager on the main thread
// and read by the pages. Each observed field's setter emits changed() only when the value differs
// (handles, which have no equality, emit on every write). The public data members at the end are the
// manager's own bookkeeping and notify nobody.
class ManagedDevice final : public QObject {
  Q_OBJECT

 public:
  ManagedDevice(DiscoveredDevice snapshot, bool isPresent, QDateTime firstSeen, QObject* parent = nullptr);

  // A present sample device, first seen now, for a page that shows one.
  static std::unique_ptr<ManagedDevice> preview(DiscoveredDevice snapshot, std::optional<BatteryReading> battery);

  const DeviceID& id() const { return id_; }

  const DiscoveredDevice& snapshot() const { return snapshot_; }
  void setSnapshot(DiscoveredDevice value);
  bool isPresent() const { return isPresent_; }
  void setIsPresent(bool value);
  const std::optional<DriverDescriptor>& driver() const { return driver_; }
  void setDriver(std::optional<DriverDescriptor> value);
  const std::optional<DriverMatch>& match() const { return match_; }
  void setMatch(std::optional<DriverMatch> value);
  const DriverStatus& status() const { return status_; }
  void setStatus(DriverStatus value);
  const CapabilityHandles& handles() const { return handles_; }
  void setHandles(CapabilityHandles value);
  const std::optional<BatteryReading>& battery() const { return battery_; }
  void setBattery(std::optional<BatteryReading> value);
  const std::optional<DeviceInformation>& deviceInformation() const { return deviceInformation_; }
  void setDeviceInformation(std::optional<DeviceInformation> value);
  const std::vector<FirmwareComponent>& firmware() const { return firmware_; }
  void setFirmware(std::vector<FirmwareComponent> value);
  const std::optional<QDateTime>& lastUpdated() const { return lastUpdated_; }
  void setLastUpdated(std::optional<QDateTime> value);
  const std::optional<QString>& lastError() const { return lastError_; }
  void setLastError(std::optional<QString> value);
  const QDateTime& firstSeen() const { return firstSeen_; }
  void setFirstSeen(QDateTime value);
  const std::optional<QString>& alias() const { return alias_; }
  void setAlias(std::optional<QString> value);
  bool autoConnect() const { return autoConnect_; }
  void setAutoConnect(bool value);

  // Derived on every read.
  bool hasDriver() const { return driver_.has_value(); }
  bool isConnected() const { return isPresent_ && snapshot_.isConnected; }
  bool isControllable() const;
  QString displayName() const;
  QString modelName() const;
  QString statusText() const;
  DeviceClass deviceClass() const;
  TransportKind displayTransport() const;
  std::set<DeviceCapability> capabilities() const;

  // --- bookkeeping of the device manager ---
  std::shared_ptr<DriverSession> session;
  // Token of the current connection attempt: a session that returns after a newer attempt is discarded.
  std::optional<QUuid> sessionToken;
  std::optional<TaskHandle> eventsTask;
  std::optional<QDateTime> lastVendorBatteryRead;
  std::optional<BatterySample> lastPersistedSample;
  bool lowBatteryNotified = false;
  ButtonGestureTracker gestureTracker;
  std::int64_t consecutiveFailures = 0;
  std::optional<QDateTime> nextRetry;
  std::optional<QDateTime> lastPersisted;
  // Set when the user disconnected by hand: no automatic connection until they connect again or the
  // system reports the device connected again.
  bool userDisconnected = false;

 signals:
  void changed();

 private:
  template <typename T>
  void assign(T& field, T value);
  bool identificationOnly() const;
  const DeviceModel* matchingModel() const;

  DeviceID id_;
  DiscoveredDevice snapshot_;
  bool isPresent_;
  std::optional<DriverDescriptor> driver_;
  std::optional<DriverMatch> match_;
  DriverStatus status_ = DriverStatus::noDriver();
  CapabilityHandles handles_ = CapabilityHandles::none();
  std::optional<BatteryReading> battery_;
  std::optional<DeviceInformation> deviceInformation_;
  std::vector<FirmwareComponent> firmware_;
  std::optional<QDateTime> lastUpdated_;
  std::optional<QString> lastError_;
  QDateTime firstSeen_;
  std::optional<QString> alias_;
  bool autoConnect_ = true;
};

}  // namespace zor
