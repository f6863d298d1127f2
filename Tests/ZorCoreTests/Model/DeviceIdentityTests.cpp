/*
 * Checks the value types that describe a found device: its identifier, the kind enums with their
 * texts, battery levels, HID usages and interfaces, and the record that gathers them. Each test
 * builds its own values, so the order of the tests does not matter. The JSON checks cover round
 * trips as well as texts that must be refused.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "ZorCore/Model/DiscoveredDevice.h"
#include "ZorCore/Support/Coding.h"

namespace zor {
namespace {

// bluetooth() only rewrites the text and puts "bt:" in front; it does not check for an address.
// Both spellings of an address therefore give the same ID, while an empty string yields the bare
// prefix.
TEST(DeviceID, BluetoothFormUpperCasesAndSwapsDashes) {
  EXPECT_EQ(DeviceID::bluetooth("a4-c1-38-0b-22-ff").rawValue(), "bt:A4:C1:38:0B:22:FF");
  EXPECT_EQ(DeviceID::bluetooth("A4:C1:38:0B:22:FF"), DeviceID("bt:A4:C1:38:0B:22:FF"));
  EXPECT_EQ(DeviceID::bluetooth("").rawValue(), "bt:");
  EXPECT_EQ(DeviceID::bluetooth("not an address").description(), "bt:NOT AN ADDRESS");
}

TEST(DeviceID, EqualityHashingAndOrderFollowTheText) {
  EXPECT_EQ(qHash(DeviceID("bt:A")), qHash(DeviceID("bt:A")));
  // Two equal IDs collapse into one entry only if equality and hash agree.
  EXPECT_EQ(QSet<DeviceID>({DeviceID("x"), DeviceID("x")}).size(), 1);
  EXPECT_LT(DeviceID("bt:A"), DeviceID("bt:B"));
  EXPECT_LT(DeviceID("bt:A"), DeviceID("bt:AB"));
  EXPECT_LT(DeviceID("Z"), DeviceID("a"));  // byte order, not letter order
}

TEST(DeviceKinds, TablesAndTests) {
  EXPECT_EQ(allCases<TransportKind>().size(), 5u);
  EXPECT_EQ(displayName(TransportKind::wirelessReceiver), "2.4 GHz receiver");
  EXPECT_EQ(symbolName(TransportKind::bluetoothLE), "dot.radiowaves.left.and.right");
  EXPECT_EQ(decodeJson<TransportKind>("\"bluetoothLE\""), TransportKind::bluetoothLE);
  // Raw values must match in full and in case: "bluetooth" is not taken for bluetoothLE, nor
  // "Mouse" for the mouse class.
  EXPECT_THROW((void)decodeJson<TransportKind>("\"bluetooth\""), DecodingError);
  EXPECT_THROW((void)decodeJson<DeviceClass>("\"Mouse\""), DecodingError);
  EXPECT_EQ(displayName(DeviceClass::other), "Device");
  EXPECT_EQ(displayName(DiscoverySourceKind::systemBluetooth), "macOS Bluetooth inventory");
  // An empty symbol name is a valid result for a discovery source, whereas the loop below demands
  // one for each device class.
  EXPECT_EQ(symbolName(DiscoverySourceKind::hid), "");

  // A class newly added to allCases is expected here to be a peripheral without audio unless these
  // conditions are changed too.
  for (DeviceClass c : allCases<DeviceClass>()) {
    EXPECT_EQ(isAudio(c), c == DeviceClass::headphones || c == DeviceClass::headset)
        << rawValue(c).toStdString();
    const bool peripheral = c != DeviceClass::receiver && c != DeviceClass::phone && c != DeviceClass::other;
    EXPECT_EQ(isPeripheral(c), peripheral) << rawValue(c).toStdString();
    EXPECT_FALSE(displayName(c).isEmpty());
    EXPECT_FALSE(symbolName(c).isEmpty());
  }
}

TEST(BatteryParts, ClampsAndReportsInPartOrder) {
  // The arguments are left, right and case. The missing right earbud is left out of the report
  // rather than shown as 0, and the case's 10 does not count as an earbud, so the lowest is 40.
  const BatteryParts parts(40, std::nullopt, 10);
  EXPECT_EQ(parts.lowestEarbud(), 40);
  EXPECT_EQ(parts.reported(), (std::vector<std::pair<BatteryParts::Part, int>>{
                                  {BatteryParts::Part::left, 40}, {BatteryParts::Part::chargingCase, 10}}));
  EXPECT_FALSE(parts.isEmpty());
  EXPECT_EQ(parts[BatteryParts::Part::right], std::nullopt);

  const BatteryParts none;
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(none.lowestEarbud(), std::nullopt);
  // Levels are clamped to 0 through 100; a negative one becomes 0 and is not treated as unknown.
  EXPECT_EQ(BatteryParts(120, -3).left(), 100);
  EXPECT_EQ(BatteryParts(120, -3).right(), 0);
  EXPECT_EQ(BatteryParts(70, 30, 5).lowestEarbud(), 30);
  EXPECT_EQ(BatteryParts(std::nullopt, std::nullopt, 5).lowestEarbud(), std::nullopt);
  EXPECT_EQ(shortName(BatteryParts::Part::chargingCase), "Case");
  EXPECT_EQ(displayName(BatteryParts::Part::left), "Left earbud");
}

TEST(HIDUsage, VendorPagesAndPrintedForm) {
  // Vendor-defined usage pages start at 0xFF00, so 0xFEFF is the last page below them.
  EXPECT_TRUE((HIDUsage{0xFF00, 0}.isVendorDefined()));
  EXPECT_FALSE((HIDUsage{0xFEFF, 0}.isVendorDefined()));
  EXPECT_EQ((HIDUsage{0xFF43, 0x0202}.description()), "0xFF43/0x0202");
  EXPECT_EQ(HIDUsage::genericDesktopMouse().description(), "0x0001/0x0002");
}

// Gives each interface the same fixed sizes, so that the tests differ only in id and usages.
HIDInterfaceDescriptor interface(std::uint64_t id, std::vector<HIDUsage> usages) {
  return HIDInterfaceDescriptor{id, std::move(usages), 20, 20, 0};
}

TEST(DiscoveredDevice, HardwareIDAndInterfaceLookup) {
  DiscoveredDevice d{.id = DeviceID("hid:1"), .name = "Mouse", .vendorID = 0x46D};
  // Both numbers are needed before there is a hardware ID. Each is padded to four upper-case hex
  // digits, so 0x46D and 0xB give "046D:000B".
  EXPECT_EQ(d.hardwareIDString(), std::nullopt);
  d.productID = 0xB;
  EXPECT_EQ(d.hardwareIDString(), "046D:000B");

  // Interfaces 2 and 3 share page 0xFF00: a lookup by page alone returns the first in list order,
  // and adding usage 0x01 picks out the other.
  d.hidInterfaces = {interface(1, {HIDUsage::genericDesktopMouse()}), interface(2, {{0xFF00, 0x02}}),
                     interface(3, {{0xFF00, 0x01}})};
  EXPECT_EQ(d.hidInterface(0xFF00)->id(), 2u);
  EXPECT_EQ(d.hidInterface(0xFF00, 0x01)->id(), 3u);
  EXPECT_EQ(d.hidInterface(0xFF43), std::nullopt);
  EXPECT_TRUE(d.hidInterfaces[1].isVendorDefined());
  EXPECT_FALSE(d.hidInterfaces[0].isVendorDefined());
}

// lastSeen takes part in equality and hash, so the same device seen a second later compares as
// different. Code that asks whether two records mean the same device has to compare their IDs.
TEST(DiscoveredDevice, ANewSightingIsADifferentRecord) {
  const QDateTime t = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
  const DiscoveredDevice a{
      .id = DeviceID("x"), .name = "n", .osBatteryParts = BatteryParts(1), .lastSeen = t};
  DiscoveredDevice b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));
  b.lastSeen = t.addSecs(1);
  EXPECT_NE(a, b);
  EXPECT_NE(qHash(a), qHash(b));
}

TEST(HIDInterfaceDescriptor, JsonRoundTripAndRequiredKeys) {
  // The id needs more than 32 bits, so the round trip also shows that it is not cut short.
  const auto d = interface(0x100000A2Bull, {{0xFF43, 0x0202}, HIDUsage::genericDesktopKeyboard()});
  const QByteArray text = encodeJson(d);
  EXPECT_EQ(decodeJson<HIDInterfaceDescriptor>(text), d);
  EXPECT_EQ(encodeJson(HIDUsage{1, 2}), R"({"page":1,"usage":2})");
  EXPECT_THROW((void)decodeJson<HIDUsage>(R"({"page":1})"), DecodingError);
  // 65536 is one more than 16 bits can hold and must be refused, not wrapped to 0.
  EXPECT_THROW((void)decodeJson<HIDUsage>(R"({"page":65536,"usage":1})"), DecodingError);
  // This text has four members where the helper above passes five values; the absent one is an
  // error and gets no default.
  EXPECT_THROW((void)decodeJson<HIDInterfaceDescriptor>(
                   R"({"registryID":1,"usages":[],"maxInputReportSize":1,"maxOutputReportSize":1})"),
               DecodingError);
}

}  // namespace
}  // namespace zor
