/*
 * Checks the sensitivity page from its arithmetic up to its writes. The first tests take presets,
 * chosen value and labels as plain functions of a DPIState; the next ones drive the slider alone,
 * by keyboard, mouse and accessibility interface. The rest show a panel over a fake mouse: it
 * reads once when shown, a draft moves with slider and presets without touching the device, and a
 * button press writes and takes over what the mouse reports back. Script changes and held calls
 * come before the step they affect, and settle() lets the pending work finish.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLocale>
#include <QTest>

#include "Support/Async.h"
#include "Support/TestClock.h"
#include "Support/ZorFeatures/ModelHarness.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorFeatures/Capabilities/DPIPanel.h"
#include "ZorFeatures/Capabilities/StepSlider.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using V = std::vector<std::int64_t>;

// A range without a reported default, so no state built here offers "Restore default".
DPIState rangeState(std::int64_t current, std::int64_t min, std::int64_t max, std::int64_t step) {
  return {current, std::nullopt, DPISupport::range(min, max, step)};
}
DPIState listState(std::int64_t current, V values) {
  return {current, std::nullopt, DPISupport::list(std::move(values))};
}
// Evenly spaced values: iota(100, 7, 1600) gives 100, 1700, 3300 and so on up to 9700.
V iota(std::int64_t first, std::int64_t count, std::int64_t step = 100) {
  V values;
  for (std::int64_t i = 0; i < count; ++i) values.push_back(first + i * step);
  return values;
}

// A range offers those of the usual presets that lie inside it and on its grid: from 150 in steps
// of 100 every value ends in 50, so none fits. A list offers its own values in the order reported,
// thinned out when long: 100 values divided by 6 make a stride of 16, so indices 0, 16 up to 96
// remain, seven in all.
TEST(DPIPresentation, PresetsOfRangesAndLists) {
  struct Case {
    const char* what;
    DPIState state;
    V presets;
  };
  const Case cases[] = {
      {"every preset on the grid", rangeState(1000, 200, 4000, 50), {400, 800, 1000, 1600, 2000, 3200, 4000}},
      {"up to the maximum", rangeState(1000, 100, 3200, 100), {400, 800, 1000, 1600, 2000, 3200}},
      {"grid off every preset", rangeState(1050, 150, 4000, 100), {}},
      {"step 0", rangeState(1000, 200, 4000, 0), {}},
      {"a short list as reported", listState(800, {1600, 400, 3200, 800}), {1600, 400, 3200, 800}},
      {"eight values", listState(100, iota(100, 8)), iota(100, 8)},
      {"nine values", listState(100, iota(100, 9)), iota(100, 9)},
      {"eleven values", listState(100, iota(100, 11)), iota(100, 11)},
      {"twelve values: every second", listState(100, iota(100, 12)), iota(100, 6, 200)},
      {"thirteen values", listState(100, iota(100, 13)), iota(100, 7, 200)},
      {"eighteen values: every third", listState(100, iota(100, 18)), iota(100, 6, 300)},
      {"a hundred values: every 16th", listState(100, iota(100, 100)), iota(100, 7, 1600)},
      {"no values", listState(0, {}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DPIPresentation::presets(c.state), c.presets);
  }
}

// The grid counts from the minimum: 1624 is 28.48 steps above 200 and goes to 28, which is 1600,
// while 1625 is 28.5 and goes to 29, which is 1650. The draft is rounded to a whole number first,
// so 1624.5 becomes 1625 and ends at 1650 too. In a list, 2500 is 900 from 1600 and 700 from 3200,
// so 3200 wins.
TEST(DPIPresentation, ChosenValueSnapsToWhatTheMouseAccepts) {
  struct Case {
    const char* what;
    DPIState state;
    double draft;
    std::int64_t chosen;
    bool canApply;
  };
  const Case cases[] = {
      {"on the grid", rangeState(1000, 200, 4000, 50), 1600, 1600, true},
      {"between grid points", rangeState(1000, 200, 4000, 50), 1624, 1600, true},
      {"half a step rounds up", rangeState(1000, 200, 4000, 50), 1625, 1650, true},
      {"1624.5 rounds to 1625, half a step", rangeState(1000, 200, 4000, 50), 1624.5, 1650, true},
      {"1624.4 rounds to 1624", rangeState(1000, 200, 4000, 50), 1624.4, 1600, true},
      {"current off the grid", rangeState(1234, 200, 4000, 50), 1234, 1250, true},
      {"below the range", rangeState(1000, 200, 4000, 50), 10, 200, true},
      {"the current value", rangeState(1000, 200, 4000, 50), 1000, 1000, false},
      {"step 0: the current value", rangeState(1000, 200, 4000, 0), 3000, 1000, false},
      {"a list: the nearest value", listState(400, {400, 800, 1600, 3200}), 2500, 3200, true},
      {"a list tie: the earlier value", listState(400, {400, 800, 1600, 3200}), 1200, 800, true},
      {"an empty list: the current value", listState(900, {}), 1200, 900, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DPIPresentation::chosenValue(c.state, c.draft), c.chosen);
    // Applying makes sense only if the chosen value differs from the current one. That is why a
    // draft of 1234 on a mouse at 1234 can be applied: it would write 1250.
    EXPECT_EQ(DPIPresentation::canApply(c.state, c.draft), c.canApply);
  }
}

TEST(DPIPresentation, StepDescriptionAndDefault) {
  EXPECT_EQ(DPIPresentation::sliderStep(DPISupport::range(200, 4000, 50)), 50);
  // A step of 0 and a list both give the slider steps of 1. The choice of an accepted value is
  // left to chosenValue().
  EXPECT_EQ(DPIPresentation::sliderStep(DPISupport::range(200, 4000, 0)), 1);
  EXPECT_EQ(DPIPresentation::sliderStep(DPISupport::list({400, 800})), 1);
  // The expected text goes through the same locale as the label, so the test holds whatever digit
  // grouping the machine uses.
  const QLocale locale;
  EXPECT_EQ(DPIPresentation::supportDescription(DPISupport::range(200, 4000, 50)),
            u"%1–%2 in steps of %3"_s.arg(locale.toString(200), locale.toString(4000), locale.toString(50)));
  EXPECT_EQ(DPIPresentation::supportDescription(DPISupport::list({400, 800, 1600})), u"3 supported values"_s);

  DPIState state = rangeState(1000, 200, 4000, 50);
  EXPECT_EQ(DPIPresentation::restorableDefault(state), std::nullopt);
  // A default equal to the current value is not offered, since restoring it would change nothing.
  state.defaultValue = 1000;
  EXPECT_EQ(DPIPresentation::restorableDefault(state), std::nullopt);
  state.defaultValue = 800;
  EXPECT_EQ(DPIPresentation::restorableDefault(state), 800);
}

// User moves land on the grid (the maximum stays reachable off it); a value the program sets is
// shown as given.
TEST(StepSlider, UserMovesSnapToTheGrid) {
  StepSlider slider(u"DPI"_s);
  // The maximum is deliberately off the grid: the last grid point is 4000, ten below it.
  slider.setGrid(200, 4010, 50);
  // Leaves the knob's centre 400 pixels to travel over 3810 values. A pixel is about 9.5 DPI, well
  // under half a step, so rounding a click to whole pixels does not change where it lands below.
  slider.resize(400 + StepSlider::knobSize, 24);
  std::vector<int> moves;
  QObject::connect(&slider, &StepSlider::moved, [&](int v) { moves.push_back(v); });

  // 1224 is 20.48 steps above 200 and goes down, 1225 is 20.5 and goes up. 9000 is first limited
  // to the maximum, which is kept as it is and not pulled back to 4000.
  EXPECT_EQ(slider.snapped(1224), 1200);
  EXPECT_EQ(slider.snapped(1225), 1250);
  EXPECT_EQ(slider.snapped(4005), 4000);
  EXPECT_EQ(slider.snapped(9000), 4010);
  EXPECT_EQ(slider.snapped(0), 200);

  slider.setShownValue(1234);
  EXPECT_EQ(slider.value(), 1234);
  // A value set by the program sends no signal, otherwise showing what the mouse reports would
  // look like a move by the user.
  EXPECT_TRUE(moves.empty());
  QTest::keyClick(&slider, Qt::Key_Right);  // from off the grid onto it first
  QTest::keyClick(&slider, Qt::Key_Right);
  QTest::keyClick(&slider, Qt::Key_End);
  QTest::keyClick(&slider, Qt::Key_Left);
  // From 1234 the first key goes to the next grid point, 1250, not to 1284. Left from 4010
  // likewise returns to 4000 and not to 3960.
  EXPECT_EQ(moves, (std::vector<int>{1250, 1300, 4010, 4000}));

  moves.clear();
  QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(int(slider.knobCentreX(200)), 12));
  // 2117 is 38.34 steps above 200, so the click lands on step 38, which is 2100.
  QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(int(slider.knobCentreX(2117)), 12));
  EXPECT_EQ(moves, (std::vector<int>{200, 2100}));
}

// Accessibility tools adjust the slider one step at a time and read the value its owner names.
TEST(StepSlider, AdjustableByAccessibilityTools) {
  StepSlider slider(u"Speed"_s);
  slider.setGrid(0, 10, 1);
  slider.setShownValue(2);
  slider.setValueText([](int v) { return QString::number(v * 10) + u" %"_s; });
  std::vector<int> moves;
  QObject::connect(&slider, &StepSlider::moved, [&](int v) { moves.push_back(v); });

  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&slider);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::Slider);
  EXPECT_EQ(accessible->text(QAccessible::Name), u"Speed"_s);
  EXPECT_EQ(accessible->text(QAccessible::Value), u"20 %"_s);
  QAccessibleActionInterface* actions = accessible->actionInterface();
  ASSERT_NE(actions, nullptr);
  // Two steps up and one down from 2 give 3, 4 and 3. They are reported as moves, because an
  // accessibility tool acts for the user.
  actions->doAction(QAccessibleActionInterface::increaseAction());
  actions->doAction(QAccessibleActionInterface::increaseAction());
  actions->doAction(QAccessibleActionInterface::decreaseAction());
  EXPECT_EQ(moves, (std::vector<int>{3, 4, 3}));
  QAccessibleValueInterface* value = accessible->valueInterface();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->maximumValue(), 10);
  // A value beyond the grid is limited to the maximum of 10, and the text follows it.
  value->setCurrentValue(12);
  EXPECT_EQ(slider.value(), 10);
  EXPECT_EQ(accessible->text(QAccessible::Value), u"100 %"_s);
}

// A ready mouse over a fake session, and its panel on screen (off screen).
struct PanelFixture {
  explicit PanelFixture(DPIState dpi = {1000, 800, DPISupport::range(200, 4000, 50)},
                        std::set<DeviceCapability> offered = {DeviceCapability::dpiConfiguration}) {
    // The script is filled in before the mouse is listed, so the device manager already finds
    // these capabilities when it meets the device.
    mouse->script().offered = std::move(offered);
    mouse->script().dpi = std::move(dpi);
    h.devices.start();
    h.devices.listHID({test::usbDevice(u"usb:1"_s, u"Mouse"_s)});
    device = h.devices.device(u"usb:1"_s);
  }
  // The panel goes first, while the model and device it works with are still running.
  ~PanelFixture() {
    panel.reset();
    h.devices.stop();
  }
  // Each call builds a new panel. The attribute keeps the window off the screen while the panel
  // still gets its show event, which starts the read.
  DPIPanel& show() {
    panel = std::make_unique<DPIPanel>(h.model, device);
    panel->setAttribute(Qt::WA_DontShowOnScreen);
    panel->resize(640, 400);
    panel->show();
    TestClock::settle();
    return *panel;
  }
  std::shared_ptr<test::FakeSession> session() const { return h.devices.lastSession(mouse); }
  // Keeps the order but drops all calls unrelated to DPI, so tests can compare the whole list
  // without depending on how a session starts up.
  QStringList dpiCalls() const {
    QStringList calls;
    for (const QString& call : session()->calls()) {
      if (call.contains(u"DPI"_s)) calls << call;
    }
    return calls;
  }

  std::shared_ptr<test::FakeDriver> mouse = test::fakeDriver(u"fake.mouse"_s, {0xB020});
  test::ModelHarness h{{mouse}};
  std::shared_ptr<ManagedDevice> device;
  std::unique_ptr<DPIPanel> panel;
};

// Starts from a value off the grid, which lets the label (1250), the slider (1234) and the current
// value (1234) be told apart, then checks that nothing but Apply adds a write.
TEST(DPIPanel, ReadsOnShowAndOnlyTheButtonsWrite) {
  PanelFixture f(rangeState(1234, 200, 4000, 50));
  ASSERT_TRUE(f.device->status().isReady());
  DPIPanel panel(f.h.model, f.device);
  // isVisibleTo() tells whether the row would show if the panel did, which is needed for a panel
  // that has not been shown.
  EXPECT_TRUE(panel.readingRow()->isVisibleTo(&panel));
  EXPECT_FALSE(panel.controls()->isVisibleTo(&panel));

  DPIPanel& shown = f.show();
  ASSERT_TRUE(shown.state());
  // Two panels exist by now but there is a single read: constructing one does not read, showing it
  // does.
  EXPECT_EQ(f.dpiCalls(), QStringList{u"readDPI"_s});
  EXPECT_FALSE(shown.readingRow()->isVisibleTo(&shown));
  // The device's off-grid value reads as the nearest grid value, with the current one beside it.
  EXPECT_EQ(shown.valueLabel()->text(), u"1250"_s);
  EXPECT_TRUE(shown.currentLabel()->isVisibleTo(&shown));
  EXPECT_EQ(shown.currentLabel()->text(), u"Current: %1"_s.arg(QLocale().toString(1234)));
  EXPECT_TRUE(shown.applyButton()->isEnabled());
  EXPECT_EQ(shown.slider()->value(), 1234);
  EXPECT_EQ(shown.slider()->step(), 50);
  EXPECT_EQ(shown.presetButtons().size(), 7u);
  EXPECT_FALSE(shown.restoreButton()->isVisibleTo(&shown));  // no default reported

  // Moving the slider and picking presets write nothing.
  emit shown.slider()->moved(3000);
  EXPECT_EQ(shown.valueLabel()->text(), u"3000"_s);
  shown.presetButtons()[1]->click();
  TestClock::settle();
  // Preset 1 is 800, after 400. Picking it moves the draft and marks the button.
  EXPECT_EQ(shown.draft(), 800);
  EXPECT_TRUE(shown.presetButtons()[1]->prominent());
  EXPECT_FALSE(shown.presetButtons()[0]->prominent());
  EXPECT_EQ(f.dpiCalls(), QStringList{u"readDPI"_s});

  shown.applyButton()->click();
  TestClock::settle();
  // No second readDPI: the new state is taken from the answer to the write.
  EXPECT_EQ(f.dpiCalls(), (QStringList{u"readDPI"_s, u"setDPI"_s}));
  EXPECT_EQ(shown.state()->current, 800);
  EXPECT_FALSE(shown.currentLabel()->isVisibleTo(&shown));
  EXPECT_FALSE(shown.applyButton()->isEnabled());  // the chosen value is the current one now
  EXPECT_EQ(shown.confirmation(), u"The mouse reports %1 DPI."_s.arg(QLocale().toString(800)));
}

TEST(DPIPanel, AWriteShowsWhatTheMouseReportsBack) {
  PanelFixture f;
  f.mouse->script().dpiAfterWrite = 1550;  // the sensor rounds
  // Keeps the write unfinished, so the state in between can be looked at.
  f.mouse->script().held = {u"setDPI"_s};
  DPIPanel& panel = f.show();
  panel.setDraft(1600);
  panel.pressApply();
  TestClock::settle();
  // While the write runs both write buttons wait; the presets stay usable.
  EXPECT_TRUE(panel.isWorking());
  EXPECT_FALSE(panel.applyButton()->isEnabled());
  EXPECT_FALSE(panel.restoreButton()->isEnabled());
  EXPECT_TRUE(panel.presetButtons()[0]->isEnabled());
  // The button gives up its text while it works and gets "Apply" back afterwards.
  EXPECT_TRUE(panel.applyButton()->text().isEmpty());

  f.session()->release(u"setDPI"_s);
  TestClock::settle();
  EXPECT_FALSE(panel.isWorking());
  // 1600 was asked for and 1550 reported. State, draft, label and slider all take the reported
  // value, so the page never shows a sensitivity the mouse does not have.
  EXPECT_EQ(panel.state()->current, 1550);
  EXPECT_EQ(panel.draft(), 1550);
  EXPECT_EQ(panel.valueLabel()->text(), u"1550"_s);
  EXPECT_EQ(panel.slider()->value(), 1550);
  EXPECT_EQ(panel.confirmation(), u"The mouse reports %1 DPI."_s.arg(QLocale().toString(1550)));
  EXPECT_EQ(panel.applyButton()->text(), u"Apply"_s);
}

TEST(DPIPanel, TheMousesAnswerToAWriteRollsTheValueAndFadesWhatNoLongerApplies) {
  PanelFixture f({1000, 1600, DPISupport::range(200, 4000, 50)});
  f.mouse->script().dpiAfterWrite = 1550;  // the sensor rounds
  DPIPanel& panel = f.show();
  // Switched on after the first read so that its values appear at once, and switched back at the
  // end because the setting is shared by all tests.
  Motion::setInstant(false);
  // Moving the slider changes the value at once.
  panel.setDraft(1600);
  EXPECT_EQ(panel.valueLabel()->text(), u"1600"_s);
  EXPECT_FALSE(panel.valueLabel()->isRolling());
  ASSERT_TRUE(panel.currentLabel()->isVisibleTo(&panel));

  panel.pressApply();
  TestClock::settle();
  ASSERT_EQ(panel.state()->current, 1550);
  EXPECT_EQ(panel.valueLabel()->text(), u"1550"_s);
  EXPECT_TRUE(panel.valueLabel()->isRolling());
  EXPECT_EQ(panel.valueLabel()->rolledFrom(), u"1600"_s);
  // "Current" and "Restore default" leave with the roll (the default now differs: it stays).
  EXPECT_TRUE(panel.currentLabel()->isVisibleTo(&panel));
  EXPECT_TRUE(panel.restoreButton()->isVisibleTo(&panel));
  QTRY_VERIFY_WITH_TIMEOUT(!panel.valueLabel()->isRolling() && !panel.currentLabel()->isVisibleTo(&panel), 3000);
  // The default of 1600 differs from the 1550 reported, so there is still something to restore.
  EXPECT_TRUE(panel.restoreButton()->isVisibleTo(&panel));
  EXPECT_FALSE(panel.currentLabel()->graphicsEffect()->isEnabled());

  // Restoring the default: the button fades out as the value rolls to it.
  f.mouse->script().dpiAfterWrite.reset();
  panel.restoreButton()->click();
  TestClock::settle();
  EXPECT_EQ(panel.valueLabel()->text(), u"1600"_s);
  EXPECT_TRUE(panel.restoreButton()->isVisibleTo(&panel));
  QTRY_VERIFY_WITH_TIMEOUT(!panel.restoreButton()->isVisibleTo(&panel), 3000);
  EXPECT_FALSE(panel.currentLabel()->isVisibleTo(&panel));
  Motion::setInstant(true);
}

TEST(DPIPanel, RestoreDefaultWritesTheDefault) {
  PanelFixture f({1600, 800, DPISupport::range(200, 4000, 50)});
  DPIPanel& panel = f.show();
  ASSERT_TRUE(panel.restoreButton()->isVisibleTo(&panel));
  EXPECT_EQ(panel.restoreButton()->text(), u"Restore default (%1)"_s.arg(QLocale().toString(800)));
  panel.setDraft(3000);  // the slider plays no part
  panel.restoreButton()->click();
  TestClock::settle();
  EXPECT_EQ(f.mouse->script().dpi.current, 800);
  EXPECT_EQ(panel.state()->current, 800);
  EXPECT_FALSE(panel.restoreButton()->isVisibleTo(&panel));
}

TEST(DPIPanel, AFailedWriteKeepsTheSliderAndShowsOnlyTheError) {
  PanelFixture f;
  DPIPanel& panel = f.show();
  panel.setDraft(2000);
  panel.pressApply();
  TestClock::settle();
  // A successful write comes first, so there is a confirmation that the failed one has to take
  // away.
  ASSERT_TRUE(panel.confirmation());

  f.mouse->script().failures[u"setDPI"_s] =
      std::make_exception_ptr(DriverError::valueOutOfRange(u"DPI 2400"_s));
  panel.setDraft(2400);
  panel.pressApply();
  TestClock::settle();
  EXPECT_EQ(panel.error(), DriverError::valueOutOfRange(u"DPI 2400"_s).message());
  EXPECT_TRUE(panel.errorMessage()->isVisibleTo(&panel));
  EXPECT_EQ(panel.confirmation(), std::nullopt);
  EXPECT_FALSE(panel.confirmationMessage()->isVisibleTo(&panel));
  // The draft stays at 2400 while the current value stays at 2000. They differ, so Apply is
  // enabled and the user can try again without moving the slider.
  EXPECT_EQ(panel.draft(), 2400);
  EXPECT_EQ(panel.state()->current, 2000);
  EXPECT_TRUE(panel.controls()->isVisibleTo(&panel));
  EXPECT_TRUE(panel.applyButton()->isEnabled());
}

// A read can fail because the device has no such setting or because its driver is not connected.
// In both cases neither controls nor progress row may remain, just the reason.
TEST(DPIPanel, ReadErrorsShowTheMessageAlone) {
  struct Case {
    const char* what;
    std::set<DeviceCapability> offered;
    bool disconnect;
    QString message;
  };
  const Case cases[] = {
      {"no sensitivity control", {}, false, u"This device does not offer sensitivity (DPI) settings."_s},
      {"not ready",
       {DeviceCapability::dpiConfiguration},
       true,
       u"The driver is not connected to the device."_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PanelFixture f({}, c.offered);
    // Disconnected before the panel is shown, so its first read already meets a device that is not
    // ready.
    if (c.disconnect) test::await(f.h.devices.manager->disconnect(f.device));
    DPIPanel& panel = f.show();
    EXPECT_EQ(panel.error(), c.message);
    EXPECT_TRUE(panel.errorMessage()->isVisibleTo(&panel));
    EXPECT_FALSE(panel.controls()->isVisibleTo(&panel));
    EXPECT_FALSE(panel.readingRow()->isVisibleTo(&panel));
  }
}

TEST(DPIPanel, ListsEmptyListsAndTheVendorWarning) {
  {
    PanelFixture f(listState(400, {400, 800, 1600, 3200}));
    f.h.services.vendorSoftwareRunning = true;
    DPIPanel& panel = f.show();
    EXPECT_TRUE(panel.vendorWarning()->isVisibleTo(&panel));
    // For a list the slider spans the smallest to the largest value in steps of 1; the label shows
    // the value that would be written.
    EXPECT_EQ(panel.slider()->minimum(), 400);
    EXPECT_EQ(panel.slider()->maximum(), 3200);
    EXPECT_EQ(panel.slider()->step(), 1);
    EXPECT_EQ(panel.supportLabel()->text(), u"4 supported values"_s);
    panel.setDraft(1200);
    // 1200 is 400 away from both 800 and 1600, and the earlier one in the list wins.
    EXPECT_EQ(panel.valueLabel()->text(), u"800"_s);
    // The warning follows the vendor's software each time the panel comes back.
    f.h.services.vendorSoftwareRunning = false;
    panel.hide();
    panel.show();
    TestClock::settle();
    EXPECT_FALSE(panel.vendorWarning()->isVisibleTo(&panel));
  }
  {
    // A read that succeeds with nothing to choose from keeps the progress row.
    PanelFixture f(listState(400, {}));
    DPIPanel& panel = f.show();
    EXPECT_TRUE(panel.state());
    EXPECT_FALSE(panel.vendorWarning()->isVisibleTo(&panel));
    EXPECT_TRUE(panel.readingRow()->isVisibleTo(&panel));
    EXPECT_FALSE(panel.controls()->isVisibleTo(&panel));
  }
}

// The read belongs to the panel's time on the page: taken off, the read stops and shows nothing;
// back on, it reads again.
TEST(DPIPanel, EachAppearanceReadsOnceAndLeavingStopsTheRead) {
  PanelFixture f;
  f.mouse->script().held = {u"readDPI"_s};
  DPIPanel& panel = f.show();
  // One read has reached the session and waits there, so hiding the panel now meets a read under
  // way.
  EXPECT_EQ(f.session()->waiting(u"readDPI"_s), 1);
  panel.hide();
  TestClock::settle();
  // The waiting call is gone without having been released: hiding the panel cancelled it. A
  // cancelled read is no error, so no message may be left for the next appearance.
  EXPECT_EQ(f.session()->waiting(u"readDPI"_s), 0);
  EXPECT_EQ(panel.error(), std::nullopt);
  EXPECT_FALSE(panel.state());

  f.mouse->script().held.clear();
  panel.show();
  TestClock::settle();
  EXPECT_EQ(f.dpiCalls(), (QStringList{u"readDPI"_s, u"readDPI"_s}));
  ASSERT_TRUE(panel.state());
  EXPECT_EQ(panel.state()->current, 1000);
}

// Unlike a read, a write does not belong to the panel: once started it runs to its end, because
// stopping it halfway would leave open what the mouse was set to.
TEST(DPIPanel, AWriteFinishesAfterThePanelHasGone) {
  PanelFixture f;
  f.mouse->script().held = {u"setDPI"_s};
  f.show();
  f.panel->setDraft(2000);
  f.panel->pressApply();
  TestClock::settle();
  // Destroyed while the write is held, so its completion must not touch the panel any more.
  f.panel.reset();
  f.session()->release(u"setDPI"_s);
  TestClock::settle();
  EXPECT_EQ(f.mouse->script().dpi.current, 2000);
  EXPECT_EQ(f.device->lastError(), std::nullopt);
}

}  // namespace
}  // namespace zor
