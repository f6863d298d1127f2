#pragma once

#include "ZorCore/Drivers/DriverDescriptor.h"

namespace zor {

inline constexpr std::uint16_t sonyVendorID = 0x054C;

// What both Sony MDR v2 drivers declare alike; each fills in its identity, models and maturity.
inline DriverDescriptor sonyMDRDescriptorBase() {
  DriverDescriptor d;
  d.manufacturer = QStringLiteral("Sony");
  d.transports = {TransportKind::bluetoothClassic};
  d.declaredCapabilities = {DeviceCapability::batteryMonitoring,   DeviceCapability::deviceInformation,
                            DeviceCapability::firmwareInformation, DeviceCapability::noiseCancellation,
                            DeviceCapability::ambientSound,        DeviceCapability::equalizer,
                            DeviceCapability::speakToChat};
  d.requirements = {ConnectionRequirement::bluetooth, ConnectionRequirement::deviceConnected};
  d.protocolName = QStringLiteral("Sony MDR v2 (RFCOMM)");
  return d;
}

}  // namespace zor
