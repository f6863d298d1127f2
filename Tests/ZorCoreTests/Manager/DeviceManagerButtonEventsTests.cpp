// Button events: presses and movement of diverted controls through the frontmost application's
// assignments to the performer or the application's handler, gestures, the last activity and the
// trace.

#include <gtest/gtest.h>

#include "Support/FakeActionPerformer.h"
#include "Support/LogCapture.h"
#include "ZorCoreTests/Manager/ButtonFixture.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::copyAction;
using test::key;
using test::ManagerHarness;
using test::pasteAction;
using Call = test::FakeActionPerformer::Call;
using Controls = std::vector<std::uint16_t>;

// The same values serve as stored assignments and as expected calls, so a test compares exactly
// what it assigned. Only the two clicks are expected a second time, with false, when the control
// is released. The shortcut and the system actions are finished with the press.
const auto left = ButtonAction::click(MouseClick::left);
const auto middle = ButtonAction::click(MouseClick::middle);
const auto shortcut = ButtonAction::shortcut({0x23, KeyModifier::command, QStringLiteral("⌘P")});
const auto spaceLeft = ButtonAction::system(SystemAction::spaceLeft);
const auto spaceRight = ButtonAction::system(SystemAction::spaceRight);
const auto missionControl = ButtonAction::system(SystemAction::missionControl);
const auto showDesktop = ButtonAction::system(SystemAction::showDesktop);

// Each gesture gets a different action, so a recorded call tells which gesture was recognised. The
// tap carries a click, so it shows up as a press and a release, while the four directions show up
// as a single call.
ButtonAssignment allGestures() {
  return ButtonAssignment::gestures({{GestureDirection::tap, middle},
                                     {GestureDirection::up, missionControl},
                                     {GestureDirection::down, showDesktop},
                                     {GestureDirection::left, spaceLeft},
                                     {GestureDirection::right, spaceRight}});
}

// The mouse with stored global assignments (0xC3 carries every gesture), a performer and a handler.
struct Fixture : test::ButtonFixture {
  // The callback runs while the base class is being built, before performer and handled exist, so
  // it may only touch the harness and the constructor's own arguments. The performer and the
  // handler are attached afterwards, in the body.
  explicit Fixture(ButtonAssignments global = {}, PerAppButtonAssignments perApp = {},
                   bool withPerformer = true)
      : ButtonFixture([&](ManagerHarness& h, test::FakeScript&) {
          h.settings.setButtonAssignments({{key, std::move(global)}});
          // An empty map is not written, so tests without per-application assignments leave that
          // setting untouched.
          if (!perApp.empty()) h.settings.setAppButtonAssignments({{key, std::move(perApp)}});
        }) {
    if (withPerformer) h->manager->setActionPerformer(performer);
    h->manager->setZorActionHandler([this](ZorAction a) { handled.push_back(a); });
  }

  // Settling after the event lets a test check calls and activity on the very next line.
  void send(DriverEvent event) {
    session()->emitEvent(std::move(event));
    h->settle();
  }
  // The list holds every control that is down at that moment, not a change. {0x53, 0x56} followed
  // by {0x56} therefore means that 0x53 was released, and an empty list releases everything.
  void down(Controls controls) { send(DriverEvent::divertedControlsDown(std::move(controls))); }
  void move(std::int64_t dx, std::int64_t dy) { send(DriverEvent::divertedMovement(dx, dy)); }
  const std::optional<ButtonActivity>& activity() const { return h->manager->lastButtonActivity(); }
  // The date is read from the clock when this is called. To describe an earlier press, call it
  // before later() and keep the result.
  ButtonActivity activityNow(std::optional<ButtonAction> action, bool performed) const {
    return ButtonActivity{device->id(), action ? std::optional(action->displayName()) : std::nullopt,
                          performed, h->clock.now()};
  }
  // Moves the clock on, so that a new activity differs from the last one by its date.
  void later() { h->clock.advance(1s); }

  // It exists even when the manager is not given it, so a test can still check that nothing
  // reached it.
  std::shared_ptr<test::FakeActionPerformer> performer = std::make_shared<test::FakeActionPerformer>();
  std::vector<ZorAction> handled;
};

TEST(DeviceManagerButtonEvents, AClickIsPressedAndReleasedWithOneActivity) {
  Fixture f({{0x53, ButtonAssignment::action(left)}});
  f.down({0x53});
  EXPECT_EQ(f.performer->calls, (std::vector<Call>{{left, true}}));
  const auto pressed = f.activityNow(left, true);
  EXPECT_EQ(f.activity(), pressed);

  f.later();
  f.down({});
  EXPECT_EQ(f.performer->calls, (std::vector<Call>{{left, true}, {left, false}}));
  EXPECT_EQ(f.activity(), pressed);
}

