// The onboarding: its steps and footer, completion by any way out, the pages' states (permissions
// with their polling on virtual time, the login item, conflicts, devices) and renders of every page.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "Support/Async.h"
#include "Support/FakeActionPerformer.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorFeatures/Onboarding/OnboardingPages.h"
#include "ZorFeatures/Onboarding/OnboardingView.h"
#include "ZorFeatures/Shell/AppModel.h"
#include "ZorFeaturesTests/Overview/HomeScene.h"
#include "ZorFeaturesTests/Overview/OverviewFixtures.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Step = OnboardingStep;
using State = PermissionCardState;
using test::Kind;

// --- presentation ---------------------------------------------------------------------------------

TEST(OnboardingPresentation, StepsAndTheirDots) {
  // The index is zero-based and the label one-based, so index 4 is the step announced as "Step 5
  // of 5". An index outside 0 to 4 yields nullopt instead of being clamped to the nearest step.
  EXPECT_EQ(onboardingStep(0), Step::welcome);
  EXPECT_EQ(onboardingStep(4), Step::done);
  EXPECT_EQ(onboardingStep(-1), std::nullopt);
  EXPECT_EQ(onboardingStep(5), std::nullopt);
  EXPECT_EQ(stepDotsLabel(Step::welcome), u"Step 1 of 5"_s);
  EXPECT_EQ(stepDotsLabel(Step::done), u"Step 5 of 5"_s);
}

TEST(OnboardingPresentation, PermissionCardStatesAndReasons) {
  // Only the mouse and the keyboard get this descriptor. The third device keeps its
  // identification-only driver and must be filtered out.
  DriverDescriptor needsInput;
  needsInput.maturity = DriverMaturity::validated;
  needsInput.requirements = {ConnectionRequirement::inputMonitoring};
  auto mouse = test::homeDevice({.name = "MX Vertical"});
  mouse->setDriver(needsInput);
  auto keys = test::homeDevice({.name = "MX Keys", .connected = false});
  keys->setDriver(needsInput);
  auto identified = test::homeDevice({.name = "F75", .driver = test::Driver::identificationOnly});
  // The identified device sits between the two that need the permission, so the check below also
  // shows that filtering keeps the order of the list.
  const DeviceList devices{mouse, identified, keys};

  const DeviceList needing = devicesNeeding(devices, ConnectionRequirement::inputMonitoring);
  EXPECT_EQ(needing, (DeviceList{mouse, keys})) << "connected or not, configurable only";
  // Names are joined with commas in list order. The generic text is used only when the list is
  // empty, as in the next check.
  EXPECT_EQ(permissionReason(needing, u"generic"_s), u"Needed for MX Vertical, MX Keys."_s);
  EXPECT_EQ(permissionReason({}, u"generic"_s), u"generic"_s);

  using Permissions = std::map<ConnectionRequirement, PermissionStatus>;
  const auto im = ConnectionRequirement::inputMonitoring;
  // The permission map and the list of needing devices decide the state together. An absent entry
  // is treated like a denial, and with no needing device an ungranted permission becomes optional.
  struct Case {
    const char* what;
    Permissions permissions;
    bool devicesNeedIt;
    State expected;
  };
  const Case cases[] = {
      {"granted", {{im, PermissionStatus::granted}}, true, State::allowed},
      {"denied and needed", {{im, PermissionStatus::denied}}, true, State::needed},
      {"not read yet counts as not granted", {}, true, State::needed},
      {"nobody needs it", {{im, PermissionStatus::notDetermined}}, false, State::optional},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag picks between the two needing devices found above and an empty list, which is how a
    // permission nobody needs looks to the function.
    EXPECT_EQ(permissionCardState(c.permissions, im, c.devicesNeedIt ? needing : DeviceList{}), c.expected);
  }
}

// The same text serves as id and name. A driver of nullopt stands for an output that reports no
// driver identifier, which is not the same as an unknown identifier.
AudioOutputDevice output(const char* name, std::optional<QString> driver, bool isDefault) {
  AudioOutputDevice o;
  o.id = QString::fromUtf8(name);
  o.name = QString::fromUtf8(name);
  o.driverBundleID = std::move(driver);
  o.isDefault = isDefault;
  return o;
}

