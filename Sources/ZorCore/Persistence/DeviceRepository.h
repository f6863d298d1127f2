#pragma once

#include <QDateTime>
#include <stop_token>
#include <vector>

#include "ZorCore/Model/DeviceID.h"
#include "ZorCore/Persistence/BatterySample.h"
#include "ZorCore/Persistence/KnownDevice.h"
#include "ZorCore/Support/Task.h"

namespace zor {

// Known devices and battery history. Each operation may fail with the implementation's error;
// an implementation runs its operations one at a time, so a caller sees its own earlier writes.
class DeviceRepository {
 public:
  virtual ~DeviceRepository() = default;

  // Every stored record, in no defined order.
  virtual Task<std::vector<KnownDevice>> knownDevices(std::stop_token token) = 0;
  // Replaces any record with the same id.
  virtual Task<void> upsert(KnownDevice device, std::stop_token token) = 0;
  // Removes the record and every sample of that id; an unknown id is no error.
  virtual Task<void> forget(DeviceID id, std::stop_token token) = 0;
  // Adds the sample; samples are never merged.
  virtual Task<void> append(BatterySample sample, std::stop_token token) = 0;
  // The device's samples at or after `since`, oldest first.
  virtual Task<std::vector<BatterySample>> batteryHistory(DeviceID id, QDateTime since,
                                                          std::stop_token token) = 0;
  // Removes the samples of every device strictly before `before`.
  virtual Task<void> pruneBatteryHistory(QDateTime before, std::stop_token token) = 0;
};

}  // namespace zor
