/*
 * Checks which sections a device page offers, which one stays selected when that list shrinks, and
 * how sections are spelled. A table feeds capabilities and a device class to sections() and
 * compares whole vectors, so order counts as well as membership. In each row overview comes first
 * and settings last. The later tests run keptSection() against shortened lists and walk allCases()
 * to tie raw values and titles to the enum's order.
 */
#include <gtest/gtest.h>

#include "ZorFeatures/DeviceDetail/DeviceSection.h"

namespace zor {
namespace {

using C = DeviceCapability;
using S = DeviceSection;

struct SectionsCase {
  const char* name;
  std::set<DeviceCapability> capabilities;
  DeviceClass deviceClass;
  std::vector<DeviceSection> expected;
};

TEST(DeviceSection, SectionsFollowCapabilitiesAndClass) {
  // Scrolling follows the mouse class alone: a mouse with no capabilities has it, and a keyboard
  // with DPI configuration does not. Noise control needs just one of noise cancelling, ambient
  // sound or speak-to-chat, and having all three still yields a single entry.
  const SectionsCase cases[] = {
      {"connected mouse",
       {C::dpiConfiguration, C::buttonMapping, C::batteryMonitoring},
       DeviceClass::mouse,
       {S::overview, S::sensitivity, S::buttons, S::scrolling, S::settings}},
      {"mouse without a session", {}, DeviceClass::mouse, {S::overview, S::scrolling, S::settings}},
      {"mouse keeping only its battery",
       {C::batteryMonitoring},
       DeviceClass::mouse,
       {S::overview, S::scrolling, S::settings}},
      {"keyboard without capabilities", {}, DeviceClass::keyboard, {S::overview, S::settings}},
      {"headphones with speak-to-chat only",
       {C::speakToChat},
       DeviceClass::headphones,
       {S::overview, S::noiseControl, S::settings}},
      {"headphones with ambient sound only",
       {C::ambientSound},
       DeviceClass::headset,
       {S::overview, S::noiseControl, S::settings}},
      {"headphones with noise cancelling and an equalizer",
       {C::noiseCancellation, C::equalizer},
       DeviceClass::headphones,
       {S::overview, S::noiseControl, S::equalizer, S::settings}},
      {"lighting", {C::lightingControl}, DeviceClass::keyboard, {S::overview, S::lighting, S::settings}},
      {"sensitivity on a keyboard has no scrolling",
       {C::dpiConfiguration},
       DeviceClass::keyboard,
       {S::overview, S::sensitivity, S::settings}},
      {"every capability on a mouse",
       {C::batteryMonitoring, C::connectionStatus, C::deviceInformation, C::firmwareInformation, C::equalizer,
        C::noiseCancellation, C::ambientSound, C::speakToChat, C::spatialAudio, C::dpiConfiguration,
        C::buttonMapping, C::scrollConfiguration, C::lightingControl, C::rgbProfiles, C::keyMapping,
        C::macroConfiguration},
       DeviceClass::mouse,
       {S::overview, S::sensitivity, S::buttons, S::scrolling, S::noiseControl, S::equalizer, S::lighting,
        S::settings}},
      {"capabilities that add no section",
       {C::connectionStatus, C::deviceInformation, C::firmwareInformation, C::spatialAudio,
        C::scrollConfiguration, C::rgbProfiles, C::keyMapping, C::macroConfiguration},
       DeviceClass::receiver,
       {S::overview, S::settings}},
  };
  for (const auto& c : cases) {
    // Adds the row's name to a failure, since the expectation below is the same statement for
    // every row.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sections(c.capabilities, c.deviceClass), c.expected);
  }
}

TEST(DeviceSection, KeptSectionFallsBackToTheOverviewOnlyWhenTheSectionWent) {
  // The same list the table expects for a mouse without capabilities: sensitivity and buttons are
  // gone, scrolling stays.
  const std::vector<S> disconnectedMouse{S::overview, S::scrolling, S::settings};
  EXPECT_EQ(keptSection(S::sensitivity, disconnectedMouse), S::overview);
  EXPECT_EQ(keptSection(S::buttons, disconnectedMouse), S::overview);
  EXPECT_EQ(keptSection(S::scrolling, disconnectedMouse), S::scrolling);
  EXPECT_EQ(keptSection(S::settings, disconnectedMouse), S::settings);
  EXPECT_EQ(keptSection(S::overview, {S::overview, S::settings}), S::overview);
}

TEST(DeviceSection, RawValuesAndTitles) {
  const std::pair<const char*, const char*> expected[] = {
      {"overview", "Overview"},   {"sensitivity", "Sensitivity"},    {"buttons", "Buttons"},
      {"scrolling", "Scrolling"}, {"noiseControl", "Noise control"}, {"equalizer", "Equalizer"},
      {"lighting", "Lighting"},   {"settings", "Settings"},
  };
  const auto all = allCases<DeviceSection>();
  // Stops the test on a size mismatch, because the loop indexes both lists with the same i and
  // would read past the shorter one.
  ASSERT_EQ(all.size(), std::size(expected));
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(rawValue(all[i]), QLatin1StringView(expected[i].first));
    EXPECT_EQ(title(all[i]), QLatin1StringView(expected[i].second));
    // Parsing the raw value must give back the same case, so the two conversions stay inverse.
    EXPECT_EQ(fromRaw<DeviceSection>(QString::fromLatin1(expected[i].first)), all[i]);
  }
  // Parsing is case-sensitive: "Overview" is the title, while the raw value is "overview". Text
  // that matches no case gives nullopt, not a default section.
  EXPECT_EQ(fromRaw<DeviceSection>(u"Overview"), std::nullopt);
  EXPECT_EQ(fromRaw<DeviceSection>(u""), std::nullopt);
}

}  // namespace
}  // namespace zor
