#pragma once

// A device repository that keeps what it is told in memory and records every call, for tests of the
// device manager's writes.
//
//   auto repository = std::make_shared<test::RecordingDeviceRepository>();
//   repository->seed(known);                       // stored before the manager starts
//   repository->onUpsert = [&](const KnownDevice& d) { ... };   // runs as the write arrives
//   ... repository->calls == {"knownDevices", "prune", "upsert usb:1", ...}

#include <QStringList>
#include <exception>
#include <functional>
#include <vector>

#include "ZorCore/Persistence/DeviceRepository.h"
#include "ZorCore/Persistence/InMemoryRepository.h"

namespace zor::test {

class RecordingDeviceRepository final : public DeviceRepository {
 public:
  // Stores records without recording a call.
  void seed(const std::vector<KnownDevice>& devices);

  Task<std::vector<KnownDevice>> knownDevices(std::stop_token token) override;
  Task<void> upsert(KnownDevice device, std::stop_token token) override;
  Task<void> forget(DeviceID id, std::stop_token token) override;
  Task<void> append(BatterySample sample, std::stop_token token) override;
  Task<std::vector<BatterySample>> batteryHistory(DeviceID id, QDateTime since,
                                                  std::stop_token token) override;
  Task<void> pruneBatteryHistory(QDateTime before, std::stop_token token) override;

  // The stored records in identity order.
  std::vector<KnownDevice> stored() const;

  // Every call in order: "knownDevices", "upsert <id>", "forget <id>", "append <id>", "history <id>",
  // "prune".
  QStringList calls;
  std::vector<KnownDevice> upserts;
  std::function<void(const KnownDevice&)> onUpsert;
  // Thrown by knownDevices() while set.
  std::exception_ptr knownDevicesFailure;

 private:
  mutable InMemoryRepository store_;
};

}  // namespace zor::test
