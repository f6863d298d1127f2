#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ZorCore/Model/HIDUsage.h"

namespace zor {

// One HID interface (top-level collection) of a device.
struct HIDInterfaceDescriptor {
  std::uint64_t registryID = 0;  // the system's registry entry ID; also the identity
  std::vector<HIDUsage> usages;  // in the order the system reports them
  int maxInputReportSize = 0;
  int maxOutputReportSize = 0;
  int maxFeatureReportSize = 0;

  std::uint64_t id() const { return registryID; }
  bool isVendorDefined() const;
  // Some usage has `page` and, when given, `usage`.
  bool contains(std::uint16_t page, std::optional<std::uint16_t> usage = std::nullopt) const;

  bool operator==(const HIDInterfaceDescriptor&) const = default;
};

size_t qHash(const HIDInterfaceDescriptor& d, size_t seed = 0);

template <>
struct JsonCoding<HIDInterfaceDescriptor> {
  static QJsonValue encode(const HIDInterfaceDescriptor& d);
  static HIDInterfaceDescriptor decode(const QJsonValue& json);
};

}  // namespace zor
