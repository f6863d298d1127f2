#pragma once

// The system's TransportProvider: HID report channels to an interface of a discovered device, RFCOMM
// byte streams to a Bluetooth service, and the state of the Input Monitoring and Bluetooth
// permissions, asked of the system each time.
//
//   auto bluetooth = std::make_shared<bluez::BlueZPlatform>(QDBusConnection::systemBus());
//   auto transports = std::make_shared<SystemTransportProvider>(
//       std::make_shared<linuxhid::LinuxHidPlatform>(), std::make_shared<hidraw::HidrawAccess>(), bluetooth);
//
// HID channels open, and Input Monitoring is checked, on a worker thread of the provider's
// ("app.zorvane.transport"); RFCOMM streams open on the main thread, which is where the provider is
// called. The Bluetooth request goes through the process's one BluetoothAuthorizerState.

#include <memory>
#include <stop_token>

#include "ZorConnectivity/Bluetooth/BluetoothPlatform.h"
#include "ZorConnectivity/HID/HidPlatform.h"
#include "ZorConnectivity/System/BluetoothAuthorizer.h"
#include "ZorConnectivity/System/InputMonitoringAccess.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/WorkerThread.h"
#include "ZorCore/Transport/TransportProvider.h"

namespace zor {

class SystemTransportProvider final : public TransportProvider {
 public:
  // authorizer: none for the process's own (BluetoothAuthorizerShared).
  SystemTransportProvider(std::shared_ptr<HidPlatform> hid,
                          std::shared_ptr<InputMonitoringAccess> inputMonitoring,
                          std::shared_ptr<BluetoothPlatform> bluetooth, Clock& clock = SystemClock::shared(),
                          std::shared_ptr<BluetoothAuthorizerState> authorizer = nullptr);
  ~SystemTransportProvider() override;

  // interfaceNotFound(selector) when the device has no such interface, checked first;
  // notPermitted(inputMonitoring) when access is denied; the channel's own errors otherwise.
  Task<std::shared_ptr<HIDReportChannel>> openHIDChannel(DiscoveredDevice device,
                                                         HIDInterfaceSelector interface,
                                                         std::stop_token token) override;
  // notPermitted(bluetooth) when Bluetooth is denied or restricted; deviceNotFound when the system
  // knows no device by that address; the stream's own errors otherwise. Main thread.
  Task<std::shared_ptr<ByteStreamChannel>> openRFCOMMChannel(QString bluetoothAddress, QUuid serviceUUID,
                                                             std::stop_token token) override;
  Task<PermissionStatus> status(ConnectionRequirement requirement, std::stop_token token) override;
  Task<PermissionStatus> requestAccess(ConnectionRequirement requirement, std::stop_token token) override;

  static PermissionStatus status(HidAccess access);
  static PermissionStatus status(BluetoothAuthorization authorization);

 private:
  struct Shared {
    std::shared_ptr<HidPlatform> hid;
    std::shared_ptr<InputMonitoringAccess> inputMonitoring;
    std::shared_ptr<BluetoothPlatform> bluetooth;
    Clock* clock;
    std::shared_ptr<BluetoothAuthorizerState> authorizer;
    std::unique_ptr<WorkerThread> worker;
  };
  static Task<std::shared_ptr<HIDReportChannel>> openHID(std::shared_ptr<Shared> shared,
                                                         DiscoveredDevice device,
                                                         HIDInterfaceSelector selector,
                                                         std::stop_token token);
  static Task<std::shared_ptr<ByteStreamChannel>> openRFCOMM(std::shared_ptr<Shared> shared, QString address,
                                                             QUuid service, std::stop_token token);
  static Task<PermissionStatus> readStatus(std::shared_ptr<Shared> shared, ConnectionRequirement requirement,
                                           std::stop_token token);
  static Task<PermissionStatus> request(std::shared_ptr<Shared> shared, ConnectionRequirement requirement,
                                        std::stop_token token);

  std::shared_ptr<Shared> shared_;
};

}  // namespace zor
