/*
 * Rebuilds a discovery record from a remembered device and converts the remembered device to and
 * from JSON. The snapshot is a one-way reduction, whereas encode and decode cover every field of
 * the record.
 */
#include "ZorCore/Persistence/KnownDevice.h"

#include "ZorCore/Support/Coding.h"

namespace zor {

// Copies what the record holds and sets the rest to absent or empty, so no stale serial number,
// firmware version or battery level is shown. The alias, the driver identifier and the connection
// preferences have no place in the result.
DiscoveredDevice KnownDevice::offlineSnapshot() const {
  // Designated initialisers must follow the declaration order of the fields, so a field added to
  // the middle of DiscoveredDevice belongs at the same place here.
  return DiscoveredDevice{
      .id = id,
      .name = name,
      .manufacturer = std::nullopt,
      .vendorID = vendorID,
      .productID = productID,
      .versionNumber = std::nullopt,
      .transport = transport,
      .deviceClass = deviceClass,
      .isConnected = false,
      .bluetoothAddress = bluetoothAddress,
      .serialNumber = std::nullopt,
      .osFirmwareVersion = std::nullopt,
      .osBatteryPercent = std::nullopt,
      .osBatteryParts = std::nullopt,
      .hidInterfaces = {},
      .sources = {},
      .lastSeen = lastSeen,
      .parentID = std::nullopt,
      .receiverSlot = std::nullopt,
  };
}

QJsonValue JsonCoding<KnownDevice>::encode(const KnownDevice& v) {
  // The keys and the choice between encode and encodeIfPresent must stay in step with decode, or
  // records written here will not read back.
  return JsonObjectWriter()
      .encode("id", v.id)
      .encode("name", v.name)
      .encodeIfPresent("alias", v.alias)
      .encodeIfPresent("vendorID", v.vendorID)
      .encodeIfPresent("productID", v.productID)
      .encode("transport", v.transport)
      .encode("deviceClass", v.deviceClass)
      .encodeIfPresent("driverIdentifier", v.driverIdentifier)
      .encodeIfPresent("bluetoothAddress", v.bluetoothAddress)
      .encode("firstSeen", v.firstSeen)
      .encode("lastSeen", v.lastSeen)
      .encodeIfPresent("lastConnected", v.lastConnected)
      .encode("autoConnect", v.autoConnect)
      .object();
}

KnownDevice JsonCoding<KnownDevice>::decode(const QJsonValue& json) {
  JsonObjectReader r(json);
  // The transport, deviceClass and autoConnect defaults in the struct do not apply here, because
  // all three are decoded as required.
  return KnownDevice{
      .id = r.decode<DeviceID>("id"),
      .name = r.decode<QString>("name"),
      .alias = r.decodeIfPresent<QString>("alias"),
      .vendorID = r.decodeIfPresent<std::uint16_t>("vendorID"),
      .productID = r.decodeIfPresent<std::uint16_t>("productID"),
      .transport = r.decode<TransportKind>("transport"),
      .deviceClass = r.decode<DeviceClass>("deviceClass"),
      .driverIdentifier = r.decodeIfPresent<QString>("driverIdentifier"),
      .bluetoothAddress = r.decodeIfPresent<QString>("bluetoothAddress"),
      .firstSeen = r.decode<QDateTime>("firstSeen"),
      .lastSeen = r.decode<QDateTime>("lastSeen"),
      .lastConnected = r.decodeIfPresent<QDateTime>("lastConnected"),
      .autoConnect = r.decode<bool>("autoConnect"),
  };
}

}  // namespace zor