TEST(DeviceManagerButtonEvents, OtherActionsHappenOnThePressOnly) {
  Fixture f({{0x53, ButtonAssignment::action(shortcut)}, {0x56, copyAction()}});
  f.down({0x53});
  EXPECT_EQ(f.performer->calls, (std::vector<Call>{{shortcut, true}}));
  // This has to be a copy, since activity() returns a reference to the manager's own value. A
  // reference would be compared with itself below and hide a change.
  const auto pressed = f.activity();

  // Released with nothing else down: nothing to do, nothing recorded.
  f.later();
  f.down({});
  EXPECT_EQ(f.performer->calls.size(), 1u);
  EXPECT_EQ(f.activity(), pressed);

  // Released while another control stays down: a press report without output is still recorded.
  f.down({0x53, 0x56});
  f.later();
  f.down({0x56});
  // The three calls are the shortcut from the first press, then the shortcut and the copy from the
  // second. The release of 0x53 adds none.
  EXPECT_EQ(f.performer->calls.size(), 3u);
  EXPECT_EQ(f.activity(), f.activityNow(std::nullopt, true));
}

TEST(DeviceManagerButtonEvents, GesturesFireOnceAtTheThresholdVerticalOnTies) {
  // Movement is summed per axis over the whole hold, and a negative dy is up. 60 + 60 gives 120 to
  // the right although dy has reached 10, while sums of 119 and -119 fire nothing. With 120 and
  // -120 the axes tie and the vertical one wins, hence Mission Control.
  const struct {
    const char* name;
    std::vector<std::pair<std::int64_t, std::int64_t>> moves;
    std::optional<ButtonAction> fired;
  } cases[] = {
      {"119 is not enough", {{119, 0}, {0, -119}}, std::nullopt},
      {"120 to the right", {{60, 0}, {60, 10}}, spaceRight},
      {"-120 to the left", {{-120, 0}}, spaceLeft},
      {"down", {{10, 120}}, showDesktop},
      {"a tie is vertical", {{120, -120}}, missionControl},
      {"no movement is up", {{0, 0}, {0, -120}}, missionControl},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f({{0xC3, allGestures()}});
    f.down({0xC3});
    EXPECT_TRUE(f.performer->calls.empty());
    // The press performs nothing yet, because the gesture is still open, but it is recorded as an
    // activity without an action.
    EXPECT_EQ(f.activity(), f.activityNow(std::nullopt, true));
    for (const auto& [dx, dy] : c.moves) f.move(dx, dy);
    std::vector<Call> expected;
    if (c.fired) expected.push_back({*c.fired, true});
    EXPECT_EQ(f.performer->calls, expected);
    // A case that fired nothing ends here with the control still down, because releasing it would
    // add a tap.
    if (!c.fired) continue;

    // One fire per hold, and no tap at the release after it.
    f.move(500, 500);
    // The extra 500 on both axes is far past the threshold, so only the memory of the earlier
    // gesture keeps this hold from firing again or tapping.
    f.down({});
    EXPECT_EQ(f.performer->calls, expected);
  }
}

TEST(DeviceManagerButtonEvents, AGestureControlReleasedBeforeTheThresholdTaps) {
  Fixture f({{0xC3, allGestures()}});
  f.down({0xC3});
  // Both axes stay below 120, so the gesture is still undecided when the control is released.
  f.move(50, -50);
  f.later();
  f.down({});
  EXPECT_EQ(f.performer->calls, (std::vector<Call>{{middle, true}, {middle, false}}));
  // The activity carries the time of the release, since the tap is only known then.
  EXPECT_EQ(f.activity(), f.activityNow(middle, true));
}

TEST(DeviceManagerButtonEvents, TheApplicationsOwnActionsGoToTheHandler) {
  Fixture f({{0x53, ButtonAssignment::action(ButtonAction::zor(ZorAction::toggleMicrophone))}});
  // The application's own action must count as performed even without the permission, because it
  // never goes through the performer.
  f.performer->allowed = false;
  test::TraceCapture trace;
  f.down({0x53});
  const auto pressed = f.activityNow(ButtonAction::zor(ZorAction::toggleMicrophone), true);
  f.later();
  f.down({});
  EXPECT_EQ(f.handled, std::vector{ZorAction::toggleMicrophone});
  EXPECT_TRUE(f.performer->calls.empty());
  EXPECT_EQ(f.activity(), pressed);
  EXPECT_EQ(trace.lines().filter(QStringLiteral("[Buttons]")).size(), 3);  // two reports, one perform
}

