/*
 * Exercises MouseScrollAnimator, which spreads a scroll distance over timed steps and posts whole
 * pixels. add() puts distance into pending, step() moves part of it out and keeps the fraction it
 * could not post in carry, and isIdle() tells when an axis pair is finished. The tests read and
 * set pending and carry directly to reach states that add() alone would not give.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "ZorCore/Model/MouseScrollAnimator.h"

namespace zor {
namespace {

constexpr double tau = 0.08;
constexpr double tick = 1.0 / 120.0;

// Steps the vertical axis until idle and gives what each tick posted.
std::vector<int> drainVertical(MouseScrollAnimator& animator, double dt = tick, int limit = 1000) {
  std::vector<int> posted;
  // The limit keeps an animator that never settles from hanging the test; the tick count then
  // fails instead.
  while (!animator.isIdle() && limit-- > 0) {
    auto px = animator.step(dt, false);
    EXPECT_EQ(px.dx, 0);
    posted.push_back(px.dy);
  }
  return posted;
}

TEST(MouseScrollAnimator, SmoothTickSequences) {
  struct Case {
    double pixels;
    std::vector<int> prefix;
    size_t ticks;
  };
  // The first five ticks post 16 pixels and twelve least steps of 2 post the other 24, which makes
  // 40 in 17 ticks.
  std::vector<int> forty = {3, 4, 3, 3, 3};
  forty.insert(forty.end(), 12, 2);
  // The values fit a share of 1 - exp(-tick / tau), about 9.9%, per tick. Of 120 that is 11.87: 11
  // are posted and 0.87 is carried. The remaining 108.13 gives 10.70, and with the carry 11.57, so
  // 11 are posted again.
  const Case cases[] = {
      {40, forty, 17},
      {-120, {-11, -11, -10, -8}, 28},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pixels);
    MouseScrollAnimator animator(tau);
    animator.add(0, c.pixels);
    const auto posted = drainVertical(animator);
    // The prefix comparison below would read past the end of a shorter sequence, so a wrong size
    // stops the test here.
    ASSERT_EQ(posted.size(), c.ticks);
    EXPECT_EQ(std::vector<int>(posted.begin(), posted.begin() + c.prefix.size()), c.prefix);
    EXPECT_EQ(std::accumulate(posted.begin(), posted.end(), 0), c.pixels);
    EXPECT_TRUE(animator.isIdle());
    EXPECT_EQ(animator.carry, MouseScrollAnimator::Axes{});
  }
}

TEST(MouseScrollAnimator, HorizontalAxisRunsOnItsOwn) {
  MouseScrollAnimator animator(tau);
  animator.add(40, 0);
  int sum = 0;
  while (!animator.isIdle()) {
    auto px = animator.step(tick, false);
    EXPECT_EQ(px.dy, 0);  // an axis with nothing pending posts nothing
    sum += px.dx;
  }
  EXPECT_EQ(sum, 40);
}

TEST(MouseScrollAnimator, ImmediateReleasesEverythingRounded) {
  struct Case {
    double pending;
    double carry;
    int posted;
  };
  // Halves round away from zero, so 2.5 posts 3 and -2.5 posts -3. With 40 pending and 0.3
  // carried, 40 go out and the fraction is discarded.
  const Case cases[] = {{40.0, 0.3, 40}, {2.5, 0, 3}, {-2.5, 0, -3}, {39.6, 0, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pending);
    MouseScrollAnimator animator(tau);
    animator.pending.y = c.pending;
    animator.carry.y = c.carry;
    EXPECT_EQ(animator.step(tick, true), (MouseScrollAnimator::Pixels{0, c.posted}));
    EXPECT_TRUE(animator.isIdle());
    EXPECT_EQ(animator.carry.y, 0);
  }
}

TEST(MouseScrollAnimator, LeastStepOfTwoPixels) {
  struct Case {
    double pending;
    double dt;
    int posted;
    double left;
  };
  const Case cases[] = {
      {1.5, tick, 2, 0},  // a remainder under 2 pixels goes out whole, rounded
      {10, 0, 2, 8},      // no time elapsed still moves the least step
      {10, -1, 2, 8},     // negative time counts as none
      {10, NAN, 2, 8},    // so does a time that is not a number
      {-10, 0, -2, -8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pending);
    MouseScrollAnimator animator(tau);
    animator.add(0, c.pending);
    EXPECT_EQ(animator.step(c.dt, false).dy, c.posted);
    EXPECT_DOUBLE_EQ(animator.pending.y, c.left);
  }
}

TEST(MouseScrollAnimator, AddAccumulatesAndReversalDropsPendingAndCarry) {
  MouseScrollAnimator animator(tau);
  animator.add(0, 40);
  animator.add(0, 40);
  EXPECT_EQ(animator.pending.y, 80);

  animator.step(tick, false);
  // Makes sure there is a carry to lose; otherwise the check for 0 after the reversal would prove
  // nothing. The reversal affects y alone, and x simply gains 5.
  ASSERT_NE(animator.carry.y, 0);
  animator.add(5, -40);
  EXPECT_EQ(animator.pending.y, -40);
  EXPECT_EQ(animator.carry.y, 0);
  EXPECT_EQ(animator.pending.x, 5);

  // A zero distance is no reversal.
  animator.add(0, 0);
  EXPECT_EQ(animator.pending.y, -40);
}

TEST(MouseScrollAnimator, ResultSaturatesToInt32) {
  MouseScrollAnimator animator(tau);
  // Converting a double outside the int range is undefined in C++, so the value has to be limited
  // before the cast.
  animator.add(-1e12, 1e12);
  EXPECT_EQ(animator.step(0, true), (MouseScrollAnimator::Pixels{INT32_MIN, INT32_MAX}));
}

TEST(MouseScrollAnimator, NonFiniteDistanceIsDropped) {
  MouseScrollAnimator animator(tau);
  // A NaN let into pending would spread to every later sum on that axis.
  animator.add(INFINITY, NAN);
  EXPECT_EQ(animator.step(tick, false), (MouseScrollAnimator::Pixels{0, 0}));
  EXPECT_TRUE(animator.isIdle());
}

}  // namespace
}  // namespace zor
