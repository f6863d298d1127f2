/*
 * Ties one mouse model to the shared HID++ session type: a fixed table entry names the device, and
 * makeSession hands a discovered device on. The descriptor is built once, in the constructor, and
 * is only read afterwards. No protocol traffic happens here, since the session gets everything it
 * needs as arguments.
 */
#include "ZorDrivers/Logitech/LogitechMXVerticalDriver.h"

#include "ZorDrivers/Logitech/LogitechHIDPPSession.h"

namespace zor {

namespace {

// The interface listed as required is the same constant that makeSession passes on, so what the
// table asks for and what the session is given cannot drift apart.
DriverDescriptor mxVerticalDescriptor() {
  return DriverDescriptor{
      .identifier = QString::fromLatin1(LogitechMXVerticalDriver::identifier),
      .manufacturer = QStringLiteral("Logitech"),
      .displayName = QStringLiteral("Logitech MX Vertical"),
      .supportedModels = {DeviceModel{
          QStringLiteral("MX Vertical"), 0x046D, {0xB020}, {TransportKind::bluetoothLE}, DeviceClass::mouse}},
      .transports = {TransportKind::bluetoothLE},
      .declaredCapabilities = {DeviceCapability::batteryMonitoring, DeviceCapability::deviceInformation,
                               DeviceCapability::firmwareInformation, DeviceCapability::dpiConfiguration,
                               DeviceCapability::buttonMapping},
      .requirements = {ConnectionRequirement::inputMonitoring, ConnectionRequirement::deviceConnected},
      .requiredHIDInterfaces = {LogitechMXVerticalDriver::hidppInterface},
      .testedFirmware = {QStringLiteral("MPM 16.00.B0009 (Bluetooth LE)")},
      .maturity = DriverMaturity::validated,
      .protocolName = QStringLiteral("Logitech HID++ 2.0"),
      .sourceNotes = QStringLiteral("Clean-room implementation from Logitech HID++ 2.0 feature documents; "
                                    "cross-checked against Solaar (GPL, read only) and libratbag (MIT)."),
      .isGeneric = false,
  };
}

}  // namespace

// Stores the clock's address, not a copy, so the clock must outlive the driver.
LogitechMXVerticalDriver::LogitechMXVerticalDriver(Clock& clock)
    : descriptor_(mxVerticalDescriptor()), clock_(&clock) {}

std::shared_ptr<DriverSession> LogitechMXVerticalDriver::makeSession(
    const DiscoveredDevice& device, std::shared_ptr<TransportProvider> transports) const {
  // The identifier is taken from the descriptor, so the session carries the same one as the table.
  return LogitechHIDPPSession::create(device, std::move(transports), descriptor_.identifier, hidppInterface,
                                      QString::fromLatin1(expectedName), *clock_);
}

}  // namespace zor
