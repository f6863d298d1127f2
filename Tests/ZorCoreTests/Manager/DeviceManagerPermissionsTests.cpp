// Permission states and the devices that wait for them.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Support/Async.h"
#include "Support/ManagerHarness.h"

namespace zor {
namespace {

using test::ManagerHarness;
using Requirement = ConnectionRequirement;
using Status = PermissionStatus;

// A driver for the given product IDs whose sessions need these permissions.
std::shared_ptr<test::FakeDriver> needing(const QString& identifier, std::set<std::uint16_t> products,
                                          std::set<Requirement> requirements) {
  auto descriptor = test::fakeDriver(identifier, std::move(products))->descriptor();
  descriptor.requirements = std::move(requirements);
  return std::make_shared<test::FakeDriver>(descriptor);
}

// Mice that need Bluetooth (0xB001), Input Monitoring (0xB002) or both (0xB003), with both
// permissions refused at first.
struct Fixture {
  Fixture()
      : bluetooth(needing("fake.bt", {0xB001}, {Requirement::bluetooth})),
        input(needing("fake.input", {0xB002}, {Requirement::inputMonitoring})),
        both(needing("fake.both", {0xB003}, {Requirement::inputMonitoring, Requirement::bluetooth})),
        h(std::vector{bluetooth, input, both}) {
    h.transports->statuses = {{Requirement::inputMonitoring, Status::denied},
                              {Requirement::bluetooth, Status::notDetermined}};
    h.start();
    // Listed by name in an order other than their identities'.
    h.listHID({test::usbDevice("usb:1", "D headset", 0xB001), test::usbDevice("usb:2", "C headset", 0xB001),
               test::usbDevice("usb:3", "B keyboard", 0xB002), test::usbDevice("usb:4", "A combo", 0xB003)});
  }
  DriverStatus status(const QString& id) const { return h.device(id)->status(); }
  QStringList opened(const std::shared_ptr<test::FakeDriver>& driver) const {
    QStringList ids;
    for (const auto& s : driver->sessions()) ids << s->device().id.rawValue();
    return ids;
  }

  std::shared_ptr<test::FakeDriver> bluetooth, input, both;
  ManagerHarness h;
};

TEST(DeviceManagerPermissions, RefreshStoresOnlyWhatChanged) {
  Fixture f;
  EXPECT_EQ(f.h.manager->permissions(),
            (DeviceManager::Permissions{{Requirement::inputMonitoring, Status::denied},
                                        {Requirement::bluetooth, Status::notDetermined}}));
  QSignalSpy changes(f.h.manager.get(), &DeviceManager::changed);
  test::await(f.h.manager->refreshPermissions());
  EXPECT_EQ(changes.count(), 0);

  f.h.transports->statuses[Requirement::bluetooth] = Status::denied;
  test::await(f.h.manager->refreshPermissions());
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(f.h.manager->permissions().at(Requirement::bluetooth), Status::denied);
}

TEST(DeviceManagerPermissions, ARequestAlwaysNotifiesAndConnectsWhatWaitedForIt) {
  Fixture f;
  ASSERT_EQ(f.status("usb:1"), DriverStatus::waitingForPermission(Requirement::bluetooth));
  ASSERT_EQ(f.status("usb:3"), DriverStatus::waitingForPermission(Requirement::inputMonitoring));
  ASSERT_EQ(f.status("usb:4"), DriverStatus::waitingForPermission(Requirement::inputMonitoring));
  QSignalSpy changes(f.h.manager.get(), &DeviceManager::changed);

  // Declined: the same answer as before, still told; nothing connects.
  f.h.transports->afterRequest[Requirement::inputMonitoring] = Status::denied;
  EXPECT_EQ(test::await(f.h.manager->requestPermission(Requirement::inputMonitoring)), Status::denied);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(f.status("usb:3"), DriverStatus::waitingForPermission(Requirement::inputMonitoring));

  // Granted: the Bluetooth waiters connect, in the order of the list; the others keep waiting.
  EXPECT_EQ(test::await(f.h.manager->requestPermission(Requirement::bluetooth)), Status::granted);
  EXPECT_EQ(f.h.manager->permissions().at(Requirement::bluetooth), Status::granted);
  EXPECT_EQ(f.opened(f.bluetooth), (QStringList{"usb:2", "usb:1"}));
  EXPECT_TRUE(f.status("usb:1").isReady());
  EXPECT_TRUE(f.status("usb:2").isReady());
  EXPECT_EQ(f.status("usb:3"), DriverStatus::waitingForPermission(Requirement::inputMonitoring));
  EXPECT_EQ(f.status("usb:4"), DriverStatus::waitingForPermission(Requirement::inputMonitoring));
  EXPECT_EQ(f.h.transports->accessRequests,
            (std::vector{Requirement::inputMonitoring, Requirement::bluetooth}));
}

// The user granted Input Monitoring in the system's settings; Bluetooth stays refused.
TEST(DeviceManagerPermissions, RetryConnectsTheDevicesWhosePermissionIsNowGranted) {
  Fixture f;
  f.h.transports->statuses[Requirement::inputMonitoring] = Status::granted;
  test::await(f.h.manager->retryWaitingDevices());

  EXPECT_EQ(f.h.manager->permissions().at(Requirement::inputMonitoring), Status::granted);
  EXPECT_TRUE(f.status("usb:3").isReady());
  // Its driver needs Bluetooth as well: it now waits for that.
  EXPECT_EQ(f.status("usb:4"), DriverStatus::waitingForPermission(Requirement::bluetooth));
  EXPECT_TRUE(f.both->sessions().empty());
  EXPECT_EQ(f.status("usb:1"), DriverStatus::waitingForPermission(Requirement::bluetooth));

  f.h.transports->statuses[Requirement::bluetooth] = Status::granted;
  test::await(f.h.manager->retryWaitingDevices());
  for (const auto* id : {"usb:1", "usb:2", "usb:4"}) EXPECT_TRUE(f.status(id).isReady()) << id;
}

}  // namespace
}  // namespace zor
