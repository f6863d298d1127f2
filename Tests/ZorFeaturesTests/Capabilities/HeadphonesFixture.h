#pragma once

// A ready headset behind a fake driver, in a root model on virtual time, for the headphone panels.
//
//   test::Headphones f({DeviceCapability::noiseCancellation, DeviceCapability::speakToChat});
//   f.script().noiseControl = {...};
//   f.session()->...;   // hold, release or fail operations
//   f.summaries();      // the settings-applied summaries since the last call

#include <QStringList>
#include <set>

#include "Support/Async.h"
#include "Support/ZorFeatures/ModelHarness.h"

namespace zor::test {

class Headphones {
 public:
  static constexpr std::uint16_t product = 0x2001;

  explicit Headphones(std::set<DeviceCapability> offered)
      : h({fakeDriver(QStringLiteral("fake.headset"), {product})}) {
    h.devices.drivers[0]->script().offered = std::move(offered);
    h.devices.start();
    h.devices.listHID({usbDevice(QStringLiteral("usb:1"), QStringLiteral("WH-1000XM5"), product)});
    h.devices.takeEvents();
  }

  FakeScript& script() const { return h.devices.drivers[0]->script(); }
  std::shared_ptr<FakeSession> session() const { return h.devices.lastSession(h.devices.drivers[0]); }
  std::shared_ptr<ManagedDevice> device() const { return h.devices.device(QStringLiteral("usb:1")); }
  AppModel& model() { return h.model; }

  QStringList summaries() {
    QStringList out;
    for (const ZorEvent& e : h.devices.takeEvents()) {
      if (const auto* applied = e.as<ZorEvent::SettingApplied>()) out << applied->summary;
    }
    return out;
  }
  // Lets queued work run (the panels' tasks, the manager's operations).
  void settle() {
    drainEvents();
    h.devices.settle();
    drainEvents();
  }

  ModelHarness h;
};

}  // namespace zor::test
