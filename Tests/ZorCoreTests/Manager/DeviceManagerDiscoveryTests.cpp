// How the device manager turns discovery lists into its records: merge, presence, known devices,
// driver binding, connection events, automatic connection, receivers and the order of the list.

#include <gtest/gtest.h>

#include "Support/Async.h"
#include "Support/ManagerHarness.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::ManagerHarness;

KnownDevice known(const QString& id, const QString& name, const QDateTime& firstSeen) {
  return KnownDevice{.id = DeviceID(id),
                     .name = name,
                     .alias = QStringLiteral("Desk mouse"),
                     .transport = TransportKind::usb,
                     .firstSeen = firstSeen,
                     .lastSeen = firstSeen,
                     .autoConnect = false};
}

std::string names(const DeviceManager::Devices& devices) {
  QStringList result;
  for (const auto& d : devices) result << d->displayName();
  return result.join(QStringLiteral(", ")).toStdString();
}

// The event kinds in order, as short words.
std::string kinds(const std::vector<ZorEvent>& events) {
  static const char* const words[] = {"discovered", "connected", "disconnected", "status",
                                      "battery",    "low",       "applied",      "failure"};
  std::string result;
  for (const auto& e : events) result += (result.empty() ? "" : " ") + std::string(words[e.value().index()]);
  return result;
}

TEST(DeviceManagerMerge, UnknownTransportIsFilledInFromWhatIsKnown) {
  ManagerHarness h;
  const QDateTime longAgo = h.clock.now().addDays(-30);
  auto stored = known("usb:known", "Stored", longAgo);
  stored.transport = TransportKind::wirelessReceiver;
  h.repository->seed({stored});
  h.start();
  h.listHID({test::usbDevice("usb:held", "Held")});

  auto held = test::usbDevice("usb:held", "Held");
  held.transport = TransportKind::unknown;
  auto fromStore = test::usbDevice("usb:known", "Stored");
  fromStore.transport = TransportKind::unknown;
  auto unknownNew = test::usbDevice("usb:new", "New");
  unknownNew.transport = TransportKind::unknown;
  h.listHID({held, fromStore, unknownNew});

  EXPECT_EQ(h.device("usb:held")->snapshot().transport, TransportKind::usb);
  EXPECT_EQ(h.device("usb:known")->snapshot().transport, TransportKind::wirelessReceiver);
  EXPECT_EQ(h.device("usb:new")->snapshot().transport, TransportKind::unknown);
}

TEST(DeviceManagerMerge, KnownDevicesSeedNewRecordsAndStayWhenAbsent) {
  ManagerHarness h;
  const QDateTime longAgo = h.clock.now().addDays(-30);
  h.repository->seed({known("usb:known", "Stored", longAgo)});
  h.start();
  const auto fromStore = h.device("usb:known");
  ASSERT_TRUE(fromStore);

  h.listHID({test::usbDevice("usb:known", "Stored"), test::usbDevice("hid:046D:B020:loc-1", "Passing")});
  // The record loaded at start is the one the merge brings up.
  EXPECT_EQ(h.device("usb:known"), fromStore);
  EXPECT_TRUE(fromStore->isPresent());
  EXPECT_EQ(fromStore->firstSeen(), longAgo);
  EXPECT_EQ(fromStore->alias(), QStringLiteral("Desk mouse"));
  EXPECT_FALSE(fromStore->autoConnect());
  const auto passing = h.device("hid:046D:B020:loc-1");
  EXPECT_EQ(passing->firstSeen(), h.clock.now());

  // An empty list: the known device stays, absent, with its last data and not connected; the other
  // is removed. Persisting the passing one would have made it known: it is a HID identity over
  // Bluetooth, which is never stored.
  h.takeEvents();
  h.listHID({});
  EXPECT_FALSE(fromStore->isPresent());
  EXPECT_FALSE(fromStore->snapshot().isConnected);
  EXPECT_EQ(fromStore->snapshot().name, QStringLiteral("Stored"));
  EXPECT_EQ(h.device("hid:046D:B020:loc-1"), passing) << "a USB HID identity is stored, so it stays";
  EXPECT_EQ(kinds(h.takeEvents()), "disconnected disconnected");

  auto overBluetooth = test::usbDevice("hid:046D:B023:reg-7", "Over Bluetooth");
  overBluetooth.transport = TransportKind::bluetoothLE;
  h.listHID({overBluetooth});
  const auto first = h.device("hid:046D:B023:reg-7");
  h.listHID({});
  EXPECT_FALSE(h.device("hid:046D:B023:reg-7"));
  h.advance(1min);
  h.takeEvents();
  h.listHID({overBluetooth});
  // Back as a new record: new first-seen date and a new discovery.
  EXPECT_NE(h.device("hid:046D:B023:reg-7"), first);
  EXPECT_EQ(h.device("hid:046D:B023:reg-7")->firstSeen(), h.clock.now());
  EXPECT_EQ(kinds(h.takeEvents()), "discovered connected");
}

