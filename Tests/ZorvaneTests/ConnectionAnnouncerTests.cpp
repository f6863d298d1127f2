/*
 * Checks which connection events the announcer turns into on-screen notices, and with what text. A
 * test lists fake USB devices in the model harness, starts the announcer, then moves a virtual
 * clock and publishes events on the bus by hand. The announcer looks the device up in the model,
 * may wait for its battery, and its notices end up in the harness's services, where the tests read
 * them. Devices have to be listed before the events that name them, and times are given in seconds
 * since the start.
 */
#include <gtest/gtest.h>

#include "Support/ZorFeatures/ModelHarness.h"
#include "ZorCore/Drivers/DriverError.h"
#include "Zorvane/ConnectionAnnouncer.h"

namespace zor {
namespace {

using namespace std::chrono_literals;

// The fixed timestamp keeps the reading independent of the real clock.
BatteryReading percent(int value) {
  return BatteryReading(value, std::nullopt, BatteryReading::ChargingState::discharging,
                        BatteryReading::Source::vendorProtocol("fake.mouse"),
                        BatteryReading::Precision::percentage,
                        QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC));
}

// With `withBattery` false the driver offers no battery capability and has no reading, which lets
// a test reach the plain "Connected" text once the wait for a battery has run out.
std::shared_ptr<test::FakeDriver> mouseDriver(bool withBattery = true) {
  auto driver = test::fakeDriver("fake.mouse", {0xB020});
  if (withBattery) {
    driver->script().offered = {DeviceCapability::batteryMonitoring};
    driver->script().battery = percent(76);
  }
  return driver;
}

// The root model over a manager whose devices are set up before the announcer starts at virtual
// time 0; events are then published by the test, at the times it chooses.
struct Announcer {
  // `h` has to be declared before `announcer`, because members are built in declaration order and
  // the announcer takes its bus, model and clock from the harness.
  explicit Announcer(std::vector<std::shared_ptr<test::FakeDriver>> drivers = {mouseDriver()})
      : h(std::move(drivers)),
        announcer(h.devices.bus, h.model, h.devices.clock,
                  ConnectionAnnouncementPolicy(h.devices.clock.now())) {
    h.devices.start();
  }

  // Starts the announcer, then moves time to `at` seconds after that start.
  void start() {
    // The start time is kept so that `at` can count from here, whatever time the setup has already
    // used up.
    started = h.devices.clock.uptime();
    announcer.start();
  }
  // Takes an absolute time and advances by the difference: `at(12)` after `at(11)` moves the clock
  // by one second. Times within a test must not go backwards, as the step would be negative.
  void at(double seconds) {
    const auto target =
        started + std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
    h.devices.advance(target - h.devices.clock.uptime());
  }
  // The id is passed as the event's name too. The expected titles are names such as "MX Vertical",
  // so a title has to come from the listed device and not from the event.
  void connected(const QString& id) {
    h.devices.bus->publish(ZorEvent::deviceConnected(DeviceID(id), id));
    h.devices.settle();
  }
  void disconnected(const QString& id) {
    h.devices.bus->publish(ZorEvent::deviceDisconnected(DeviceID(id), id));
    h.devices.settle();
  }
  const std::vector<HUDContent>& notices() const { return h.services.notices; }

