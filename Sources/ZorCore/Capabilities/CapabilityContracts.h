#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <stop_token>
#include <vector>

#include "ZorCore/Capabilities/DPISupport.h"
#include "ZorCore/Capabilities/DeviceInformation.h"
#include "ZorCore/Capabilities/Equalizer.h"
#include "ZorCore/Capabilities/Lighting.h"
#include "ZorCore/Capabilities/NoiseControl.h"
#include "ZorCore/Capabilities/ProgrammableControl.h"
#include "ZorCore/Model/BatteryReading.h"
#include "ZorCore/Support/Task.h"

// What a connected device can do. Sessions implement these; every operation may throw a
// DriverError or a TransportError. A write returns what the device reports after it, never
// the value that was asked for.

namespace zor {

class BatteryCapability {
 public:
  virtual ~BatteryCapability() = default;
  virtual Task<BatteryReading> readBattery(std::stop_token stop) = 0;
};

class DeviceInformationCapability {
 public:
  virtual ~DeviceInformationCapability() = default;
  virtual Task<DeviceInformation> readDeviceInformation(std::stop_token stop) = 0;
};

class FirmwareInformationCapability {
 public:
  virtual ~FirmwareInformationCapability() = default;
  // Empty when the device reports none.
  virtual Task<std::vector<FirmwareComponent>> readFirmware(std::stop_token stop) = 0;
};

class DPICapability {
 public:
  virtual ~DPICapability() = default;
  virtual Task<DPIState> readDPI(std::stop_token stop) = 0;
  // Refuses a value that DPISupport::contains rejects with DriverError::valueOutOfRange before
  // writing anything.
  virtual Task<DPIState> setDPI(std::int64_t dpi, std::stop_token stop) = 0;
};

class ButtonMappingCapability {
 public:
  virtual ~ButtonMappingCapability() = default;
  // Every programmable control, in the device's order.
  virtual Task<std::vector<ProgrammableControl>> readControls(std::stop_token stop) = 0;
  // The control performs the function of `target` from now on; target == control restores its own.
  virtual Task<ProgrammableControl> remap(std::uint16_t control, std::uint16_t target,
                                          std::stop_token stop) = 0;
  // Hands the control back to the device: diversion and raw movement off.
  virtual Task<ProgrammableControl> clearDiversion(std::uint16_t control, std::stop_token stop) = 0;
  // Presses are reported to the host instead; with rawXY also the movement while held.
  virtual Task<ProgrammableControl> divert(std::uint16_t control, bool rawXY, std::stop_token stop) = 0;
};

class NoiseControlCapability {
 public:
  virtual ~NoiseControlCapability() = default;
  // Constant for the life of the session; may be read from any thread.
  virtual std::set<NoiseControlMode> supportedModes() const = 0;
  virtual Task<NoiseControlState> readNoiseControl(std::stop_token stop) = 0;
  virtual Task<NoiseControlState> setNoiseControl(NoiseControlState state, std::stop_token stop) = 0;
};

class EqualizerCapability {
 public:
  virtual ~EqualizerCapability() = default;
  // Constant for the life of the session; may be read from any thread.
  virtual std::vector<EqualizerPreset> presets() const = 0;
  virtual Task<EqualizerState> readEqualizer(std::stop_token stop) = 0;
  virtual Task<EqualizerState> selectPreset(EqualizerPreset preset, std::stop_token stop) = 0;
  virtual Task<EqualizerState> setCustomBands(std::vector<std::int64_t> values,
                                              std::optional<std::int64_t> clearBass,
                                              std::stop_token stop) = 0;
};

class SpeakToChatCapability {
 public:
  virtual ~SpeakToChatCapability() = default;
  virtual Task<bool> readSpeakToChat(std::stop_token stop) = 0;
  virtual Task<bool> setSpeakToChat(bool on, std::stop_token stop) = 0;
};

// No session offers lighting yet; the contract keeps its place among the handles.
class LightingCapability {
 public:
  virtual ~LightingCapability() = default;
  virtual std::vector<QString> supportedEffects() const = 0;
  virtual Task<LightingState> readLighting(std::stop_token stop) = 0;
  virtual Task<LightingState> setLighting(LightingState state, std::stop_token stop) = 0;
};

}  // namespace zor
