/*
 * Checks how two Sony Bluetooth drivers claim discovered devices and what their descriptors
 * declare. One table of invented device records goes through the match function of both drivers,
 * and two of its rows then go through a registry that holds both, to show which driver wins. The
 * second test compares the two descriptors with each other and with the drivers' own identifiers.
 * Matching works on the record alone, so no connection is opened.
 */
#include <gtest/gtest.h>

#include "ZorCore/Drivers/DriverRegistry.h"
#include "ZorDrivers/Sony/SonyMDRGenericDriver.h"
#include "ZorDrivers/Sony/SonyWH1000XM5Driver.h"

namespace zor {
namespace {

// The defaults satisfy the address and vendor conditions, so a row states just what it is about.
// The id keeps the address text even when the address argument is nullopt, so a driver that looked
// at the id instead of bluetoothAddress would fail the row without an address.
DiscoveredDevice sonyDevice(std::optional<std::uint16_t> productID, TransportKind transport,
                            DeviceClass deviceClass,
                            std::optional<QString> address = QStringLiteral("AC:80:0A:00:00:01"),
                            std::optional<std::uint16_t> vendorID = 0x054C) {
  DiscoveredDevice d;
  d.id = DeviceID(QStringLiteral("bt:AC:80:0A:00:00:01"));
  d.name = QStringLiteral("Headphones");
  d.vendorID = vendorID;
  d.productID = productID;
  d.transport = transport;
  d.deviceClass = deviceClass;
  d.bluetoothAddress = address;
  return d;
}

TEST(SonyDrivers, MatchWhatTheyServe) {
  const SonyWH1000XM5Driver xm5;
  const SonyMDRGenericDriver generic;
  const QString genericReason =
      QStringLiteral("Sony Bluetooth audio device; MDR v2 support is checked when connecting");
  struct Case {
    const char* name;
    DiscoveredDevice device;
    // nullopt means that the driver must not claim the device at all, which is different from a
    // match with a low score.
    std::optional<DriverMatch> xm5;
    std::optional<std::int64_t> generic;
  };
  // Rows 0 and 2 are used again by index in the registry check below, so add new rows at the end.
  // An unknown transport is still accepted, while Bluetooth LE is refused.
  const Case cases[] = {
      {"WH-1000XM5", sonyDevice(0x0DF0, TransportKind::bluetoothClassic, DeviceClass::headphones),
       DriverMatch{100, QStringLiteral("WH-1000XM5: VID/PID 054C:0DF0 over Bluetooth")}, 50},
      {"WH-1000XM5 of unknown transport", sonyDevice(0x0DF0, TransportKind::unknown, DeviceClass::headphones),
       DriverMatch{100, QStringLiteral("WH-1000XM5: VID/PID 054C:0DF0 over Unknown")}, 50},
      {"another Sony headset", sonyDevice(0x0CD3, TransportKind::bluetoothClassic, DeviceClass::headset),
       std::nullopt, 50},
      {"without a Bluetooth address",
       sonyDevice(0x0CD3, TransportKind::bluetoothClassic, DeviceClass::headset, std::nullopt), std::nullopt,
       std::nullopt},
      {"a Sony mouse", sonyDevice(0x0CD3, TransportKind::bluetoothClassic, DeviceClass::mouse), std::nullopt,
       std::nullopt},
      {"over Bluetooth LE", sonyDevice(0x0CD3, TransportKind::bluetoothLE, DeviceClass::headphones),
       std::nullopt, std::nullopt},
      {"another vendor",
       sonyDevice(0x0DF0, TransportKind::bluetoothClassic, DeviceClass::headphones,
                  QStringLiteral("AC:80:0A:00:00:01"), 0x046D),
       std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(xm5.match(c.device), c.xm5);
    const auto g = generic.match(c.device);
    // Presence is compared on its own, because the next check runs just when both sides hold a
    // value and would pass over a driver that matched unexpectedly.
    EXPECT_EQ(g.has_value(), c.generic.has_value());
    if (g && c.generic) EXPECT_EQ(*g, (DriverMatch{*c.generic, genericReason}));
  }

  // In the built-in order the model driver wins the headphones both claim.
  DriverRegistry registry(
      {std::make_shared<SonyWH1000XM5Driver>(), std::make_shared<SonyMDRGenericDriver>()});
  // Row 0 is matched by both drivers, with 100 against 50.
  const auto best = registry.bestMatch(cases[0].device);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->driver->descriptor().identifier, QStringLiteral("sony.wh-1000xm5"));
  // The model driver does not match this row, which leaves the generic one as the single
  // candidate.
  EXPECT_EQ(registry.bestMatch(cases[2].device)->driver->descriptor().identifier,
            QStringLiteral("sony.mdr-v2"));
}

TEST(SonyDrivers, DescribeThemselves) {
  const auto& xm5 = SonyWH1000XM5Driver().descriptor();
  const auto& generic = SonyMDRGenericDriver().descriptor();
  EXPECT_EQ(xm5.identifier, SonyWH1000XM5Driver::identifier);
  EXPECT_EQ(generic.identifier, SonyMDRGenericDriver::identifier);
  EXPECT_EQ(xm5.maturity, DriverMaturity::validated);
  EXPECT_EQ(generic.maturity, DriverMaturity::experimental);
  EXPECT_FALSE(xm5.isGeneric);
  EXPECT_TRUE(generic.isGeneric);
  EXPECT_EQ(xm5.testedFirmware, QStringList{QStringLiteral("2.5.1")});
  EXPECT_TRUE(generic.supportedModels.empty());
  // Both drivers declare the same set. It is the upper limit of what they may offer: the handles a
  // given device gets are decided by probing when a session connects.
  const std::set<DeviceCapability> declared = {
      DeviceCapability::batteryMonitoring,   DeviceCapability::deviceInformation,
      DeviceCapability::firmwareInformation, DeviceCapability::noiseCancellation,
      DeviceCapability::ambientSound,        DeviceCapability::equalizer,
      DeviceCapability::speakToChat};
  for (const auto* d : {&xm5, &generic}) {
    EXPECT_EQ(d->declaredCapabilities, declared);
    EXPECT_EQ(d->requirements, (std::set<ConnectionRequirement>{ConnectionRequirement::bluetooth,
                                                                ConnectionRequirement::deviceConnected}));
    EXPECT_EQ(d->transports, std::set<TransportKind>{TransportKind::bluetoothClassic});
    EXPECT_EQ(d->protocolName, QStringLiteral("Sony MDR v2 (RFCOMM)"));
  }
}

}  // namespace
}  // namespace zor