  test::ModelHarness h;
  ConnectionAnnouncer announcer;
  Duration started{};
};

TEST(ConnectionAnnouncer, AnnouncesAHomeDeviceWithItsBattery) {
  Announcer a;
  a.h.devices.listHID({test::usbDevice("usb:1", "MX Vertical")});
  ASSERT_TRUE(a.h.devices.device("usb:1")->status().isReady());
  const std::size_t subscribers = a.h.devices.bus->subscriberCount();
  a.start();
  a.start();  // once
  // A second subscription would deliver events twice, so the repeated start may add just one
  // subscriber in total.
  EXPECT_EQ(a.h.devices.bus->subscriberCount(), subscribers + 1);
  a.at(11);
  a.connected("usb:1");  // first connection since the start: no disconnection record
  EXPECT_EQ(a.notices(), (std::vector<HUDContent>{{"computermouse", "MX Vertical", "Battery 76%"}}));
}

TEST(ConnectionAnnouncer, AShortAbsenceIsNotAnnouncedAndUsesUpItsRecord) {
  Announcer a;
  a.h.devices.listHID({test::usbDevice("usb:1", "Mouse")});
  a.start();
  a.at(20);
  a.disconnected("usb:1");
  // 620 - 20 gives 600 seconds away, below the minimum of 900, so nothing is shown. The connection
  // still consumes the disconnection record.
  a.at(620);  // back after 10 minutes
  a.connected("usb:1");
  EXPECT_TRUE(a.notices().empty());
  // With no record left, this counts like a first connection and is announced, although the last
  // notice-free return was 10 seconds ago.
  a.at(630);  // connected again without a disconnection in between
  a.connected("usb:1");
  EXPECT_EQ(a.notices().size(), 1u);
  a.at(700);
  a.disconnected("usb:1");
  // 1600 - 700 is exactly 900 seconds, which shows that the minimum itself is long enough.
  a.at(700 + 900);  // away for exactly the minimum
  a.connected("usb:1");
  EXPECT_EQ(a.notices().size(), 2u);
}

TEST(ConnectionAnnouncer, TheQuietPeriodKeepsTheRecordForTheNextConnection) {
  Announcer a;
  a.h.devices.listHID({test::usbDevice("usb:1", "Mouse")});
  a.start();
  a.at(1);
  a.disconnected("usb:1");
  a.at(5);
  a.connected("usb:1");  // too soon after the start
  // By now the quiet period is over. Had the connection at second 5 used up the record, this one
  // would look like a first connection and be announced.
  a.at(12);
  a.connected("usb:1");  // the record of second 1 still stands: 11 s away is too short
  EXPECT_TRUE(a.notices().empty());
}

TEST(ConnectionAnnouncer, WithAnnouncementsOffNothingIsShownAndRecordsStay) {
  Announcer a;
  a.h.devices.listHID({test::usbDevice("usb:1", "Mouse")});
  a.start();
  a.at(20);
  a.disconnected("usb:1");
  // The setting is changed while the announcer runs, so it has to be consulted when a connection
  // arrives and not just at the start.
  a.h.devices.settings.setAnnounceConnections(false);
  a.at(30);
  a.connected("usb:1");
  a.h.devices.settings.setAnnounceConnections(true);
  a.at(40);
  a.connected("usb:1");  // the record of second 20 was left for this one: too short
  EXPECT_TRUE(a.notices().empty());
}

TEST(ConnectionAnnouncer, OnlyDevicesOfTheHomePage) {
  auto receiver = test::fakeDriver("fake.receiver", {0xC52B});
  auto descriptor = receiver->descriptor();
  // The receiver keeps a working driver and becomes controllable, so its class is what keeps it
  // silent, not a missing driver.
  descriptor.supportedModels[0].deviceClass = DeviceClass::receiver;
  Announcer a({std::make_shared<test::FakeDriver>(descriptor)});
  DiscoveredDevice other = test::usbDevice("usb:other", "Gadget", 0x0001);
  other.deviceClass = DeviceClass::other;
  a.h.devices.listHID({test::usbDevice("usb:receiver", "Unifying Receiver", 0xC52B), other});
  ASSERT_TRUE(a.h.devices.device("usb:receiver")->isControllable());
  a.start();
  a.at(11);
  a.connected("usb:receiver");
  a.connected("usb:other");
  a.connected("usb:unknown");
  // Nine seconds after the events, longer than the six-second battery wait, so a delayed notice
  // would have appeared by now.
  a.at(20);
  EXPECT_TRUE(a.notices().empty());
}

TEST(ConnectionAnnouncer, WaitsUpToSixSecondsForTheBattery) {
  Announcer a({mouseDriver(false)});
  a.h.devices.listHID({test::usbDevice("usb:1", "Mouse")});
  ASSERT_TRUE(a.h.devices.device("usb:1")->status().isReady());
  a.start();
  a.at(11);
  a.connected("usb:1");
  a.at(16.9);
  EXPECT_TRUE(a.notices().empty());
  // 11 + 6 = 17: the wait ends here and the notice goes out without a battery text.
  a.at(17);
  EXPECT_EQ(a.notices(), (std::vector<HUDContent>{{"computermouse", "Mouse", "Connected"}}));
}

TEST(ConnectionAnnouncer, AReadingDuringTheWaitIsShown) {
  auto driver = mouseDriver();
  // Holding "connect" keeps the device from becoming ready until the test releases it, so the
  // battery is unknown when the event arrives.
  driver->script().held = {"connect"};
  Announcer a({driver});
  a.h.devices.listHID({test::usbDevice("usb:1", "Mouse")});
  a.start();
  a.at(11);
  a.connected("usb:1");
  a.at(12.2);
  a.h.devices.lastSession(driver)->release("connect");
  a.h.devices.settle();
  ASSERT_TRUE(a.h.devices.device("usb:1")->status().isReady());
  // Readiness alone triggers nothing: the announcer looks again at its next check, at 12.5.
  EXPECT_TRUE(a.notices().empty());
  a.at(12.5);  // the next check
  EXPECT_EQ(a.notices(), (std::vector<HUDContent>{{"computermouse", "Mouse", "Battery 76%"}}));
}

TEST(ConnectionAnnouncer, AFailureEndsTheWait) {
  auto driver = mouseDriver();
  driver->script().held = {"connect"};
  Announcer a({driver});
  a.h.devices.listHID({test::usbDevice("usb:1", "Mouse")});
  a.start();
  a.at(11);
  a.connected("usb:1");
  a.at(13.2);
  a.h.devices.lastSession(driver)->fail("connect",
                                        std::make_exception_ptr(DriverError::identificationFailed("x")));
  a.h.devices.settle();
  ASSERT_TRUE(a.h.devices.device("usb:1")->status().as<DriverStatus::Failed>());
  // The notice comes at the next check after the failure, well before the limit at 17.
  a.at(13.5);
  EXPECT_EQ(a.notices(), (std::vector<HUDContent>{{"computermouse", "Mouse", "Connected"}}));
}

TEST(ConnectionAnnouncer, ADeviceGoneDuringTheWaitIsNotAnnounced) {
  auto driver = mouseDriver();
  driver->script().held = {"connect"};
  Announcer a({driver});
  a.h.devices.listHID({test::usbDevice("usb:1", "Mouse")});
  a.start();
  a.at(11);
  a.connected("usb:1");
  a.at(12);
  // Lists the same mouse again with false as the last argument, which takes it away one second
  // into the wait. Second 30 is far past the limit at 17.
  a.h.devices.listHID({test::usbDevice("usb:1", "Mouse", 0xB020, false)});
  a.at(30);
  EXPECT_TRUE(a.notices().empty());
}

// While the announcer waits for one device, the events after it wait their turn.
TEST(ConnectionAnnouncer, EventsAreTakenOneAtATime) {
  auto driver = mouseDriver(false);
  Announcer a({driver});
  a.h.devices.listHID({test::usbDevice("usb:1", "Mouse"), test::usbDevice("usb:2", "Other mouse")});
  a.start();
  a.at(11);
  a.connected("usb:1");
  a.connected("usb:2");
  // Both events arrived at second 11. The first wait ends at 17 and the second starts only then,
  // ending at 17 + 6 = 23; parallel waits would give two notices here.
  a.at(17);
  ASSERT_EQ(a.notices().size(), 1u);
  EXPECT_EQ(a.notices()[0].title, "Mouse");
  a.at(23);
  ASSERT_EQ(a.notices().size(), 2u);
  EXPECT_EQ(a.notices()[1].title, "Other mouse");
}

TEST(ConnectionAnnouncer, TheSymbolFollowsTheDeviceClass) {
  const std::pair<DeviceClass, const char*> symbols[] = {
      {DeviceClass::mouse, "computermouse"},    {DeviceClass::keyboard, "keyboard"},
      {DeviceClass::headphones, "headphones"},  {DeviceClass::headset, "headphones"},
      {DeviceClass::speaker, "hifispeaker"},    {DeviceClass::receiver, "antenna.radiowaves.left.and.right"},
      {DeviceClass::gamepad, "gamecontroller"}, {DeviceClass::tablet, "pencil.and.scribble"},
      {DeviceClass::phone, "iphone"},           {DeviceClass::other, "cpu"},
  };
  for (const auto& [deviceClass, symbol] : symbols) {
    DiscoveredDevice d = test::usbDevice("usb:1", "Thing", 0x0001);
    d.deviceClass = deviceClass;
    // `notice` needs just a device, so a preview is enough and neither harness nor clock is
    // involved. Headphones and headsets share one symbol.
    const auto device = ManagedDevice::preview(d, percent(40));
    EXPECT_EQ(ConnectionAnnouncer::notice(*device), (HUDContent{symbol, "Thing", "Battery 40%"}));
  }
}

}  // namespace
}  // namespace zor
