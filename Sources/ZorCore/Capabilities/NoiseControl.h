/*
 * Describes a noise-control setting as a mode with optional ambient details, together with the
 * table of mode names and the declarations that carry the state to and from JSON.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "ZorCore/Support/ClosedRange.h"
#include "ZorCore/Support/CodingFwd.h"
#include "ZorCore/Support/EnumTable.h"

namespace zor {

enum class NoiseControlMode { noiseCancelling, ambientSound, off };

template <>
struct EnumTable<NoiseControlMode> {
  static constexpr const char* typeName = "NoiseControlMode";
  static constexpr EnumCase<NoiseControlMode> cases[] = {
      {NoiseControlMode::noiseCancelling, "noiseCancelling",
       QT_TRANSLATE_NOOP("Zorvane", "Noise cancelling")},
      {NoiseControlMode::ambientSound, "ambientSound", QT_TRANSLATE_NOOP("Zorvane", "Ambient sound")},
      {NoiseControlMode::off, "off", QT_TRANSLATE_NOOP("Zorvane", "Off")},
  };
};

// The headphones' noise-control setting; stored inside profile snapshots.
struct NoiseControlState {
  NoiseControlMode mode = NoiseControlMode::off;
  // Empty is distinct from level 0, and the type itself does not tie the level to
  // ambientLevelRange or to mode.
  std::optional<std::int64_t> ambientLevel = std::nullopt;
  std::optional<ClosedRange<std::int64_t>> ambientLevelRange = std::nullopt;
  std::optional<bool> focusOnVoice = std::nullopt;

  // Compares all four fields: off with level 5 differs from off without a level.
  bool operator==(const NoiseControlState&) const = default;
};

template <>
struct JsonCoding<NoiseControlState> {
  static QJsonValue encode(const NoiseControlState& v);
  static NoiseControlState decode(const QJsonValue& json);
};

}  // namespace zor