TEST(DeviceManagerMerge, AnArrivingDeviceIsAnnouncedAndOneLeavingHasItsSessionClosed) {
  auto mouse = test::fakeDriver("fake.mouse", {0xB020});
  ManagerHarness h({mouse});
  h.start();

  h.listHID({test::usbDevice("usb:1", "Mouse")});
  const auto device = h.device("usb:1");
  EXPECT_EQ(kinds(h.takeEvents()), "discovered connected status");
  ASSERT_TRUE(device->status().isReady());

  h.listHID({});
  EXPECT_EQ(kinds(h.takeEvents()), "disconnected");
  EXPECT_EQ(device->status(), DriverStatus::idle());
  EXPECT_FALSE(device->session);
  EXPECT_FALSE(mouse->sessions()[0]->isChannelOpen());

  // Back and connected: failures forgotten and connected again.
  device->consecutiveFailures = 3;
  device->nextRetry = h.clock.now();
  h.listHID({test::usbDevice("usb:1", "Mouse")});
  EXPECT_EQ(kinds(h.takeEvents()), "connected status");
  EXPECT_EQ(device->consecutiveFailures, 0);
  EXPECT_TRUE(device->status().isReady());
  EXPECT_EQ(mouse->sessions().size(), 2u);
}

TEST(DeviceManagerBinding, TheBestScoreWinsTiesGoToTheEarlierDriverAndABindingStays) {
  auto first = test::fakeDriver("fake.first", {0xB020});
  auto second = test::fakeDriver("fake.second", {0xB020});
  auto better = test::fakeDriver("fake.better", {});
  // Claims only devices that report a serial number, above the model tables.
  better->setMatch([](const DiscoveredDevice& d) -> std::optional<DriverMatch> {
    if (!d.serialNumber) return std::nullopt;
    return DriverMatch{200, QStringLiteral("serial")};
  });
  ManagerHarness h({first, second, better});
  h.settings.setAutoConnect(false);
  h.start();
  // Over Bluetooth a HID identity is never stored, so the record goes when the device does.
  auto mouse = test::usbDevice("hid:046D:B020:reg-1", "Mouse");
  mouse.transport = TransportKind::bluetoothLE;

  h.listHID({mouse});
  const auto device = h.device("hid:046D:B020:reg-1");
  ASSERT_TRUE(device->driver());
  EXPECT_EQ(device->driver()->identifier, QStringLiteral("fake.first"));
  EXPECT_EQ(device->status(), DriverStatus::idle());

  mouse.serialNumber = QStringLiteral("1234");
  h.listHID({mouse});
  EXPECT_EQ(device->driver()->identifier, QStringLiteral("fake.first"));

  h.listHID({});
  h.listHID({mouse});
  EXPECT_EQ(h.device("hid:046D:B020:reg-1")->driver()->identifier, QStringLiteral("fake.better"));

  // A record without a driver is offered to the drivers again at every merge.
  auto other = test::usbDevice("usb:2", "Other", 0x0001);
  h.listHID({other});
  EXPECT_EQ(h.device("usb:2")->status(), DriverStatus::noDriver());
  other.serialNumber = QStringLiteral("99");
  h.listHID({other});
  ASSERT_TRUE(h.device("usb:2")->driver());
  EXPECT_EQ(h.device("usb:2")->driver()->identifier, QStringLiteral("fake.better"));
}

