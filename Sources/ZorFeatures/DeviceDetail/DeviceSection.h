#pragma once

// The sections of a device's page, and which ones a device gets.
//
//   const auto tabs = sections(device.capabilities(), device.deviceClass());   // overview … settings
//   section = keptSection(section, tabs);   // after the list changed: overview when it went away

#include <set>
#include <vector>

#include "ZorCore/Capabilities/DeviceCapability.h"
#include "ZorCore/Model/DeviceClass.h"
#include "ZorCore/Support/EnumTable.h"

namespace zor {

enum class DeviceSection {
  overview,
  sensitivity,
  buttons,
  scrolling,
  noiseControl,
  equalizer,
  lighting,
  settings
};

template <>
struct EnumTable<DeviceSection> {
  static constexpr const char* typeName = "DeviceSection";
  static constexpr EnumCase<DeviceSection> cases[] = {
      {DeviceSection::overview, "overview", QT_TRANSLATE_NOOP("Zorvane", "Overview")},
      {DeviceSection::sensitivity, "sensitivity", QT_TRANSLATE_NOOP("Zorvane", "Sensitivity")},
      {DeviceSection::buttons, "buttons", QT_TRANSLATE_NOOP("Zorvane", "Buttons")},
      {DeviceSection::scrolling, "scrolling", QT_TRANSLATE_NOOP("Zorvane", "Scrolling")},
      {DeviceSection::noiseControl, "noiseControl", QT_TRANSLATE_NOOP("Zorvane", "Noise control")},
      {DeviceSection::equalizer, "equalizer", QT_TRANSLATE_NOOP("Zorvane", "Equalizer")},
      {DeviceSection::lighting, "lighting", QT_TRANSLATE_NOOP("Zorvane", "Lighting")},
      {DeviceSection::settings, "settings", QT_TRANSLATE_NOOP("Zorvane", "Settings")},
  };
};

// The tab label.
inline QString title(DeviceSection section) {
  return displayName(section);
}

// The sections to offer, in display order: overview first, settings last, the others by what the
// device offers now (scrolling for every mouse, whatever it offers).
std::vector<DeviceSection> sections(const std::set<DeviceCapability>& capabilities, DeviceClass deviceClass);

// The selection after the offered list changed: it stays while the new list still holds it, else
// the overview.
DeviceSection keptSection(DeviceSection current, const std::vector<DeviceSection>& offered);

}  // namespace zor
