/*
 * Builds a complete set of system adapters out of fakes. The four fakes made in the constructor
 * are shared by pointer with each set that adapters returns, so a test can drive and inspect them
 * through FakeSystem; the rest are new for each call and reachable through the returned set.
 */
#include "Support/Zorvane/FakeSystemAdapters.h"

#include "Support/HIDDescriptors.h"
#include "Support/ZorConnectivity/FakeActionPlatform.h"
#include "Support/ZorConnectivity/FakeAudioPlatform.h"
#include "Support/ZorConnectivity/FakeBluetoothPlatform.h"

namespace zor::test {

namespace {

class GrantedAccess final : public InputMonitoringAccess {
 public:
  HidAccess check() override { return HidAccess::granted; }
  void request() override {}
};

Task<QByteArray> emptyReport(std::stop_token) {
  // An empty JSON object, so the report is well formed but has no entries.
  co_return QByteArray("{}");
}

}  // namespace

FakeSystem::FakeSystem(int mice)
    : hid(std::make_shared<FakeHidPlatform>()),
      hotKeys(std::make_shared<FakeHotKeyPlatform>()),
      wheel(std::make_shared<FakeWheelPlatform>()),
      notifications(std::make_shared<FakeNotificationCenter>()) {
  // The index keeps the mice distinct: two of them get registry IDs 100 and 101, product IDs
  // 0x0100 and 0x0101, and serial numbers P1 and P2.
  for (int i = 0; i < mice; ++i) {
    hid->add({.registryID = std::uint64_t(100 + i),
              .vendorID = 0x1234,
              .productID = std::uint32_t(0x0100 + i),
              .transport = TransportKind::usb,
              .product = QStringLiteral("Probe Mouse %1").arg(i + 1),
              .manufacturer = QStringLiteral("Probe"),
              .serialNumber = QStringLiteral("P%1").arg(i + 1),
              .reportDescriptor = descriptors::mouse()});
  }
}

SystemAdapters FakeSystem::adapters() const {
  SystemAdapters a;
  a.hid = hid;
  a.inputMonitoring = std::make_shared<GrantedAccess>();
  a.bluetooth = std::make_shared<FakeBluetoothPlatform>();
  a.bluetoothReport = emptyReport;
  a.audio = std::make_shared<FakeAudioPlatform>();
  a.eventPoster = std::make_shared<FakeEventPoster>();
  a.keyboardLayout = std::make_shared<FakeKeyboardLayout>();
  a.applications = std::make_shared<FakeApplicationDesktop>();
  a.hotKeys = hotKeys;
  a.wheel = wheel;
  a.notifications = notifications;
  return a;
}

}  // namespace zor::test