TEST(OnboardingPresentation, ConflictConditions) {
  struct Case {
    const char* what;
    std::vector<AudioOutputDevice> outputs;
    std::optional<const char*> expected;
  };
  // An output is reported only if it is the default, has a driver identifier and that identifier
  // is not one of the platform's own. In the first row the match comes second in the list, so a
  // search that looked only at the first output would fail.
  const Case cases[] = {
      {"another equalizer is the output",
       {output("Speakers", std::nullopt, false), output("EQ “Pro”", u"com.example.eq"_s, true)},
       "EQ “Pro”"},
      {"Apple's own driver", {output("Speakers", u"com.apple.audio.Core"_s, true)}, std::nullopt},
      {"the sound server's ALSA sink", {output("Speakers", u"alsa"_s, true)}, std::nullopt},
      {"a Bluetooth sink", {output("Headphones", u"bluez5"_s, true)}, std::nullopt},
      {"no driver identifier", {output("Speakers", std::nullopt, true)}, std::nullopt},
      {"not the default", {output("EQ", u"com.example.eq"_s, false)}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto found = thirdPartyAudio(c.outputs);
    // This has to be an ASSERT: if an output were found where none is expected, the next line
    // would dereference an empty optional.
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (found) EXPECT_EQ(found->name, QString::fromUtf8(*c.expected));
  }

  // Passed forward first, the clicks are still named back first, so the wording does not depend on
  // the order the caller uses.
  EXPECT_EQ(takenNames({MouseClick::forward, MouseClick::back}),
            u"Back (mouse button 4) and Forward (mouse button 5)"_s);
  EXPECT_EQ(takenNames({MouseClick::middle}), u"Middle click"_s);

  // With no vendor software, no taken clicks and no audio output there are no cards at all, which
  // is the state the page shows as all clear.
  EXPECT_TRUE(conflictCards(false, {}, std::nullopt).empty());
  // Each argument contributes one card, in argument order: vendor software, taken buttons, audio.
  // The size is asserted first because the checks below index into the result.
  const auto all = conflictCards(true, {MouseClick::back}, output("EQ “Pro”", u"com.example.eq"_s, true));
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].title, u"Logi Options+ is running"_s);
  EXPECT_EQ(all[1].action, ConflictPresentation::Action::openDesktopAndDock);
  // The fragment includes the colon before the name and the full stop after it, so it pins how the
  // list of buttons is set into the sentence.
  EXPECT_TRUE(all[1].detail.contains(u": Back (mouse button 4). Take"_s));
  EXPECT_EQ(all[2].title, u"“EQ “Pro”” already processes the system audio"_s);
}

// --- the panel ------------------------------------------------------------------------------------

TEST(OnboardingViewFlow, FooterPerStepAndMovesWithinTheEnds) {
  test::HomeScene scene;
  OnboardingView view(scene.model(), Step::welcome, scene.clock());
  view.show();
  struct Expected {
    bool back, skip, next, start;
  };
  const std::pair<Step, Expected> steps[] = {
      {Step::welcome, {false, true, true, false}},    {Step::devices, {true, true, true, false}},
      {Step::permissions, {true, true, true, false}}, {Step::conflicts, {true, true, true, false}},
      {Step::done, {true, false, false, true}},
  };
  // The view starts on the first step, so this move has nowhere to go. The direction it remembers
  // must not flip either, or the view would claim to be moving backwards.
  view.go(-1);
  EXPECT_EQ(view.step(), Step::welcome);
  EXPECT_TRUE(view.forward()) << "a move beyond the start changes nothing";
  // One view walks through the whole table: the Return key at the end of each round leads to the
  // next row, so the rows must stay in step order. The last row sends no key, since Return there
  // would finish the onboarding.
  for (const auto& [step, expected] : steps) {
    SCOPED_TRACE(int(step));
    EXPECT_EQ(view.step(), step);
    EXPECT_EQ(view.backButton()->isVisible(), expected.back);
    EXPECT_EQ(view.skipButton()->isVisible(), expected.skip);
    EXPECT_EQ(view.continueButton()->isVisible(), expected.next);
    EXPECT_EQ(view.startButton()->isVisible(), expected.start);
    EXPECT_EQ(view.dots()->accessibleName(), stepDotsLabel(step));
    if (step != Step::done) QTest::keyClick(&view, Qt::Key_Return);  // Return continues
  }
  // Moving past the last step neither leaves it nor completes the onboarding. The completed flag
  // is still false further down.
  view.go(+1);
  EXPECT_EQ(view.step(), Step::done);
  view.backButton()->click();
  EXPECT_EQ(view.step(), Step::conflicts);
  EXPECT_FALSE(view.forward());
  EXPECT_FALSE(scene.harness().devices.settings.onboardingCompleted());

  // Back had led to the conflicts step, so the view has to return to the last step before Return
  // can mean finish instead of continue.
  view.go(+1);
  QTest::keyClick(&view, Qt::Key_Return);  // Return on the last step finishes
  EXPECT_TRUE(scene.harness().devices.settings.onboardingCompleted());
}

