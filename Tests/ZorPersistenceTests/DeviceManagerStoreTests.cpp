// The device manager over the real store file, across two lifetimes of the manager and the store.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "Support/Async.h"
#include "Support/ManagerHarness.h"
#include "ZorPersistence/PersistentStore.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::await;

// The mouse's B020 is the product the fake driver is given. The trackball's 0001 is not, so it has
// no driver and its battery level comes from the system.
const DeviceID mouseID("usb:046D:B020:sn-1");
const DeviceID trackballID("usb:1234:0001:sn-2");

// One lifetime: a harness whose manager keeps its devices in the store at `path`, over a mouse driver
// whose sessions read a battery; `day` days after the harness's usual start.
struct Lifetime {
  // The members' order matters: the driver is initialised before the harness and destroyed after
  // it.
  Lifetime(const QString& path, int day) : driver(test::fakeDriver("fake.mouse", {0xB020})) {
    store = PersistentStore::make(path);
    driver->script().offered = {DeviceCapability::batteryMonitoring};
    // The clock moves before the battery reading is stamped with now() and before the manager is
    // made, so everything in a run carries that run's day. Day 0 leaves the clock where it was.
    h.advance(std::chrono::hours(24 * day));
    driver->script().battery = BatteryReading(80, std::nullopt, BatteryReading::ChargingState::discharging,
                                              BatteryReading::Source::vendorProtocol("fake.mouse"),
                                              BatteryReading::Precision::percentage, h.clock.now());
    DriverRegistry registry;
    registry.registerDriver(driver);
    // Puts a manager over the real store into the harness, and must come before start(), which
    // would otherwise run without it.
    h.manager = std::make_unique<DeviceManager>(
        std::move(registry), h.transports, std::vector<std::shared_ptr<DiscoverySource>>{h.hid, h.bluetooth},
        store, h.bus, h.settings, DeviceManager::Timing(), h.clock);
    h.start();
  }
  // The manager goes first, while the transports, sources and clock it was built over still exist.
  ~Lifetime() {
    h.stop();
    h.manager.reset();
  }
  // Plugs in the mouse, with or without the trackball, and waits until the mouse is ready.
  // ASSERT_TRUE needs a function that returns nothing, and its failure leaves this function only,
  // not the test.
  void list(bool withTrackball) {
    auto mouse = test::usbDevice(mouseID.rawValue(), "Mouse");
    auto trackball = test::usbDevice(trackballID.rawValue(), "Trackball", 0x0001);
    trackball.vendorID = 0x1234;
    // This is the trackball's one source of a level, so its sample is expected not to come from a
    // vendor protocol.
    trackball.osBatteryPercent = 30;
    h.listHID(withTrackball ? std::vector{mouse, trackball} : std::vector{mouse});
    // Let the connection's reads and the store's answers come in.
    ASSERT_TRUE(test::runUntil([&] { return h.device(mouseID.rawValue())->status().isReady(); }));
  }
  std::shared_ptr<ManagedDevice> device(const DeviceID& id) const { return h.manager->device(id); }

  std::shared_ptr<test::FakeDriver> driver;
  test::ManagerHarness h;
  std::shared_ptr<PersistentStore> store;
};

// What the file holds, read through a store opened afresh.
struct Stored {
  // Made only after a Lifetime has ended, so it sees what reached the file and not what a manager
  // still holds in memory.
  explicit Stored(const QString& path) {
    auto store = PersistentStore::make(path);
    for (auto& d : await(store->knownDevices({}))) devices.emplace(d.id, std::move(d));
    // Starting at the epoch asks for the whole history. Both ids get an entry even when they have
    // no samples, so at() in the test finds them.
    const auto since = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    for (const auto& id : {mouseID, trackballID}) samples[id] = await(store->batteryHistory(id, since, {}));
  }
  std::map<DeviceID, KnownDevice> devices;
  std::map<DeviceID, std::vector<BatterySample>> samples;
};

