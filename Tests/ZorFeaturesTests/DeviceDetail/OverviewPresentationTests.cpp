/*
 * Checks the plain functions that turn a device into the text, rows and layout of its detail page.
 * Tests build a device with detailDevice(), in places copy its snapshot or driver, edit the copy
 * and set it back, then compare the returned values with literal ones, so wording, order and
 * number format are all part of the contract. Battery tests cover the card, its source line, the
 * system note and the history; info tests cover rows, driver data, capabilities and HID
 * interfaces. The last test checks flow(), which works on sizes alone and needs no device.
 */
#include <gtest/gtest.h>

#include "ZorFeatures/DeviceDetail/OverviewPresentation.h"
#include "ZorFeaturesTests/DeviceDetail/DeviceDetailFixtures.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using test::detailDevice;

// The card needs something to show, either a reading or earbud parts, and not a connection: the
// last device is disconnected and still gets the card through its parts.
TEST(BatteryPresentation, WhenTheCardShows) {
  EXPECT_FALSE(showsBatteryCard(*detailDevice({})));
  EXPECT_TRUE(showsBatteryCard(*detailDevice({.percent = 10})));
  EXPECT_TRUE(showsBatteryCard(*detailDevice({.connected = false, .parts = BatteryParts(1, 2, 3)})));
}

TEST(BatteryPresentation, SourceLine) {
  const auto exact = detailDevice({.percent = 80});
  EXPECT_EQ(batterySourceLine(*exact->battery()), u"Read from the device by Zorvane · exact percentage"_s);
  const auto coarse = detailDevice({.percent = 50, .coarse = true});
  EXPECT_EQ(
      batterySourceLine(*coarse->battery()),
      u"Read from the device by Zorvane · the device reports battery in steps, so this is approximate"_s);
}