TEST(DeviceManagerButtonEvents, TheFrontmostApplicationsAssignmentsHold) {
  const struct {
    std::optional<QString> app;
    std::uint16_t control;
    std::optional<ButtonAction> performed;
  } cases[] = {
      {QStringLiteral("app.a"), 0x53, ButtonAction::system(SystemAction::paste)},
      {QStringLiteral("app.c"), 0x53, ButtonAction::system(SystemAction::copy)},
      // Assigned only in another application: its own click, or nothing without one.
      {QStringLiteral("app.c"), 0x56, ButtonAction::click(MouseClick::forward)},
      {QStringLiteral("app.c"), 0xC3, ButtonAction::nothing()},
      {std::nullopt, 0x56, ButtonAction::click(MouseClick::forward)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.app.value_or(QStringLiteral("none")).toStdString() + " " + std::to_string(c.control));
    // A control assigned in just one application is diverted everywhere, so in the others the
    // manager has to supply its usual click itself. 0xC3 has no click, and the performer then
    // receives the action that does nothing.
    Fixture f({{0x53, copyAction()}},
              {{QStringLiteral("app.a"), {{0x53, pasteAction()}}},
               {QStringLiteral("app.b"), {{0x56, pasteAction()}, {0xC3, pasteAction()}}}});
    f.performer->frontmostApp = c.app;
    f.down({c.control});
    EXPECT_EQ(f.performer->calls, (std::vector<Call>{{*c.performed, true}}));
  }
}

TEST(DeviceManagerButtonEvents, TheAssignmentTakenAtThePressHoldsAtTheRelease) {
  Fixture f({{0x53, ButtonAssignment::action(left)}});
  f.down({0x53});
  // Both the stored assignment and the frontmost application change while the button is held. If
  // the release looked the assignment up again, it would find a copy and the left button would
  // stay pressed.
  f.h->settings.setButtonAssignments({{key, {{0x53, copyAction()}}}});
  f.performer->frontmostApp = QStringLiteral("app.a");
  f.down({});
  EXPECT_EQ(f.performer->calls, (std::vector<Call>{{left, true}, {left, false}}));
}

TEST(DeviceManagerButtonEvents, WithoutPermissionOrPerformerOnlyWhatNeedsNoneCountsAsPerformed) {
  const auto open = ButtonAction::openApp({QStringLiteral("app.a"), QStringLiteral("Notes")});
  {
    SCOPED_TRACE("not allowed");
    Fixture f({{0x53, ButtonAssignment::action(left)}, {0x56, ButtonAssignment::action(open)}});
    f.performer->allowed = false;
    f.down({0x53});
    EXPECT_EQ(f.activity(), f.activityNow(left, false));
    f.down({0x53, 0x56});
    EXPECT_EQ(f.activity(), f.activityNow(open, true));
    // The performer is asked all the same: it knows what it can do.
    EXPECT_EQ(f.performer->calls, (std::vector<Call>{{left, true}, {open, true}}));
  }
  {
    SCOPED_TRACE("no performer");
    Fixture f({{0x53, ButtonAssignment::action(left)}}, {{QStringLiteral("app.a"), {{0x53, pasteAction()}}}},
              false);
    // The capture starts after the connection, so the first line is the press report.
    test::TraceCapture trace;
    f.down({0x53});
    // No frontmost application: the global assignment.
    EXPECT_EQ(f.activity(), f.activityNow(left, false));
    EXPECT_TRUE(f.performer->calls.empty());
    EXPECT_EQ(trace.lines().value(0), QStringLiteral("[trace] [Buttons] down [\"0x0053\"] in ?"));
  }
}

TEST(DeviceManagerButtonEvents, EveryStepIsTraced) {
  Fixture f({{0x53, ButtonAssignment::action(left)}, {0xC3, allGestures()}});
  f.performer->frontmostApp = QStringLiteral("app.a");
  test::TraceCapture trace;
  f.down({0x53, 0xC3});
  f.move(3, -100);  // nothing fires: no line
  // The sums are now 3 - 3 = 0 and -100 - 20 = -120, which is up. The trace shows the last
  // movement, not these sums.
  f.move(-3, -20);
  EXPECT_EQ(trace.lines(),
            QStringList({R"([trace] [Buttons] down ["0x0053", "0x00C3"] in app.a)",
                         "[trace] [Buttons] perform Left click (Accessibility allowed: true)",
                         "[trace] [Buttons] gesture after movement -3,-20",
                         "[trace] [Buttons] perform Mission Control (Accessibility allowed: true)"}));
}

TEST(DeviceManagerButtonEvents, AHeldClickIsLetGoWhenTheSessionCloses) {
  Fixture f({{0x53, ButtonAssignment::action(left)}, {0xC3, allGestures()}});
  f.down({0x53, 0xC3});
  f.finish(f.h->manager->disconnect(f.device));
  // Only the click is released. The gesture control, also down, must not tap because the
  // connection ended.
  EXPECT_EQ(f.performer->calls, (std::vector<Call>{{left, true}, {left, false}}));

  // The next connection starts from an empty tracker: a new report presses again.
  f.finish(f.h->manager->connect(f.device));
  f.down({0x53});
  EXPECT_EQ(f.performer->calls.size(), 3u);
}

}  // namespace
}  // namespace zor
