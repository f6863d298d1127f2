#pragma once

// What the menu-bar window shows, decided without a display: which devices it lists, each row's
// subtitle and battery column, the quick noise-control buttons and the equalizer row's subtitle.
//
//   for (const auto& device : menuBarDevices(model.homeDevices(), model.analogHeadphonesDevice().get()))
//     rows.push_back(MenuRowPresentation::make(*device, model.analogHeadphonesDevice().get(), threshold));

#include <QString>
#include <optional>
#include <set>
#include <vector>

#include "ZorCore/Audio/SystemEqualizerStore.h"
#include "ZorCore/Capabilities/NoiseControl.h"
#include "ZorFeatures/Overview/HomePresentation.h"

namespace zor {

// The home devices that are connected, and the headphones on the jack; in the home page's order.
DeviceList menuBarDevices(const DeviceList& homeDevices, const ManagedDevice* analogHeadphonesDevice);

// The battery column of a row: nothing without a reading that has a percentage or a level.
struct MenuBattery {
  static constexpr qreal barWidth = 52;

  int level = 0;  // the percentage, else the coarse level as 5/15/50/100
  QString text;   // the reading's displayValue
  DynamicColor color = Zor::secondary;
  bool charging = false;   // the bolt: charging, not full
  QString accessibleName;  // "Battery %1"

  // The bar's fill: level × 52 / 100 points, never less than 3.
  qreal fillWidth() const;

  bool operator==(const MenuBattery&) const = default;
};

struct MenuRowPresentation {
  bool isOnJack = false;
  std::optional<BatteryParts> parts;  // the earbuds' levels replace the subtitle
  QString subtitle;
  bool subtitleIsWarning = false;  // waiting for a permission
  std::optional<MenuBattery> battery;
  bool showsNoiseControl = false;  // ready and offering noise control

  bool operator==(const MenuRowPresentation&) const = default;

  static MenuRowPresentation make(const ManagedDevice& device, const ManagedDevice* analogHeadphonesDevice,
                                  int lowBatteryThreshold);
};

// The quick buttons: the modes the device supports, in the order of the mode list.
std::vector<NoiseControlMode> quickNoiseModes(const std::set<NoiseControlMode>& supported);
// "Cancelling", "Ambient", "Off".
QString shortModeName(NoiseControlMode mode);
// "waveform.slash", "waveform", "circle.dashed".
QString noiseModeSymbol(NoiseControlMode mode);

// Under "System equalizer": the selected preset's name while on, "Custom" while on without one, else
// "Off".
QString equalizerSubtitle(const SystemEqualizerStore& equalizer);

}  // namespace zor
