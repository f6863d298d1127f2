#pragma once

// A root model with devices of every kind the home page shows, on virtual time, for the page's widget
// tests and renders.
//
//   test::HomeScene scene;
//   auto mouse = scene.add({.name = "MX Master 3S", .kind = test::Kind::mouse});
//   scene.publish();                                   // one discovery list per source
//   mouse->setStatus(DriverStatus::ready());           // states the manager would set
//   DevicesHomeView page(scene.model(), scene.clock());

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "Support/ZorFeatures/ModelHarness.h"

namespace zor::test {

// Product identifiers the scene's drivers claim, one per kind of device.
enum class Kind : std::uint16_t {
  mouse = 0x1001,
  keyboard = 0x1002,
  headphones = 0x1003,  // needs Bluetooth
  earbuds = 0x1004,     // needs Bluetooth
  receiver = 0x1005,
  identified = 0x1006,  // an identification-only keyboard
  unknown = 0x3000,     // no driver
};

struct SceneDevice {
  const char* name = "Device";
  Kind kind = Kind::mouse;
  bool connected = true;
  TransportKind transport = TransportKind::usb;
  std::uint16_t vendorID = 0x046D;
  DeviceClass discoveredClass = DeviceClass::other;  // what discovery says without a driver
  std::optional<BatteryParts> parts{};
};

class HomeScene {
 public:
  // Drivers open sessions only when `sessions` is true; otherwise bound devices stay idle.
  explicit HomeScene(bool sessions = false);

  // Adds a device to the next published lists: Bluetooth transports to the Bluetooth inventory, the
  // rest to HID discovery.
  void add(const SceneDevice& device);
  // Hands both lists to the manager and settles; returns nothing, look devices up with device().
  void publish();
  std::shared_ptr<ManagedDevice> device(const char* name) const;
  // Plugs headphones into the jack (or unplugs them with std::nullopt).
  void setJack(std::optional<QString> outputName);

  AppModel& model() { return harness_.model; }
  TestClock& clock() { return harness_.devices.clock; }
  ModelHarness& harness() { return harness_; }
  FakeAppServices& services() { return harness_.services; }
  FakeTransportProvider& transports() { return *harness_.devices.transports; }

 private:
  static std::vector<std::shared_ptr<FakeDriver>> drivers();

  ModelHarness harness_;
  std::vector<DiscoveredDevice> hid_;
  std::vector<DiscoveredDevice> bluetooth_;
};

// A battery reading from the device's own protocol.
BatteryReading reading(std::optional<int> percent,
                       BatteryReading::ChargingState charging = BatteryReading::ChargingState::discharging,
                       std::optional<BatteryReading::CoarseLevel> level = std::nullopt);

}  // namespace zor::test