TEST(OnboardingViewFlow, SkipAndAnyOtherWayOutComplete) {
  test::HomeScene scene;
  {
    // The block destroys this view before the flag is raised again, so it cannot take part in the
    // sheet checks that follow.
    OnboardingView view(scene.model(), Step::welcome, scene.clock());
    view.skipButton()->click();
    EXPECT_FALSE(scene.model().showsOnboarding());
  }
  // Skipping has just lowered the flag. Unless it is raised again, the check after reject would
  // pass without the sheet having done anything.
  scene.model().setShowsOnboarding(true);
  OnboardingSheet sheet(scene.model());
  sheet.show();
  EXPECT_TRUE(scene.model().showsOnboarding());
  sheet.reject();  // Escape, or closed by the window manager
  EXPECT_FALSE(scene.model().showsOnboarding());

  scene.model().setShowsOnboarding(true);
  OnboardingSheet again(scene.model());
  again.show();
  again.view()->skipButton()->click();
  EXPECT_FALSE(again.isVisible()) << "the sheet goes once the onboarding is completed";
}

// Real motion, for the tests that watch it move; the others see every animation settled.
struct MotionScope {
  MotionScope() { Motion::setInstant(false); }
  ~MotionScope() { Motion::setInstant(true); }
};

TEST(OnboardingViewMotion, TheOldPageSlidesOutAndAChangeMidFlightEndsOnTheNewest) {
  test::HomeScene scene;
  OnboardingView view(scene.model(), Step::welcome, scene.clock());
  view.show();
  // The first move still runs with instant motion, before the scope below, and shows the settled
  // result: no leaving page, and the whole weight on the dot of the current step.
  view.go(+1);
  EXPECT_EQ(view.leavingPage(), nullptr) << "without motion the old page goes at once";
  EXPECT_EQ(view.dotWeights(), (std::vector<double>{0, 1, 0, 0, 0}));
  // Back to the first step, so that the animated part starts from a settled, known state.
  view.go(-1);

  MotionScope motion;
  view.go(+1);
  ASSERT_NE(view.leavingPage(), nullptr);
  // 36 is the resting position, checked again once the motion has ended. A forward move starts the
  // new page one slide distance to the right of it.
  EXPECT_EQ(view.page()->x(), 36 + OnboardingView::slide) << "the new page comes in from the right";
  // The old page leaves as its own drawing: where it drew nothing, the canvas shows through.
  const test::Look dark{ZorSettings::Theme::graphite, Appearance::dark};
  EXPECT_TRUE(test::near(test::pixel(test::render(view, dark), {320, 450}), dark.color(Zor::canvas)));
  // Waits until the devices dot has visibly begun to grow, so that the next move interrupts a
  // transition that is really under way.
  test::runUntil([&] { return view.dotWeights()[1] > 0.05; }, 1000);
  // Onwards before the first move has settled: the devices dot turns back from where it is.
  view.go(+1);
  // Read before the event loop runs again, this is the weight at the moment of interruption and
  // the highest the dot may ever reach from here.
  const double devicesDotThen = view.dotWeights()[1];
  double devicesDotPeak = devicesDotThen;
  // The condition also takes the samples: each time it is evaluated it updates the peak. The wait
  // ends only when the leaving picture is gone, the page's effect is off and the weights are
  // exactly those of the third step.
  ASSERT_TRUE(test::runUntil(
      [&] {
        devicesDotPeak = std::max(devicesDotPeak, view.dotWeights()[1]);
        return view.leavingPage() == nullptr && !view.page()->graphicsEffect()->isEnabled() &&
               view.dotWeights() == std::vector<double>{0, 0, 1, 0, 0};
      },
      3000));
  // If the dot stood at 0.3 when interrupted, the peak must stay 0.3. Playing the two moves one
  // after the other would take it up to 1 first.
  EXPECT_EQ(devicesDotPeak, devicesDotThen) << "the dots do not pass through the step in between";
  EXPECT_EQ(view.step(), Step::permissions);
  EXPECT_NE(qobject_cast<PermissionsPage*>(view.page()), nullptr);
  EXPECT_EQ(view.findChildren<PermissionsPage*>().size(), 1);
  EXPECT_EQ(view.findChildren<DevicesPage*>().size(), 0) << "the page left behind is only a picture";
  EXPECT_EQ(view.page()->x(), 36);

  // With reduce motion the pages only fade.
  test::ReduceMotionScope reduce;
  // The leaving page still exists, because the fade needs it, but the new page is at its resting
  // position from the start.
  view.go(-1);
  EXPECT_NE(view.leavingPage(), nullptr);
  EXPECT_EQ(view.page()->x(), 36);
}

