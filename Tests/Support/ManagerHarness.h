#pragma once

// A device manager among fakes, on virtual time, for tests of the manager and of what is built on it.
//
//   auto mouse = test::fakeDriver("fake.mouse", 0xB020);
//   mouse->script().held = {"connect"};             // every connect() waits for the test
//   test::ManagerHarness h({mouse});
//   h.start();
//   h.listHID({test::usbDevice("usb:1", "Mouse", 0xB020)});
//   h.lastSession(mouse)->release("connect");       // or ->fail("connect", error), or let 20 s pass
//   h.settle();
//   EXPECT_TRUE(h.device("usb:1")->status().isReady());
//   EXPECT_EQ(h.takeEvents().size(), ...);
//
// Nothing moves on its own: settle() runs what is queued, advance(d) moves the TestClock.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "Support/FakeDriver.h"
#include "Support/FakeTransport.h"
#include "Support/RecordingDeviceRepository.h"
#include "Support/ScriptedDiscoverySource.h"
#include "Support/TestClock.h"
#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Manager/ZorSettings.h"
#include "ZorCore/Support/Defaults.h"

namespace zor::test {

// A connected USB mouse seen by HID discovery, identified as "usb:<suffix>" by the caller's id.
DiscoveredDevice usbDevice(const QString& id, const QString& name, std::uint16_t productID = 0xB020,
                           bool connected = true);

// A fake driver whose model table claims vendor 0x046D with these product IDs over any transport.
std::shared_ptr<FakeDriver> fakeDriver(const QString& identifier, std::set<std::uint16_t> productIDs);

class ManagerHarness {
 public:
  explicit ManagerHarness(std::vector<std::shared_ptr<FakeDriver>> drivers = {},
                          DeviceManager::Timing timing = {});
  // A manager over real drivers, made on the harness's clock (their sessions time every wait on it):
  //   test::ManagerHarness h([](Clock& c) { return BuiltInDrivers::registry(c); });
  explicit ManagerHarness(const std::function<DriverRegistry(Clock&)>& registry,
                          DeviceManager::Timing timing = {});
  ~ManagerHarness();

  // Awaits the manager's start() or stop() (each ends without time passing).
  void start();
  void stop();
  // The whole current list of one source, then settle().
  void listHID(std::vector<DiscoveredDevice> devices);
  void listBluetooth(std::vector<DiscoveredDevice> devices);
  void settle() const;
  void advance(Duration d);

  // Every event published since the last call, in order.
  std::vector<ZorEvent> takeEvents();
  std::shared_ptr<ManagedDevice> device(const QString& id) const;
  // The newest session the driver made, or none.
  std::shared_ptr<FakeSession> lastSession(const std::shared_ptr<FakeDriver>& driver) const;

  TestClock clock;
  InMemoryDefaults defaults;
  ZorSettings settings{defaults};
  std::shared_ptr<EventBus> bus = EventBus::create();
  std::shared_ptr<AsyncChannel<ZorEvent>> events = bus->subscribe(100'000);
  std::shared_ptr<FakeTransportProvider> transports = std::make_shared<FakeTransportProvider>();
  std::shared_ptr<ScriptedDiscoverySource> hid =
      std::make_shared<ScriptedDiscoverySource>(DiscoverySourceKind::hid);
  std::shared_ptr<ScriptedDiscoverySource> bluetooth =
      std::make_shared<ScriptedDiscoverySource>(DiscoverySourceKind::systemBluetooth);
  std::shared_ptr<RecordingDeviceRepository> repository = std::make_shared<RecordingDeviceRepository>();
  std::vector<std::shared_ptr<FakeDriver>> drivers;
  std::unique_ptr<DeviceManager> manager;
};

}  // namespace zor::test
