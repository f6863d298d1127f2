/*
 * Checks which built-in driver claims a discovered device, how strongly, and which one the
 * registry finally binds. Short records are expanded into full device descriptions, offered to
 * each registered driver in turn, and the collected scores are compared with a table before the
 * registry picks its best match. No transport is opened, since matching works from the record
 * alone. The last test goes one step further and makes sessions, to see how the matched record
 * determines the address a session uses.
 */
#include <gtest/gtest.h>

#include <map>

#include "Support/FakeTransport.h"
#include "ZorDrivers/AULA/AULAF75Driver.h"
#include "ZorDrivers/BuiltInDrivers.h"
#include "ZorDrivers/Logitech/LogitechHIDPPGenericDriver.h"
#include "ZorDrivers/Logitech/LogitechHIDPPSession.h"

namespace zor {
namespace {

// The three numbers after the usages are the input, output and feature report sizes in bytes.
const HIDInterfaceDescriptor bleHIDPP{1, {{0xFF43, 0x0202}}, 20, 20, 0};
const HIDInterfaceDescriptor receiverLong{2, {{0xFF00, 0x0002}}, 20, 20, 0};
const HIDInterfaceDescriptor receiverShort{3, {{0xFF00, 0x0001}}, 7, 7, 0};
// Same page and usage as `receiverLong`, but its output size of 18 is below the 20 bytes of a long
// report. It shows that the generic driver looks at the size and not just the usage.
const HIDInterfaceDescriptor shortOutputOnly{4, {{0xFF00, 0x0002}}, 20, 18, 0};
const HIDInterfaceDescriptor keyboard{5, {{0x0001, 0x0006}}, 8, 1, 0};

// Holds only the properties the cases vary, in an order that suits positional initialisation.
// Vendor, product and transport come first, so most rows can stop early and take the defaults.
struct Record {
  std::optional<std::uint16_t> vendorID;
  std::optional<std::uint16_t> productID;
  TransportKind transport;
  std::vector<HIDInterfaceDescriptor> interfaces = {};
  DeviceClass deviceClass = DeviceClass::other;
  std::optional<QString> address = std::nullopt;
  std::optional<std::uint8_t> slot = std::nullopt;
};

// Fills in the fields that stay the same across the cases. A slot also brings a parent ID, so a
// paired record looks like one that came from a receiver, and a record without a slot has neither.
DiscoveredDevice make(const Record& r) {
  return DiscoveredDevice{
      .id = DeviceID(QStringLiteral("hid:1")),
      .name = QStringLiteral("Device"),
      .vendorID = r.vendorID,
      .productID = r.productID,
      .transport = r.transport,
      .deviceClass = r.deviceClass,
      .isConnected = true,
      .bluetoothAddress = r.address,
      .hidInterfaces = r.interfaces,
      .parentID = r.slot ? std::optional(DeviceID(QStringLiteral("hid:receiver"))) : std::nullopt,
      .receiverSlot = r.slot};
}

TEST(BuiltInDrivers, ListsTheSevenDriversInTheirTieBreakOrder) {
  // The position in this list decides between drivers with equal scores, so reordering the
  // registration can change which driver is bound.
  const QStringList order{"logitech.mx-vertical", "sony.wh-1000xm5",   "logitech.hidpp", "sony.mdr-v2",
                          "logitech.receiver",    "shinetek.receiver", "aula.f75"};
  const auto registry = BuiltInDrivers::registry();
  QStringList identifiers;
  for (const auto& driver : registry.drivers()) identifiers << driver->descriptor().identifier;
  EXPECT_EQ(identifiers, order);
  EXPECT_TRUE(std::dynamic_pointer_cast<const AULAF75Driver>(registry.driver(QStringLiteral("aula.f75"))));
  // An unknown identifier gives a null pointer, not an error.
  EXPECT_FALSE(registry.driver(QStringLiteral("logitech.unifying")));

  const auto first = BuiltInDrivers::all();
  const auto second = BuiltInDrivers::all();
  // Must be fatal: the loop below indexes both lists with the size of the first.
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Each call builds new driver objects, so two registries made from them share no driver
    // instance, while their descriptors stay equal.
    EXPECT_NE(first[i], second[i]);
    EXPECT_EQ(first[i]->descriptor(), second[i]->descriptor());
  }
}

// Every driver's claim on each record, and the one the registry binds.
TEST(BuiltInDrivers, MatchScoresAndTheDriverChosen) {
  const QString aulaReason =
      QStringLiteral(": VID/PID listed in AULA's driver configuration, not yet confirmed on hardware");
  // `claims` lists the complete expected result. A driver missing from it is expected to decline
  // the device, and an empty map means that nobody claims it.
  struct Case {
    const char* name;
    Record record;
    std::map<QString, std::int64_t> claims;        // by driver identifier
    std::optional<QString> reason = std::nullopt;  // of the winner, when checked
  };
  const std::optional<QString> address = QStringLiteral("AC:80:0A:00:00:01");
  // Most claims are paired with a near miss that changes one property: transport, product ID,
  // collection or report size. For example, B020 over Bluetooth LE scores 100 with its own driver,
  // but the same ID paired to a receiver gets only the generic 60.
  const Case cases[] = {
      {"MX Vertical over Bluetooth LE",
       {0x046D, 0xB020, TransportKind::bluetoothLE, {bleHIDPP}, DeviceClass::mouse},
       {{"logitech.mx-vertical", 100}, {"logitech.hidpp", 60}},
       "MX Vertical: VID/PID 046D:B020 over Bluetooth LE"},
      {"another Logitech device over Bluetooth LE",
       {0x046D, 0xB023, TransportKind::bluetoothLE, {bleHIDPP}, DeviceClass::mouse},
       {{"logitech.hidpp", 60}},
       "Logitech device exposing HID++ on collection 0xFF43; model-specific support unknown"},
      {"the HID++ collection over USB counts too",
       {0x046D, 0xC08B, TransportKind::usb, {bleHIDPP}},
       {{"logitech.hidpp", 60}}},
      {"Bluetooth LE without the HID++ collection",
       {0x046D, 0xB023, TransportKind::bluetoothLE, {receiverLong}},
       {}},
      {"a Unifying receiver",
       {0x046D, 0xC52B, TransportKind::usb, {receiverShort, receiverLong}},
       {{"logitech.receiver", 100}},
       "Unifying Receiver: VID/PID 046D:C52B over USB"},
      {"a Bolt receiver", {0x046D, 0xC548, TransportKind::usb, {receiverLong}}, {{"logitech.receiver", 100}}},
      {"a receiver over Bluetooth", {0x046D, 0xC539, TransportKind::bluetoothLE, {}}, {}},
      {"a wired Logitech device taking long reports",
       {0x046D, 0xC08B, TransportKind::usb, {receiverLong}},
       {{"logitech.hidpp", 60}},
       "Logitech device exposing HID++ on collection 0xFF00; model-specific support unknown"},
      {"a wired Logitech device taking short reports only",
       {0x046D, 0xC08B, TransportKind::usb, {shortOutputOnly}},
       {}},
      {"a Logitech device without product id",
       {0x046D, std::nullopt, TransportKind::usb, {receiverLong}},
       {}},
      {"a device paired to a receiver",
       {0x046D,
        0x4082,
        TransportKind::wirelessReceiver,
        {receiverShort, receiverLong},
        DeviceClass::mouse,
        std::nullopt,
        2},
       {{"logitech.hidpp", 60}},
       "Logitech device paired to a receiver (slot 2); model-specific support unknown"},
      {"an MX Vertical paired to a receiver",
       {0x046D, 0xB020, TransportKind::wirelessReceiver, {receiverLong}, DeviceClass::mouse, std::nullopt, 1},
       {{"logitech.hidpp", 60}}},
      {"a paired device without the long collection",
       {0x046D,
        0x4082,
        TransportKind::wirelessReceiver,
        {receiverShort},
        DeviceClass::mouse,
        std::nullopt,
        3},
       {}},
      {"another vendor's HID++-like collection",
       {0x1234, 0xB020, TransportKind::bluetoothLE, {bleHIDPP}},
       {}},
      {"no vendor id", {std::nullopt, 0xB020, TransportKind::bluetoothLE, {bleHIDPP}}, {}},
      {"WH-1000XM5",
       {0x054C, 0x0DF0, TransportKind::bluetoothClassic, {}, DeviceClass::headphones, address},
       {{"sony.wh-1000xm5", 100}, {"sony.mdr-v2", 50}},
       "WH-1000XM5: VID/PID 054C:0DF0 over Bluetooth"},
      {"another Sony headset",
       {0x054C, 0x0CD3, TransportKind::bluetoothClassic, {}, DeviceClass::headset, address},
       {{"sony.mdr-v2", 50}}},
      {"AULA F75 receiver",
       {0x3554, 0xFA09, TransportKind::usb, {keyboard}, DeviceClass::keyboard},
       {{"aula.f75", 70}},
       "AULA F75 (2.4 GHz receiver)" + aulaReason},
      {"AULA F75 over Bluetooth LE",
       {0x3554, 0xFA08, TransportKind::bluetoothLE},
       {{"aula.f75", 70}},
       "AULA F75 (Bluetooth)" + aulaReason},
      {"AULA F75 of unknown transport with an address",
       {0x3554, 0xFA08, TransportKind::unknown, {}, DeviceClass::keyboard, address},
       {{"aula.f75", 70}},
       "AULA F75 (Bluetooth)" + aulaReason},
      {"the AULA Bluetooth ids over USB", {0x3554, 0xFA08, TransportKind::usb}, {}},
      {"the Sinowealth wired id",
       {0x258A, 0x010C, TransportKind::usb},
       {{"aula.f75", 30}},
       "258A:010C is a shared Sinowealth ID; the keyboard model byte has not been verified"},
      {"another Sinowealth id", {0x258A, 0x0101, TransportKind::usb}, {}},
      {"Shinetek receiver",
       {0x1A2C, 0x8FFF, TransportKind::usb},
       {{"shinetek.receiver", 70}},
       "Shinetek 2.4 GHz receiver 1A2C:8FFF. The keyboard brand cannot be read from the receiver."},
      {"another Shinetek id", {0x1A2C, 0x8FFE, TransportKind::usb}, {}},
      {"the Shinetek ids over Bluetooth", {0x1A2C, 0x8FFF, TransportKind::bluetoothLE}, {}},
  };
  const auto registry = BuiltInDrivers::registry();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto device = make(c.record);
    std::map<QString, std::int64_t> claims;
    // Asks the drivers one by one instead of only taking the winner, so an unwanted weaker claim
    // also fails the comparison.
    for (const auto& driver : registry.drivers()) {
      if (const auto m = driver->match(device)) claims[driver->descriptor().identifier] = m->score;
    }
    EXPECT_EQ(claims, c.claims);

    const auto best = registry.bestMatch(device);
    // The registry must find a match exactly when some driver made a claim. The check is fatal
    // because the code below reads the winner of a map that would otherwise be empty.
    ASSERT_EQ(best.has_value(), !c.claims.empty());
    if (!best) continue;
    // Derives the expected winner from the scores alone, for instance 100 for "sony.wh-1000xm5"
    // over 50 for "sony.mdr-v2". No row has two equal top scores. A row that did would need the
    // registry's own order here, since this search would take the alphabetically first identifier.
    const auto winner = std::max_element(c.claims.begin(), c.claims.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(best->driver->descriptor().identifier, winner->first);
    if (c.reason) EXPECT_EQ(best->match.reason, *c.reason);
  }
}

TEST(LogitechHIDPPGenericDriver, DescribesItselfAndAddressesTheSlot) {
  const LogitechHIDPPGenericDriver driver;
  const auto& d = driver.descriptor();
  EXPECT_EQ(d.identifier, "logitech.hidpp");
  // It names no models and no required interfaces, because it claims devices by the protocol
  // collection they expose.
  EXPECT_TRUE(d.isGeneric);
  EXPECT_TRUE(d.supportedModels.empty());
  EXPECT_TRUE(d.requiredHIDInterfaces.empty());

  const auto provider = std::make_shared<test::FakeTransportProvider>();
  // The cast to the concrete session type is needed to read the device index, which the general
  // session interface is not used for here.
  const auto paired = std::dynamic_pointer_cast<LogitechHIDPPSession>(
      driver.makeSession(make({0x046D,
                               0x4082,
                               TransportKind::wirelessReceiver,
                               {receiverLong},
                               DeviceClass::mouse,
                               std::nullopt,
                               2}),
                         provider));
  ASSERT_TRUE(paired);
  // A paired device is addressed by its slot, so the 2 in the record becomes the index. A wrong
  // index would send its commands to another device on the same receiver.
  EXPECT_EQ(paired->deviceIndex(), 2);
  const auto direct = std::dynamic_pointer_cast<LogitechHIDPPSession>(
      driver.makeSession(make({0x046D, 0xB023, TransportKind::bluetoothLE, {bleHIDPP}}), provider));
  ASSERT_TRUE(direct);
  // Without a receiver slot the session falls back to index 0xFF, which HID++ uses for a directly
  // connected device.
  EXPECT_EQ(direct->deviceIndex(), 0xFF);
}

}  // namespace
}  // namespace zor