// --- pages ----------------------------------------------------------------------------------------

struct PagesFixture {
  // The mouse brings a need for input monitoring, the headphones one for Bluetooth, and the
  // identified keyboard neither. Nothing is published here: a test sets its statuses first and
  // then calls publish itself.
  PagesFixture() {
    scene.add({.name = "MX Vertical", .kind = Kind::mouse});
    scene.add({.name = "WH-1000XM5",
               .kind = Kind::headphones,
               .transport = TransportKind::bluetoothClassic,
               .vendorID = 0x054C});
    scene.add({.name = "F75", .kind = Kind::identified, .vendorID = 0x258A});
    scene.harness().devices.manager->setActionPerformer(performer);
  }
  // A reference into the fake transports, so a test can change a status while a page is open. The
  // cards show the change only after the page has read it again.
  std::map<ConnectionRequirement, PermissionStatus>& statuses() { return scene.transports().statuses; }

  test::HomeScene scene;
  // Shared with the device manager, so tests can go on changing its answers after handing it over.
  // As a default member initializer it exists before the constructor body uses it.
  std::shared_ptr<test::FakeActionPerformer> performer = std::make_shared<test::FakeActionPerformer>();
};

TEST(OnboardingPermissions, CardsFollowThePollEveryOneAndAHalfSeconds) {
  PagesFixture f;
  f.statuses()[ConnectionRequirement::inputMonitoring] = PermissionStatus::denied;
  f.statuses()[ConnectionRequirement::bluetooth] = PermissionStatus::denied;
  f.performer->allowed = false;
  f.scene.publish();
  auto page = std::make_unique<PermissionsPage>(f.scene.model(), f.scene.clock());
  page->show();
  // Lets the page's first read finish. Before that the cards need not reflect the statuses set
  // above.
  f.scene.harness().devices.settle();
  EXPECT_EQ(page->inputMonitoringCard()->state(), State::needed);
  EXPECT_EQ(page->inputMonitoringCard()->reasonView()->text(), u"Needed for MX Vertical."_s);
  EXPECT_TRUE(page->inputMonitoringCard()->allowButton()->prominent());
  EXPECT_EQ(page->bluetoothCard()->reasonView()->text(), u"Needed for WH-1000XM5."_s);
  // Access is refused here as well, yet the card is only optional, and its button is therefore not
  // prominent.
  EXPECT_EQ(page->accessibilityCard()->state(), State::optional);
  EXPECT_FALSE(page->accessibilityCard()->allowButton()->prominent());
  // This card offers nothing to press: it has a state of its own and a pill in place of the
  // button.
  EXPECT_EQ(page->audioRecordingCard()->state(), State::later);
  EXPECT_TRUE(page->audioRecordingCard()->allowButton()->isHidden());
  EXPECT_EQ(page->audioRecordingCard()->pill()->text(), u"When needed"_s);

  // Granted in the desktop's settings: the next pass, 1.5 s later, shows it.
  f.statuses()[ConnectionRequirement::inputMonitoring] = PermissionStatus::granted;
  // Accessibility is answered by the performer and not by the transports' statuses, so it has to
  // be granted separately. The same pass picks up both.
  f.performer->allowed = true;
  // 1400 ms is just short of the interval and must still show the old state. The next 100 ms
  // complete the 1.5 s.
  f.scene.harness().devices.advance(1400ms);
  EXPECT_EQ(page->inputMonitoringCard()->state(), State::needed);
  f.scene.harness().devices.advance(100ms);
  EXPECT_EQ(page->inputMonitoringCard()->state(), State::allowed);
  EXPECT_EQ(page->inputMonitoringCard()->pill()->text(), u"Allowed"_s);
  EXPECT_TRUE(page->inputMonitoringCard()->allowButton()->isHidden());
  EXPECT_EQ(page->accessibilityCard()->state(), State::allowed);

  // Off screen the polling stops.
  page->hide();
  EXPECT_FALSE(page->isPolling());
  f.statuses()[ConnectionRequirement::bluetooth] = PermissionStatus::granted;
  // Three seconds would be enough for two passes. The card keeping its old state shows that
  // neither ran.
  f.scene.harness().devices.advance(3s);
  EXPECT_EQ(page->bluetoothCard()->state(), State::needed);
}

