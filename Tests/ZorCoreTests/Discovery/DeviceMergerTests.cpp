/*
 * Checks how device records from several discovery sources become one sorted list, and how HID
 * usages decide a device class. merge() folds a Bluetooth HID record into a connected inventory
 * record when exactly one matches it, and combine() sets which side wins for each field. Records
 * that share an id are not combined: the one from the later source replaces the earlier one whole.
 * The builders below give matching vendor and product ids by default, so each test changes just
 * the property it is about.
 */
#include <gtest/gtest.h>

#include "ZorCore/Discovery/DeviceMerger.h"
#include "ZorCore/Discovery/HIDClassifier.h"

namespace zor {
namespace {

using Kind = DiscoverySourceKind;
// A fixed instant in UTC keeps lastSeen comparisons independent of the clock and makes the time
// spec differ from a local time later on.
const QDateTime kT0 = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);

// A record as the system's Bluetooth list would give it: it has a battery level and an address but
// no HID interfaces, so any interface found on it after a merge came from a HID record.
DiscoveredDevice inventory(const char* id, bool connected = true, std::uint16_t vid = 0x46D,
                           std::uint16_t pid = 0xB020) {
  return DiscoveredDevice{.id = DeviceID(id),
                          .name = QString("BT ") + id,
                          .vendorID = vid,
                          .productID = pid,
                          .transport = TransportKind::bluetoothLE,
                          .deviceClass = DeviceClass::mouse,
                          .isConnected = connected,
                          .bluetoothAddress = "aa-bb",
                          .osBatteryPercent = 60,
                          .sources = {Kind::systemBluetooth},
                          .lastSeen = kT0};
}

// The counterpart from HID, with one interface and no battery level. registryID tells interfaces
// apart after a merge, and pid can be empty to block matching.
DiscoveredDevice hid(const char* id, std::uint64_t registryID,
                     TransportKind transport = TransportKind::bluetoothLE,
                     std::optional<std::uint16_t> pid = 0xB020) {
  return DiscoveredDevice{
      .id = DeviceID(id),
      .name = QString("HID ") + id,
      .vendorID = 0x46D,
      .productID = pid,
      .transport = transport,
      .deviceClass = DeviceClass::mouse,
      .isConnected = true,
      .hidInterfaces = {HIDInterfaceDescriptor{registryID, {{0xFF43, 0x0202}}, 20, 20, 0}},
      .sources = {Kind::hid},
      .lastSeen = kT0};
}

// Keeps the order of the list, so comparing the result checks sorting as well as content.
std::vector<QString> ids(const std::vector<DiscoveredDevice>& list) {
  std::vector<QString> out;
  for (const auto& d : list) out.push_back(d.id.rawValue());
  return out;
}

TEST(DeviceMerger, EmptyInputsGiveEmptyList) {
  EXPECT_TRUE(DeviceMerger::merge({}).empty());
  EXPECT_TRUE(
      DeviceMerger::merge({{Kind::hid, {}}, {Kind::systemBluetooth, {}}, {Kind::logitechReceiver, {}}})
          .empty());
}

TEST(DeviceMerger, BluetoothHIDRecordFoldsIntoItsConnectedInventoryRecord) {
  const auto merged =
      DeviceMerger::merge({{Kind::systemBluetooth, {inventory("bt:A")}}, {Kind::hid, {hid("hid:1", 7)}}});
  // The assertion guards the access to merged[0] below; two records here would mean that the pair
  // was not recognised.
  ASSERT_EQ(merged.size(), 1u);
  const auto& d = merged[0];
  EXPECT_EQ(d.id, DeviceID("bt:A"));
  EXPECT_EQ(d.name, "BT bt:A");
  ASSERT_EQ(d.hidInterfaces.size(), 1u);
  EXPECT_EQ(d.hidInterfaces[0].registryID, 7u);
  // The sources of both records are united, while the id and name stay those of the inventory
  // record.
  EXPECT_EQ(d.sources, (std::set<Kind>{Kind::systemBluetooth, Kind::hid}));
  EXPECT_TRUE(d.isConnected);
  EXPECT_EQ(d.osBatteryPercent, 60);
}

// Cases in which the HID record keeps its own identity.
TEST(DeviceMerger, HIDRecordStaysSeparateWithoutExactlyOneCandidate) {
  struct Case {
    const char* name;
    std::vector<DiscoveredDevice> inventory;
    DiscoveredDevice hid;
    std::vector<QString> ids;
  };
  // Each case breaks one condition for folding: the inventory record is connected, exactly one
  // record matches, the transport is Bluetooth, and the product id is present and equal. With two
  // identical mice nothing tells which one the HID record belongs to, so neither takes it.
  const std::vector<Case> cases = {
      {"inventory not connected", {inventory("bt:A", false)}, hid("hid:1", 1), {"bt:A", "hid:1"}},
      {"two identical mice",
       {inventory("bt:A"), inventory("bt:B")},
       hid("hid:1", 1),
       {"bt:A", "bt:B", "hid:1"}},
      {"usb transport", {inventory("bt:A")}, hid("hid:1", 1, TransportKind::usb), {"bt:A", "hid:1"}},
      {"missing product ID",
       {inventory("bt:A")},
       hid("hid:1", 1, TransportKind::bluetoothLE, std::nullopt),
       {"bt:A", "hid:1"}},
      {"other product", {inventory("bt:A", true, 0x46D, 0x1)}, hid("hid:1", 1), {"bt:A", "hid:1"}},
  };
  for (const auto& c : cases) {
    const auto merged = DeviceMerger::merge({{Kind::systemBluetooth, c.inventory}, {Kind::hid, {c.hid}}});
    EXPECT_EQ(ids(merged), c.ids) << c.name;
    // Separate ids alone would not show that the interface had also been copied into an inventory
    // record, so that is checked here.
    for (const auto& d : merged) {
      if (d.id.rawValue().startsWith("bt:")) EXPECT_TRUE(d.hidInterfaces.empty()) << c.name;
    }
  }
}

// An inventory record takes only the first matching HID record; the second used to replace the
// first inside the combined record and so vanished from the list.
TEST(DeviceMerger, SecondHIDRecordOfOneInventoryRecordKeepsItsIdentity) {
  // The serial number marks the first record, so its presence in the merged one proves which of
  // the two was folded in. The second record's later lastSeen does not win it the place.
  auto first = hid("hid:1", 1);
  first.serialNumber = "S1";
  auto second = hid("hid:2", 2);
  second.lastSeen = kT0.addSecs(5);
  const auto merged =
      DeviceMerger::merge({{Kind::systemBluetooth, {inventory("bt:A")}}, {Kind::hid, {first, second}}});
  ASSERT_EQ(ids(merged), (std::vector<QString>{"bt:A", "hid:2"}));
  EXPECT_EQ(merged[0].hidInterfaces, first.hidInterfaces);
  EXPECT_EQ(merged[0].serialNumber, "S1");
  EXPECT_EQ(merged[1], second);
}

TEST(DeviceMerger, LaterSourcesReplaceWholeRecordsAndResultIsSorted) {
  // Carries the same id as the disconnected inventory record but comes from the source listed
  // last, so it should replace that record.
  auto paired = hid("bt:A", 9, TransportKind::wirelessReceiver);
  paired.sources = {Kind::logitechReceiver};
  paired.parentID = DeviceID("hid:receiver");
  const auto merged =
      DeviceMerger::merge({{Kind::systemBluetooth, {inventory("bt:Z"), inventory("bt:A", false)}},
                           {Kind::hid, {hid("c", 3, TransportKind::usb), hid("a", 4, TransportKind::usb)}},
                           {Kind::logitechReceiver, {paired}}});
  // Sorted by id as text: "a" comes before "bt:A", then "bt:Z", then "c". Neither the source order
  // nor the order within a source survives.
  EXPECT_EQ(ids(merged), (std::vector<QString>{"a", "bt:A", "bt:Z", "c"}));
  EXPECT_EQ(merged[1], paired);  // sources and all else from the paired record alone
}

TEST(DeviceMerger, CombineFieldRules) {
  // b is the inventory side and h the HID side. Both get competing values, so each check below
  // shows which side wins.
  auto b = inventory("bt:A");
  b.serialNumber = "B-serial";
  b.manufacturer = "B-maker";
  b.lastSeen = kT0.addSecs(10);
  auto h = hid("hid:1", 1, TransportKind::bluetoothClassic);
  h.manufacturer = "H-maker";
  h.versionNumber = 3;
  h.osBatteryPercent = 5;
  h.deviceClass = DeviceClass::keyboard;
  h.hidInterfaces.clear();
  // b has an interface and h has none, so an empty result can only come from taking h's list
  // without a fallback.
  b.hidInterfaces = hid("x", 2).hidInterfaces;

  // The manufacturer comes from h when it has one, and the serial number falls back to b because h
  // has none. Battery, transport, class and name stay b's, and lastSeen is the later of the two:
  // ten seconds after kT0 against kT0.
  auto merged = DeviceMerger::combine(b, h);
  EXPECT_EQ(merged.manufacturer, "H-maker");
  EXPECT_EQ(merged.serialNumber, "B-serial");
  EXPECT_EQ(merged.versionNumber, 3);
  EXPECT_TRUE(merged.hidInterfaces.empty());  // H's list even when empty
  EXPECT_EQ(merged.osBatteryPercent, 60);
  EXPECT_EQ(merged.transport, TransportKind::bluetoothLE);
  EXPECT_EQ(merged.deviceClass, DeviceClass::mouse);
  EXPECT_EQ(merged.lastSeen, kT0.addSecs(10));
  EXPECT_EQ(merged.name, b.name);

  // In this second round b holds only weak values. Transport unknown and class other give way to
  // h's values, and one connected side is enough for the result to be connected.
  b.transport = TransportKind::unknown;
  b.deviceClass = DeviceClass::other;
  b.isConnected = false;
  b.lastSeen = kT0;
  h.lastSeen = kT0;
  h.lastSeen = h.lastSeen.toLocalTime();  // equal instant, H's value
  merged = DeviceMerger::combine(b, h);
  EXPECT_EQ(merged.transport, TransportKind::bluetoothClassic);
  EXPECT_EQ(merged.deviceClass, DeviceClass::keyboard);
  EXPECT_TRUE(merged.isConnected);
  // QDateTime compares equal instants as equal whatever their time spec, so only the spec can show
  // that h's value was taken on a tie.
  EXPECT_EQ(merged.lastSeen.timeSpec(), h.lastSeen.timeSpec());
}

TEST(HIDClassifier, FirstMatchingRuleWins) {
  const HIDUsage keyboard{0x01, 0x06}, mouse{0x01, 0x02}, joystick{0x01, 0x04}, gamepad{0x01, 0x05},
      digitizer{0x0D, 0x01}, pen{0x0D, 0x02}, vendor{0xFF00, 0x01};
  // The combinations fix the priorities: a pen beats a mouse, a mouse beats a gamepad, and a
  // gamepad beats a digitizer. Keyboard and mouse together count as neither. The pair {0x02, 0x02}
  // shares the mouse's usage number but not its page, so both parts have to match.
  const std::vector<std::pair<std::vector<HIDUsage>, DeviceClass>> cases = {
      {{keyboard}, DeviceClass::keyboard},
      {{keyboard, mouse}, DeviceClass::other},
      {{mouse, pen}, DeviceClass::tablet},
      {{gamepad, digitizer}, DeviceClass::gamepad},
      {{joystick}, DeviceClass::gamepad},
      {{digitizer}, DeviceClass::tablet},
      {{mouse, gamepad}, DeviceClass::mouse},
      {{keyboard, gamepad}, DeviceClass::keyboard},
      {{vendor}, DeviceClass::other},
      {{{0x0D, 0x03}, {0x02, 0x02}}, DeviceClass::other},
      {{}, DeviceClass::other},
  };
  for (const auto& [usages, expected] : cases) {
    QStringList text;
    for (const auto& u : usages) text << u.description();
    EXPECT_EQ(HIDClassifier::deviceClass(usages), expected) << text.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace zor
