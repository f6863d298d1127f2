// The permission states the drivers need, and the devices that wait for one of them.

#include "ZorCore/Manager/DeviceManager.h"

namespace zor {

namespace {
// The permissions the manager keeps, in the order they are asked for.
constexpr ConnectionRequirement keptPermissions[] = {ConnectionRequirement::inputMonitoring,
                                                     ConnectionRequirement::bluetooth};
}  // namespace

void DeviceManager::forcePermission(ConnectionRequirement requirement, PermissionStatus status) {
  permissions_[requirement] = status;
  emit changed();
}

Task<void> DeviceManager::refreshPermissions(std::stop_token token) {
  return runRefreshPermissions(Self(this), std::move(token));
}

Task<void> DeviceManager::runRefreshPermissions(Self self, std::stop_token token) {
  for (const auto requirement : keptPermissions) {
    PermissionStatus status;
    try {
      status = co_await self->transports_->status(requirement, token);
    } catch (const CancellationError&) {
      co_return;
    }
    if (!self) co_return;
    self->setPermission(requirement, status);
  }
}

Task<PermissionStatus> DeviceManager::requestPermission(ConnectionRequirement requirement,
                                                        std::stop_token token) {
  return runRequestPermission(Self(this), requirement, std::move(token));
}

Task<PermissionStatus> DeviceManager::runRequestPermission(Self self, ConnectionRequirement requirement,
                                                           std::stop_token token) {
  const auto transports = self->transports_;
  const auto status = co_await transports->requestAccess(requirement, token);
  if (!self) co_return status;
  // The page that asked redraws with the answer, whatever it is.
  self->forcePermission(requirement, status);
  co_await connectDevicesWaiting(self, requirement, token);
  co_return status;
}

Task<void> DeviceManager::retryWaitingDevices(std::stop_token token) {
  return runRetryWaitingDevices(Self(this), std::move(token));
}

Task<void> DeviceManager::runRetryWaitingDevices(Self self, std::stop_token token) {
  co_await runRefreshPermissions(self, token);
  for (const auto requirement : keptPermissions) {
    if (!self || token.stop_requested()) co_return;
    co_await connectDevicesWaiting(self, requirement, token);
  }
}

Task<void> DeviceManager::connectDevicesWaiting(Self self, ConnectionRequirement requirement,
                                                std::stop_token token) {
  if (!self) co_return;
  const auto it = self->permissions_.find(requirement);
  if (it == self->permissions_.end() || it->second != PermissionStatus::granted) co_return;
  // Read only now: devices that began waiting while the answer was awaited are taken too.
  const auto devices = self->devices_;
  const auto waiting = DriverStatus::waitingForPermission(requirement);
  for (const auto& device : devices) {
    if (!self || token.stop_requested()) co_return;
    if (!(device->status() == waiting)) continue;
    device->setStatus(DriverStatus::idle());
    // One after another: connect() checks every requirement again.
    co_await self->connect(device, token);
  }
}

}  // namespace zor
