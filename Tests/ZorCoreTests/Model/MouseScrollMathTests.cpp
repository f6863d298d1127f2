/*
 * Checks the stateless scroll formulas for pixel distance and direction reversal.
 */
#include <gtest/gtest.h>

#include "ZorCore/Model/MouseScrollMath.h"

namespace zor {
namespace {

TEST(MouseScrollMath, PixelsAndFlips) {
  // One unit is 40 pixels. A non-zero first argument decides, so -1.5 gives -60 and -7 is ignored;
  // only when it is 0 does the second count, 3 giving 120.
  EXPECT_EQ(MouseScrollMath::pixels(0, 3), 120);
  EXPECT_EQ(MouseScrollMath::pixels(0.25, 1), 10);
  EXPECT_EQ(MouseScrollMath::pixels(-1.5, -7), -60);

  using D = MouseScrollDirection;
  struct Case {
    D direction;
    bool systemNatural;
    bool flips;
  };
  const Case cases[] = {
      {D::followSystem, true, false}, {D::followSystem, false, false}, {D::natural, true, false},
      {D::natural, false, true},      {D::traditional, true, true},    {D::traditional, false, false},
  };
  for (const auto& c : cases) EXPECT_EQ(MouseScrollMath::flips(c.direction, c.systemNatural), c.flips);
}

}  // namespace
}  // namespace zor
