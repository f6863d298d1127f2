/*
 * Holds the records that EqualizerCapability exchanges with a session: the presets on offer, and
 * the state that reading, selecting a preset or setting custom bands returns. The JsonCoding
 * specializations declared at the end let the same records be stored.
 */
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "ZorCore/Support/ClosedRange.h"
#include "ZorCore/Support/CodingFwd.h"

namespace zor {

// One of the device's equalizer presets, identified by the device's preset number.
struct EqualizerPreset {
  std::uint8_t id = 0;
  QString name;

  bool operator==(const EqualizerPreset&) const = default;
};

// One band of the device's custom equalizer, identified by its label.
struct EqualizerBand {
  QString label;
  std::int64_t value = 0;
  ClosedRange<std::int64_t> range;

  // Returns a reference into the band, so it must not outlive it.
  const QString& id() const { return label; }
  bool operator==(const EqualizerBand&) const = default;
};

// An absent preset means that none is named, which differs from a preset with id 0. Equality
// compares the ranges too, so equal levels with other limits are different states.
struct EqualizerState {
  std::optional<EqualizerPreset> preset = std::nullopt;
  std::vector<EqualizerBand> bands;
  std::optional<std::int64_t> clearBass = std::nullopt;
  std::optional<ClosedRange<std::int64_t>> clearBassRange = std::nullopt;

  bool operator==(const EqualizerState&) const = default;
};

template <>
struct JsonCoding<EqualizerPreset> {
  static QJsonValue encode(const EqualizerPreset& v);
  static EqualizerPreset decode(const QJsonValue& json);
};

template <>
struct JsonCoding<EqualizerBand> {
  static QJsonValue encode(const EqualizerBand& v);
  static EqualizerBand decode(const QJsonValue& json);
};

template <>
struct JsonCoding<EqualizerState> {
  static QJsonValue encode(const EqualizerState& v);
  static EqualizerState decode(const QJsonValue& json);
};

}  // namespace zor
