#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "ZorCore/Model/BatteryParts.h"
#include "ZorCore/Model/DeviceClass.h"
#include "ZorCore/Model/DeviceID.h"
#include "ZorCore/Model/DiscoverySourceKind.h"
#include "ZorCore/Model/HIDInterfaceDescriptor.h"
#include "ZorCore/Model/TransportKind.h"

namespace zor {

// What discovery knows of one device. Built with designated initializers; give at least id, name,
// transport, deviceClass, isConnected, hidInterfaces, sources and lastSeen:
//
//   DiscoveredDevice{.id = DeviceID("hid:1"), .name = "Mouse", .vendorID = 0x046D, .transport =
//   TransportKind::usb,
//                    .deviceClass = DeviceClass::mouse, .isConnected = true, .sources =
//                    {DiscoverySourceKind::hid}, .lastSeen = now}
//
// Every field has a default member initializer so that designated initializers may leave any out.
// Equality covers every field, lastSeen included: a new sighting is a change.
struct DiscoveredDevice {
  DeviceID id{};
  QString name{};
  std::optional<QString> manufacturer{};
  std::optional<std::uint16_t> vendorID{};
  std::optional<std::uint16_t> productID{};
  std::optional<int> versionNumber{};
  TransportKind transport = TransportKind::unknown;
  DeviceClass deviceClass = DeviceClass::other;
  bool isConnected = false;
  std::optional<QString> bluetoothAddress{};
  std::optional<QString> serialNumber{};
  std::optional<QString> osFirmwareVersion{};
  std::optional<int> osBatteryPercent{};
  std::optional<BatteryParts> osBatteryParts{};
  std::vector<HIDInterfaceDescriptor> hidInterfaces{};
  std::set<DiscoverySourceKind> sources{};
  QDateTime lastSeen{};
  std::optional<DeviceID> parentID{};
  std::optional<std::uint8_t> receiverSlot{};

  // "046D:000B"; absent unless both IDs are known.
  std::optional<QString> hardwareIDString() const;
  // The first interface that contains(page, usage).
  std::optional<HIDInterfaceDescriptor> hidInterface(std::uint16_t page,
                                                     std::optional<std::uint16_t> usage = std::nullopt) const;

  bool operator==(const DiscoveredDevice&) const = default;
};

size_t qHash(const DiscoveredDevice& device, size_t seed = 0);

}  // namespace zor
