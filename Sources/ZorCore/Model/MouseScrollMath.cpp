/*
 * Converts a wheel event's line delta to pixels and decides whether its direction is inverted,
 * keeping no state.
 */
#include "ZorCore/Model/MouseScrollMath.h"

namespace zor {

double MouseScrollMath::pixels(double fixedLines, std::int64_t lines) {
  // 1.5 fixed lines give 60 pixels; 0 fixed with 2 whole lines gives 80.
  return fixedLines != 0 ? fixedLines * pixelsPerLine : static_cast<double>(lines) * pixelsPerLine;
}

bool MouseScrollMath::flips(MouseScrollDirection direction, bool systemNatural) {
  switch (direction) {
    case MouseScrollDirection::followSystem:
      return false;
    case MouseScrollDirection::natural:
      return !systemNatural;
    case MouseScrollDirection::traditional:
      return systemNatural;
  }
  return false;
}

}  // namespace zor
