#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

#include "ZorCore/Model/DeviceClass.h"
#include "ZorCore/Model/DeviceID.h"
#include "ZorCore/Model/DiscoveredDevice.h"
#include "ZorCore/Model/TransportKind.h"
#include "ZorCore/Support/CodingFwd.h"

namespace zor {

// A device the system has met, kept across runs. Keyed by id.
struct KnownDevice {
  DeviceID id;
  QString name;  // as discovery reported it
  std::optional<QString> alias = std::nullopt;
  std::optional<std::uint16_t> vendorID = std::nullopt;
  std::optional<std::uint16_t> productID = std::nullopt;
  TransportKind transport = TransportKind::unknown;
  DeviceClass deviceClass = DeviceClass::other;
  std::optional<QString> driverIdentifier = std::nullopt;  // driver bound when the record was written
  std::optional<QString> bluetoothAddress = std::nullopt;
  QDateTime firstSeen;
  QDateTime lastSeen;
  std::optional<QDateTime> lastConnected = std::nullopt;
  bool autoConnect = true;

  // The discovery record shown while no source reports the device: never connected, no sources, and
  // the reported name rather than the alias.
  DiscoveredDevice offlineSnapshot() const;

  bool operator==(const KnownDevice&) const = default;
};

template <>
struct JsonCoding<KnownDevice> {
  static QJsonValue encode(const KnownDevice& v);
  static KnownDevice decode(const QJsonValue& json);
};

}  // namespace zor
