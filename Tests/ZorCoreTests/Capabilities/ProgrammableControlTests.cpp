/*
 * Checks when one control may take over another's function and which function a control currently
 * performs. canTakeFunction() combines the reprogrammable flag and group mask of the control
 * itself with the group and id of the other, and currentFunction() gives the control's own id
 * until a remap is set.
 */
#include <gtest/gtest.h>

#include "ZorCore/Capabilities/ProgrammableControl.h"

namespace zor {
namespace {

ProgrammableControl control(std::uint16_t id, std::uint8_t group, std::uint8_t mask,
                            bool reprogrammable = true) {
  ProgrammableControl c;
  c.controlID = id;
  c.group = group;
  c.groupMask = mask;
  c.isReprogrammable = reprogrammable;
  return c;
}

TEST(ProgrammableControl, CanTakeFunction) {
  struct Case {
    ProgrammableControl self;
    ProgrammableControl other;
    bool expected;
    const char* why;
  };
  // Group g is bit g - 1 of the mask: group 2 is 0b10, which 0b0000'0011 contains and 0b0000'0001
  // does not. Groups outside 1 to 8 have no bit and must be refused before any shift. In the last
  // case the mask would allow group 1, so only the equal ids refuse it.
  const Case cases[] = {
      {control(0x50, 1, 0b0000'0011), control(0x51, 2, 0), true, "group 2 is in the mask"},
      {control(0x50, 1, 0b1000'0000), control(0x51, 8, 0), true, "group 8 is bit 7"},
      {control(0x50, 1, 0b0000'0001), control(0x51, 2, 0), false, "group 2 is not in the mask"},
      {control(0x50, 1, 0xFF), control(0x51, 0, 0), false, "group 0 is no group"},
      {control(0x50, 1, 0xFF), control(0x51, 9, 0), false, "there is no group 9"},
      {control(0x50, 1, 0xFF), control(0x51, 255, 0), false, "there is no group 255"},
      {control(0x50, 1, 0), control(0x51, 1, 0), false, "an empty mask takes nothing"},
      {control(0x50, 1, 0xFF, false), control(0x51, 1, 0), false, "not reprogrammable"},
      {control(0x50, 1, 0xFF), control(0x50, 1, 0xFF), false, "its own control id"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.self.canTakeFunction(c.other), c.expected) << c.why;
}

TEST(ProgrammableControl, CurrentFunctionFollowsRemap) {
  auto c = control(0x50, 1, 1);
  EXPECT_EQ(c.currentFunction(), 0x50);
  c.remappedTo = 0x52;
  EXPECT_EQ(c.currentFunction(), 0x52);
}

}  // namespace
}  // namespace zor