TEST(DeviceManagerAutoConnect, OnlyWhenEveryConditionHolds) {
  struct Case {
    const char* name;
    std::function<void(DriverDescriptor&)> tweak;
    // Runs after start() with the device listed, not connected.
    std::function<void(ManagerHarness&, ManagedDevice&)> prepare;
    bool connects;
  };
  const auto nothing = [](ManagerHarness&, ManagedDevice&) {};
  const std::vector<Case> cases{
      {"every condition holds", nullptr, nothing, true},
      {"automatic connection off in the settings", nullptr,
       [](ManagerHarness& h, ManagedDevice&) { h.settings.setAutoConnect(false); }, false},
      {"the device's own automatic connection off", nullptr,
       [](ManagerHarness&, ManagedDevice& d) { d.setAutoConnect(false); }, false},
      // Turning connected clears the user's disconnection.
      {"disconnected by the user", nullptr,
       [](ManagerHarness&, ManagedDevice& d) { d.userDisconnected = true; }, true},
      {"a HID interface the driver needs is missing",
       [](DriverDescriptor& d) {
         d.requiredHIDInterfaces = {HIDInterfaceSelector{0xFF43, 0x0202}};
       },
       nothing, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto descriptor = test::fakeDriver("fake.mouse", {0xB020})->descriptor();
    if (c.tweak) c.tweak(descriptor);
    auto driver = std::make_shared<test::FakeDriver>(descriptor);
    ManagerHarness h({driver});
    h.start();
    h.listHID({test::usbDevice("usb:1", "Mouse", 0xB020, false)});
    const auto device = h.device("usb:1");
    c.prepare(h, *device);

    h.listHID({test::usbDevice("usb:1", "Mouse")});
    EXPECT_EQ(driver->sessions().size(), c.connects ? 1u : 0u);
    EXPECT_EQ(device->status(), c.connects ? DriverStatus::ready() : DriverStatus::idle());
  }
}

TEST(DeviceManagerReceiver, PairedDevicesJoinTheListAndLeaveWithTheReceiversSession) {
  auto receiver = test::fakeDriver("fake.receiver", {0xC548});
  ManagerHarness h({receiver});
  h.start();
  h.listHID({test::usbDevice("usb:receiver", "Receiver", 0xC548)});
  const auto session = h.lastSession(receiver);
  ASSERT_TRUE(h.device("usb:receiver")->status().isReady());
  // Otherwise the merge that takes the children out connects the receiver again at once.
  h.settings.setAutoConnect(false);

  auto child = [](const QString& id, const QString& name) {
    auto d = test::usbDevice(id, name, 0x4082);
    d.transport = TransportKind::wirelessReceiver;
    d.sources = {DiscoverySourceKind::logitechReceiver};
    d.parentID = DeviceID("usb:receiver");
    return d;
  };
  // The first child is a HID identity over the receiver: it is stored and stays; the second is not.
  auto unstored = child("hid:046D:4082:reg-2", "Keyboard");
  unstored.transport = TransportKind::bluetoothLE;
  session->emitEvent(DriverEvent::pairedDevices({child("usb:child-1", "Trackball"), unstored}));
  h.settle();
  ASSERT_TRUE(h.device("usb:child-1"));
  EXPECT_TRUE(h.device("usb:child-1")->isPresent());
  EXPECT_TRUE(h.device("hid:046D:4082:reg-2")->isPresent());

  session->emitEvent(DriverEvent::transportClosed());
  h.settle();
  EXPECT_EQ(h.device("usb:receiver")->status(), DriverStatus::idle());
  EXPECT_FALSE(h.device("usb:child-1")->isPresent());
  EXPECT_FALSE(h.device("hid:046D:4082:reg-2"));
  EXPECT_TRUE(h.device("usb:receiver")->isPresent());
}

TEST(DeviceManagerOrder, ConnectedFirstThenWithADriverThenByNameAsTheFinderSortsIt) {
  auto mouse = test::fakeDriver("fake.mouse", {0xB020});
  ManagerHarness h({mouse});
  h.settings.setAutoConnect(false);
  h.start();

  h.listHID({
      test::usbDevice("usb:a", "mouse 10"),
      test::usbDevice("usb:b", "Mouse 9"),
      test::usbDevice("usb:c", "Zebra pad", 0x0001),
      test::usbDevice("usb:d", "Adapter", 0x0001, false),
      test::usbDevice("usb:e", "Away mouse", 0xB020, false),
      test::usbDevice("usb:f", "mouse 9"),
  });

  EXPECT_EQ(names(h.manager->devices()), "Mouse 9, mouse 9, mouse 10, Zebra pad, Away mouse, Adapter");

  // A rename-like change of the display name moves the device at the next merge.
  h.device("usb:c")->setAlias(QStringLiteral("A pad"));
  h.listHID({
      test::usbDevice("usb:a", "mouse 10"),
      test::usbDevice("usb:b", "Mouse 9"),
      test::usbDevice("usb:c", "Zebra pad", 0x0001),
      test::usbDevice("usb:f", "mouse 9"),
  });
  EXPECT_EQ(names(h.manager->devices()), "Mouse 9, mouse 9, mouse 10, A pad, Away mouse, Adapter");
}

}  // namespace
}  // namespace zor
