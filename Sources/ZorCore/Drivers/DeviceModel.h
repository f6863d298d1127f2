#pragma once

#include <QString>
#include <cstdint>
#include <set>

#include "ZorCore/Model/DiscoveredDevice.h"

namespace zor {

// One device model a driver knows.
struct DeviceModel {
  QString name;
  std::uint16_t vendorID = 0;
  std::set<std::uint16_t> productIDs;  // one per transport or receiver variant
  std::set<TransportKind> transports;
  DeviceClass deviceClass = DeviceClass::other;

  // Vendor and product must match; a device of unknown transport that has a Bluetooth
  // address is taken for a Bluetooth device.
  bool matches(const DiscoveredDevice& device) const;

  bool operator==(const DeviceModel&) const = default;
};

}  // namespace zor
