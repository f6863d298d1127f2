/*
 * Decides which sections a device's page offers and which one stays selected when that list
 * changes.
 */
#include "ZorFeatures/DeviceDetail/DeviceSection.h"

#include <algorithm>

namespace zor {

// The order of the checks is the order of the result. Overview and settings need no capability: a
// mouse without any gets overview, scrolling and settings.
std::vector<DeviceSection> sections(const std::set<DeviceCapability>& capabilities, DeviceClass deviceClass) {
  const auto has = [&](DeviceCapability c) { return capabilities.contains(c); };
  std::vector<DeviceSection> result{DeviceSection::overview};
  if (has(DeviceCapability::dpiConfiguration)) result.push_back(DeviceSection::sensitivity);
  if (has(DeviceCapability::buttonMapping)) result.push_back(DeviceSection::buttons);
  if (deviceClass == DeviceClass::mouse) result.push_back(DeviceSection::scrolling);
  if (has(DeviceCapability::noiseCancellation) || has(DeviceCapability::ambientSound) ||
      has(DeviceCapability::speakToChat)) {
    result.push_back(DeviceSection::noiseControl);
  }
  if (has(DeviceCapability::equalizer)) result.push_back(DeviceSection::equalizer);
  if (has(DeviceCapability::lightingControl)) result.push_back(DeviceSection::lighting);
  result.push_back(DeviceSection::settings);
  return result;
}

// The overview is a sound fallback, because sections() puts it in every list.
DeviceSection keptSection(DeviceSection current, const std::vector<DeviceSection>& offered) {
  return std::ranges::find(offered, current) != offered.end() ? current : DeviceSection::overview;
}

}  // namespace zor
