/*
 * Drives a mouse wheel controller against a fake platform and a virtual clock, and checks both its
 * answer to each wheel event and the pixel steps it posts afterwards. A test applies settings,
 * feeds a notch through the fake's wheel(), reads the decision (pass, negate or swallow), then
 * lets virtual time run so that a swallowed distance comes out in platform->posted. Posting
 * happens on ticks, not inside wheel(), so the clock must be settled or advanced before the steps
 * are checked. Trace lines are compared whole, which ties the tests to the exact log wording.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <numeric>
#include <vector>

#include "Support/LogCapture.h"
#include "Support/TestClock.h"
#include "Support/ZorConnectivity/FakeWheelPlatform.h"
#include "ZorConnectivity/Input/MouseScrollController.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::FakeWheelPlatform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using D = MouseScrollDirection;
using Posted = FakeWheelPlatform::Posted;

// Both members carry the same motion in two forms, so a notch the other way has to negate both, as
// in notch(-1, -1.0).
WheelEvent notch(std::int64_t lines = 1, double fixed = 1.0) {
  return {.verticalLines = lines, .verticalFixed = fixed};
}

MouseScrollSettings on(bool smooth, double speed, D direction) {
  return {true, smooth, speed, direction};
}

// The controller is built from the platform and the clock, so it must stay declared after them.
struct ScrollTest : ::testing::Test {
  TestClock clock;
  std::shared_ptr<FakeWheelPlatform> platform = std::make_shared<FakeWheelPlatform>();
  MouseScrollController controller{platform, clock};

  // Runs ticks until the controller stops ticking (at most a few seconds of virtual time).
  void runTicks() {
    // Work that has just been started must first reach its sleep; otherwise pendingSleepers()
    // could still be 0 and the loop would end before a single tick.
    TestClock::settle();
    // The bound keeps a controller that never stops from hanging the test: 1000 ticks of 1/120 s
    // are about 8.3 s of virtual time.
    for (int i = 0; i < 1000 && clock.pendingSleepers() > 0; ++i)
      clock.advance(MouseScrollController::tickInterval);
  }
  std::int32_t postedVertical() const {
    return std::accumulate(platform->posted.begin(), platform->posted.end(), 0,
                           [](std::int32_t sum, const Posted& p) { return sum + p.dy; });
  }
};

TEST_F(ScrollTest, ApplyReportsWhetherTheTapRuns) {
  test::TraceCapture trace;
  // Default settings mean off: the platform is not even asked to start, and no trace line is
  // written.
  EXPECT_EQ(controller.apply({}), MouseScrollStatus::off);
  EXPECT_EQ(platform->starts, 0);
  EXPECT_THAT(trace.lines(), IsEmpty());

  platform->refuse = true;
  // A refused start is reported to the caller but leaves no trace line, as the list at the end of
  // the test shows.
  EXPECT_EQ(controller.apply(on(true, 1.0, D::followSystem)), MouseScrollStatus::needsAccessibility);
  EXPECT_FALSE(controller.isRunning());
  platform->refuse = false;
  EXPECT_EQ(controller.apply(on(true, 1.0, D::followSystem)), MouseScrollStatus::active);
  EXPECT_EQ(controller.apply(on(false, 2.0, D::natural)), MouseScrollStatus::active);
  EXPECT_EQ(platform->starts, 2);  // the refused start, then one tap for both
  EXPECT_TRUE(controller.isRunning());

  EXPECT_EQ(controller.apply({}), MouseScrollStatus::off);
  EXPECT_FALSE(platform->running());
  EXPECT_THAT(trace.lines(),
              ElementsAre("[trace] [Scroll] wheel handling on", "[trace] [Scroll] wheel handling off"));
}

TEST_F(ScrollTest, ANotchIsSwallowedAndReleasedInTheAnimatorsStepsFromTheFirstTick) {
  test::TraceCapture trace;
  controller.apply(on(true, 1.0, D::followSystem));
  // One line at speed 1.0 is worth 40 px, the distance the trace line names.
  EXPECT_EQ(platform->wheel(notch()), WheelDecision::swallow);
  EXPECT_THAT(trace.lines(), ElementsAre("[trace] [Scroll] wheel handling on",
                                         "[trace] [Scroll] wheel lines 1 fixed 1.0 → 40 px"));
  runTicks();

  // The first tick comes at once (0 s since the timer started), then one every 1/120 s.
  MouseScrollAnimator reference(0.08);
  // The reference gets the same 40 px, so the expected steps follow the animator's own curve and
  // need no copied numbers.
  reference.add(0, 40);
  std::vector<Posted> expected;
  double dt = 0;
  while (!reference.isIdle()) {
    const auto step = reference.step(dt, false);
    expected.push_back({step.dx, step.dy});
    dt = std::chrono::duration<double>(MouseScrollController::tickInterval).count();
  }
  EXPECT_EQ(platform->posted, expected);
  EXPECT_EQ(platform->posted.front(), (Posted{0, 2}));  // the least step
  EXPECT_EQ(postedVertical(), 40);
  EXPECT_EQ(clock.pendingSleepers(), 0);  // the ticks stopped with nothing pending
}

TEST_F(ScrollTest, ANotchWithoutAFixedPointDeltaCountsItsLines) {
  controller.apply(on(true, 1.0, D::followSystem));
  // With a fixed-point delta of 0 the line count decides: 1 line still gives 40 px, not 0.
  EXPECT_EQ(platform->wheel(notch(1, 0.0)), WheelDecision::swallow);
  runTicks();
  EXPECT_EQ(postedVertical(), 40);
}

TEST_F(ScrollTest, TraditionalAtDoubleSpeedWhileTheSystemIsNaturalGoesTheOtherWay) {
  test::TraceCapture trace;
  platform->natural = true;
  // The wanted direction differs from the system's, so the sign flips: 1 line × 40 px × 2.0 × -1 =
  // -80.
  controller.apply(on(true, 2.0, D::traditional));
  EXPECT_EQ(platform->wheel(notch()), WheelDecision::swallow);
  runTicks();
  EXPECT_EQ(postedVertical(), -80);
  // Entry 0 is the "wheel handling on" line. value() gives an empty string for a missing index, so
  // a lost line fails the comparison instead of crashing.
  EXPECT_EQ(trace.lines().value(1), QStringLiteral("[trace] [Scroll] wheel lines 1 fixed 1.0 → -80 px"));
}

TEST_F(ScrollTest, WithoutSmoothingTheWholeDistanceGoesOutAtTheFirstTick) {
  controller.apply(on(false, 1.5, D::followSystem));
  EXPECT_EQ(platform->wheel(notch()), WheelDecision::swallow);
  // The notch has only been taken in so far; its 1 × 40 × 1.5 = 60 px go out once settle() lets
  // the first tick run.
  EXPECT_THAT(platform->posted, IsEmpty());
  TestClock::settle();
  EXPECT_THAT(platform->posted, ElementsAre(Posted{0, 60}));
  runTicks();
  EXPECT_THAT(platform->posted, ElementsAre(Posted{0, 60}));
}

TEST_F(ScrollTest, AtNormalSpeedWithoutSmoothingEventsPassOrAreTurnedRoundInPlace) {
  struct Case {
    D direction;
    bool systemNatural;
    WheelDecision decision;
  };
  // An event is negated only where an explicit direction differs from the system's; followSystem
  // passes in both states.
  const Case cases[] = {
      {D::followSystem, true, WheelDecision::pass},  {D::followSystem, false, WheelDecision::pass},
      {D::natural, true, WheelDecision::pass},       {D::natural, false, WheelDecision::negate},
      {D::traditional, true, WheelDecision::negate}, {D::traditional, false, WheelDecision::pass},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(rawValue(c.direction).toStdString() + (c.systemNatural ? " natural" : " traditional"));
    // Must be set before apply(), which reads the desktop's direction; a change made after it
    // would not be seen by the notch that follows.
    platform->natural = c.systemNatural;
    controller.apply(on(false, 1.0, c.direction));
    EXPECT_EQ(platform->wheel(notch()), c.decision);
  }
  runTicks();
  EXPECT_THAT(platform->posted, IsEmpty());
}

TEST_F(ScrollTest, TrackpadsAndModifiedScrollingPass) {
  // Smoothing makes a plain notch swallowed, so a pass below is due to the event's flag alone.
  controller.apply(on(true, 2.0, D::traditional));
  WheelEvent continuous = notch();
  continuous.continuous = true;
  WheelEvent modified = notch();
  modified.modified = true;
  EXPECT_EQ(platform->wheel(continuous), WheelDecision::pass);
  EXPECT_EQ(platform->wheel(modified), WheelDecision::pass);
  runTicks();
  EXPECT_THAT(platform->posted, IsEmpty());
}

TEST_F(ScrollTest, ANotchTheOtherWayDropsWhatWasStillToCome) {
  controller.apply(on(true, 1.0, D::followSystem));
  platform->wheel(notch());
  TestClock::settle();  // the first tick releases 2 px
  platform->wheel(notch(-1, -1.0));
  runTicks();
  // Of the first 40 px only 2 went out and 38 were dropped; the reversed notch then runs in full,
  // giving -38 rather than 0.
  EXPECT_EQ(postedVertical(), 2 - 40);
}

TEST_F(ScrollTest, TheSystemDirectionIsReadAgainAfterTwoSecondsOfWheelActivity) {
  platform->natural = true;
  controller.apply(on(true, 1.0, D::traditional));
  EXPECT_EQ(platform->naturalReads, 1);

  platform->natural = false;  // the user changes the desktop's setting
  platform->wheel(notch());
  runTicks();
  EXPECT_EQ(postedVertical(), -40);  // still the direction read at apply
  EXPECT_EQ(platform->naturalReads, 1);

  // More than two seconds have gone by, so the next notch reads the direction again. The system is
  // now traditional like the setting, and the distance keeps its sign.
  clock.advance(2100ms);
  platform->posted.clear();
  platform->wheel(notch());
  runTicks();
  EXPECT_EQ(postedVertical(), 40);
  EXPECT_EQ(platform->naturalReads, 2);
}

TEST_F(ScrollTest, TurningOffWhileTicksRunDropsThePendingDistanceAndTicksStartAgainLater) {
  test::TraceCapture trace;
  controller.apply(on(true, 1.0, D::followSystem));
  platform->wheel(notch());
  // Lets the first tick post its 2 px, so that the switch to off comes while 38 px are still
  // pending.
  TestClock::settle();
  controller.apply({});
  runTicks();
  EXPECT_THAT(platform->posted, ElementsAre(Posted{0, 2}));
  EXPECT_EQ(trace.lines().value(2), QStringLiteral("[trace] [Scroll] wheel handling off"));

  platform->posted.clear();
  controller.apply(on(true, 1.0, D::followSystem));
  platform->wheel(notch());
  runTicks();
  // Exactly 40: nothing of the dropped 38 px returns, and the stopped ticks do start again.
  EXPECT_EQ(postedVertical(), 40);
}

}  // namespace
}  // namespace zor
