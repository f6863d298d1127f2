#pragma once

#include <memory>
#include <set>

#include "ZorCore/Capabilities/CapabilityContracts.h"
#include "ZorCore/Capabilities/DeviceCapability.h"

namespace zor {

// What a connected session offers: one shared reference per capability, as a rule to the
// session itself. Copies share the objects. There is deliberately no equality: two handle
// sets are never "the same" just because they point at the same objects.
struct CapabilityHandles {
  std::shared_ptr<BatteryCapability> battery;
  std::shared_ptr<DeviceInformationCapability> deviceInformation;
  std::shared_ptr<FirmwareInformationCapability> firmware;
  std::shared_ptr<DPICapability> dpi;
  std::shared_ptr<ButtonMappingCapability> buttons;
  std::shared_ptr<NoiseControlCapability> noiseControl;
  std::shared_ptr<EqualizerCapability> equalizer;
  std::shared_ptr<SpeakToChatCapability> speakToChat;
  std::shared_ptr<LightingCapability> lighting;

  // The empty set of handles a device without a connected session holds.
  static const CapabilityHandles& none();

  // The features these handles offer; always includes connectionStatus.
  std::set<DeviceCapability> available() const;
};

}  // namespace zor
