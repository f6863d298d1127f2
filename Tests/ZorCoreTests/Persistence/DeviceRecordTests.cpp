/*
 * Pins the stored JSON of a known device and of a battery sample, and the two conversions around
 * them: a device record turned into an offline snapshot, and a battery reading turned into a
 * sample. Each form is compared in both directions, so writing and reading have to change
 * together. The failure tests start from a good record and spoil one key at a time, which ties
 * each expected error to that key.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ZorCore/Persistence/BatterySample.h"
#include "ZorCore/Persistence/KnownDevice.h"
#include "ZorCore/Support/Coding.h"

namespace zor {
namespace {

QJsonObject parse(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Dates in the stored form count seconds from 2001-01-01 UTC.
QDateTime refDate(qint64 seconds) {
  // Building the date in UTC keeps the expected seconds independent of the time zone of the
  // machine.
  return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).addSecs(seconds);
}

// --- KnownDevice ---

const KnownDevice mouse{
    .id = DeviceID("hid:046D:B034:1"),
    .name = "MX Vertical",
    .alias = "Desk mouse",
    .vendorID = 0x046D,
    .productID = 0xB034,
    .transport = TransportKind::bluetoothLE,
    .deviceClass = DeviceClass::mouse,
    .driverIdentifier = "logitech.mx-vertical",
    .bluetoothAddress = "AA:BB:CC:DD:EE:FF",
    .firstSeen = refDate(600000000),
    .lastSeen = refDate(700000000),
    .lastConnected = refDate(650000000),
    .autoConnect = false,
};

// The IDs are stored as plain decimal numbers: 0x046D is 1133 and 0xB034 is 45108. The device ID
// is wrapped in an object with a rawValue key.
TEST(KnownDeviceTest, JsonForm) {
  const QJsonObject expected = parse(R"({
      "id": {"rawValue": "hid:046D:B034:1"}, "name": "MX Vertical", "alias": "Desk mouse",
      "vendorID": 1133, "productID": 45108, "transport": "bluetoothLE", "deviceClass": "mouse",
      "driverIdentifier": "logitech.mx-vertical", "bluetoothAddress": "AA:BB:CC:DD:EE:FF",
      "firstSeen": 600000000, "lastSeen": 700000000, "lastConnected": 650000000, "autoConnect": false
  })");
  EXPECT_EQ(toJson(mouse), expected);
  EXPECT_EQ(fromJson<KnownDevice>(expected), mouse);

  // Leaves the alias, both numeric IDs, the driver identifier, the Bluetooth address and the last
  // connection unset. Their keys must be missing from the JSON, not written as null, and reading
  // must accept that.
  const KnownDevice bare{.id = DeviceID("x"),
                         .name = "X",
                         .transport = TransportKind::usb,
                         .deviceClass = DeviceClass::keyboard,
                         .firstSeen = refDate(1),
                         .lastSeen = refDate(2),
                         .autoConnect = true};
  const QJsonObject bareJson =
      parse(R"({"id":{"rawValue":"x"},"name":"X","transport":"usb","deviceClass":"keyboard",
                                         "firstSeen":1,"lastSeen":2,"autoConnect":true})");
  EXPECT_EQ(toJson(bare), bareJson);
  EXPECT_EQ(fromJson<KnownDevice>(bareJson), bare);
}

TEST(KnownDeviceTest, RequiredKeysAndTypes) {
  const QJsonObject good = toJson(mouse).toObject();
  // These are the keys that the bare record above still writes; leaving one out is an error, not a
  // reason to fall back to a default.
  for (const char* key : {"id", "name", "transport", "deviceClass", "firstSeen", "lastSeen", "autoConnect"}) {
    QJsonObject missing = good;
    missing.remove(key);
    EXPECT_THROW(fromJson<KnownDevice>(missing), DecodingError) << key;
  }
  // 70000 does not fit in 16 bits, "serial" is no known transport, a bare string is not the
  // wrapped ID object, and the number 1 is not accepted as a boolean.
  const std::pair<const char*, QJsonValue> mistyped[] = {
      {"vendorID", 70000},
      {"transport", "serial"},
      {"id", "hid:1"},
      {"autoConnect", 1},
  };
  for (const auto& [key, value] : mistyped) {
    QJsonObject bad = good;
    bad.insert(key, value);
    EXPECT_THROW(fromJson<KnownDevice>(bad), DecodingError) << key;
  }
}

TEST(KnownDeviceTest, OfflineSnapshotCarriesTheReportedNameAndIsNeverConnected) {
  // The snapshot takes the reported name "MX Vertical" even though the record has the alias "Desk
  // mouse". Its last seen date is the stored one, and no sources or HID interfaces are carried.
  const DiscoveredDevice offline = mouse.offlineSnapshot();
  DiscoveredDevice expected;
  expected.id = mouse.id;
  expected.name = "MX Vertical";
  expected.vendorID = 0x046D;
  expected.productID = 0xB034;
  expected.transport = TransportKind::bluetoothLE;
  expected.deviceClass = DeviceClass::mouse;
  expected.isConnected = false;
  expected.bluetoothAddress = "AA:BB:CC:DD:EE:FF";
  expected.lastSeen = refDate(700000000);
  EXPECT_EQ(offline, expected);
  EXPECT_TRUE(offline.sources.empty());
  EXPECT_TRUE(offline.hidInterfaces.empty());
}

// --- BatterySample ---

TEST(BatterySampleTest, FromReadingAndJsonForm) {
  // The device ID is passed separately because the reading is built without one. The sample takes
  // its timestamp from the reading and reduces the source to a flag, so the driver identifier
  // given here does not reach the sample.
  const BatteryReading vendor(42, std::nullopt, BatteryReading::ChargingState::charging,
                              BatteryReading::Source::vendorProtocol("logitech.mx-vertical"),
                              BatteryReading::Precision::percentage, refDate(700000000));
  const BatterySample sample = BatterySample::fromReading(DeviceID("hid:1"), vendor);
  EXPECT_EQ(sample, (BatterySample{.deviceID = DeviceID("hid:1"),
                                   .timestamp = refDate(700000000),
                                   .percent = 42,
                                   .charging = BatteryReading::ChargingState::charging,
                                   .fromVendorProtocol = true}));
  const QJsonObject expected = parse(R"({"deviceID":{"rawValue":"hid:1"},"timestamp":700000000,"percent":42,
                                         "charging":"charging","fromVendorProtocol":true})");
  EXPECT_EQ(toJson(sample), expected);
  EXPECT_EQ(fromJson<BatterySample>(expected), sample);

  // A coarse reading has a level and no percentage. The sample keeps that difference: the level is
  // written as "low" and the percent key is left out entirely.
  const BatteryReading os(
      std::nullopt, BatteryReading::CoarseLevel::low, BatteryReading::ChargingState::discharging,
      BatteryReading::Source::operatingSystem(), BatteryReading::Precision::coarseLevel, refDate(5));
  const BatterySample fromOS = BatterySample::fromReading(DeviceID("hid:1"), os);
  EXPECT_FALSE(fromOS.fromVendorProtocol);
  EXPECT_EQ(fromOS.level, BatteryReading::CoarseLevel::low);
  EXPECT_EQ(fromOS.percent, std::nullopt);
  EXPECT_EQ(toJson(fromOS).toObject().value("level"), QJsonValue("low"));
  EXPECT_FALSE(toJson(fromOS).toObject().contains("percent"));

  // The flag has to be present in the JSON; a sample without it is refused instead of being read
  // as false.
  QJsonObject missing = expected;
  missing.remove("fromVendorProtocol");
  EXPECT_THROW(fromJson<BatterySample>(missing), DecodingError);
}

}  // namespace
}  // namespace zor