// The note appears only where the system's number adds something to a reading taken from the
// device. An exact 75 beside a system 75 gives none, but a coarse 75 does, because the two equal
// numbers differ in precision. A reading that itself came from the system has nothing to be
// compared with. The literal percent sign matters because it stands in a text that also takes a
// number.
TEST(BatteryPresentation, SystemNoteShowsTheSystemsPercentWithALiteralPercentSign) {
  struct Case {
    const char* name;
    test::DetailSetup content;
    std::optional<QString> expected;
  };
  const QString with75 =
      u"macOS reports 75% for this device. The value above comes from the device itself."_s;
  const Case cases[] = {
      {"device 80, system 75", {.percent = 80, .osPercent = 75}, with75},
      {"equal", {.percent = 75, .osPercent = 75}, std::nullopt},
      {"coarse from the device, even when equal", {.percent = 75, .coarse = true, .osPercent = 75}, with75},
      {"a level without percent", {.level = BatteryReading::CoarseLevel::good, .osPercent = 75}, with75},
      {"reading from the system", {.percent = 80, .fromSystem = true, .osPercent = 75}, std::nullopt},
      {"no system percent", {.percent = 80}, std::nullopt},
      {"no reading", {.osPercent = 75}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(batteryNote(*detailDevice(c.content)), c.expected);
  }
}

// The samples share one device ID and count their minutes from the fixed fixture time, so
// timestamps are repeatable and differ only by the argument. A null percent stands for a reading
// that carried no percentage.
BatterySample sample(int minutes, std::optional<std::int64_t> percent, bool vendor) {
  return BatterySample{.deviceID = DeviceID(u"dev:x"_s),
                       .timestamp = test::fixtureNow().addSecs(minutes * 60),
                       .percent = percent,
                       .fromVendorProtocol = vendor};
}

// Two separate filters are checked. historySamples() picks by the source of the current reading,
// so that the two kinds are not mixed in one curve; historyPoints() then drops samples without a
// percentage. From the five stored samples a device reading keeps 0, 2 and 3, and of these only 0
// and 3 become points.
TEST(BatteryPresentation, HistoryKeepsTheReadingsKindAndDrawsPointsWithAPercentage) {
  const std::vector<BatterySample> stored{sample(0, 90, true), sample(1, 70, false),
                                          sample(2, std::nullopt, true), sample(3, 85, true),
                                          sample(4, 60, false)};
  const auto fromDevice = detailDevice({.percent = 85})->battery();
  const auto fromSystem = detailDevice({.percent = 60, .fromSystem = true})->battery();

  const auto vendor = historySamples(stored, fromDevice);
  EXPECT_EQ(vendor, (std::vector{stored[0], stored[2], stored[3]}));
  EXPECT_EQ(historySamples(stored, fromSystem), (std::vector{stored[1], stored[4]}));
  // Without a current reading the choice falls to the system's samples, the same result as for a
  // reading from the system.
  EXPECT_EQ(historySamples(stored, std::nullopt), (std::vector{stored[1], stored[4]}));

  const auto points = historyPoints(vendor);
  ASSERT_EQ(points.size(), 2u);
  // The x value is the timestamp in milliseconds since the epoch as a floating-point number, and
  // the y value is the percentage itself.
  EXPECT_EQ(points[0], QPointF(qreal(stored[0].timestamp.toMSecsSinceEpoch()), 90));
  EXPECT_EQ(points[1], QPointF(qreal(stored[3].timestamp.toMSecsSinceEpoch()), 85));

  // The chart's condition counts samples, not drawable points: one sample is too few, while two
  // are enough even if one of them has no percentage.
  EXPECT_FALSE(showsHistoryChart({stored[0]}));
  EXPECT_TRUE(showsHistoryChart({stored[0], stored[2]}));  // two samples, one point
  EXPECT_EQ(historyPoints({stored[0], stored[2]}).size(), 1u);
}

// Reads both texts as UTF-8, which labels such as "Firmware · Main" need for their middle dot. The
// flag defaults to false, so a test names it only for monospaced rows.
InfoRowContent row(const char* label, const char* value, bool mono = false) {
  return {QString::fromUtf8(label), QString::fromUtf8(value), mono};
}

TEST(InfoPresentation, SystemRows) {
  auto full = detailDevice({.name = "MX Master 3S",
                            .transport = TransportKind::bluetoothLE,
                            .manufacturer = u"Logitech"_s,
                            .vendorID = 0x046D,
                            .productID = 0xB034,
                            .sources = {DiscoverySourceKind::systemBluetooth, DiscoverySourceKind::hid}});
  // The record is a copy, so the edits below reach the device only through setSnapshot().
  auto record = full->snapshot();
  record.versionNumber = 263;
  record.bluetoothAddress = u"AA:BB:CC:DD:EE:FF"_s;
  record.serialNumber = u"SN1"_s;
  record.osFirmwareVersion = u"RBM 1.2"_s;
  full->setSnapshot(record);
  const auto rows = systemInfoRows(*full);
  // A fatal check, because the lines below index the rows up to 9 and would read past the end of a
  // shorter list.
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0], row("Name", "MX Master 3S"));
  EXPECT_EQ(rows[1], row("Manufacturer", "Logitech"));
  EXPECT_EQ(rows[2], row("Vendor:Product ID", "046D:B034", true));
  // The release number is printed in hexadecimal with four digits: 263 is 256 + 7, hence 0x0107.
  EXPECT_EQ(rows[3], row("Release number (HID)", "0x0107", true));
  EXPECT_EQ(rows[4], row("Connection", "Bluetooth LE"));
  EXPECT_EQ(rows[5], row("Bluetooth address", "AA:BB:CC:DD:EE:FF", true));
  EXPECT_EQ(rows[6], row("Serial number", "SN1", true));
  EXPECT_EQ(rows[7], row("Firmware (macOS)", "RBM 1.2"));
  // The sources were given with Bluetooth first, yet the text names HID first, so its order does
  // not follow the way the set was written.
  EXPECT_EQ(rows[8], row("Sources", "IOKit HID, macOS Bluetooth inventory"));
  // Only the label of this row is compared; its value is left open.
  EXPECT_EQ(rows[9].label, u"First seen"_s);

  // Only one ID known, an unknown transport, no sources.
  auto bare = detailDevice({.transport = TransportKind::unknown, .vendorID = 0x7FFE, .sources = {}});
  record = bare->snapshot();
  record.versionNumber = 5;
  bare->setSnapshot(record);
  const auto few = systemInfoRows(*bare);
  // Comparing the labels as a whole shows which rows are left out: with no product ID the combined
  // ID row is missing, while Connection and Sources stay and get a fallback text.
  std::vector<QString> labels;
  for (const auto& r : few) labels.push_back(r.label);
  EXPECT_EQ(labels, (std::vector<QString>{u"Name"_s, u"Release number (HID)"_s, u"Connection"_s, u"Sources"_s,
                                          u"First seen"_s}));
  EXPECT_EQ(few[1].value, u"0x0005"_s);
  EXPECT_EQ(few[2].value, u"Not reported while disconnected"_s);
  EXPECT_EQ(few[3].value, u"Known device (offline)"_s);
}

