#pragma once

// A device repository that keeps what it is told in memory and records every call, for tests of the
// device manager's writes.
//
//   auto repository = std::make_shared<test::RecordingDeviceRepository>();
//   repository->seed(known);                       // stored before the manager starts
//   repository->onUpsert = [&](const KnownDevice& d) { ... };   // runs as the write arrives
//   repository->holdCalls = 1;                     // the next call waits, after it is recorded,
//   ... repository->releaseHeld();                 // until it is let go
//   ... repository->calls == {"knownDevices", "prune", "upsert usb:1", ...}

#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "ZorCore/Persistence/DeviceRepository.h"
#include "ZorCore/Persistence/InMemoryRepository.h"
#include "ZorCore/Support/AsyncChannel.h"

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

  // The stored records in identity order, and one device's stored samples oldest first, read
  // without recording a call.
  std::vector<KnownDevice> stored() const;
  std::vector<BatterySample> storedSamples(const DeviceID& id) const;

  // Every call in order: "knownDevices", "upsert <id>", "forget <id>", "append <id>", "history <id>",
  // "prune".
  QStringList calls;
  std::vector<KnownDevice> upserts;
  std::function<void(const KnownDevice&)> onUpsert;
  // Thrown by knownDevices() and by batteryHistory() while set.
  std::exception_ptr knownDevicesFailure;
  std::exception_ptr historyFailure;

  // The next holdCalls calls each wait, once recorded and before they touch the store, until
  // releaseHeld() lets every waiting call go on in the order they came.
  int holdCalls = 0;
  void releaseHeld();
  int heldCount() const { return static_cast<int>(held_.size()); }

 private:
  Task<void> admit(std::stop_token token);

  mutable InMemoryRepository store_;
  std::vector<std::shared_ptr<AsyncChannel<bool>>> held_;
};

}  // namespace zor::test
