/*
 * Turns one DeviceSetup into a ManagedDevice without a device manager: homeDevice builds a
 * DiscoveredDevice record, creates the device from it, then sets driver, status, battery and alias
 * in turn. Setup fields left out keep their defaults, which give a connected USB mouse with a
 * validated driver, idle and without a battery reading.
 */
#pragma once

// Managed devices for the home page's tests, described in one line each:
//
//   auto mouse = test::homeDevice({.name = "MX Vertical", .status = DriverStatus::ready(), .percent = 80});

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

#include "ZorCore/Manager/ManagedDevice.h"

namespace zor::test {

enum class Driver { none, validated, identificationOnly };

struct DeviceSetup {
  const char* name = "Device";
  const char* id = nullptr;  // "dev:<name>" when not given
  DeviceClass deviceClass = DeviceClass::mouse;
  TransportKind transport = TransportKind::usb;
  bool connected = true;
  std::optional<QString> manufacturer{};
  std::optional<std::uint16_t> vendorID{};
  std::optional<std::uint16_t> productID{};
  Driver driver = Driver::validated;
  DriverStatus status = DriverStatus::idle();
  std::optional<int> percent{};
  std::optional<BatteryReading::CoarseLevel> level{};
  BatteryReading::ChargingState charging = BatteryReading::ChargingState::discharging;
  std::optional<BatteryParts> parts{};
  std::optional<QString> alias{};
};

inline std::shared_ptr<ManagedDevice> homeDevice(const DeviceSetup& s) {
  const QString name = QString::fromUtf8(s.name);
  // The identifier follows the name, so "Lift" becomes "dev:Lift". Two setups with the same name
  // get the same identifier unless one passes its own id.
  DiscoveredDevice record{.id = DeviceID(s.id ? QString::fromUtf8(s.id) : QStringLiteral("dev:") + name),
                          .name = name,
                          .manufacturer = s.manufacturer,
                          .vendorID = s.vendorID,
                          .productID = s.productID,
                          .transport = s.transport,
                          .deviceClass = s.deviceClass,
                          .isConnected = s.connected,
                          .osBatteryParts = s.parts,
                          .lastSeen = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC)};
  auto device = std::make_shared<ManagedDevice>(record, true, record.lastSeen);
  if (s.driver != Driver::none) {
    DriverDescriptor driver;
    driver.identifier = QStringLiteral("test.driver");
    driver.displayName = QStringLiteral("Test driver");
    driver.maturity = s.driver == Driver::identificationOnly ? DriverMaturity::identificationOnly
                                                             : DriverMaturity::validated;
    device->setDriver(driver);
  }
  // Without a driver the given status is ignored: Driver::none together with DriverStatus::ready()
  // still ends as noDriver.
  device->setStatus(s.driver == Driver::none ? DriverStatus::noDriver() : s.status);
  // A charging state alone makes no reading; a percent or a level is needed. When both are given,
  // the precision is percentage. The reading carries the record's fixed date, so it does not
  // depend on when the test runs.
  if (s.percent || s.level) {
    device->setBattery(BatteryReading(
        s.percent, s.level, s.charging, BatteryReading::Source::vendorProtocol(QStringLiteral("test.driver")),
        s.percent ? BatteryReading::Precision::percentage : BatteryReading::Precision::coarseLevel,
        record.lastSeen));
  }
  if (s.alias) device->setAlias(s.alias);
  return device;
}

}  // namespace zor::test