TEST(OnboardingPermissions, AllowedGrowsInOnScreenAndEndsAtFullScale) {
  PagesFixture f;
  f.statuses()[ConnectionRequirement::inputMonitoring] = PermissionStatus::denied;
  f.performer->allowed = false;
  f.scene.publish();
  // The scope must be in place before the card changes state, otherwise the pill would be at full
  // scale at once and there would be no growth to see.
  MotionScope motion;
  PermissionsPage page(f.scene.model(), f.scene.clock());
  page.show();
  f.scene.harness().devices.settle();
  PermissionCard* card = page.inputMonitoringCard();
  ASSERT_EQ(card->state(), State::needed);
  // Bluetooth is not denied in this test, so the card of this second page is allowed from
  // construction, without ever changing state on screen.
  const PermissionsPage unshown(f.scene.model(), f.scene.clock());
  ASSERT_EQ(unshown.bluetoothCard()->state(), State::allowed);
  EXPECT_EQ(unshown.bluetoothCard()->pillScale(), 1) << "a card allowed before it is shown does not grow";

  f.statuses()[ConnectionRequirement::inputMonitoring] = PermissionStatus::granted;
  // Virtual time only triggers the poll. The growth itself is waited for below with runUntil, so
  // right after this line the scale is still under 1.
  f.scene.harness().devices.advance(1500ms);
  ASSERT_EQ(card->state(), State::allowed);
  EXPECT_LT(card->pillScale(), 1);
  EXPECT_TRUE(card->pill()->graphicsEffect()->isEnabled());
  ASSERT_TRUE(test::runUntil([&] { return card->pillScale() == 1; }, 2000));
  EXPECT_FALSE(card->pill()->graphicsEffect()->isEnabled()) << "settled, the pill paints as it is";
  EXPECT_TRUE(card->pill()->isVisible());
}

