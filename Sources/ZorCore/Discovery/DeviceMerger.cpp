/*
 * Builds one device list from the lists of the separate sources, using a table keyed by device ID.
 * Bluetooth inventory records go in first, because each HID record is then compared with what the
 * table holds and either folded in by combine() or stored under its own ID. Receiver records go in
 * last and replace an entry with the same ID.
 */
#include "ZorCore/Discovery/DeviceMerger.h"

#include <set>

namespace zor::DeviceMerger {

namespace {

const std::vector<DiscoveredDevice>& listOf(const SourceLists& lists, DiscoverySourceKind kind) {
  // Static, so the reference returned for a missing kind stays valid after the call.
  static const std::vector<DiscoveredDevice> empty;
  const auto it = lists.find(kind);
  return it == lists.end() ? empty : it->second;
}

bool isBluetooth(TransportKind t) {
  return t == TransportKind::bluetoothClassic || t == TransportKind::bluetoothLE;
}

}  // namespace

std::vector<DiscoveredDevice> merge(const SourceLists& lists) {
  std::map<DeviceID, DiscoveredDevice> table;
  for (const auto& b : listOf(lists, DiscoverySourceKind::systemBluetooth)) table.insert_or_assign(b.id, b);

  // An inventory record takes at most one HID record: a second HID record of the same model is
  // another device and keeps its own identity.
  std::set<DeviceID> combined;
  for (const auto& h : listOf(lists, DiscoverySourceKind::hid)) {
    const DiscoveredDevice* candidate = nullptr;
    int candidates = 0;
    if (isBluetooth(h.transport) && h.vendorID && h.productID) {
      for (const auto& [id, b] : table) {
        if (combined.contains(id) || !b.sources.contains(DiscoverySourceKind::systemBluetooth) ||
            !b.isConnected || b.vendorID != h.vendorID || b.productID != h.productID) {
          continue;
        }
        candidate = &b;
        ++candidates;
      }
    }
    // Two connected inventory records of one model give 2 candidates; the match is then ambiguous
    // and the HID record stays separate.
    if (candidates == 1) {
      // Copied first: candidate points into the table entry that the next statement overwrites.
      const DeviceID id = candidate->id;
      table.insert_or_assign(id, combine(*candidate, h));
      combined.insert(id);
    } else {
      table.insert_or_assign(h.id, h);
      // The entry was replaced whole, so an earlier fold under this ID no longer counts.
      combined.erase(h.id);
    }
  }

  for (const auto& r : listOf(lists, DiscoverySourceKind::logitechReceiver)) table.insert_or_assign(r.id, r);

  std::vector<DiscoveredDevice> result;
  result.reserve(table.size());
  for (auto& [id, record] : table) result.push_back(std::move(record));
  return result;
}

DiscoveredDevice combine(const DiscoveredDevice& bluetooth, const DiscoveredDevice& hid) {
  DiscoveredDevice merged = bluetooth;
  // HID values win only when present; a missing one keeps the inventory's value.
  if (hid.manufacturer) merged.manufacturer = hid.manufacturer;
  if (hid.serialNumber) merged.serialNumber = hid.serialNumber;
  if (hid.versionNumber) merged.versionNumber = hid.versionNumber;
  merged.hidInterfaces = hid.hidInterfaces;
  merged.sources.insert(hid.sources.begin(), hid.sources.end());
  merged.isConnected = true;
  if (bluetooth.transport == TransportKind::unknown) merged.transport = hid.transport;
  if (bluetooth.deviceClass == DeviceClass::other) merged.deviceClass = hid.deviceClass;
  merged.lastSeen = bluetooth.lastSeen > hid.lastSeen ? bluetooth.lastSeen : hid.lastSeen;
  return merged;
}

}  // namespace zor::DeviceMerger
