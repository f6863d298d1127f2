// Battery readings: the read through the device's own protocol, the reading the operating system
// reports, recording either on the device, and the history.

#include <QCoreApplication>
#include <algorithm>
#include <limits>

#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Manager/ZorSettings.h"
#include "ZorCore/Support/Timeout.h"

namespace zor {

namespace {
// A sample of an unchanged reading is kept only once this much time has passed since the last one.
constexpr qint64 unchangedSampleSeconds = 900;
// The alert is armed again once a reading is this many points above the threshold.
constexpr int rearmPoints = 5;
constexpr qint64 secondsPerDay = 86'400;
// Far enough back for any history, near enough that the arithmetic cannot overflow.
constexpr std::int64_t maximumDays = 3'650'000;
}  // namespace

Task<void> DeviceManager::refreshBattery(std::shared_ptr<ManagedDevice> device, std::stop_token token) {
  return runRefreshBattery(Self(this), std::move(device), std::move(token));
}

Task<void> DeviceManager::runRefreshBattery(Self self, Device device, std::stop_token token) {
  if (!device || !device->status().isReady()) co_return;
  const auto battery = device->handles().battery;
  if (!battery) co_return;
  // The outcome belongs to this session: once it has closed (and perhaps another connected), a late
  // reading or failure says nothing about the device as it is now.
  const auto session = device->sessionToken;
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
  if (!self || device->sessionToken != session) co_return;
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

  const int threshold = static_cast<int>(
      std::clamp<std::int64_t>(settings_.lowBatteryThreshold(), std::numeric_limits<int>::min(),
                               std::numeric_limits<int>::max() - rearmPoints));
  if (reading.isLow(threshold)) {
    if (!device.lowBatteryNotified) {
      device.lowBatteryNotified = true;
      bus_->publish(ZorEvent::lowBattery(device.id(), device.displayName(), reading));
    }
  } else if (reading.charging == BatteryReading::ChargingState::charging ||
             !reading.isLow(threshold + rearmPoints)) {
    device.lowBatteryNotified = false;
  }

  auto sample = BatterySample::fromReading(device.id(), reading);
  if (const auto& last = device.lastPersistedSample) {
    const bool changed =
        last->percent != sample.percent || last->charging != sample.charging || last->level != sample.level;
    if (!changed && last->timestamp.secsTo(sample.timestamp) <= unchangedSampleSeconds) return;
  }
  device.lastPersistedSample = sample;
  enqueueWrite([sample = std::move(sample)](DeviceRepository& repository, std::stop_token t) {
    return repository.append(sample, std::move(t));
  });
}

void DeviceManager::ingestOSBattery(ManagedDevice& device) {
  const auto& reported = device.snapshot().osBatteryPercent;
  if (!reported) return;
  // While a session offers a battery capability, the device's own protocol is the only source.
  if (device.handles().battery) return;
  // Compared as it would be recorded, so that a value out of range reported again is nothing new.
  const auto percent = static_cast<int>(std::clamp<std::int64_t>(*reported, 0, 100));
  const auto& current = device.battery();
  if (current && current->percent == percent && current->source.as<BatteryReading::Source::OperatingSystem>())
    return;
  record(BatteryReading(percent, std::nullopt, BatteryReading::ChargingState::unknown,
                        BatteryReading::Source::operatingSystem(), BatteryReading::Precision::percentage,
                        clock_.now()),
         device);
}

Task<std::vector<BatterySample>> DeviceManager::batteryHistory(std::shared_ptr<ManagedDevice> device,
                                                               std::int64_t days, std::stop_token token) {
  return runBatteryHistory(Self(this), std::move(device), days, std::move(token));
}

Task<std::vector<BatterySample>> DeviceManager::runBatteryHistory(Self self, Device device, std::int64_t days,
                                                                  std::stop_token token) {
  if (!device) co_return {};
  const auto since =
      self->clock_.now().addSecs(-std::clamp<std::int64_t>(days, 0, maximumDays) * secondsPerDay);
  try {
    co_return co_await self->inTurn(
        [id = device->id(), since](DeviceRepository& repository, std::stop_token t) {
          return repository.batteryHistory(id, since, std::move(t));
        },
        token);
  } catch (...) {
    co_return {};
  }
}

}  // namespace zor
