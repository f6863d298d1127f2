// Battery readings: the read through the device's own protocol, the reading the operating system
// reports, and recording either on the device.

#include <QCoreApplication>

#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Support/Timeout.h"

namespace zor {

Task<void> DeviceManager::refreshBattery(std::shared_ptr<ManagedDevice> device, std::stop_token token) {
  return runRefreshBattery(Self(this), std::move(device), std::move(token));
}

Task<void> DeviceManager::runRefreshBattery(Self self, Device device, std::stop_token token) {
  if (!device || !device->status().isReady()) co_return;
  const auto battery = device->handles().battery;
  if (!battery) co_return;
  std::optional<BatteryReading> reading;
  std::exception_ptr error;
  try {
    reading =
        co_await withTimeout(self->clock_, self->timing_.operationTimeout,
                             QCoreApplication::translate("Zorvane", "battery reading"), token,
                             [battery](std::stop_token t) { return battery->readBattery(std::move(t)); });
  } catch (...) {
    error = std::current_exception();
  }
  if (!self) co_return;
  if (reading) {
    device->lastVendorBatteryRead = self->clock_.now();
    self->record(*reading, *device);
    co_return;
  }
  // A caller that gave up (stop(), for one) is no failure of the device.
  if (token.stop_requested()) co_return;
  self->fail(*device, error, QStringLiteral("battery read"));
  co_await closeSession(self, device, device->status(), {});
}

void DeviceManager::record(const BatteryReading& reading, ManagedDevice& device) {
  device.setBattery(reading);
  device.setLastUpdated(reading.timestamp);
  bus_->publish(ZorEvent::battery(device.id(), device.displayName(), reading));
}

void DeviceManager::ingestOSBattery(ManagedDevice& device) {
  const auto& percent = device.snapshot().osBatteryPercent;
  if (!percent) return;
  // While a session offers a battery capability, the device's own protocol is the only source.
  if (device.handles().battery) return;
  const auto& current = device.battery();
  if (current && current->percent == *percent &&
      current->source.as<BatteryReading::Source::OperatingSystem>())
    return;
  record(BatteryReading(*percent, std::nullopt, BatteryReading::ChargingState::unknown,
                        BatteryReading::Source::operatingSystem(), BatteryReading::Precision::percentage,
                        clock_.now()),
         device);
}

}  // namespace zor
