/*
 * Feeds ButtonGestureTracker sequences of held-control reports and pointer movements and compares
 * what each call returns. Most cases are table scripts played by one helper on a fresh tracker, so
 * state carries over between the steps of a script but not between scripts. A report lists the
 * controls that are down now, so a release shows only as a control's absence from the next report.
 * The last two tests call the tracker directly, because they change the assignments between calls
 * or need releaseAll, which a script cannot express.
 */
#include <gtest/gtest.h>

#include <variant>

#include "ZorCore/Model/ButtonGestureTracker.h"

namespace zor {
namespace {

using Output = ButtonGestureTracker::Output;
using A = ButtonAction;

Output press(const A& a) {
  return Output::perform(a, true);
}
Output release(const A& a) {
  return Output::perform(a, false);
}

// The two kinds of action behave differently: clicks are expected as a press and a release, system
// actions as a press alone.
const A kBack = A::click(MouseClick::back);
const A kMiddle = A::click(MouseClick::middle);
const A kMission = A::system(SystemAction::missionControl);
const A kCopy = A::system(SystemAction::copy);
const A kPaste = A::system(SystemAction::paste);
const A kRightClick = A::click(MouseClick::right);

// Holds the full list of controls down at that moment, not the newly pressed ones: {0x53} followed
// by {} is a press and then its release.
struct Down {
  std::vector<std::uint16_t> controls;
};
struct Move {
  std::int64_t dx, dy;
};
// The outputs are compared as a whole vector, so their order counts, and an empty list demands
// that the step produce nothing.
struct Step {
  std::variant<Down, Move> event;
  std::vector<Output> expected;
};
struct Script {
  const char* name;
  ButtonAssignments assignments;
  std::vector<Step> steps;
};

// Plays a script against a single tracker with fixed assignments. A mismatch does not stop the
// loop, so later failures in the same script may only follow from the first one reported.
void run(const Script& script) {
  SCOPED_TRACE(script.name);
  ButtonGestureTracker tracker;
  for (size_t i = 0; i < script.steps.size(); ++i) {
    const auto& step = script.steps[i];
    // The variant has just two alternatives, so when it is not a Down, reading it as a Move cannot
    // throw.
    const auto out = std::holds_alternative<Down>(step.event)
                         ? tracker.update(std::get<Down>(step.event).controls, script.assignments)
                         : tracker.move(std::get<Move>(step.event).dx, std::get<Move>(step.event).dy);
    EXPECT_EQ(out, step.expected) << "step " << i;
  }
}

// Gesture control 0xC3 with a tap click and up/down/right, but no left.
const ButtonAssignment kGestures = ButtonAssignment::gestures({
    {GestureDirection::tap, kMiddle},
    {GestureDirection::up, kMission},
    {GestureDirection::down, kCopy},
    {GestureDirection::right, kRightClick},
});

TEST(ButtonGestureTracker, ActionControls) {
  const ButtonAssignments assignments = {
      {0x53, ButtonAssignment::action(kBack)},
      {0x52, ButtonAssignment::action(kMission)},
      {0x56, ButtonAssignment::action(kCopy)},
  };
  // 0x52 listed twice gives one press, and the next report that still contains it gives none. In
  // the ordering script the report names 0x56 before 0x52, yet the press for 0x52 (kMission) is
  // expected first; 0x53 is missing from that report, so its release follows the presses.
  const Script scripts[] = {
      {"a click is pressed and released with its control",
       assignments,
       {{Down{{0x53}}, {press(kBack)}}, {Down{{}}, {release(kBack)}}}},
      {"other actions act on the press only",
       assignments,
       {{Down{{0x52}}, {press(kMission)}}, {Down{{}}, {}}}},
      {"empty slots and repeats are ignored",
       assignments,
       {{Down{{0, 0, 0x52, 0, 0x52}}, {press(kMission)}}, {Down{{0x52, 0}}, {}}}},
      {"presses in ascending order come before releases",
       assignments,
       {{Down{{0x53}}, {press(kBack)}},
        {Down{{0x56, 0x52}}, {press(kMission), press(kCopy), release(kBack)}}}},
      {"a control without an assignment does nothing", assignments, {{Down{{0x99}}, {}}, {Down{{}}, {}}}},
      {"move with no control held does nothing",
       assignments,
       {{Move{500, 500}, {}}, {Down{{0x53}}, {press(kBack)}}, {Move{500, 0}, {}}}},
  };
  for (const auto& s : scripts) run(s);
}

TEST(ButtonGestureTracker, GestureThresholdsAndDirections) {
  const ButtonAssignments assignments = {{0xC3, kGestures}};
  // Movement adds up from the press, and a direction fires once either sum reaches 120 in
  // magnitude. 50 + 50 = 100 stays a tap; (100, -100) plus (20, -20) gives (120, -120), a tie that
  // goes to the vertical axis, and negative y is up. At (121, 120) the horizontal axis wins by
  // one. Two presses with 100 each must not add to 200, which would fire down.
  const Script scripts[] = {
      {"short moves end in the tap",
       assignments,
       {{Down{{0xC3}}, {}},
        {Move{50, 0}, {}},
        {Move{50, 0}, {}},
        {Down{{}}, {press(kMiddle), release(kMiddle)}}}},
      {"119 is still a tap",
       assignments,
       {{Down{{0xC3}}, {}}, {Move{-119, 119}, {}}, {Down{{}}, {press(kMiddle), release(kMiddle)}}}},
      {"crossing 120 upwards fires once, release silent",
       assignments,
       {{Down{{0xC3}}, {}}, {Move{0, -120}, {press(kMission)}}, {Move{0, -500}, {}}, {Down{{}}, {}}}},
      {"equal magnitudes are vertical",
       assignments,
       {{Down{{0xC3}}, {}}, {Move{100, -100}, {}}, {Move{20, -20}, {press(kMission)}}}},
      {"equal magnitudes downwards", assignments, {{Down{{0xC3}}, {}}, {Move{-120, 120}, {press(kCopy)}}}},
      {"horizontal click fires press and release",
       assignments,
       {{Down{{0xC3}}, {}}, {Move{121, 120}, {press(kRightClick), release(kRightClick)}}}},
      {"zero sums count as up",
       assignments,
       {{Down{{0xC3}}, {}}, {Move{0, 0}, {}}, {Move{0, 120}, {press(kCopy)}}}},
      {"a missing direction fires nothing and cancels the tap",
       assignments,
       {{Down{{0xC3}}, {}}, {Move{-200, 10}, {}}, {Move{0, -500}, {}}, {Down{{}}, {}}}},
      {"movement sums restart with each press",
       assignments,
       {{Down{{0xC3}}, {}},
        {Move{0, 100}, {}},
        {Down{{}}, {press(kMiddle), release(kMiddle)}},
        {Down{{0xC3}}, {}},
        {Move{0, 100}, {}}}},
  };
  for (const auto& s : scripts) run(s);
}

TEST(ButtonGestureTracker, GestureEdgeCases) {
  // kPaste is no click, so this tap yields a press only, where the kMiddle tap of kGestures yields
  // a press and a release.
  const ButtonAssignment tapOnly = ButtonAssignment::gestures({{GestureDirection::tap, kPaste}});
  // Once 0xC4 goes down it owns the tracking, so letting go of 0xC3 gives no tap. INT64_MIN has no
  // positive counterpart in 64 bits, so its magnitude cannot be had by plain negation. It must
  // still count as a long move to the left, which kGestures lacks: nothing fires, and the tap is
  // cancelled.
  const Script scripts[] = {
      {"the second gesture control replaces the first's tracking",
       {{0xC3, kGestures}, {0xC4, tapOnly}},
       {{Down{{0xC3}}, {}}, {Down{{0xC3, 0xC4}}, {}}, {Down{{0xC4}}, {}}, {Down{{}}, {press(kPaste)}}}},
      {"gestures without a tap do nothing on release",
       {{0xC3, ButtonAssignment::gestures({})}},
       {{Down{{0xC3}}, {}}, {Move{0, 500}, {}}, {Down{{}}, {}}}},
      {"an action press while a gesture is tracked keeps the tracking",
       {{0xC3, kGestures}, {0x53, ButtonAssignment::action(kBack)}},
       {{Down{{0xC3}}, {}},
        {Down{{0xC3, 0x53}}, {press(kBack)}},
        {Move{0, -120}, {press(kMission)}},
        {Down{{}}, {release(kBack)}}}},
      {"huge moves saturate instead of overflowing",
       {{0xC3, kGestures}},
       {{Down{{0xC3}}, {}}, {Move{INT64_MIN, 0}, {}}, {Down{{}}, {}}}},
  };
  for (const auto& s : scripts) run(s);
}

// The tracker has to remember what it pressed. Looking the control up again at release would leave
// the back button down, since 0x53 now maps to another action.
TEST(ButtonGestureTracker, ReleaseUsesTheAssignmentOfThePress) {
  ButtonGestureTracker tracker;
  EXPECT_EQ(tracker.update({0x53}, {{0x53, ButtonAssignment::action(kBack)}}), std::vector{press(kBack)});
  // Settings or the frontmost application changed while the control was held.
  EXPECT_EQ(tracker.update({}, {{0x53, ButtonAssignment::action(kMission)}}), std::vector{release(kBack)});

  // Assignments that arrive while an unassigned control is held do not reach its release.
  EXPECT_TRUE(tracker.update({0x54}, {}).empty());
  // A release of kBack here would have no press before it.
  EXPECT_TRUE(tracker.update({}, {{0x54, ButtonAssignment::action(kBack)}}).empty());

  // A held gesture control keeps its gestures when the assignments change under it.
  EXPECT_TRUE(tracker.update({0xC3}, {{0xC3, kGestures}}).empty());
  // 0xC3 is still in the report, so this is no release, and the next move must fire from the
  // gestures stored at the press.
  EXPECT_TRUE(tracker.update({0xC3}, {}).empty());
  EXPECT_EQ(tracker.move(0, -120), std::vector{press(kMission)});
}

TEST(ButtonGestureTracker, ReleaseAllLetsGoOfHeldClicks) {
  const ButtonAssignments assignments = {
      {0x53, ButtonAssignment::action(kBack)},
      {0x50, ButtonAssignment::action(A::click(MouseClick::left))},
      {0x52, ButtonAssignment::action(kMission)},
      {0xC3, kGestures},
  };
  ButtonGestureTracker tracker;
  // 0x50 is listed last but its release is expected first, so releaseAll goes by ascending control
  // and not by the order of the report.
  tracker.update({0x53, 0x52, 0xC3, 0x50}, assignments);
  // Only clicks hold a synthetic button; the gesture's tap never happened.
  EXPECT_EQ(tracker.releaseAll(), (std::vector{release(A::click(MouseClick::left)), release(kBack)}));
  // Nothing is held any more: the releases the mouse reports later produce nothing, and moves do not fire.
  EXPECT_TRUE(tracker.move(0, -500).empty());
  EXPECT_TRUE(tracker.update({}, assignments).empty());
  // A second call finds nothing left to release, so no click is let go twice.
  EXPECT_TRUE(tracker.releaseAll().empty());
}

}  // namespace
}  // namespace zor
