#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "ZorCore/Support/ClosedRange.h"

namespace zor {

// A named curve of the ten user bands. `id` is persisted with the settings.
struct SystemEqualizerPreset {
  QString id;
  QString name;
  std::vector<double> gains;  // dB per user band, lowest band first

  bool operator==(const SystemEqualizerPreset&) const = default;
};

size_t qHash(const SystemEqualizerPreset& preset, size_t seed = 0) noexcept;

// The fixed vocabulary of the user curve: bands, labels, gain range and presets.
struct EqualizerPresetLibrary {
  EqualizerPresetLibrary() = delete;

  static constexpr std::size_t bandCount = 10;

  // User-band centres in Hz, lowest first.
  static constexpr std::array<double, bandCount> frequencies{32,   64,   125,  250,  500,
                                                             1000, 2000, 4000, 8000, 16000};
  // Nominal width of one user band.
  static constexpr double bandwidthOctaves = 1.2;
  // Range of one band's gain in dB.
  static constexpr ClosedRange<double> gainRange{-24.0, 24.0};

  // Labels under the bands, in the order of `frequencies`.
  static const QStringList& bandLabels();

  static const SystemEqualizerPreset& flat();
  // `flat` first, then the named presets. Built once; safe to read from any thread.
  static const std::vector<SystemEqualizerPreset>& presets();

  // Bass for the three lowest bands, mid for the next four, treble for the top three. Not clamped.
  static std::vector<double> basicGains(double bass, double mid, double treble);

  // The level change that brings the highest boost down to 0 dB: -max when it is positive, else 0.
  static double headroom(std::span<const double> gains);
};

}  // namespace zor

template <>
struct std::hash<zor::SystemEqualizerPreset> {
  std::size_t operator()(const zor::SystemEqualizerPreset& preset) const noexcept {
    return zor::qHash(preset);
  }
};