TEST(OnboardingPermissions, AllowOpensSettingsAndOnlyInputMonitoringOffersTheRelaunch) {
  PagesFixture f;
  // The fake is set to stay denied after a request too, so pressing Allow does not obtain the
  // permission and the page goes on to open the settings.
  for (auto r : {ConnectionRequirement::inputMonitoring, ConnectionRequirement::bluetooth}) {
    f.statuses()[r] = PermissionStatus::denied;
    f.scene.transports().afterRequest[r] = PermissionStatus::denied;
  }
  f.scene.publish();
  PermissionsPage page(f.scene.model(), f.scene.clock());
  page.show();
  f.scene.harness().devices.settle();
  EXPECT_TRUE(page.relaunchRow()->isHidden());

  // Bluetooth is pressed first, while the relaunch row is still hidden, to show that it is not
  // just any Allow button that brings the row up.
  page.bluetoothCard()->allowButton()->click();
  f.scene.harness().devices.settle();
  EXPECT_EQ(f.scene.services().settingsOpened, std::vector{ConnectionRequirement::bluetooth});
  EXPECT_TRUE(page.relaunchRow()->isHidden());

  page.inputMonitoringCard()->allowButton()->click();
  f.scene.harness().devices.settle();
  EXPECT_EQ(f.scene.services().settingsOpened.back(), ConnectionRequirement::inputMonitoring);
  EXPECT_FALSE(page.relaunchRow()->isHidden());
  // It goes by itself once the poll reads the permission granted.
  f.statuses()[ConnectionRequirement::inputMonitoring] = PermissionStatus::granted;
  f.scene.harness().devices.advance(1500ms);
  EXPECT_TRUE(page.relaunchRow()->isHidden());

  // Accessibility takes another route: the performer is asked once for access and its settings
  // pane is opened as well. Both have happened when the click returns, so nothing needs to settle.
  page.accessibilityCard()->allowButton()->click();
  EXPECT_EQ(f.performer->accessRequests, 1);
  EXPECT_EQ(f.scene.services().calls.count(u"openAccessibilitySettings"_s), 1);
}

TEST(OnboardingPermissions, WithoutAPerformerAccessibilityStaysOptionalAndStillOpensItsPane) {
  test::HomeScene scene;
  // This scene is used without the fixture, so no performer has been set on its device manager.
  PermissionsPage page(scene.model(), scene.clock());
  page.show();
  scene.harness().devices.settle();
  EXPECT_EQ(page.accessibilityCard()->state(), State::optional);
  EXPECT_EQ(page.inputMonitoringCard()->state(), State::allowed) << "the fake transports start granted";
  page.accessibilityCard()->allowButton()->click();
  EXPECT_EQ(scene.services().calls.count(u"openAccessibilitySettings"_s), 1);
}

TEST(OnboardingDone, ARefusedLoginItemShowsWhyAndTheRealState) {
  test::HomeScene scene;
  DonePage page(scene.model());
  page.show();
  EXPECT_FALSE(page.loginSwitch()->isChecked());
  // The first click is accepted. It leaves the login item on, which is the state the refused
  // second click has to come back to.
  page.loginSwitch()->click();
  EXPECT_TRUE(page.loginSwitch()->isChecked());
  EXPECT_EQ(page.errorView(), nullptr);
  EXPECT_EQ(scene.services().loginItemChanges, std::vector{true});

  scene.services().loginItemFailure =
      std::make_exception_ptr(DriverError::unsupported(u"The desktop refused it."_s));
  // This click asks to turn the item off. The fake now fails, so the item stays on, and the switch
  // must show that rather than the position just clicked.
  page.loginSwitch()->click();
  ASSERT_NE(page.errorView(), nullptr);
  EXPECT_TRUE(page.loginSwitch()->isChecked()) << "springs back to what the system has";
}

