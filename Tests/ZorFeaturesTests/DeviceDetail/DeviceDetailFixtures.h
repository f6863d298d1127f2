/*
 * Builds a ManagedDevice straight from a plain setup, without a manager or a running driver. The
 * setup first becomes a discovery record, and then driver, status and battery are put on the
 * device in that order. All timestamps come from one fixed moment, so results do not vary with the
 * clock.
 */
#pragma once

// Managed devices for the device page's tests, described in one line each:
//
//   auto mouse = test::detailDevice({.name = "MX Master", .status = DriverStatus::ready(), .percent = 80});
//   auto bare = test::detailDevice({.name = "Gadget", .maturity = std::nullopt});   // no driver

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

#include "ZorCore/Manager/ManagedDevice.h"

namespace zor::test {

// Designated initialisers must name the fields in the order declared here, so reordering them
// breaks the callers. The defaults describe a connected USB mouse with a validated but idle driver
// and no battery reading.
struct DetailSetup {
  const char* name = "Device";
  DeviceClass deviceClass = DeviceClass::mouse;
  TransportKind transport = TransportKind::usb;
  bool connected = true;
  std::optional<QString> manufacturer{};
  std::optional<std::uint16_t> vendorID{};
  std::optional<std::uint16_t> productID{};
  std::optional<DriverMaturity> maturity = DriverMaturity::validated;  // none: no driver
  bool generic = false;
  DriverStatus status = DriverStatus::idle();
  std::optional<int> percent{};
  std::optional<BatteryReading::CoarseLevel> level{};
  BatteryReading::ChargingState charging = BatteryReading::ChargingState::discharging;
  bool coarse = false;      // the device reports battery in steps
  bool fromSystem = false;  // the reading came from the operating system
  // Goes into the discovery record only. It does not create a battery reading by itself; percent
  // or level does that.
  std::optional<int> osPercent{};
  std::optional<BatteryParts> parts{};
  std::set<DiscoverySourceKind> sources{DiscoverySourceKind::hid};
};

inline const QDateTime& fixtureNow() {
  static const QDateTime now(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
  return now;
}

inline DriverDescriptor fixtureDriver(DriverMaturity maturity, bool generic = false) {
  DriverDescriptor driver;
  driver.identifier = QStringLiteral("test.driver");
  driver.displayName = QStringLiteral("Test driver");
  driver.protocolName = QStringLiteral("HID++ 2.0");
  driver.sourceNotes = QStringLiteral("Written from the protocol notes.");
  driver.maturity = maturity;
  driver.isGeneric = generic;
  return driver;
}

// The identifier is derived from the name, for example "dev:MX Master", so two setups with the
// same name describe the same ID.
inline std::shared_ptr<ManagedDevice> detailDevice(const DetailSetup& s) {
  const QString name = QString::fromUtf8(s.name);
  DiscoveredDevice record{.id = DeviceID(QStringLiteral("dev:") + name),
                          .name = name,
                          .manufacturer = s.manufacturer,
                          .vendorID = s.vendorID,
                          .productID = s.productID,
                          .transport = s.transport,
                          .deviceClass = s.deviceClass,
                          .isConnected = s.connected,
                          .osBatteryPercent = s.osPercent,
                          .osBatteryParts = s.parts,
                          .sources = s.sources,
                          .lastSeen = fixtureNow()};
  auto device = std::make_shared<ManagedDevice>(record, true, fixtureNow());
  if (s.maturity) device->setDriver(fixtureDriver(*s.maturity, s.generic));
  // Without a driver the status in the setup is ignored, so a device cannot be ready with no
  // driver behind it.
  device->setStatus(s.maturity ? s.status : DriverStatus::noDriver());
  // With neither a percentage nor a level no reading is set at all, which differs from a reading
  // that has no value.
  if (s.percent || s.level) {
    // The precision is a percentage only when a number is given and coarse is off. A 50 with
    // coarse set, or a level alone, is marked as coarse.
    device->setBattery(
        BatteryReading(s.percent, s.level, s.charging,
                       s.fromSystem ? BatteryReading::Source::operatingSystem()
                                    : BatteryReading::Source::vendorProtocol(QStringLiteral("test.driver")),
                       s.percent && !s.coarse ? BatteryReading::Precision::percentage
                                              : BatteryReading::Precision::coarseLevel,
                       fixtureNow()));
  }
  return device;
}

}  // namespace zor::test
