/*
 * Tests whether one control can take over another's function.
 */
#include "ZorCore/Capabilities/ProgrammableControl.h"

namespace zor {

bool ProgrammableControl::canTakeFunction(const ProgrammableControl& other) const {
  // The range check keeps the shift valid; group 3 tests mask bit 0x04.
  return isReprogrammable && groupMask != 0 && other.controlID != controlID && other.group >= 1 &&
         other.group <= 8 && (groupMask & (1u << (other.group - 1))) != 0;
}

}  // namespace zor