TEST(OnboardingConflicts, TakenButtonsAreReadWhenShownAndOpenDesktopAndDock) {
  PagesFixture f;
  f.performer->takenClicks = {MouseClick::forward, MouseClick::back};
  ConflictsPage page(f.scene.model());
  // The taken clicks are already set at this point, so the all-clear view shows that construction
  // alone does not read them.
  EXPECT_FALSE(page.allClearView()->isHidden()) << "nothing is read before the page is shown";
  page.show();
  // Only the taken buttons conflict in this scene, and both of them share a single card.
  ASSERT_EQ(page.cards().size(), 1u);
  EXPECT_TRUE(page.cards()[0]->presentation().detail.contains(
      u"Back (mouse button 4) and Forward (mouse button 5)"_s));
  page.cards()[0]->actionButton()->click();
  EXPECT_EQ(f.scene.services().calls.count(u"openDesktopAndDockSettings"_s), 1);

  // A separate scene, because the fixture installs a performer and this part needs a manager
  // without one.
  test::HomeScene bare;
  ConflictsPage none(bare.model());
  none.show();
  EXPECT_TRUE(none.cards().empty()) << "without a performer nothing is taken";
  EXPECT_FALSE(none.allClearView()->isHidden());
}

TEST(OnboardingDevices, ListsHomeDevicesWithTheirPills) {
  test::HomeScene scene;
  DevicesPage page(scene.model());
  page.show();
  EXPECT_TRUE(page.rows().empty());
  EXPECT_FALSE(page.emptyView()->isHidden());
  EXPECT_TRUE(page.noteView()->isHidden());

  scene.add({.name = "MX Vertical", .kind = Kind::mouse, .connected = false});
  scene.add({.name = "F75", .kind = Kind::identified, .vendorID = 0x258A});
  scene.publish();
  // The rows are brought up to date by an explicit refresh once the devices are published.
  page.refresh();
  ASSERT_EQ(page.rows().size(), 2u);
  EXPECT_TRUE(page.emptyView()->isHidden());
  // Collects the labels before the pills, so the status pill's text comes last in each expected
  // list whatever the layout of the row.
  const auto texts = [&](int row) {
    QStringList all;
    for (auto* label : page.rows()[row]->findChildren<ZorLabel*>()) all << label->text();
    for (auto* pill : page.rows()[row]->findChildren<StatusPill*>()) all << pill->text();
    return all;
  };
  // In the manager's order; an identified device goes by its model's name.
  EXPECT_EQ(texts(0), (QStringList{u"F75 keyboard"_s, u"USB"_s, u"Identified only"_s}));
  // A disconnected device shows "Not connected" where the connected one names its transport, but
  // it still counts as configurable.
  EXPECT_EQ(texts(1), (QStringList{u"MX Vertical"_s, u"Not connected"_s, u"Configurable"_s}));
}

// --- renders --------------------------------------------------------------------------------------

TEST(OnboardingSnapshot, EveryPage) {
  PagesFixture f;
  // The states are chosen so that the pages have something to draw: a permission still missing,
  // taken buttons and running vendor software.
  f.statuses()[ConnectionRequirement::bluetooth] = PermissionStatus::denied;
  f.performer->takenClicks = {MouseClick::back, MouseClick::forward};
  f.scene.services().vendorSoftwareRunning = true;
  f.scene.publish();
  const std::pair<Step, const char*> pages[] = {{Step::welcome, "welcome"},
                                                {Step::devices, "devices"},
                                                {Step::permissions, "permissions"},
                                                {Step::conflicts, "conflicts"},
                                                {Step::done, "done"}};
  for (const auto& [step, name] : pages) {
    SCOPED_TRACE(name);
    // The lambda below copies step through an init-capture, because a structured binding could not
    // be captured directly before C++20.
    test::forEveryLook(
        u"Onboarding/"_s + QString::fromUtf8(name),
        [&, step = step] {
          auto view = std::make_unique<OnboardingView>(f.scene.model(), step, f.scene.clock());
          view->show();
          // Pending reads must finish before the image is taken, or it could show a page that is
          // still loading.
          f.scene.harness().devices.settle();
          return view;
        },
        [](const test::Look& look, QWidget& widget, const QImage& image) {
          EXPECT_EQ(widget.size(), QSize(640, 560));
          // The point lies in the margin, well left of the page's resting position at 36, so it
          // must show the plain canvas colour of the look being rendered.
          EXPECT_TRUE(test::near(test::pixel(image, {4, 4}), look.color(Zor::canvas)));
        });
  }
}

}  // namespace
}  // namespace zor
