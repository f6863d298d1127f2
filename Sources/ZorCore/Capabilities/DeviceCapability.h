/*
 * Gives each device feature an enum value and a table row holding its case name, its display text
 * and an icon name. CapabilityHandles::available() builds its result from these values, while the
 * table serves code that needs a feature's text form. A new feature needs both an enumerator and a
 * row.
 */
#pragma once

#include "ZorCore/Support/EnumTable.h"

namespace zor {

// One nameable feature: what a driver declares, what a connected device offers, what the
// device page shows.
enum class DeviceCapability {
  // The order matters beyond this list: available() returns a std::set, which iterates in the
  // order of these values, so moving an enumerator changes the order its callers see.
  batteryMonitoring,
  connectionStatus,
  deviceInformation,
  firmwareInformation,
  equalizer,
  noiseCancellation,
  ambientSound,
  speakToChat,
  // Not inserted by available(), like scrollConfiguration, rgbProfiles, keyMapping and
  // macroConfiguration: no handle in CapabilityHandles leads to these five.
  spatialAudio,
  dpiConfiguration,
  buttonMapping,
  scrollConfiguration,
  lightingControl,
  rgbProfiles,
  keyMapping,
  macroConfiguration,
};

template <>
struct EnumTable<DeviceCapability> {
  static constexpr const char* typeName = "DeviceCapability";
  // The rows follow the enumerator order. QT_TRANSLATE_NOOP only marks the text for extraction and
  // leaves the literal as it is, so the array can be constexpr and the translation has to be
  // looked up, under the same context, when the text is shown.
  static constexpr EnumCase<DeviceCapability> cases[] = {
      {DeviceCapability::batteryMonitoring, "batteryMonitoring", QT_TRANSLATE_NOOP("Zorvane", "Battery"),
       "battery.75percent"},
      {DeviceCapability::connectionStatus, "connectionStatus",
       QT_TRANSLATE_NOOP("Zorvane", "Connection status"), "link"},
      {DeviceCapability::deviceInformation, "deviceInformation",
       QT_TRANSLATE_NOOP("Zorvane", "Device information"), "info.circle"},
      {DeviceCapability::firmwareInformation, "firmwareInformation", QT_TRANSLATE_NOOP("Zorvane", "Firmware"),
       "memorychip"},
      {DeviceCapability::equalizer, "equalizer", QT_TRANSLATE_NOOP("Zorvane", "Equalizer"),
       "slider.vertical.3"},
      {DeviceCapability::noiseCancellation, "noiseCancellation",
       QT_TRANSLATE_NOOP("Zorvane", "Noise cancelling"), "waveform.badge.minus"},
      {DeviceCapability::ambientSound, "ambientSound", QT_TRANSLATE_NOOP("Zorvane", "Ambient sound"), "ear"},
      {DeviceCapability::speakToChat, "speakToChat", QT_TRANSLATE_NOOP("Zorvane", "Speak-to-Chat"),
       "bubble.left.and.text.bubble.right"},
      {DeviceCapability::spatialAudio, "spatialAudio", QT_TRANSLATE_NOOP("Zorvane", "Spatial audio"),
       "airpods.gen3"},
      {DeviceCapability::dpiConfiguration, "dpiConfiguration",
       QT_TRANSLATE_NOOP("Zorvane", "Pointer sensitivity (DPI)"), "scope"},
      {DeviceCapability::buttonMapping, "buttonMapping", QT_TRANSLATE_NOOP("Zorvane", "Buttons"),
       "button.programmable"},
      {DeviceCapability::scrollConfiguration, "scrollConfiguration",
       QT_TRANSLATE_NOOP("Zorvane", "Scrolling"), "arrow.up.and.down.circle"},
      {DeviceCapability::lightingControl, "lightingControl", QT_TRANSLATE_NOOP("Zorvane", "Lighting"),
       "lightbulb"},
      {DeviceCapability::rgbProfiles, "rgbProfiles", QT_TRANSLATE_NOOP("Zorvane", "RGB profiles"),
       "paintpalette"},
      {DeviceCapability::keyMapping, "keyMapping", QT_TRANSLATE_NOOP("Zorvane", "Key mapping"),
       "keyboard.badge.ellipsis"},
      {DeviceCapability::macroConfiguration, "macroConfiguration", QT_TRANSLATE_NOOP("Zorvane", "Macros"),
       "command"},
  };
};

}  // namespace zor
