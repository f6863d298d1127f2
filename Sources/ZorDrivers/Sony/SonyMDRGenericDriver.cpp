/*
 * Offers a fallback driver for Sony audio devices that is chosen by vendor, transport and device
 * class alone. match() does no I/O, so an accepted device can still turn out to be unsupported
 * when its session connects.
 */
#include "ZorDrivers/Sony/SonyMDRGenericDriver.h"

#include "ZorDrivers/Sony/SonyMDRDescriptor.h"
#include "ZorDrivers/Sony/SonyMDRSession.h"

namespace zor {

const DriverDescriptor& SonyMDRGenericDriver::descriptor() const {
  // Built on the first call and shared by all instances, so the returned reference stays valid.
  static const DriverDescriptor descriptor = [] {
    DriverDescriptor d = sonyMDRDescriptorBase();
    d.identifier = identifier;
    d.displayName = QStringLiteral("Sony headphones, MDR v2 (generic)");
    d.maturity = DriverMaturity::experimental;
    d.sourceNotes = QStringLiteral(
        "Same session as the validated WH-1000XM5 driver, without the model check. Devices with only the v1 "
        "service (WH-1000XM4 and older) are reported as unsupported.");
    d.isGeneric = true;
    return d;
  }();
  return descriptor;
}

std::optional<DriverMatch> SonyMDRGenericDriver::match(const DiscoveredDevice& device) const {
  if (device.vendorID != sonyVendorID || !device.bluetoothAddress) return std::nullopt;
  // An unknown transport is let through, since the Bluetooth address is already known to be
  // present.
  if (device.transport != TransportKind::bluetoothClassic && device.transport != TransportKind::unknown) {
    return std::nullopt;
  }
  if (!isAudio(device.deviceClass)) return std::nullopt;
  return DriverMatch{
      matchScore, QStringLiteral("Sony Bluetooth audio device; MDR v2 support is checked when connecting")};
}

std::shared_ptr<DriverSession> SonyMDRGenericDriver::makeSession(
    const DiscoveredDevice& device, std::shared_ptr<TransportProvider> transports) const {
  // The nullopt is the expected model: without one the session accepts any reported name.
  return std::make_shared<SonyMDRSession>(device, std::move(transports), identifier, std::nullopt, *clock_);
}

}  // namespace zor
