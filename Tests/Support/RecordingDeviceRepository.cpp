/*
 * Wraps an in-memory store so that a test can watch, delay and fail the calls made to it. Each
 * repository operation notes itself in calls, then awaits admit(), and only then reaches the
 * store, so a held call is already visible while the stored data is unchanged. seed(), stored()
 * and storedSamples() go straight to the store through run() and take(), which wait for nothing.
 */
#include "Support/RecordingDeviceRepository.h"

#include <algorithm>

#include "ZorCore/Support/ZorError.h"

namespace zor::test {

namespace {
// The in-memory store never suspends, so its tasks are complete when they return.
template <typename T>
T take(Task<T> task) {
  // The lambda writes here through a reference, and the value is read right after the call. Both
  // rely on the task having finished by then; a store that suspended would break them.
  std::optional<T> value;
  [](Task<T> t, std::optional<T>& out) -> Task<void> { out.emplace(co_await t); }(std::move(task), value);
  return std::move(*value);
}
void run(Task<void> task) {
  [](Task<void> t) -> Task<void> { co_await t; }(std::move(task));
}
}  // namespace

Task<void> RecordingDeviceRepository::admit(std::stop_token token) {
  // Each held call uses up one count: with holdCalls at 1, the first call waits and the second
  // passes straight through.
  if (holdCalls <= 0) co_return;
  --holdCalls;
  auto gate = AsyncChannel<bool>::create(Buffering::newest(1));
  held_.push_back(gate);
  // An empty result means that the wait ended without a release; throwing keeps the caller from
  // going on to the store.
  if (!co_await gate->next(token)) throw CancellationError();
}

void RecordingDeviceRepository::releaseHeld() {
  // The gates are moved out first, so a call that is held while these are being released joins the
  // emptied list and waits for the next release.
  auto held = std::move(held_);
  held_.clear();
  for (const auto& gate : held) gate->send(true);
}

void RecordingDeviceRepository::seed(const std::vector<KnownDevice>& devices) {
  for (const auto& d : devices) run(store_.upsert(d, {}));
}

Task<std::vector<KnownDevice>> RecordingDeviceRepository::knownDevices(std::stop_token token) {
  calls.push_back(QStringLiteral("knownDevices"));
  co_await admit(token);
  // Checked after admit(), so a test can hold the call, set the failure and then release it.
  if (knownDevicesFailure) std::rethrow_exception(knownDevicesFailure);
  auto devices = co_await store_.knownDevices(token);
  std::sort(devices.begin(), devices.end(),
            [](const KnownDevice& a, const KnownDevice& b) { return a.id < b.id; });
  co_return devices;
}

Task<void> RecordingDeviceRepository::upsert(KnownDevice device, std::stop_token token) {
  calls.push_back(QStringLiteral("upsert ") + device.id.rawValue());
  upserts.push_back(device);
  // Runs before admit(), so it sees the record even if the write is then held or cancelled.
  if (onUpsert) onUpsert(device);
  co_await admit(token);
  co_await store_.upsert(std::move(device), token);
}

Task<void> RecordingDeviceRepository::forget(DeviceID id, std::stop_token token) {
  calls.push_back(QStringLiteral("forget ") + id.rawValue());
  co_await admit(token);
  co_await store_.forget(std::move(id), token);
}

Task<void> RecordingDeviceRepository::append(BatterySample sample, std::stop_token token) {
  calls.push_back(QStringLiteral("append ") + sample.deviceID.rawValue());
  co_await admit(token);
  co_await store_.append(std::move(sample), token);
}

Task<std::vector<BatterySample>> RecordingDeviceRepository::batteryHistory(DeviceID id, QDateTime since,
                                                                           std::stop_token token) {
  calls.push_back(QStringLiteral("history ") + id.rawValue());
  co_await admit(token);
  if (historyFailure) std::rethrow_exception(historyFailure);
  co_return co_await store_.batteryHistory(std::move(id), std::move(since), token);
}

Task<void> RecordingDeviceRepository::pruneBatteryHistory(QDateTime before, std::stop_token token) {
  calls.push_back(QStringLiteral("prune"));
  co_await admit(token);
  co_await store_.pruneBatteryHistory(std::move(before), token);
}

std::vector<KnownDevice> RecordingDeviceRepository::stored() const {
  auto devices = take(store_.knownDevices({}));
  std::sort(devices.begin(), devices.end(),
            [](const KnownDevice& a, const KnownDevice& b) { return a.id < b.id; });
  return devices;
}

std::vector<BatterySample> RecordingDeviceRepository::storedSamples(const DeviceID& id) const {
  return take(store_.batteryHistory(id, QDateTime::fromSecsSinceEpoch(0, Qt::UTC), {}));
}

}  // namespace zor::test
