#pragma once

#include "ZorCore/Support/ClosedRange.h"
#include "ZorCore/Support/CodingFwd.h"
#include "ZorCore/Support/EnumTable.h"

namespace zor {

// The wheel direction the user wants for the mouse, independent of the trackpad.
enum class MouseScrollDirection { followSystem, natural, traditional };

template <>
struct EnumTable<MouseScrollDirection> {
  using D = MouseScrollDirection;
  static constexpr const char* typeName = "MouseScrollDirection";
  static constexpr EnumCase<MouseScrollDirection> cases[] = {
      {D::followSystem, "followSystem", QT_TRANSLATE_NOOP("Zorvane", "Same as macOS")},
      {D::natural, "natural", QT_TRANSLATE_NOOP("Zorvane", "Natural")},
      {D::traditional, "traditional", QT_TRANSLATE_NOOP("Zorvane", "Traditional")},
  };
};

// The user's wheel settings. The default is the settings store's default: off, smooth, normal speed,
// following the system's direction.
struct MouseScrollSettings {
  static constexpr ClosedRange<double> speedRange{0.5, 3.0};

  bool isEnabled = false;
  bool smooth = true;
  double speed = 1.0;
  MouseScrollDirection direction = MouseScrollDirection::followSystem;

  MouseScrollSettings() = default;
  // Brings `speed` into `speedRange`; a speed that is not a number becomes the lower bound.
  MouseScrollSettings(bool isEnabled, bool smooth, double speed, MouseScrollDirection direction);
  // Keeps `speed` as given; for values read back from storage.
  static MouseScrollSettings unclamped(bool isEnabled, bool smooth, double speed,
                                       MouseScrollDirection direction);

  // True when the wheel events can pass through exactly as the system delivered them.
  bool changesNothing(bool systemNatural) const;

  // A NaN speed is never equal, as for the plain double.
  bool operator==(const MouseScrollSettings&) const = default;
};

// What applying the settings achieved.
enum class MouseScrollStatus { off, active, needsAccessibility };

// Reading keeps "speed" as stored, outside speedRange too.
template <>
struct JsonCoding<MouseScrollSettings> {
  static QJsonValue encode(const MouseScrollSettings& v);
  static MouseScrollSettings decode(const QJsonValue& json);
};

}  // namespace zor
