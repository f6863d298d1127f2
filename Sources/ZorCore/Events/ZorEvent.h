/*
 * Models a device event as one value that holds one case out of a fixed set. Producers build it
 * through the static factories, which move their by-value arguments into the matching struct.
 * Consumers either visit value(), as the activity log does, or probe for a single case with
 * as<C>(). No method alters a stored case, so an event changes only when it is assigned or moved
 * as a whole.
 */
#pragma once

#include <QString>
#include <optional>
#include <variant>

#include "ZorCore/Model/BatteryReading.h"
#include "ZorCore/Model/DeviceID.h"
#include "ZorCore/Model/DriverStatus.h"

namespace zor {

// What the device manager tells the rest of the system about a device. A plain value, copied to
// every subscriber of the event bus.
class ZorEvent {
 public:
  struct DeviceDiscovered {
    DeviceID id;
    QString name;
    bool operator==(const DeviceDiscovered&) const = default;
  };
  struct DeviceConnected {
    DeviceID id;
    QString name;
    bool operator==(const DeviceConnected&) const = default;
  };
  struct DeviceDisconnected {
    DeviceID id;
    QString name;
    bool operator==(const DeviceDisconnected&) const = default;
  };
  struct DriverStatusChanged {
    DeviceID id;
    QString name;
    DriverStatus status;
    bool operator==(const DriverStatusChanged&) const = default;
  };
  // Kept apart from LowBattery although the fields are the same: the activity log drops this one
  // and shows the other as a warning.
  struct Battery {
    DeviceID id;
    QString name;
    BatteryReading reading;
    bool operator==(const Battery&) const = default;
  };
  struct LowBattery {
    DeviceID id;
    QString name;
    BatteryReading reading;
    bool operator==(const LowBattery&) const = default;
  };
  // The summary becomes the log message unchanged, so it must be ready for display.
  struct SettingApplied {
    DeviceID id;
    QString name;
    QString summary;
    bool operator==(const SettingApplied&) const = default;
  };
  // Id and name may be absent, so a consumer checks them before use.
  struct Failure {
    std::optional<DeviceID> id;
    std::optional<QString> name;
    QString message;
    bool operator==(const Failure&) const = default;
  };
  using Case = std::variant<DeviceDiscovered, DeviceConnected, DeviceDisconnected, DriverStatusChanged,
                            Battery, LowBattery, SettingApplied, Failure>;

  explicit ZorEvent(Case c) : case_(std::move(c)) {}

  static ZorEvent deviceDiscovered(DeviceID id, QString name) {
    return ZorEvent(DeviceDiscovered{std::move(id), std::move(name)});
  }
  static ZorEvent deviceConnected(DeviceID id, QString name) {
    return ZorEvent(DeviceConnected{std::move(id), std::move(name)});
  }
  static ZorEvent deviceDisconnected(DeviceID id, QString name) {
    return ZorEvent(DeviceDisconnected{std::move(id), std::move(name)});
  }
  static ZorEvent driverStatusChanged(DeviceID id, QString name, DriverStatus status) {
    return ZorEvent(DriverStatusChanged{std::move(id), std::move(name), std::move(status)});
  }
  static ZorEvent battery(DeviceID id, QString name, BatteryReading reading) {
    return ZorEvent(Battery{std::move(id), std::move(name), std::move(reading)});
  }
  static ZorEvent lowBattery(DeviceID id, QString name, BatteryReading reading) {
    return ZorEvent(LowBattery{std::move(id), std::move(name), std::move(reading)});
  }
  static ZorEvent settingApplied(DeviceID id, QString name, QString summary) {
    return ZorEvent(SettingApplied{std::move(id), std::move(name), std::move(summary)});
  }
  static ZorEvent failure(std::optional<DeviceID> id, std::optional<QString> name, QString message) {
    return ZorEvent(Failure{std::move(id), std::move(name), std::move(message)});
  }

  const Case& value() const { return case_; }
  // Null when the event holds another case: as<LowBattery>() on a Battery event gives null. The
  // pointer refers into this event, so it must not outlive it.
  template <typename C>
  const C* as() const {
    return std::get_if<C>(&case_);
  }

  // The case counts too: a connected and a disconnected event with the same id and name differ.
  bool operator==(const ZorEvent&) const = default;

 private:
  Case case_;
};

}  // namespace zor