TEST(InfoPresentation, DriverInfo) {
  auto device = detailDevice({.status = DriverStatus::ready()});
  // A ready driver alone is not enough; the section waits until the device has reported something.
  EXPECT_FALSE(showsDriverInfo(*device));
  device->setDeviceInformation(DeviceInformation{
      .modelName = u"MX Master 3S"_s, .protocolVersion = u"4.5"_s, .items = {{u"Unit ID"_s, u"1A2B"_s}}});
  device->setFirmware({{u"Main"_s, u"RBM 24.1"_s}, {u"Bootloader"_s, u"BL 1.0"_s}});
  EXPECT_TRUE(showsDriverInfo(*device));
  const auto content = driverInfo(*device);
  EXPECT_EQ(content.title, u"Reported by the device"_s);
  EXPECT_EQ(content.subtitle, u"HID++ 2.0"_s);
  // The rows run model, protocol, then firmware in the order it was set. The free-form items do
  // not join them and go to the technical details.
  EXPECT_EQ(content.rows, (std::vector{row("Model", "MX Master 3S"), row("Protocol", "4.5"),
                                       row("Firmware · Main", "RBM 24.1", true),
                                       row("Firmware · Bootloader", "BL 1.0", true)}));
  EXPECT_EQ(content.technicalDetails, std::vector{row("Unit ID", "1A2B", true)});

  // A driver that only identifies changes the title and subtitle, even though firmware is known
  // here too.
  auto identified = detailDevice({.maturity = DriverMaturity::identificationOnly});
  identified->setFirmware({{u"Main"_s, u"1"_s}});
  const auto id = driverInfo(*identified);
  EXPECT_EQ(id.title, u"Identification"_s);
  EXPECT_EQ(id.subtitle, u"Nothing is sent to this device"_s);
  EXPECT_TRUE(id.technicalDetails.empty());
}

TEST(InfoPresentation, AccessibleDataSentences) {
  using K = DiscoverySourceKind;
  struct Case {
    std::set<DiscoverySourceKind> sources;
    std::optional<std::uint16_t> vendor;
    const char* expected;
  };
  // Each source contributes one clause, joined by semicolons in a fixed order, and a known vendor
  // ID adds the last one. The third case lists its sources in another order than the sentence, and
  // the fourth has an ID but no source, so its sentence holds the ID clause alone.
  const Case cases[] = {
      {{}, std::nullopt, "macOS reports no further data for this device."},
      {{K::logitechReceiver},
       0x046D,
       "Available without a driver: the receiver's pairing list (name, model ID and slot); USB/Bluetooth "
       "vendor "
       "and product IDs."},
      {{K::systemBluetooth, K::logitechReceiver, K::hid},
       0x046D,
       "Available without a driver: HID interfaces and report sizes (IOKit); the receiver's pairing list "
       "(name, "
       "model ID and slot); pairing state, Bluetooth address, firmware string and, for some devices, the "
       "battery "
       "level that macOS tracks; USB/Bluetooth vendor and product IDs."},
      {{}, 0x054C, "Available without a driver: USB/Bluetooth vendor and product IDs."},
  };
  for (const auto& c : cases) {
    // The product ID stays unset: the vendor ID by itself brings in the clause on both IDs.
    DiscoveredDevice d{.name = u"x"_s, .vendorID = c.vendor, .sources = c.sources};
    EXPECT_EQ(accessibleData(d), QString::fromUtf8(c.expected));
  }
}

