#pragma once

#include <QDateTime>
#include <QHash>
#include <cstdint>
#include <optional>

#include "ZorCore/Model/DiscoveredDevice.h"
#include "ZorCore/Support/Bytes.h"

namespace zor {

// One input report received from a HID interface; numbered reports carry their ID first.
struct HIDInputReport {
  Bytes bytes;
  QDateTime timestamp;

  std::uint8_t reportID() const { return bytes.empty() ? 0 : bytes.front(); }
  bool operator==(const HIDInputReport&) const = default;
};

inline size_t qHash(const HIDInputReport& r, size_t seed = 0) {
  return qHashMulti(qHashRange(r.bytes.begin(), r.bytes.end(), seed), r.timestamp);
}

// Which HID interface of a device a session wants: a usage page and, optionally, one usage on it.
struct HIDInterfaceSelector {
  std::uint16_t usagePage = 0;
  std::optional<std::uint16_t> usage{};

  bool selects(const HIDInterfaceDescriptor& interface) const { return interface.contains(usagePage, usage); }
  // The first interface of the record that it selects.
  std::optional<HIDInterfaceDescriptor> select(const DiscoveredDevice& device) const {
    return device.hidInterface(usagePage, usage);
  }

  bool operator==(const HIDInterfaceSelector&) const = default;
};

inline size_t qHash(const HIDInterfaceSelector& s, size_t seed = 0) {
  return qHashMulti(seed, s.usagePage, s.usage.has_value(), s.usage.value_or(0));
}

}  // namespace zor
