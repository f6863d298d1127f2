/*
 * Recognises three variants of one keyboard by their ids and offers a session that only describes
 * them. The constructor stores a descriptor whose model list is also what match() searches, so the
 * ids shown and the ids claimed cannot drift apart. The score of a match depends on the vendor id,
 * and makeSession() passes the device record on with a fixed note.
 */
#include "ZorDrivers/AULA/AULAF75Driver.h"

#include "ZorDrivers/IdentificationOnlySession.h"

namespace zor {

namespace {

// Adding a model here is enough to make match() claim it, at listedScore unless its vendor is
// sinowealthVendorID. The empty requirements and interface lists fit a session that opens no
// channel.
DriverDescriptor aulaDescriptor() {
  return DriverDescriptor{
      .identifier = AULAF75Driver::identifier,
      .manufacturer = QStringLiteral("AULA"),
      .displayName = QStringLiteral("AULA F75 (identification)"),
      .supportedModels =
          {
              DeviceModel{QStringLiteral("AULA F75 (2.4 GHz receiver)"),
                          0x3554,
                          {0xFA09},
                          {TransportKind::usb},
                          DeviceClass::keyboard},
              DeviceModel{QStringLiteral("AULA F75 (Bluetooth)"),
                          0x3554,
                          {0xFA08},
                          {TransportKind::bluetoothLE, TransportKind::bluetoothClassic},
                          DeviceClass::keyboard},
              DeviceModel{QStringLiteral("AULA F75 (wired, Sinowealth)"),
                          AULAF75Driver::sinowealthVendorID,
                          {0x010C},
                          {TransportKind::usb},
                          DeviceClass::keyboard},
          },
      .transports = {TransportKind::usb, TransportKind::bluetoothLE},
      .declaredCapabilities = {DeviceCapability::deviceInformation},
      .requirements = {},
      .requiredHIDInterfaces = {},
      .testedFirmware = {},
      .maturity = DriverMaturity::identificationOnly,
      .protocolName = QStringLiteral("Vendor HID (not implemented)"),
      .sourceNotes =
          QStringLiteral("IDs from AULA KB.ini and OpenRGB. Revision (F75 / F75 Pro / F75 Max) must be "
                         "confirmed on hardware; F75 Max uses different IDs (0C45:800A, 05AC:024F) and is "
                         "not matched."),
      .isGeneric = false,
  };
}

}  // namespace

AULAF75Driver::AULAF75Driver() : descriptor_(aulaDescriptor()) {}

std::optional<DriverMatch> AULAF75Driver::match(const DiscoveredDevice& device) const {
  for (const auto& model : descriptor_.supportedModels) {
    // The first matching model ends the search, so list order would matter if two entries could
    // match one device.
    if (!model.matches(device)) continue;
    // The test looks at the vendor alone, which suffices while the wired model is the sole entry
    // with that vendor. It scores 30 instead of 70, leaving room for another driver that knows the
    // device better.
    if (device.vendorID == sinowealthVendorID) {
      return DriverMatch{
          sharedIDScore,
          QStringLiteral("258A:010C is a shared Sinowealth ID; the keyboard model byte has not "
                         "been verified")};
    }
    return DriverMatch{listedScore,
                       model.name + QStringLiteral(": VID/PID listed in AULA's driver configuration, not yet "
                                                   "confirmed on hardware")};
  }
  return std::nullopt;
}

std::shared_ptr<DriverSession> AULAF75Driver::makeSession(const DiscoveredDevice& device,
                                                          std::shared_ptr<TransportProvider>) const {
  // The session must be created as a shared_ptr because its connect() calls shared_from_this().
  // Each call makes a new, independent session.
  return std::make_shared<IdentificationOnlySession>(device, note);
}

}  // namespace zor