TEST(InfoPresentation, CapabilitiesFormsAndSortedPills) {
  EXPECT_EQ(capabilitiesCard(*detailDevice({.maturity = std::nullopt})).form,
            CapabilitiesContent::Form::noDriver);
  const auto identified = capabilitiesCard(*detailDevice({.maturity = DriverMaturity::identificationOnly}));
  EXPECT_EQ(identified.form, CapabilitiesContent::Form::identified);
  EXPECT_EQ(identified.title, u"Identified, not configurable yet"_s);
  EXPECT_EQ(identified.text, u"Test driver. Written from the protocol notes."_s);

  auto mouse = detailDevice({.percent = 80});
  // The driver is copied, given its capabilities and set again, since changing the copy does not
  // touch the device.
  auto driver = *mouse->driver();
  driver.declaredCapabilities = {DeviceCapability::dpiConfiguration, DeviceCapability::buttonMapping,
                                 DeviceCapability::batteryMonitoring};
  mouse->setDriver(driver);
  // Three capabilities are declared but four pills come back, because the connection status is
  // added. The flag in each pill tells offered from merely declared, and offered ones carry the
  // checkmark in place of their own symbol.
  auto content = capabilitiesCard(*mouse);
  EXPECT_EQ(content.form, CapabilitiesContent::Form::capabilities);
  EXPECT_EQ(content.subtitle, u"Declared by Test driver. Verified when the driver connects."_s);
  // Battery is offered through the reading, the connection status by every connected device; the
  // rest is only declared. Sorted by name.
  EXPECT_EQ(content.pills,
            (std::vector<CapabilityPill>{{u"Battery"_s, true, u"checkmark"_s},
                                         {u"Buttons"_s, false, u"button.programmable"_s},
                                         {u"Connection status"_s, true, u"checkmark"_s},
                                         {u"Pointer sensitivity (DPI)"_s, false, u"scope"_s}}));
  // Becoming ready changes the subtitle from declared to verified; the driver and its capabilities
  // stay the same.
  mouse->setStatus(DriverStatus::ready());
  EXPECT_EQ(capabilitiesCard(*mouse).subtitle, u"Verified on this device by Test driver"_s);
}

// Each usage is written as page/usage in four hexadecimal digits, with two spaces between pairs.
// The final flag is true for the interface on page 0xFF00, which lies in the range HID reserves
// for vendors, and false for the one with standard pages. A report size of 0 is still printed.
TEST(InfoPresentation, HIDRows) {
  DiscoveredDevice d{.hidInterfaces = {{.registryID = 1,
                                        .usages = {{0x0001, 0x0002}, {0x0001, 0x0006}},
                                        .maxInputReportSize = 8,
                                        .maxOutputReportSize = 0,
                                        .maxFeatureReportSize = 1},
                                       {.registryID = 2,
                                        .usages = {{0xFF00, 0x0001}},
                                        .maxInputReportSize = 20,
                                        .maxOutputReportSize = 20,
                                        .maxFeatureReportSize = 0}}};
  EXPECT_EQ(hidInterfacesTitle(d), u"HID interfaces (2)"_s);
  EXPECT_EQ(hidRows(d), (std::vector<HIDRowContent>{
                            {u"0x0001/0x0002  0x0001/0x0006"_s, u"in 8 · out 0 · feat 1"_s, false},
                            {u"0xFF00/0x0001"_s, u"in 20 · out 20 · feat 0"_s, true}}));
}

// The arguments are the item sizes, the available width if there is one, and the gap used both
// between items and between rows. The result holds the top-left position of each item and then the
// total size.
TEST(FlowMaths, WrapsWhereTheNextItemWouldPassTheEdge) {
  // With a gap of 6 the second item spans 46 to 86. A second row starts at 20 + 6 = 26 and ends at
  // 46.
  const QSize item(40, 20);
  // Two share the first row (the second ends at 86); the third would end at 132 and starts row two.
  EXPECT_EQ(flow({item, item, item}, 100, 6), (Flow{{{0, 0}, {46, 0}, {0, 26}}, {86, 46}}));
  // Ending exactly at the edge stays on the row.
  EXPECT_EQ(flow({item, item}, 86, 6), (Flow{{{0, 0}, {46, 0}}, {86, 20}}));
  // An item wider than the width sits alone at the start of its row; the size passes the width.
  EXPECT_EQ(flow({QSize(150, 10), item}, 100, 6), (Flow{{{0, 0}, {0, 16}}, {150, 36}}));
  // No items give a zero size, with no gap left over.
  EXPECT_EQ(flow({}, 100, 6), (Flow{{}, {0, 0}}));
  // Without a width everything is on one row; rows take their tallest item.
  EXPECT_EQ(flow({item, QSize(10, 30), item}, std::nullopt, 6),
            (Flow{{{0, 0}, {46, 0}, {62, 0}}, {102, 30}}));
  // Row one is 60 + 6 + 30 = 96 wide and 30 high, set by its taller item. The third would end at
  // 142, so it moves down to 30 + 6 = 36 and the total height is 56.
  EXPECT_EQ(flow({QSize(60, 30), QSize(30, 10), item}, 100, 6), (Flow{{{0, 0}, {66, 0}, {0, 36}}, {96, 56}}));
}

}  // namespace
}  // namespace zor
