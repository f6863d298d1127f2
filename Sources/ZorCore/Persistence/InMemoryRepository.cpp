/*
 * Keeps devices, battery samples and profiles in memory and answers queries with copies. Devices
 * and profiles sit in hashes keyed by id, so writing an existing id replaces it; samples sit in a
 * vector that only grows at the end. Ordering is made when a query runs. The stop tokens are
 * ignored.
 */
#include "ZorCore/Persistence/InMemoryRepository.h"

#include <algorithm>
#include <numeric>

namespace zor {

namespace {
// A stable sort by one date. std::stable_sort trips a deprecation warning inside this libstdc++,
// so ties are broken by position.
template <typename T, typename DateOf>
void sortStablyByDate(std::vector<T>& items, DateOf dateOf) {
  // Positions are sorted instead of the items, so each item is moved just once, in the pass that
  // builds the result.
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const QDateTime& da = dateOf(items[a]);
    const QDateTime& db = dateOf(items[b]);
    // The position decides between equal dates, so no two entries compare equal and an unstable
    // sort suffices. Dates 5, 3, 3 give the order 1, 2, 0.
    return da != db ? da < db : a < b;
  });
  std::vector<T> sorted;
  sorted.reserve(items.size());
  for (std::size_t i : order) sorted.push_back(std::move(items[i]));
  items = std::move(sorted);
}
}  // namespace

Task<std::vector<KnownDevice>> InMemoryRepository::knownDevices(std::stop_token) {
  co_return std::vector<KnownDevice>(devices_.cbegin(), devices_.cend());
}

Task<void> InMemoryRepository::upsert(KnownDevice device, std::stop_token) {
  // Copied before the move, since the id inside the device can no longer be relied on afterwards.
  const DeviceID id = device.id;
  devices_.insert(id, std::move(device));
  co_return;
}

Task<void> InMemoryRepository::forget(DeviceID id, std::stop_token) {
  devices_.remove(id);
  // The history goes with the device, so a later upsert of the same id starts without old samples.
  std::erase_if(samples_, [&id](const BatterySample& s) { return s.deviceID == id; });
  co_return;
}

Task<void> InMemoryRepository::append(BatterySample sample, std::stop_token) {
  samples_.push_back(std::move(sample));
  co_return;
}

Task<std::vector<BatterySample>> InMemoryRepository::batteryHistory(DeviceID id, QDateTime since,
                                                                    std::stop_token) {
  std::vector<BatterySample> result;
  std::copy_if(samples_.begin(), samples_.end(), std::back_inserter(result),
               [&](const BatterySample& s) { return s.deviceID == id && s.timestamp >= since; });
  // Samples with equal timestamps stay in append order.
  sortStablyByDate(result, [](const BatterySample& s) -> const QDateTime& { return s.timestamp; });
  co_return result;
}

Task<void> InMemoryRepository::pruneBatteryHistory(QDateTime before, std::stop_token) {
  // Strictly earlier samples go; one stamped exactly at the limit stays, matching the inclusive
  // lower bound in batteryHistory.
  std::erase_if(samples_, [&before](const BatterySample& s) { return s.timestamp < before; });
  co_return;
}

Task<std::vector<DeviceProfile>> InMemoryRepository::profiles(std::stop_token) {
  std::vector<DeviceProfile> result(storedProfiles_.cbegin(), storedProfiles_.cend());
  // The hash has no defined order, so profiles created at the same instant may come out either way
  // round.
  sortStablyByDate(result, [](const DeviceProfile& p) -> const QDateTime& { return p.createdAt; });
  co_return result;
}

Task<void> InMemoryRepository::save(DeviceProfile profile, std::stop_token) {
  const QUuid id = profile.id;
  storedProfiles_.insert(id, std::move(profile));
  co_return;
}

Task<void> InMemoryRepository::remove(QUuid id, std::stop_token) {
  storedProfiles_.remove(id);
  co_return;
}

}  // namespace zor
