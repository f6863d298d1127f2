/*
 * Builds wheel settings by two routes, tests whether they alter the events, and converts them to
 * and from JSON. The four-argument constructor limits the speed, while decode goes through
 * unclamped.
 */
#include "ZorCore/Model/MouseScrollSettings.h"

#include <cmath>

#include "ZorCore/Model/MouseScrollMath.h"
#include "ZorCore/Support/Coding.h"

namespace zor {

MouseScrollSettings::MouseScrollSettings(bool isEnabled, bool smooth, double speed,
                                         MouseScrollDirection direction)
    : isEnabled(isEnabled),
      smooth(smooth),
      speed(std::isnan(speed) ? speedRange.lowerBound : speedRange.clamp(speed)),
      direction(direction) {}

MouseScrollSettings MouseScrollSettings::unclamped(bool isEnabled, bool smooth, double speed,
                                                   MouseScrollDirection direction) {
  // Starts from the defaults and assigns each field, as the four-argument constructor would clamp
  // the speed.
  MouseScrollSettings settings;
  settings.isEnabled = isEnabled;
  settings.smooth = smooth;
  settings.speed = speed;
  settings.direction = direction;
  return settings;
}

bool MouseScrollSettings::changesNothing(bool systemNatural) const {
  if (!isEnabled) return true;
  // The speed is compared exactly, so 1.01 counts as a change. Natural on an already natural
  // system flips nothing.
  return !smooth && speed == 1.0 && !MouseScrollMath::flips(direction, systemNatural);
}

QJsonValue JsonCoding<MouseScrollSettings>::encode(const MouseScrollSettings& v) {
  return JsonObjectWriter()
      .encode("isEnabled", v.isEnabled)
      .encode("smooth", v.smooth)
      .encode("speed", v.speed)
      .encode("direction", v.direction)
      .object();
}

MouseScrollSettings JsonCoding<MouseScrollSettings>::decode(const QJsonValue& json) {
  JsonObjectReader r(json);
  return MouseScrollSettings::unclamped(r.decode<bool>("isEnabled"), r.decode<bool>("smooth"),
                                        r.decode<double>("speed"),
                                        r.decode<MouseScrollDirection>("direction"));
}

}  // namespace zor
