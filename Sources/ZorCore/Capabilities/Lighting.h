/*
 * Plain records for a device's light: its effect, brightness and optional color. Only the color
 * has a JSON form here.
 */
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "ZorCore/Support/ClosedRange.h"
#include "ZorCore/Support/CodingFwd.h"

namespace zor {

struct RGBColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  bool operator==(const RGBColor&) const = default;
};

struct LightingState {
  QString effectName;
  std::int64_t brightness = 0;
  ClosedRange<std::int64_t> brightnessRange;
  // Empty when the state carries no color, which is distinct from black, the default RGBColor with
  // all channels 0.
  std::optional<RGBColor> color = std::nullopt;

  bool operator==(const LightingState&) const = default;
};

template <>
struct JsonCoding<RGBColor> {
  static QJsonValue encode(const RGBColor& v);
  static RGBColor decode(const QJsonValue& json);
};

}  // namespace zor
