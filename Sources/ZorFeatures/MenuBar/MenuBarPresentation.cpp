/*
 * Turns the state of devices and of the equalizer into plain values for the menu to draw, touching
 * no widget. menuBarDevices first narrows the home list, then MenuRowPresentation::make condenses
 * one device into its row; the remaining functions give the mode buttons and the equalizer row
 * their contents. Nothing is stored between calls, so callers compute again after a change. The
 * filter and make both take the jack headphones, and list and rows agree only when both get the
 * same device.
 */
#include "ZorFeatures/MenuBar/MenuBarPresentation.h"

#include <QCoreApplication>
#include <algorithm>

#include "ZorCore/Model/BatteryReading.h"
#include "ZorFeatures/Design/Symbols.h"

namespace zor {

namespace {

using namespace zor::literals;

QString translated(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

}  // namespace

DeviceList menuBarDevices(const DeviceList& homeDevices, const ManagedDevice* analogHeadphonesDevice) {
  DeviceList listed;
  for (const auto& device : homeDevices) {
    // Ids are compared after the null test, null meaning nothing is on the jack. The match lets in
    // a device that is not connected itself.
    if (device->isConnected() || (analogHeadphonesDevice && analogHeadphonesDevice->id() == device->id())) {
      listed.push_back(device);
    }
  }
  return listed;
}

qreal MenuBattery::fillWidth() const {
  // Level 50 gives 26 points; level 5 gives 2.6 and is raised to 3, as is an empty battery's 0.
  return std::max<qreal>(3, level * barWidth / 100);
}

MenuRowPresentation MenuRowPresentation::make(const ManagedDevice& device,
                                              const ManagedDevice* analogHeadphonesDevice,
                                              int lowBatteryThreshold) {
  MenuRowPresentation row;
  row.isOnJack = zor::isOnJack(device, analogHeadphonesDevice);
  const bool waiting = device.status().as<DriverStatus::WaitingForPermission>() != nullptr;
  if (device.isConnected() && device.snapshot().osBatteryParts) row.parts = device.snapshot().osBatteryParts;
  // The jack is tested first, so a device on it shows no permission warning even while its driver
  // waits.
  if (row.isOnJack) {
    row.subtitle = translated("Headphone jack · audio only");
  } else if (waiting) {
    row.subtitle = translated("Needs permission");
    row.subtitleIsWarning = true;
  } else {
    row.subtitle = displayName(device.displayTransport());
  }
  // A percentage wins over a coarse level; a reading with neither leaves the column empty.
  if (const auto& reading = device.battery(); reading && (reading->percent || reading->level)) {
    MenuBattery battery;
    battery.level = reading->percent ? int(*reading->percent) : representativePercent(*reading->level);
    battery.text = reading->displayValue();
    battery.color = Zor::batteryColor(reading, lowBatteryThreshold);
    battery.charging = reading->charging == BatteryReading::ChargingState::charging;
    battery.accessibleName = translated("Battery %1").arg(battery.text);
    row.battery = battery;
  }
  row.showsNoiseControl = device.status().isReady() && device.handles().noiseControl != nullptr;
  return row;
}

std::vector<NoiseControlMode> quickNoiseModes(const std::set<NoiseControlMode>& supported) {
  std::vector<NoiseControlMode> modes;
  // Walking the mode list rather than the set fixes the button order whatever the set's own
  // ordering is.
  for (NoiseControlMode mode : allCases<NoiseControlMode>()) {
    if (supported.contains(mode)) modes.push_back(mode);
  }
  return modes;
}

QString shortModeName(NoiseControlMode mode) {
  switch (mode) {
    case NoiseControlMode::noiseCancelling:
      return translated("Cancelling");
    case NoiseControlMode::ambientSound:
      return translated("Ambient");
    case NoiseControlMode::off:
      break;
  }
  return translated("Off");
}

QString noiseModeSymbol(NoiseControlMode mode) {
  switch (mode) {
    case NoiseControlMode::noiseCancelling:
      return "waveform.slash"_sym;
    case NoiseControlMode::ambientSound:
      return "waveform"_sym;
    case NoiseControlMode::off:
      break;
  }
  return "circle.dashed"_sym;
}

QString equalizerSubtitle(const SystemEqualizerStore& equalizer) {
  if (!equalizer.settings().isEnabled) return translated("Off");
  const auto preset = equalizer.selectedPreset();
  return preset ? preset->name : translated("Custom");
}

}  // namespace zor
