/*
 * Holds the equalizer's fixed data and its two calculations to known values: ten bands, 22 presets
 * with ids and gains, the three-control basic gains and the headroom. Presets are read by position
 * as well as by name, so reordering the list breaks these tests even when no value changes.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <vector>

#include "ZorCore/Audio/EqualizerPresetLibrary.h"

namespace zor {
namespace {

using Library = EqualizerPresetLibrary;

TEST(EqualizerPresetLibrary, BandLayout) {
  EXPECT_EQ(Library::frequencies[0], 32);
  EXPECT_EQ(Library::frequencies[5], 1000);
  EXPECT_EQ(Library::frequencies[9], 16000);
  ASSERT_EQ(Library::bandLabels().size(), 10);
  EXPECT_EQ(Library::bandLabels()[0], "32");
  EXPECT_EQ(Library::bandLabels()[5], "1K");
  EXPECT_EQ(Library::bandLabels()[9], "16K");
  EXPECT_EQ(Library::gainRange.lowerBound, -24);
  EXPECT_EQ(Library::gainRange.upperBound, 24);
}

TEST(EqualizerPresetLibrary, PresetListOrderAndIDs) {
  const auto& presets = Library::presets();
  ASSERT_EQ(presets.size(), 22u);
  EXPECT_EQ(presets.front(), Library::flat());
  EXPECT_EQ(Library::flat().id, "flat");
  EXPECT_EQ(Library::flat().name, "Flat");
  EXPECT_EQ(Library::flat().gains, std::vector<double>(10, 0.0));
  EXPECT_EQ(presets[1].name, "Acoustic");
  EXPECT_EQ(presets.back().name, "Vocal Booster");

  const struct {
    const char* name;
    const char* id;
  } ids[] = {{"Small Speakers", "small-speakers"},
             {"RnB", "rnb"},
             {"Hip-Hop", "hip-hop"},
             {"Spoken Word", "spoken-word"},
             {"Bass Booster", "bass-booster"}};
  // Ids are the lower-case names with spaces turned into hyphens; "RnB" becomes "rnb" with no
  // hyphen added.
  for (const auto& c : ids) {
    const auto it = std::ranges::find(presets, QString::fromUtf8(c.name), &SystemEqualizerPreset::name);
    ASSERT_NE(it, presets.end()) << c.name;
    EXPECT_EQ(it->id, c.id);
  }

  // Collects the ids seen so far, so a duplicate fails at its second preset.
  QSet<QString> seen;
  for (const auto& p : presets) {
    EXPECT_FALSE(seen.contains(p.id)) << p.id.toStdString();
    seen.insert(p.id);
    ASSERT_EQ(p.gains.size(), 10u) << p.id.toStdString();
    for (double g : p.gains) EXPECT_TRUE(Library::gainRange.contains(g)) << p.id.toStdString();
  }
}

TEST(EqualizerPresetLibrary, GainsAreTheTableValues) {
  const auto& presets = Library::presets();
  // Exact comparison of doubles works because both sides come from the same decimal literals, with
  // no arithmetic between.
  EXPECT_EQ(presets[1].gains, (std::vector<double>{-8.3, 9.8, -15.68, 2.1, 18.22, 3.5, 7, 8.2, 7.1, 4.3}));
  EXPECT_EQ(presets[15].name, "RnB");
  EXPECT_EQ(presets[15].gains, (std::vector<double>{5.24, 13.84, 11.3, 2.66, -4.38, -3, 4.64, 5.3, 6, 7.5}));
  EXPECT_EQ(presets[21].gains, (std::vector<double>{-3, -6, -6, 3, 7.5, 7.5, 6, 3, 0, -3}));
}

TEST(EqualizerPresetLibrary, BasicGainsGroupsThreeFourThree) {
  // The first value fills bands 0 to 2, the second bands 3 to 6 and the third bands 7 to 9.
  EXPECT_EQ(Library::basicGains(3, -2, 1), (std::vector<double>{3, 3, 3, -2, -2, -2, -2, 1, 1, 1}));
  // Not clamped here; the settings do that.
  EXPECT_EQ(Library::basicGains(30, 0, 0)[0], 30);
}

// Headroom is the largest boost with its sign turned, or 0 when the list is empty or no gain is
// above 0: {2, 7.5, -1} gives -7.5, and {-3, -1} gives 0.
TEST(EqualizerPresetLibrary, Headroom) {
  const struct {
    std::vector<double> gains;
    double headroom;
  } cases[] = {{{}, 0}, {{-3, -1}, 0}, {{0, 0}, 0}, {{2, 7.5, -1}, -7.5}, {{0.25}, -0.25}};
  for (const auto& c : cases) EXPECT_EQ(Library::headroom(c.gains), c.headroom);
}

}  // namespace
}  // namespace zor
