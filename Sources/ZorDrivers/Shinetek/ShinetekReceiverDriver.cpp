/*
 * Recognises one USB receiver by its vendor and product id and offers identification without
 * configuration. The descriptor's single model decides the match, and the session made for it
 * carries a text telling the user why nothing can be configured. No channel is opened here.
 */
#include "ZorDrivers/Shinetek/ShinetekReceiverDriver.h"

#include <QCoreApplication>

#include "ZorDrivers/IdentificationOnlySession.h"

namespace zor {

namespace {

QString tr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// The model name is translated when the driver is constructed, so a translator installed later
// does not change it. The texts in match() and makeSession() are translated at each call.
DriverDescriptor shinetekDescriptor() {
  return DriverDescriptor{
      .identifier = ShinetekReceiverDriver::identifier,
      .manufacturer = QStringLiteral("Shinetek platform (multiple brands)"),
      .displayName = QStringLiteral("Shinetek 2.4 GHz receiver (identification)"),
      .supportedModels = {DeviceModel{tr("Wireless keyboard (2.4 GHz receiver)"),
                                      0x1A2C,
                                      {0x8FFF},
                                      {TransportKind::usb},
                                      DeviceClass::keyboard}},
      .transports = {TransportKind::usb},
      .declaredCapabilities = {DeviceCapability::deviceInformation},
      .requirements = {},
      .requiredHIDInterfaces = {},
      .testedFirmware = {},
      .maturity = DriverMaturity::identificationOnly,
      .protocolName = QStringLiteral("Vendor HID 0xFF02 (not implemented)"),
      .sourceNotes =
          QStringLiteral("1A2C:8FFF identified on hardware (Freewolf F75 keyboard). Brand varies per "
                         "product; protocol capture pending."),
      .isGeneric = false,
  };
}

}  // namespace

ShinetekReceiverDriver::ShinetekReceiverDriver() : descriptor_(shinetekDescriptor()) {}

std::optional<DriverMatch> ShinetekReceiverDriver::match(const DiscoveredDevice& device) const {
  // front() needs a non-empty list, which holds because the descriptor above is built with exactly
  // one model. A second model added there would not be matched by this line.
  if (!descriptor_.supportedModels.front().matches(device)) return std::nullopt;
  return DriverMatch{
      matchScore,
      tr("Shinetek 2.4 GHz receiver 1A2C:8FFF. The keyboard brand cannot be read from the receiver.")};
}

// The transports parameter has no name because this session is made from the device and a message
// alone.
std::shared_ptr<DriverSession> ShinetekReceiverDriver::makeSession(const DiscoveredDevice& device,
                                                                   std::shared_ptr<TransportProvider>) const {
  return std::make_shared<IdentificationOnlySession>(
      device, tr("Keyboard configuration protocol not implemented. It must be captured from the vendor's "
                 "software first."));
}

}  // namespace zor
