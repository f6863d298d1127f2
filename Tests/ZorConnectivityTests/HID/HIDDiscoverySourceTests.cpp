/*
 * Checks how HID interfaces become device records. The grouping and usage tests hand made-up
 * properties straight to the grouping and property code, with a fixed time. The tests on the
 * running source use a fake platform and a virtual clock: adding or removing an admitted interface
 * starts a wait, and when the wait is over one list goes into the stream. A rescan sends a list
 * without that wait. Time moves only when a test advances the clock, so the order of platform
 * changes and clock steps decides which lists come.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "Support/Async.h"
#include "Support/ZorConnectivity/FakeHidPlatform.h"
#include "Support/HIDDescriptors.h"
#include "Support/TestClock.h"
#include "ZorConnectivity/HID/HIDDiscoverySource.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::hx;
using DeviceList = DiscoverySource::DeviceList;

// A fixed time lets lastSeen be compared exactly.
const QDateTime kNow = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);

// Has a location but no serial number. Interfaces built here with different registry IDs therefore
// share one identity and fall into one group, unless a test changes the location or serial.
HidDeviceProperties usbInterface(std::uint64_t registryID,
                                 Bytes descriptor = test::descriptors::hidppReceiver()) {
  return HidDeviceProperties{.registryID = registryID,
                             .vendorID = 0x046D,
                             .productID = 0xC52B,
                             .transport = TransportKind::usb,
                             .product = "USB Receiver",
                             .manufacturer = "Logitech",
                             .locationID = 0x1A2B3C4D,
                             .versionNumber = 0x1211,
                             .reportDescriptor = std::move(descriptor)};
}

// Has a serial number but no location, manufacturer or version, so its identity rests on the
// serial and the other fields can be checked as absent.
HidDeviceProperties bleMouse(std::uint64_t registryID) {
  return HidDeviceProperties{.registryID = registryID,
                             .vendorID = 0x046D,
                             .productID = 0xB023,
                             .transport = TransportKind::bluetoothLE,
                             .product = "MX Vertical",
                             .serialNumber = "d4:5e:11:22:33:44",
                             .reportDescriptor = test::descriptors::bleMouseWithHIDPP()};
}

DeviceList group(std::vector<HidDeviceProperties> interfaces) {
  std::vector<HIDProperties> read;
  for (auto& i : interfaces) read.emplace_back(std::move(i));
  return HIDDiscoverySource::group(read, kNow);
}

// Keeps the order of the list, so comparing the result also checks the sorting.
std::vector<QString> ids(const DeviceList& list) {
  std::vector<QString> out;
  for (const auto& d : list) out.push_back(d.id.rawValue());
  return out;
}

TEST(HIDDiscoveryGrouping, ReceiverInterfacesMakeOneRecordInRegistryOrder) {
  // Keyboard, mouse and HID++ interfaces of one receiver, reported out of order.
  const auto list = group({usbInterface(31, test::descriptors::mouse()),
                           usbInterface(30, test::descriptors::keyboardWithReportIDs()), usbInterface(32)});
  // All three share vendor, product and location and have no serial number, which makes them one
  // device.
  ASSERT_EQ(list.size(), 1u);
  const auto& r = list[0];
  EXPECT_EQ(r.id, DeviceID("usb:046D:C52B:loc-1A2B3C4D"));
  EXPECT_EQ(r.name, "USB Receiver");
  EXPECT_EQ(r.manufacturer, "Logitech");
  EXPECT_EQ(r.vendorID, 0x046D);
  EXPECT_EQ(r.productID, 0xC52B);
  EXPECT_EQ(r.versionNumber, 0x1211);
  EXPECT_EQ(r.transport, TransportKind::usb);
  EXPECT_TRUE(r.isConnected);
  EXPECT_EQ(r.serialNumber, std::nullopt);
  EXPECT_EQ(r.sources, std::set<DiscoverySourceKind>{DiscoverySourceKind::hid});
  EXPECT_EQ(r.lastSeen, kNow);
  ASSERT_EQ(r.hidInterfaces.size(), 3u);
  // The three numbers after the usages are the largest input, output and feature report sizes.
  // Interface 30 comes first although it was handed in second.
  EXPECT_EQ(r.hidInterfaces[0], (HIDInterfaceDescriptor{30, {{0x01, 0x06}, {0x0C, 0x01}}, 9, 2, 0}));
  EXPECT_EQ(r.hidInterfaces[1], (HIDInterfaceDescriptor{31, {{0x01, 0x02}}, 3, 0, 0}));
  EXPECT_EQ(r.hidInterfaces[2], (HIDInterfaceDescriptor{32, {{0xFF00, 0x01}, {0xFF00, 0x02}}, 20, 20, 0}));
  // Keyboard and mouse usages together: the receiver is no keyboard and no mouse.
  EXPECT_EQ(r.deviceClass, DeviceClass::other);
  // Asks for the second usage of interface 32, so a lookup that compared only the first usage of
  // an interface would miss it.
  EXPECT_EQ(r.hidInterface(0xFF00, 0x02)->registryID, 32u);
}

TEST(HIDDiscoveryGrouping, IdentityTexts) {
  auto noLocation = usbInterface(42);
  noLocation.locationID.reset();
  auto serial = usbInterface(43);
  serial.serialNumber = "A1B2";
  auto lowHex = usbInterface(44);
  lowHex.vendorID = 0x0A;
  lowHex.productID = 0xB;
  // Vendor and product are padded to four hex digits and the location to eight: 0x0A becomes 000A,
  // 0xB becomes 000B and 0x00100000 keeps its two leading zeros.
  lowHex.locationID = 0x00100000;
  auto classic = bleMouse(45);
  classic.transport = TransportKind::bluetoothClassic;
  classic.serialNumber.clear();
  struct Case {
    const char* name;
    HidDeviceProperties interface;
    const char* id;
  };
  // In the USB cases the last part is the serial number if there is one, else the location, else
  // the registry ID. The registry ID comes last and is written in decimal, unlike the other
  // numbers.
  const std::vector<Case> cases = {
      {"USB with location", usbInterface(41), "usb:046D:C52B:loc-1A2B3C4D"},
      {"USB without serial or location", noLocation, "usb:046D:C52B:reg-42"},
      {"serial before location", serial, "usb:046D:C52B:sn-A1B2"},
      {"leading zeros kept", lowHex, "usb:000A:000B:loc-00100000"},
      {"Bluetooth LE", bleMouse(46), "hid:046D:B023:sn-d4:5e:11:22:33:44"},
      {"Bluetooth without serial", classic, "hid:046D:B023:reg-45"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ids(group({c.interface})), std::vector<QString>{c.id});
  }
}

TEST(HIDDiscoveryGrouping, SeparateDevicesAndLeftOutInterfaces) {
  auto second = usbInterface(2);
  second.serialNumber = "BBBB";
  auto first = usbInterface(1);
  first.serialNumber = "AAAA";
  auto noRegistryIdentity = usbInterface(3);
  noRegistryIdentity.locationID.reset();
  auto otherNoIdentity = usbInterface(4);
  otherNoIdentity.locationID.reset();
  // Interfaces 5, 6 and 7 each lack something a record needs, a product, a product in range or a
  // transport, and so must not appear in the result at all.
  auto noProduct = usbInterface(5);
  noProduct.productID.reset();
  auto productOutOfRange = usbInterface(6);
  // The low 16 bits are C52B, the usual product here. Cutting the value down instead of rejecting
  // it would make the interface look like a valid one.
  productOutOfRange.productID = 0x1C52B;
  auto noTransport = usbInterface(7);
  noTransport.transport.reset();
  const auto list = group({second, first, noRegistryIdentity, otherNoIdentity, noProduct, productOutOfRange,
                           noTransport, bleMouse(8)});
  // Sorted by identity; interfaces without serial or location stay apart.
  EXPECT_EQ(ids(list),
            (std::vector<QString>{"hid:046D:B023:sn-d4:5e:11:22:33:44", "usb:046D:C52B:reg-3",
                                  "usb:046D:C52B:reg-4", "usb:046D:C52B:sn-AAAA", "usb:046D:C52B:sn-BBBB"}));
}

TEST(HIDDiscoveryGrouping, NamesAndClassCollectedOverTheGroup) {
  // The unnamed interface has the lower registry ID and so stands first in the group. The name and
  // manufacturer must then come from the next interface that has them.
  auto unnamed = usbInterface(1, test::descriptors::mouse());
  unnamed.product.clear();
  unnamed.manufacturer.clear();
  auto named = usbInterface(2);
  named.product = "Second";
  named.manufacturer = "Maker";
  auto list = group({named, unnamed});
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "Second");
  EXPECT_EQ(list[0].manufacturer, "Maker");
  // The class comes from interface 1 and the name from interface 2: the vendor usages of the
  // second do not take the mouse class away.
  EXPECT_EQ(list[0].deviceClass, DeviceClass::mouse);

  // With no name anywhere in the group a fixed text stands in, while the manufacturer has no such
  // substitute and stays absent.
  named.product.clear();
  named.manufacturer.clear();
  list = group({named, unnamed});
  EXPECT_EQ(list[0].name, "HID device");
  EXPECT_EQ(list[0].manufacturer, std::nullopt);

  list = group({bleMouse(9)});
  EXPECT_EQ(list[0].transport, TransportKind::bluetoothLE);
  EXPECT_EQ(list[0].deviceClass, DeviceClass::mouse);
  EXPECT_EQ(list[0].serialNumber, "d4:5e:11:22:33:44");
  EXPECT_EQ(list[0].versionNumber, std::nullopt);
}

TEST(HIDDiscoveryUsages, FromTheDescriptorOrItsFirstCollection) {
  struct Case {
    const char* name;
    std::optional<Bytes> descriptor;
    std::vector<HIDUsage> usages;
    int input;
  };
  // In the case broken after two collections the fault is the closing 85 00, a report ID of 0. Two
  // collections were read by then, yet only the first one's usage is given and the input size is
  // 0. A complete descriptor gives all its usages, as the first case shows.
  const std::vector<Case> cases = {
      {"complete descriptor", test::descriptors::bleMouseWithHIDPP(), {{0x01, 0x02}, {0xFF43, 0x0202}}, 20},
      // A descriptor that reads completely but has no application collection gives none, however
      // its items look.
      {"complete without collections", hx("05 01 09 02 A1 00 C0"), {}, 0},
      {"broken after two collections",
       hx("05 01 09 02 A1 01 C0 06 00 FF 09 01 A1 01 85 00"),
       {{0x01, 0x02}},
       0},
      {"broken before any collection", hx("05 01 09"), {}, 0},
      {"no descriptor", std::nullopt, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto raw = bleMouse(12);
    raw.reportDescriptor = c.descriptor;
    const HIDProperties properties(raw);
    EXPECT_EQ(properties.usages(), c.usages);
    const auto d = properties.interfaceDescriptor();
    EXPECT_EQ(d.registryID, 12u);
    EXPECT_EQ(d.usages, c.usages);
    EXPECT_EQ(d.maxInputReportSize, c.input);
  }
}

// ---- The running source, on virtual time

class HIDDiscoverySourceTest : public ::testing::Test {
 protected:
  std::shared_ptr<test::FakeHidPlatform> platform = std::make_shared<test::FakeHidPlatform>();
  TestClock clock{kNow};
  // Declared last because it is built from the platform and the clock. It is also destroyed first,
  // while both still exist.
  HIDDiscoverySource source{platform, clock};

  // The list waiting in the stream, if any, taken out of it.
  static std::optional<DeviceList> take(const std::shared_ptr<AsyncChannel<DeviceList>>& lists) {
    // Work set off by the clock or the platform may still wait in the event queue, and without
    // this the count could be read too early.
    test::drainEvents();
    // An empty stream that is still open would leave next() waiting, so the count is checked
    // first.
    if (lists->bufferedCount() == 0) return std::nullopt;
    return test::await(lists->next({}));
  }
};

TEST_F(HIDDiscoverySourceTest, AdmitsPeripheralsOnly) {
  auto builtIn = usbInterface(1);
  builtIn.builtIn = true;
  auto vendorZero = usbInterface(2);
  vendorZero.vendorID = 0;
  auto noVendor = usbInterface(3);
  noVendor.vendorID.reset();
  auto vendorOutOfRange = usbInterface(4);
  // The low 16 bits are 046D, so a vendor cut down to 16 bits would wrongly be admitted.
  vendorOutOfRange.vendorID = 0x1046D;
  auto internalBus = usbInterface(5);
  internalBus.transport.reset();
  struct Case {
    const char* name;
    HidDeviceProperties interface;
    // Whether the list holds a record, as opposed to whether a list came at all.
    bool listed;
    bool emitted;
  };
  auto noProduct = usbInterface(6);
  noProduct.productID.reset();
  const std::vector<Case> cases = {
      {"peripheral", usbInterface(7), true, true},
      {"built in", builtIn, false, false},
      {"vendor 0", vendorZero, false, false},
      {"no vendor", noVendor, false, false},
      {"vendor out of range", vendorOutOfRange, false, false},
      {"transport not taken", internalBus, false, false},
      // Admitted, so the table changes and a list comes, but without a product it has no identity.
      {"no product", noProduct, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The platform is empty at this point. Starting on it must not bring a list by itself, or the
    // rows that expect none would fail.
    auto lists = source.start();
    platform->add(c.interface);
    clock.advance(HIDDiscoverySource::debounce);
    const auto list = take(lists);
    EXPECT_EQ(list.has_value(), c.emitted);
    if (list) EXPECT_EQ(list->size(), c.listed ? 1u : 0u);
    // Stopping and then removing the interface leaves the platform empty for the next case, which
    // starts the same source again.
    test::await(source.stop({}));
    platform->remove(c.interface.registryID);
  }
}

TEST_F(HIDDiscoverySourceTest, DeliversOneListAQuarterSecondAfterTheLastChange) {
  platform->add(usbInterface(1));
  auto lists = source.start();
  EXPECT_TRUE(platform->isWatching());
  clock.advance(100ms);
  platform->add(usbInterface(2, test::descriptors::mouse()));
  clock.advance(200ms);
  platform->add(usbInterface(3, test::descriptors::keyboardWithReportIDs()));
  // Each change starts the wait anew. The last one comes 300 ms after the start, so the list is
  // due a full debounce after that and must still be missing one millisecond earlier.
  clock.advance(HIDDiscoverySource::debounce - 1ms);
  EXPECT_EQ(take(lists), std::nullopt);
  clock.advance(1ms);
  auto list = take(lists);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].hidInterfaces.size(), 3u);
  // The time is that of the delivery, not of the moment an interface was added; the clock has not
  // moved since.
  EXPECT_EQ((*list)[0].lastSeen, clock.now());
  clock.advance(10s);
  EXPECT_EQ(take(lists), std::nullopt);

  // Plugged in and out again within the debounce: one list, without it.
  platform->add(bleMouse(4));
  clock.advance(100ms);
  platform->remove(4);
  // The removal starts the wait again, so a whole debounce has to pass from here.
  clock.advance(HIDDiscoverySource::debounce);
  list = take(lists);
  ASSERT_TRUE(list);
  EXPECT_EQ(ids(*list), std::vector<QString>{"usb:046D:C52B:loc-1A2B3C4D"});
  clock.advance(1s);
  EXPECT_EQ(take(lists), std::nullopt);

  // A device the source never admitted changes nothing.
  auto builtIn = usbInterface(5);
  builtIn.builtIn = true;
  platform->add(builtIn);
  // The removal is part of the check: it must not start a wait either.
  platform->remove(5);
  clock.advance(1s);
  EXPECT_EQ(take(lists), std::nullopt);
}

TEST_F(HIDDiscoverySourceTest, RescanDeliversAtOnceAndTheStreamKeepsTheNewest) {
  auto lists = source.start();
  // The clock has not moved and no device is present, yet a rescan sends a list, here an empty
  // one.
  test::await(source.rescan({}));
  auto list = take(lists);
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->empty());

  platform->add(usbInterface(1));
  test::await(source.rescan({}));
  platform->add(bleMouse(2));
  test::await(source.rescan({}));
  // Two lists sent, one kept: the newest.
  EXPECT_EQ(lists->bufferedCount(), 1u);
  list = take(lists);
  ASSERT_TRUE(list);
  // The older list held one device and the newer holds two, so the size tells which of them was
  // kept.
  EXPECT_EQ(list->size(), 2u);

  // The debounced delivery still comes.
  clock.advance(HIDDiscoverySource::debounce);
  // The two additions had started the wait, and the rescans in between do not call it off.
  list = take(lists);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 2u);
}

TEST_F(HIDDiscoverySourceTest, StopEndsTheStreamAndAStartBeginsAgain) {
  platform->add(usbInterface(1));
  auto lists = source.start();
  test::Started<std::optional<DeviceList>> waiting(lists->next({}));
  // The device present at the start has already set the wait going, so this stop comes while a
  // delivery is pending.
  test::await(source.stop({}));
  test::drainEvents();
  ASSERT_TRUE(waiting.done());
  EXPECT_EQ(*waiting.value(), std::nullopt);
  EXPECT_FALSE(platform->isWatching());

  // The pending delivery and later rescans deliver nothing.
  clock.advance(1s);
  test::await(source.rescan({}));
  EXPECT_EQ(lists->bufferedCount(), 0u);

  // A new start reads the devices present again.
  auto again = source.start();
  clock.advance(HIDDiscoverySource::debounce);
  const auto list = take(again);
  ASSERT_TRUE(list);
  // The device stayed on the platform through the stop, so it is found without being added again.
  EXPECT_EQ(list->size(), 1u);
}

}  // namespace
}  // namespace zor
