/*
 * Holds the built-in equalizer presets as a table and works out gain lists from simple input.
 * presets() converts the rows once into SystemEqualizerPreset values and puts the flat one in
 * front. basicGains spreads three tone values over the ten bands, and headroom gives the level
 * change that makes up for the largest boost.
 */
#include "ZorCore/Audio/EqualizerPresetLibrary.h"

#include <algorithm>

namespace zor {

size_t qHash(const SystemEqualizerPreset& preset, size_t seed) noexcept {
  // Id and name are mixed first and the result seeds the hash of the gains, whose order therefore
  // counts.
  seed = qHashMulti(seed, preset.id, preset.name);
  return qHashRange(preset.gains.begin(), preset.gains.end(), seed);
}

namespace {

struct PresetRow {
  const char* name;
  // The fixed size rejects a row with too many values at compile time, but a row with too few is
  // silently filled up with zeros.
  std::array<double, EqualizerPresetLibrary::bandCount> gains;
};

// Gains at 32 Hz ... 16 kHz.
constexpr PresetRow presetRows[] = {
    {"Acoustic", {-8.3, 9.8, -15.68, 2.1, 18.22, 3.5, 7, 8.2, 7.1, 4.3}},
    {"Bass Booster", {11, 8.5, 7, 5, 2.5, 0, 0, 0, 0, 0}},
    {"Bass Reducer", {-11, -8.5, -7, -5, -2.5, 0, 0, 0, 0, 0}},
    {"Classic", {9.5, 7.5, 6, 5, -3, -3, 0, 4.5, 6.5, 7.5}},
    {"Dance", {7.14, 13.1, 9.98, 0, 3.84, 7.3, 10.3, 9.08, 7.18, 0}},
    {"Deep", {9.9, 7.1, 3.5, 2, 5.7, 5, 2.9, -4.3, -7.1, -9.2}},
    {"Electronic", {8.5, 7.6, 2.4, 0, -4.3, 4.5, 1.7, 2.5, 7.9, 9.6}},
    {"Hip-Hop", {10, 8.5, 3, 6, -2, -2, 3, -1, 4, 6}},
    {"Jazz", {8, 6, 3, 4.5, -3, -3, 0, 3, 6, 7.5}},
    {"Latin", {9, 6, 0, 0, -3, -3, -3, 0, 6, 9}},
    {"Loudness", {12, 8, 0, 0, -4, 0, -2, -10, 10, 2}},
    {"Lounge", {-6, -3, -1, 3, 8, 5, 0, -3, 4, 2}},
    {"Piano", {6, 4, 0, 5, 6, 3, 7, 9, 6, 7}},
    {"Pop", {-3, -2, 0, 4, 8, 8, 4, 0, -2, -3}},
    {"RnB", {5.24, 13.84, 11.3, 2.66, -4.38, -3, 4.64, 5.3, 6, 7.5}},
    {"Rock", {10, 8, 6, 3, -1, -2, 1, 5, 7, 9}},
    {"Small Speakers", {11, 8.5, 7, 5, 2.5, 0, -2.5, -5, -7, -8.5}},
    {"Spoken Word", {-6.92, -0.94, 0, 1.38, 6.92, 9.22, 9.68, 8.56, 5.08, 0}},
    {"Treble Booster", {0, 0, 0, 0, 0, 2.5, 5, 7, 8.5, 11}},
    {"Treble Reducer", {0, 0, 0, 0, 0, -2.5, -5, -7, -8.5, -11}},
    {"Vocal Booster", {-3, -6, -6, 3, 7.5, 7.5, 6, 3, 0, -3}},
};

// The persisted id: lower case, spaces as hyphens.
QString presetID(const QString& name) {
  // "Bass Booster" becomes "bass-booster". The id follows from the name, so renaming a row also
  // changes the id under which it was saved.
  return name.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

}  // namespace

const QStringList& EqualizerPresetLibrary::bandLabels() {
  static const QStringList labels{QStringLiteral("32"),  QStringLiteral("64"),  QStringLiteral("125"),
                                  QStringLiteral("250"), QStringLiteral("500"), QStringLiteral("1K"),
                                  QStringLiteral("2K"),  QStringLiteral("4K"),  QStringLiteral("8K"),
                                  QStringLiteral("16K")};
  return labels;
}

const SystemEqualizerPreset& EqualizerPresetLibrary::flat() {
  static const SystemEqualizerPreset preset{QStringLiteral("flat"), QStringLiteral("Flat"),
                                            std::vector<double>(bandCount, 0.0)};
  return preset;
}

const std::vector<SystemEqualizerPreset>& EqualizerPresetLibrary::presets() {
  // Built on the first call and kept for the life of the process, so references to the list stay
  // valid.
  static const std::vector<SystemEqualizerPreset> all = [] {
    std::vector<SystemEqualizerPreset> list{flat()};
    for (const auto& row : presetRows) {
      const QString name = QString::fromUtf8(row.name);
      list.push_back({presetID(name), name, std::vector<double>(row.gains.begin(), row.gains.end())});
    }
    return list;
  }();
  return all;
}

std::vector<double> EqualizerPresetLibrary::basicGains(double bass, double mid, double treble) {
  // Bass covers 32 to 125 Hz, mid 250 Hz to 2 kHz and treble 4 to 16 kHz, in the order of
  // bandLabels().
  return {bass, bass, bass, mid, mid, mid, mid, treble, treble, treble};
}

double EqualizerPresetLibrary::headroom(std::span<const double> gains) {
  // max_element returns the end of an empty range, which must not be dereferenced.
  if (gains.empty()) return 0.0;
  const double highest = *std::max_element(gains.begin(), gains.end());
  // Bass Booster peaks at 11 and gives -11; Treble Reducer peaks at 0 and gives 0. Gains that only
  // cut are never made up for with a boost.
  return highest > 0 ? -highest : 0.0;
}

}  // namespace zor
