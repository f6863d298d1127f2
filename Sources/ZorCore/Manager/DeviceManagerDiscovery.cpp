// The device manager's view of discovery: merged lists become records, records get drivers, and
// connection changes start attempts or close sessions.

#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>
#include <set>

#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Manager/ZorSettings.h"
#include "ZorCore/Support/Log.h"

namespace zor {

void DeviceManager::applyMerged() {
  apply(DeviceMerger::merge(snapshots_));
}

void DeviceManager::apply(std::vector<DiscoveredDevice> merged) {
  ++mergeDepth_;
  const auto now = clock_.now();
  setLastDiscoveryUpdate(now);

  std::set<DeviceID> listed;
  for (auto& record : merged) {
    listed.insert(record.id);
    if (const auto it = index_.find(record.id); it != index_.end()) {
      const Device& device = it->second;
      if (record.transport == TransportKind::unknown &&
          device->snapshot().transport != TransportKind::unknown) {
        record.transport = device->snapshot().transport;
      }
      const bool wasConnected = device->isConnected();
      device->setSnapshot(std::move(record));
      device->setIsPresent(true);
      // A bound driver stays for the life of the record, even when another would now score higher.
      if (!device->hasDriver()) bindDriver(*device);
      handleConnectionTransition(device, wasConnected);
      // A device that stayed connected gets a new chance at every merge (its session may have
      // closed, or its driver was just bound).
      if (wasConnected) autoConnectIfReady(device);
      ingestOSBattery(*device);
      persistIfNeeded(*device, false);
      continue;
    }

    const auto known = knownDevices_.find(record.id);
    const bool isKnown = known != knownDevices_.end();
    if (record.transport == TransportKind::unknown && isKnown) record.transport = known->second.transport;
    const DeviceID id = record.id;
    auto device =
        std::make_shared<ManagedDevice>(std::move(record), true, isKnown ? known->second.firstSeen : now);
    if (isKnown) {
      device->setAlias(known->second.alias);
      device->setAutoConnect(known->second.autoConnect);
    }
    index_.emplace(id, device);
    bindDriver(*device);
    // After binding, so that an identification-only driver's model name is the name announced.
    bus_->publish(ZorEvent::deviceDiscovered(id, device->displayName()));
    handleConnectionTransition(device, false);
    ingestOSBattery(*device);
    persistIfNeeded(*device, false);
  }

  for (const auto& [id, device] : index_) {
    if (listed.contains(id) || !device->isPresent()) continue;
    const bool wasConnected = device->isConnected();
    device->setIsPresent(false);
    auto lastSeen = device->snapshot();
    lastSeen.isConnected = false;
    device->setSnapshot(std::move(lastSeen));
    handleConnectionTransition(device, wasConnected);
  }
  // Known devices stay as absent records; others come back as new records when listed again.
  std::erase_if(index_, [this](const auto& entry) {
    return !entry.second->isPresent() && !knownDevices_.contains(entry.first);
  });

  resort();

  if (--mergeDepth_ > 0) return;
  // One after another; each may merge again and queue more behind these.
  while (!startAfterMerge_.empty()) {
    auto next = std::move(startAfterMerge_.front());
    startAfterMerge_.pop_front();
    next();
  }
}

void DeviceManager::startSoon(std::function<void()> start) {
  if (mergeDepth_ > 0) {
    startAfterMerge_.push_back(std::move(start));
  } else {
    start();
  }
}

void DeviceManager::startConnecting(const Device& device) {
  startSoon([this, device] {
    sessions_.spawn(
        [self = Self(this), device](std::stop_token t) { return attempt(self, device, std::move(t)); });
  });
}

void DeviceManager::startClosing(const Device& device, DriverStatus newStatus) {
  startSoon([this, device, newStatus] {
    sessions_.spawn([self = Self(this), device, newStatus](std::stop_token t) {
      return closeSession(self, device, newStatus, std::move(t));
    });
  });
}

void DeviceManager::bindDriver(ManagedDevice& device) {
  const auto choice = registry_.bestMatch(device.snapshot());
  if (!choice) {
    // driver and match stay as they are.
    device.setStatus(DriverStatus::noDriver());
    return;
  }
  const auto& descriptor = choice->driver->descriptor();
  device.setDriver(descriptor);
  device.setMatch(choice->match);
  device.setStatus(DriverStatus::idle());
  qCInfo(Log::manager(), "Driver %s bound to %s: %s", qUtf8Printable(Log::pub(descriptor.identifier)),
         qUtf8Printable(Log::priv(device.id().rawValue())), qUtf8Printable(Log::pub(choice->match.reason)));
}

void DeviceManager::handleConnectionTransition(const Device& device, bool wasConnected) {
  const bool isConnected = device->isConnected();
  if (isConnected && !wasConnected) {
    bus_->publish(ZorEvent::deviceConnected(device->id(), device->displayName()));
    // A fresh start: the failure count begins again. A device that failed is not connected from
    // here but by the retry rule, so its retry is due at once; without a retry time it would stay
    // failed for good.
    device->consecutiveFailures = 0;
    device->nextRetry.reset();
    if (device->status().as<DriverStatus::Failed>()) device->nextRetry = clock_.now();
    device->userDisconnected = false;
    autoConnectIfReady(device);
  } else if (!isConnected && wasConnected) {
    bus_->publish(ZorEvent::deviceDisconnected(device->id(), device->displayName()));
    startClosing(device, closedStatus(*device));
  }
}

void DeviceManager::autoConnectIfReady(const Device& device) {
  if (stopping_) return;
  if (!settings_.autoConnect() || !device->autoConnect() || device->userDisconnected) return;
  if (!device->isPresent() || !device->snapshot().isConnected) return;
  if (!(device->status() == DriverStatus::idle())) return;
  if (!hasRequiredInterfaces(*device)) return;
  startConnecting(device);
}

bool DeviceManager::hasRequiredInterfaces(const ManagedDevice& device) const {
  if (!device.driver()) return false;
  const auto& interfaces = device.snapshot().hidInterfaces;
  return std::all_of(
      device.driver()->requiredHIDInterfaces.begin(), device.driver()->requiredHIDInterfaces.end(),
      [&interfaces](const HIDInterfaceSelector& selector) {
        return std::any_of(interfaces.begin(), interfaces.end(),
                           [&selector](const HIDInterfaceDescriptor& i) { return selector.selects(i); });
      });
}

void DeviceManager::resort() {
  // Finder order: case-insensitive, runs of digits compared by value. Keys are made once per record.
  // The C locale compares code points and ignores the numeric mode, so it sorts as English does.
  QLocale locale;
  if (locale.language() == QLocale::C) locale = QLocale(QLocale::English);
  QCollator collator(locale);
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  struct Entry {
    Device device;
    bool connected;
    bool hasDriver;
    QCollatorSortKey name;
  };
  std::vector<Entry> entries;
  entries.reserve(index_.size());
  for (const auto& [id, device] : index_) {
    entries.push_back(
        {device, device->isConnected(), device->hasDriver(), collator.sortKey(device->displayName())});
  }
  // index_ iterates in identity order, which breaks the remaining ties.
  std::vector<std::size_t> order(entries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&entries](std::size_t a, std::size_t b) {
    const Entry& x = entries[a];
    const Entry& y = entries[b];
    if (x.connected != y.connected) return x.connected;
    if (x.hasDriver != y.hasDriver) return x.hasDriver;
    if (const int c = x.name.compare(y.name); c != 0) return c < 0;
    return a < b;
  });
  Devices sorted;
  sorted.reserve(entries.size());
  for (const auto i : order) sorted.push_back(entries[i].device);
  setDevices(std::move(sorted));
}

void DeviceManager::takePairedDevices(const ManagedDevice& receiver, std::vector<DiscoveredDevice> children) {
  receiverChildren_[receiver.id()] = std::move(children);
  mergeReceiverChildren();
}

void DeviceManager::mergeReceiverChildren() {
  auto& paired = snapshots_[DiscoverySourceKind::logitechReceiver];
  paired.clear();
  for (const auto& [receiver, children] : receiverChildren_)
    paired.insert(paired.end(), children.begin(), children.end());
  applyMerged();
}

}  // namespace zor