// Each run and each reading of the file has its own braces, because the order counts: a manager
// must be gone before the file is read, and the reading store before the next manager opens it.
TEST(DeviceManagerStore, DevicesRenamedForgottenAndFoundAgainAcrossTwoLifetimes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The temporary folder is new, so the first run begins with no store and no Zorvane folder.
  const QString path = dir.path() + "/Zorvane/Zorvane.store";
  QDateTime firstDay;

  {
    Lifetime run(path, 0);
    // The harness's clock stands still unless advanced, so the stored times can be compared for
    // equality.
    firstDay = run.h.clock.now();
    run.list(true);
    // The blanks around the name are there to be trimmed: the file and the second run both have
    // "Desk mouse".
    run.h.manager->rename(run.device(mouseID), QStringLiteral("  Desk mouse "));
    run.h.manager->setAutoConnect(false, run.device(trackballID));
  }
  {
    const Stored stored(path);
    ASSERT_EQ(stored.devices.size(), 2u);
    const auto& mouse = stored.devices.at(mouseID);
    EXPECT_EQ(mouse.alias, QStringLiteral("Desk mouse"));
    EXPECT_EQ(mouse.driverIdentifier, QStringLiteral("fake.mouse"));
    EXPECT_EQ(mouse.firstSeen, firstDay);
    EXPECT_EQ(mouse.lastConnected, firstDay);
    EXPECT_TRUE(mouse.autoConnect);
    EXPECT_FALSE(stored.devices.at(trackballID).autoConnect);
    ASSERT_EQ(stored.samples.at(mouseID).size(), 1u);
    EXPECT_EQ(stored.samples.at(mouseID)[0].percent, 80);
    EXPECT_TRUE(stored.samples.at(mouseID)[0].fromVendorProtocol);
    ASSERT_EQ(stored.samples.at(trackballID).size(), 1u);
    EXPECT_FALSE(stored.samples.at(trackballID)[0].fromVendorProtocol);
  }

  QDateTime secondDay;
  {
    Lifetime run(path, 1);
    secondDay = run.h.clock.now();
    // Known from the file, absent until discovery reports them.
    const auto mouse = run.device(mouseID);
    // Nothing has been listed in this run yet, so the device and its alias can only come from the
    // store.
    ASSERT_TRUE(mouse);
    EXPECT_FALSE(mouse->isPresent());
    EXPECT_EQ(mouse->displayName(), QStringLiteral("Desk mouse"));
    ASSERT_TRUE(run.device(trackballID));
    EXPECT_FALSE(run.device(trackballID)->autoConnect());

    // Waiting here makes sure the old record is gone before the trackball is listed again and gets
    // a new one.
    await(run.h.manager->forget(run.device(trackballID)));
    EXPECT_FALSE(run.device(trackballID));
    // Both come back: the mouse as the device it was, the trackball as one never seen before.
    run.list(true);
    // Compares the pointers: discovery brings the known object back to life instead of making a
    // second one, so whoever holds it stays up to date.
    EXPECT_EQ(run.device(mouseID), mouse);
    EXPECT_EQ(mouse->alias(), QStringLiteral("Desk mouse"));
    // The first run had turned this off; true again shows that no setting outlived the forget.
    EXPECT_TRUE(run.device(trackballID)->autoConnect());
    EXPECT_EQ(run.device(trackballID)->firstSeen(), secondDay);
  }
  {
    const Stored stored(path);
    ASSERT_EQ(stored.devices.size(), 2u);
    const auto& mouse = stored.devices.at(mouseID);
    EXPECT_EQ(mouse.alias, QStringLiteral("Desk mouse"));
    EXPECT_EQ(mouse.firstSeen, firstDay);
    EXPECT_EQ(mouse.lastConnected, secondDay);
    // Both readings are 80 percent, a day apart, so an unchanged level is still recorded in a new
    // run.
    EXPECT_EQ(stored.samples.at(mouseID).size(), 2u) << "the first reading of each run";
    const auto& trackball = stored.devices.at(trackballID);
    EXPECT_TRUE(trackball.autoConnect);
    EXPECT_EQ(trackball.firstSeen, secondDay);
    ASSERT_EQ(stored.samples.at(trackballID).size(), 1u) << "the history before the forget is gone";
    EXPECT_EQ(stored.samples.at(trackballID)[0].timestamp, secondDay);
  }
}

}  // namespace
}  // namespace zor
