// The animated number every moving widget paints with.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <vector>

#include "Support/ZorFeatures/LiveMotion.h"
#include "ZorFeatures/Design/Motion.h"

namespace zor {
namespace {

using test::LiveMotion;

// Runs the event loop until `done` or two seconds have passed.
template <typename Done>
bool runUntil(Done done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

// A value sent off again, mid-flight or after it was set outright, moves on from where it is: the
// new run's first step must not take up the old run's elapsed time and leap towards the target.
TEST(MotionValue, ARunStartedAgainMovesOnFromWhereTheValueIs) {
  for (const bool setOutright : {false, true}) {
    SCOPED_TRACE(setOutright ? "after setImmediately" : "mid-flight");
    LiveMotion live;
    QWidget owner;
    Motion::Value value(&owner, 0);
    value.animateTo(1, Motion::Curve::easeOut(2.0));
    ASSERT_TRUE(runUntil([&] { return value.value() > 0.5; }));
    if (setOutright) value.setImmediately(1);
    const double start = value.value();

    std::vector<double> steps;
    QObject::connect(&value, &Motion::Value::changed, [&](double v) { steps.push_back(v); });
    // Shorter than the time the first run had taken: a leap would land on the target at once.
    value.animateTo(0, Motion::Curve::easeOut(0.3));
    ASSERT_TRUE(runUntil([&] { return !steps.empty(); }));
    EXPECT_GT(steps.front(), 0);
    EXPECT_LT(steps.front(), start);
    ASSERT_TRUE(runUntil([&] { return value.value() == 0; }));
  }
}

// A finished run and the next one: the second still animates and ends on its target.
TEST(MotionValue, ASecondRunAfterAFinishedOneAnimatesToItsTarget) {
  LiveMotion live;
  QWidget owner;
  Motion::Value value(&owner, 0);
  value.animateTo(1, Motion::Curve::easeOut(0.6));
  ASSERT_TRUE(runUntil([&] { return value.value() == 1; }));

  std::vector<double> steps;
  QObject::connect(&value, &Motion::Value::changed, [&](double v) { steps.push_back(v); });
  value.animateTo(0, Motion::Curve::easeOut(0.3));
  ASSERT_TRUE(runUntil([&] { return !steps.empty() && steps.back() != 1; }));
  EXPECT_GT(steps.back(), 0) << "the second run jumped to its end";
  ASSERT_TRUE(runUntil([&] { return value.value() == 0; }));
  EXPECT_GT(steps.size(), 2u);
}

}  // namespace
}  // namespace zor
