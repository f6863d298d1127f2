/*
 * Turns the platform's reports of added and removed interfaces into device lists. Admitted
 * interfaces go into a table keyed by registry ID, a change of the table restarts a delayed emit,
 * and the emit groups the table into records and sends them to the stream that start() returned.
 * The watch handlers and the delayed task hold the shared state weakly, so neither keeps it alive.
 * start(), stop() and the destructor go through the same end(), which leaves the state ready for
 * another start.
 */
#include "ZorConnectivity/HID/HIDDiscoverySource.h"

#include <QCoreApplication>
#include <algorithm>
#include <map>
#include <utility>

#include "ZorCore/Discovery/HIDClassifier.h"
#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/TaskHandle.h"

namespace zor {

struct HIDDiscoverySource::State : std::enable_shared_from_this<HIDDiscoverySource::State> {
  State(std::shared_ptr<HidPlatform> p, Clock& c) : platform(std::move(p)), clock(c) {}

  std::shared_ptr<HidPlatform> platform;
  Clock& clock;
  std::unique_ptr<HidDeviceWatch> watch;
  std::map<std::uint64_t, HIDProperties> devices;
  std::shared_ptr<AsyncChannel<DeviceList>> channel;
  TaskHandle pendingEmit;

  void added(const HidDeviceProperties& raw) {
    HIDProperties device(raw);
    if (raw.builtIn) return;
    // A vendor ID above 65535 reads as absent here, so it is turned away like a missing one.
    const auto vendor = device.vendorID();
    if (!vendor || *vendor == 0) return;
    if (!device.transportKind()) return;
    // A second report with the same registry ID replaces the entry instead of adding one.
    devices.insert_or_assign(device.registryID(), std::move(device));
    scheduleEmit();
  }

  void removed(std::uint64_t registryID) {
    // Interfaces that added() turned away are not in the table, so their removal triggers no emit.
    if (devices.erase(registryID) > 0) scheduleEmit();
  }

  void scheduleEmit();

  void emitNow() {
    // There is no channel before start() or after end(), so a rescan or a late emit then does
    // nothing.
    if (!channel) return;
    std::vector<HIDProperties> interfaces;
    interfaces.reserve(devices.size());
    for (const auto& [id, device] : devices) interfaces.push_back(device);
    channel->send(group(interfaces, clock.now()));
  }

  void end() {
    // The watch goes first, so no handler can refill the table or schedule an emit while the rest
    // is taken down. A second call finds nothing left to do.
    watch.reset();
    devices.clear();
    pendingEmit.cancel();
    pendingEmit = {};
    if (channel) channel->finish();
    channel.reset();
  }
};

namespace {

Task<void> emitAfterDebounce(std::weak_ptr<HIDDiscoverySource::State> weak, Clock& clock,
                             std::stop_token token) {
  co_await clock.sleep(HIDDiscoverySource::debounce, token);
  // The state is locked only after the wait, so a pending emit does not prolong its life. The
  // clock is held by reference and must outlive the wait.
  if (auto state = weak.lock()) state->emitNow();
}

}  // namespace

void HIDDiscoverySource::State::scheduleEmit() {
  // Cancelling the earlier task restarts the delay: changes at 0, 100 and 200 ms lead to one list
  // at 450 ms.
  pendingEmit.cancel();
  std::weak_ptr<State> weak = weak_from_this();
  Clock& c = clock;
  pendingEmit = spawn([weak, &c](std::stop_token token) { return emitAfterDebounce(weak, c, token); });
}

HIDDiscoverySource::HIDDiscoverySource(std::shared_ptr<HidPlatform> platform, Clock& clock)
    : state_(std::make_shared<State>(std::move(platform), clock)) {}

HIDDiscoverySource::~HIDDiscoverySource() {
  state_->end();
}

std::shared_ptr<AsyncChannel<DiscoverySource::DeviceList>> HIDDiscoverySource::start() {
  state_->end();
  auto channel = AsyncChannel<DeviceList>::create(Buffering::newest(1));
  // Set before the watch begins, so that an emit following the first reports has a stream to go
  // to.
  state_->channel = channel;
  std::weak_ptr<State> weak = state_;
  state_->watch = state_->platform->watch(HidWatchHandlers{
      .added =
          [weak](const HidDeviceProperties& device) {
            if (auto state = weak.lock()) state->added(device);
          },
      .removed =
          [weak](std::uint64_t registryID) {
            if (auto state = weak.lock()) state->removed(registryID);
          },
  });
  qCInfo(Log::discovery) << "HID discovery started";
  return channel;
}

Task<void> HIDDiscoverySource::rescan(std::stop_token) {
  state_->emitNow();
  co_return;
}

Task<void> HIDDiscoverySource::stop(std::stop_token) {
  state_->end();
  co_return;
}

DiscoverySource::DeviceList HIDDiscoverySource::group(const std::vector<HIDProperties>& interfaces,
                                                      const QDateTime& now) {
  // The groups point into `interfaces`, which must stay unchanged until the records are built.
  std::map<QString, std::vector<const HIDProperties*>> groups;
  for (const auto& interface : interfaces) {
    if (auto key = interface.identityKey()) groups[*key].push_back(&interface);
  }

  DeviceList records;
  records.reserve(groups.size());
  for (auto& [key, members] : groups) {
    // Sorting by registry ID makes the chosen values independent of the order in which the caller
    // passes the interfaces.
    std::sort(members.begin(), members.end(), [](const HIDProperties* a, const HIDProperties* b) {
      return a->registryID() < b->registryID();
    });
    const HIDProperties& first = *members.front();
    // Reads one text from the members in turn and takes the first present: if interfaces 5 and 7
    // form a device and only 7 has a product name, the record gets that name.
    auto firstOf = [&members](std::optional<QString> (HIDProperties::*read)()
                                  const) -> std::optional<QString> {
      for (const auto* member : members) {
        if (auto value = (member->*read)()) return value;
      }
      return std::nullopt;
    };

    DiscoveredDevice record{
        .id = DeviceID(key),
        .name =
            firstOf(&HIDProperties::product).value_or(QCoreApplication::translate("Zorvane", "HID device")),
        .manufacturer = firstOf(&HIDProperties::manufacturer),
        .vendorID = first.vendorID(),
        .productID = first.productID(),
        .versionNumber = first.raw().versionNumber,
        .transport = first.transportKind().value_or(TransportKind::unknown),
        .isConnected = true,
        .serialNumber = firstOf(&HIDProperties::serialNumber),
        .sources = {DiscoverySourceKind::hid},
        .lastSeen = now,
    };
    std::vector<HIDUsage> allUsages;
    for (const auto* member : members) {
      record.hidInterfaces.push_back(member->interfaceDescriptor());
      // This reference is valid only until the next push_back, so the usages are copied within the
      // same pass.
      const auto& usages = record.hidInterfaces.back().usages;
      allUsages.insert(allUsages.end(), usages.begin(), usages.end());
    }
    record.deviceClass = HIDClassifier::deviceClass(allUsages);
    records.push_back(std::move(record));
  }
  std::sort(records.begin(), records.end(),
            [](const DiscoveredDevice& a, const DiscoveredDevice& b) { return a.id < b.id; });
  return records;
}

}  // namespace zor
