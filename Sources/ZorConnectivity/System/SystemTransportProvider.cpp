/*
 * Opens HID and RFCOMM channels and answers questions about permissions. The public methods hand
 * shared_ to static coroutines, so a running task holds the platforms and the worker itself and
 * does not depend on the provider object. The Input Monitoring check and the HID open run on the
 * worker's context, while the Bluetooth calls are awaited directly. A permission request finishes
 * by reading the status again, so its answer is the state after the request.
 */
#include "ZorConnectivity/System/SystemTransportProvider.h"

#include "ZorConnectivity/Bluetooth/RFCOMMConnection.h"
#include "ZorConnectivity/HID/HIDDeviceChannel.h"
#include "ZorCore/Support/RunOn.h"

namespace zor {

SystemTransportProvider::SystemTransportProvider(std::shared_ptr<HidPlatform> hid,
                                                 std::shared_ptr<InputMonitoringAccess> inputMonitoring,
                                                 std::shared_ptr<BluetoothPlatform> bluetooth, Clock& clock,
                                                 std::shared_ptr<BluetoothAuthorizerState> authorizer)
    : shared_(std::make_shared<Shared>()) {
  shared_->hid = std::move(hid);
  shared_->inputMonitoring = std::move(inputMonitoring);
  // Kept as a bare address: the clock must outlive the provider and the tasks that still hold the
  // shared state.
  shared_->clock = &clock;
  // Has to come before the next statement, which moves bluetooth away while the fallback still
  // needs it.
  shared_->authorizer = authorizer ? std::move(authorizer) : BluetoothAuthorizerShared::state(bluetooth);
  shared_->bluetooth = std::move(bluetooth);
  shared_->worker = std::make_unique<WorkerThread>(QStringLiteral("app.zorvane.transport"));
}

SystemTransportProvider::~SystemTransportProvider() {
  // Stopped explicitly, because tasks may still hold the shared state and the worker's end would
  // otherwise wait for the last of them.
  shared_->worker->stop();
}

// Unknown becomes notDetermined, so a machine without any hidraw node is not reported as denied.
PermissionStatus SystemTransportProvider::status(HidAccess access) {
  switch (access) {
    case HidAccess::granted:
      return PermissionStatus::granted;
    case HidAccess::denied:
      return PermissionStatus::denied;
    default:
      return PermissionStatus::notDetermined;
  }
}

// Restricted counts as denied, since Bluetooth is unusable either way; values without a case of
// their own are reported as notDetermined.
PermissionStatus SystemTransportProvider::status(BluetoothAuthorization authorization) {
  switch (authorization) {
    case BluetoothAuthorization::allowedAlways:
      return PermissionStatus::granted;
    case BluetoothAuthorization::restricted:
    case BluetoothAuthorization::denied:
      return PermissionStatus::denied;
    default:
      return PermissionStatus::notDetermined;
  }
}

Task<std::shared_ptr<HIDReportChannel>> SystemTransportProvider::openHIDChannel(
    DiscoveredDevice device, HIDInterfaceSelector interface, std::stop_token token) {
  return openHID(shared_, std::move(device), interface, std::move(token));
}

Task<std::shared_ptr<HIDReportChannel>> SystemTransportProvider::openHID(std::shared_ptr<Shared> shared,
                                                                         DiscoveredDevice device,
                                                                         HIDInterfaceSelector selector,
                                                                         std::stop_token token) {
  // Selected before the hop to the worker, so a missing interface is reported without the
  // permission being looked at.
  const auto interface = selector.select(device);
  if (!interface) throw TransportError::interfaceNotFound(selector);
  // The id is copied out so that the job on the worker needs neither the device nor the selection.
  const std::uint64_t registryID = interface->registryID;
  // Check and open form one job, so the permission is read on the worker directly before the open.
  co_return co_await runOn(shared->worker->context(), std::move(token),
                           [shared, registryID](std::stop_token) -> std::shared_ptr<HIDReportChannel> {
                             // Unknown goes on: the open itself tells whether access is refused.
                             if (shared->inputMonitoring->check() == HidAccess::denied)
                               throw TransportError::notPermitted(ConnectionRequirement::inputMonitoring);
                             return HIDDeviceChannel::open(*shared->hid, registryID);
                           });
}

Task<std::shared_ptr<ByteStreamChannel>> SystemTransportProvider::openRFCOMMChannel(QString bluetoothAddress,
                                                                                    QUuid serviceUUID,
                                                                                    std::stop_token token) {
  return openRFCOMM(shared_, std::move(bluetoothAddress), serviceUUID, std::move(token));
}

Task<std::shared_ptr<ByteStreamChannel>> SystemTransportProvider::openRFCOMM(std::shared_ptr<Shared> shared,
                                                                             QString address, QUuid service,
                                                                             std::stop_token token) {
  const auto authorization = co_await shared->bluetooth->authorization(token);
  // An undecided authorization passes here; the two refusals alone end the attempt.
  if (authorization == BluetoothAuthorization::restricted || authorization == BluetoothAuthorization::denied)
    throw TransportError::notPermitted(ConnectionRequirement::bluetooth);
  // Awaited before the connection is created, so that create() works with the platform's refreshed
  // state.
  co_await shared->bluetooth->refresh(token);
  // The stream holds the connection; the provider keeps nothing of it.
  auto connection = RFCOMMConnection::create(*shared->bluetooth, address, service, *shared->clock);
  // The local pointer lives in this coroutine's frame and keeps the connection alive while the
  // stream is opening.
  co_return co_await connection->openStream(std::move(token));
}

Task<PermissionStatus> SystemTransportProvider::status(ConnectionRequirement requirement,
                                                       std::stop_token token) {
  return readStatus(shared_, requirement, std::move(token));
}

Task<PermissionStatus> SystemTransportProvider::readStatus(std::shared_ptr<Shared> shared,
                                                           ConnectionRequirement requirement,
                                                           std::stop_token token) {
  switch (requirement) {
    case ConnectionRequirement::inputMonitoring:
      co_return status(co_await runOn(shared->worker->context(), std::move(token), [shared](std::stop_token) {
        return shared->inputMonitoring->check();
      }));
    case ConnectionRequirement::bluetooth:
      co_return status(co_await shared->bluetooth->authorization(std::move(token)));
    // A connected device is a condition, not a permission, so there is no status to read.
    case ConnectionRequirement::deviceConnected:
      break;
  }
  co_return PermissionStatus::notApplicable;
}

Task<PermissionStatus> SystemTransportProvider::requestAccess(ConnectionRequirement requirement,
                                                              std::stop_token token) {
  return request(shared_, requirement, std::move(token));
}

Task<PermissionStatus> SystemTransportProvider::request(std::shared_ptr<Shared> shared,
                                                        ConnectionRequirement requirement,
                                                        std::stop_token token) {
  switch (requirement) {
    case ConnectionRequirement::inputMonitoring:
      // Nothing is awaited here: the status below is read right after the call, whether or not the
      // user has answered anything.
      shared->inputMonitoring->request();
      break;
    case ConnectionRequirement::bluetooth:
      // Waits until the user has decided and returns at once if that has already happened. The
      // token is copied because readStatus needs it afterwards. A stop during the wait throws
      // CancellationError, and no status is read.
      co_await shared->authorizer->request(token);
      break;
    case ConnectionRequirement::deviceConnected:
      co_return PermissionStatus::notApplicable;
  }
  co_return co_await readStatus(shared, requirement, std::move(token));
}

}  // namespace zor
