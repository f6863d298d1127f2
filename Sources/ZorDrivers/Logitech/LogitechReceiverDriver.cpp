/*
 * Builds the model table for the known receivers and picks one of two session types for a
 * discovered one. The choice rests on the product id and on the HID interfaces the device reports,
 * without opening anything. The pairing session receives the transports and the clock, while the
 * identification session gets just the device and a text for the user.
 */
#include "ZorDrivers/Logitech/LogitechReceiverDriver.h"

#include <QCoreApplication>
#include <algorithm>
#include <tuple>

#include "ZorDrivers/IdentificationOnlySession.h"
#include "ZorDrivers/Logitech/LogitechReceiverSession.h"

namespace zor {

namespace {

DriverDescriptor receiverDescriptor() {
  // One model per product id rather than one with all ids, so each keeps its own name.
  std::vector<DeviceModel> models;
  for (const auto& [productID, name] : LogitechReceiverDriver::receiverNames) {
    models.push_back(DeviceModel{
        name, LogitechReceiverDriver::vendorID, {productID}, {TransportKind::usb}, DeviceClass::receiver});
  }
  // By name; the two Lightspeed models by product id between themselves.
  std::sort(models.begin(), models.end(), [](const DeviceModel& a, const DeviceModel& b) {
    // std::sort may reorder equal names, so the id must break the tie. The result is Bolt,
    // Lightspeed 0xC539, Lightspeed 0xC53F, Nano, Unifying.
    return std::tie(a.name, a.productIDs) < std::tie(b.name, b.productIDs);
  });
  return DriverDescriptor{
      .identifier = LogitechReceiverDriver::identifier,
      .manufacturer = QStringLiteral("Logitech"),
      .displayName = QStringLiteral("Logitech receiver"),
      .supportedModels = std::move(models),
      .transports = {TransportKind::usb},
      .declaredCapabilities = {DeviceCapability::deviceInformation},
      .requirements = {ConnectionRequirement::inputMonitoring, ConnectionRequirement::deviceConnected},
      .requiredHIDInterfaces = {},
      .testedFirmware = {},
      .maturity = DriverMaturity::experimental,
      .protocolName = QStringLiteral("HID++ 1.0 receiver registers (read only) + HID++ 2.0 by slot"),
      .sourceNotes =
          QStringLiteral("Receiver PIDs and the pairing-register layout are public (Logitech HID++ 1.0 "
                         "documents; Solaar and the Linux driver read, not copied). Not yet validated "
                         "on hardware."),
      .isGeneric = false,
  };
}

}  // namespace

LogitechReceiverDriver::LogitechReceiverDriver(Clock& clock)
    : descriptor_(receiverDescriptor()), clock_(&clock) {}

std::shared_ptr<DriverSession> LogitechReceiverDriver::makeSession(
    const DiscoveredDevice& device, std::shared_ptr<TransportProvider> transports) const {
  // A device without a product id cannot be told apart from a Bolt receiver, so it takes the
  // fallback too.
  if (device.productID && !boltProductIDs.contains(*device.productID)) {
    // The HID++ long-report collection first, the short one otherwise.
    for (const std::uint16_t usage : {0x0002, 0x0001}) {
      if (device.hidInterface(0xFF00, usage)) {
        // The usage that was found is passed on, so the session opens an interface the device
        // really reported.
        return LogitechReceiverSession::create(device, std::move(transports),
                                               HIDInterfaceSelector{0xFF00, usage}, pollInterval, *clock_);
      }
    }
  }
  // Reached by a Bolt receiver, a missing product id, or a device with neither vendor collection.
  return std::make_shared<IdentificationOnlySession>(
      device,
      QCoreApplication::translate("Zorvane",
                                  "Devices paired to this receiver are not listed yet. Connect them over "
                                  "Bluetooth or cable to configure them."));
}

}  // namespace zor
