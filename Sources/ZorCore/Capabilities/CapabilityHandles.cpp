/*
 * Turns a set of capability handles into the features it offers. A non-null pointer alone decides
 * for most features; noise control is also asked for its modes.
 */
#include "ZorCore/Capabilities/CapabilityHandles.h"

namespace zor {

// One shared empty instance, built on the first call and kept until the program ends, so the
// returned reference stays valid.
const CapabilityHandles& CapabilityHandles::none() {
  static const CapabilityHandles empty;
  return empty;
}

std::set<DeviceCapability> CapabilityHandles::available() const {
  std::set<DeviceCapability> result{DeviceCapability::connectionStatus};
  if (battery) result.insert(DeviceCapability::batteryMonitoring);
  if (deviceInformation) result.insert(DeviceCapability::deviceInformation);
  if (firmware) result.insert(DeviceCapability::firmwareInformation);
  if (dpi) result.insert(DeviceCapability::dpiConfiguration);
  if (buttons) result.insert(DeviceCapability::buttonMapping);
  if (noiseControl) {
    // One handle can yield both features, one or neither, depending on the modes.
    const auto modes = noiseControl->supportedModes();
    if (modes.contains(NoiseControlMode::noiseCancelling)) result.insert(DeviceCapability::noiseCancellation);
    if (modes.contains(NoiseControlMode::ambientSound)) result.insert(DeviceCapability::ambientSound);
  }
  if (equalizer) result.insert(DeviceCapability::equalizer);
  if (speakToChat) result.insert(DeviceCapability::speakToChat);
  if (lighting) result.insert(DeviceCapability::lightingControl);
  return result;
}

}  // namespace zor
