/*
 * Answers lookups on a discovered device and hashes it field by field. The hash covers the same
 * fields as the defaulted equality, so equal devices hash alike.
 */
#include "ZorCore/Model/DiscoveredDevice.h"

namespace zor {

namespace {
// Mixes in a presence flag with the value, so that a battery at 0 percent is fed in differently
// from an unknown one.
template <typename T>
size_t hashOptional(const std::optional<T>& value, size_t seed) {
  return value ? qHashMulti(seed, true, *value) : ::qHash(false, seed);
}
}  // namespace

std::optional<QString> DiscoveredDevice::hardwareIDString() const {
  if (!vendorID || !productID) return std::nullopt;
  // Pads each ID to four digits: 0x46D and 0xB give "046D:000B".
  return QString::asprintf("%04X:%04X", unsigned(*vendorID), unsigned(*productID));
}

std::optional<HIDInterfaceDescriptor> DiscoveredDevice::hidInterface(
    std::uint16_t page, std::optional<std::uint16_t> usage) const {
  for (const auto& interface : hidInterfaces) {
    if (interface.contains(page, usage)) return interface;
  }
  return std::nullopt;
}

size_t qHash(const DiscoveredDevice& d, size_t seed) {
  seed = qHashMulti(seed, d.id, d.name, static_cast<int>(d.transport), static_cast<int>(d.deviceClass),
                    d.isConnected, d.lastSeen);
  for (const auto& text : {d.manufacturer, d.bluetoothAddress, d.serialNumber, d.osFirmwareVersion}) {
    seed = hashOptional(text, seed);
  }
  seed = hashOptional(d.vendorID, seed);
  seed = hashOptional(d.productID, seed);
  seed = hashOptional(d.versionNumber, seed);
  seed = hashOptional(d.osBatteryPercent, seed);
  seed = hashOptional(d.osBatteryParts, seed);
  seed = qHashRange(d.hidInterfaces.begin(), d.hidInterfaces.end(), seed);
  // The set iterates in sorted order, so the order in which sources were added does not affect the
  // hash.
  for (auto source : d.sources) seed = qHashMulti(seed, static_cast<int>(source));
  seed = hashOptional(d.parentID, seed);
  return hashOptional(d.receiverSlot, seed);
}

}  // namespace zor
