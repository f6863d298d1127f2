/*
 * Accepts Logitech devices by the HID interfaces they expose instead of by model, and opens the
 * shared HID++ session on the one it finds. interface() makes that choice, and both match() and
 * makeSession() call it, so the same device record leads to the same interface in both. The driver
 * keeps only its descriptor and a clock.
 */
#include "ZorDrivers/Logitech/LogitechHIDPPGenericDriver.h"

#include <algorithm>

#include "ZorDrivers/Logitech/LogitechHIDPPSession.h"
#include "ZorDrivers/Logitech/LogitechReceiverDriver.h"

namespace zor {

namespace {

DriverDescriptor genericDescriptor() {
  return DriverDescriptor{
      .identifier = LogitechHIDPPGenericDriver::identifier,
      .manufacturer = QStringLiteral("Logitech"),
      .displayName = QStringLiteral("Logitech HID++ 2.0 (generic)"),
      .supportedModels = {},
      .transports = {TransportKind::bluetoothLE, TransportKind::usb},
      .declaredCapabilities = {DeviceCapability::batteryMonitoring, DeviceCapability::deviceInformation,
                               DeviceCapability::firmwareInformation, DeviceCapability::dpiConfiguration,
                               DeviceCapability::buttonMapping},
      .requirements = {ConnectionRequirement::inputMonitoring, ConnectionRequirement::deviceConnected},
      .requiredHIDInterfaces = {},
      .testedFirmware = {},
      .maturity = DriverMaturity::experimental,
      .protocolName = QStringLiteral("Logitech HID++ 2.0"),
      .sourceNotes =
          QStringLiteral("Same session as the validated MX Vertical driver. Other models are untested: "
                         "capabilities are read from each device's own feature table."),
      .isGeneric = true,
  };
}

}  // namespace

// The clock is kept as a pointer and handed to sessions, so it must outlive the driver and the
// sessions it makes.
LogitechHIDPPGenericDriver::LogitechHIDPPGenericDriver(Clock& clock)
    : descriptor_(genericDescriptor()), clock_(&clock) {}

// The order of the tests matters: pairing is settled first, then the direct collection, and the
// receiver-style one is tried last under stricter conditions. An empty result means this driver
// does not take the device.
std::optional<HIDInterfaceSelector> LogitechHIDPPGenericDriver::interface(const DiscoveredDevice& device) {
  if (device.vendorID != vendorID) return std::nullopt;
  const auto has = [&device](const HIDInterfaceSelector& s) { return s.select(device).has_value(); };
  // A paired device is reached through the receiver's interfaces, which its record carries.
  if (device.receiverSlot) return has(receiverInterface) ? std::optional(receiverInterface) : std::nullopt;
  if (has(directInterface)) return directInterface;
  // The product id is required because without it the next test could not tell a receiver from a
  // device on a cable.
  if (device.transport != TransportKind::usb || !device.productID) return std::nullopt;
  // A receiver plugged in by USB would otherwise pass the interface test below and be taken for a
  // device itself.
  if (LogitechReceiverDriver::receiverNames.contains(*device.productID)) return std::nullopt;
  const auto& interfaces = device.hidInterfaces;
  // Matching the selector is not enough: HID++ 2.0 calls go out as long reports, so the same
  // interface must also have room for one. With no interfaces listed this is false.
  const bool takesLongReports = std::any_of(interfaces.begin(), interfaces.end(), [](const auto& i) {
    return receiverInterface.selects(i) && i.maxOutputReportSize >= minimumLongOutputReport;
  });
  return takesLongReports ? std::optional(receiverInterface) : std::nullopt;
}

std::optional<DriverMatch> LogitechHIDPPGenericDriver::match(const DiscoveredDevice& device) const {
  const auto selector = interface(device);
  if (!selector) return std::nullopt;
  if (device.receiverSlot) {
    return DriverMatch{matchScore,
                       QStringLiteral("Logitech device paired to a receiver (slot %1); model-specific "
                                      "support unknown")
                           .arg(*device.receiverSlot)};
  }
  return DriverMatch{matchScore, QString::asprintf("Logitech device exposing HID++ on collection 0x%04X; "
                                                   "model-specific support unknown",
                                                   unsigned{selector->usagePage})};
}

std::shared_ptr<DriverSession> LogitechHIDPPGenericDriver::makeSession(
    const DiscoveredDevice& device, std::shared_ptr<TransportProvider> transports) const {
  // For a device match() would turn down, interface() is empty and the session gets the direct
  // selector instead of failing here.
  return LogitechHIDPPSession::create(device, std::move(transports), descriptor_.identifier,
                                      interface(device).value_or(directInterface), std::nullopt, *clock_);
}

}  // namespace zor
