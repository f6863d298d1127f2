/*
 * Checks the mouse scrolling panel from its pure text and number helpers up to its timed refresh
 * loop, along with the numbered test area. The panel tests share a harness whose stored settings,
 * fake services and model form the path under test: a control writes the setting, the service is
 * asked to apply it, and the status it reports comes back through the model to decide which rows
 * show. Tests that only need the controls build a panel without showing it, while those about the
 * loop show it and move a virtual clock. The card's animation is the exception, as it runs in real
 * time and has to be waited for.
 */
#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QTest>
#include <cmath>

#include "Support/TestClock.h"
#include "Support/ZorFeatures/ModelHarness.h"
#include "ZorFeatures/Capabilities/MouseScrollingPanel.h"
#include "ZorFeatures/Capabilities/ScrollTestArea.h"
#include "ZorFeatures/Capabilities/StepSlider.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using P = MouseScrollingPresentation;
using Status = MouseScrollStatus;

// The default locale for the life of a test.
struct LocaleScope {
  explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleScope() { QLocale::setDefault(saved); }
  // A default-constructed QLocale takes the current default, and members are initialized before
  // the constructor's body runs, so this holds the locale from before the change.
  QLocale saved;
};

TEST(MouseScrollingPresentation, SpeedTextsAndPositions) {
  LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
  struct Case {
    int position;
    double speed;
    const char* text;
  };
  // Speed is 0.5 + 0.25 × position: position 3 gives 1.25 and position 10 gives 3.0. Quarters are
  // exact in binary, so the doubles can be compared with plain equality.
  const Case cases[] = {{0, 0.5, "0.5×"},   {1, 0.75, "0.75×"}, {2, 1.0, "1×"},
                        {3, 1.25, "1.25×"}, {8, 2.5, "2.5×"},   {10, 3.0, "3×"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(P::speedAt(c.position), c.speed);
    EXPECT_EQ(P::positionOf(c.speed), c.position);
    EXPECT_EQ(P::speedText(c.speed), QString::fromUtf8(c.text));
  }
  // The slider cannot leave 0.5…3.0, whatever is stored.
  EXPECT_EQ(P::speedAt(-1), 0.5);
  // Unclamped, position 11 would give 3.25 and a speed of 7.0 would give position 26. Both must
  // stop at the end of the slider.
  EXPECT_EQ(P::speedAt(11), 3.0);
  EXPECT_EQ(P::positionOf(0.1), 0);
  EXPECT_EQ(P::positionOf(7.0), 10);
  // NaN fails every ordered comparison, so a simple clamp could let it through to an integer
  // conversion, where the result is undefined. It has to land on the lowest position.
  EXPECT_EQ(P::positionOf(std::nan("")), 0);
  // The text follows the default locale at the time of the call, including its decimal separator.
  // The scope above still restores the saved locale when the test ends.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(P::speedText(1.25), u"1,25×"_s);
  EXPECT_EQ(P::speedText(2.0), u"2×"_s);
}

TEST(MouseScrollingPresentation, WarningAndDirectionTitles) {
  LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(P::otherAppsWarning({}), std::nullopt);
  EXPECT_EQ(P::otherAppsWarning({u"Mos"_s}),
            u"Mos also changes scrolling. With two apps doing it the wheel behaves oddly: keep only one."_s);
  EXPECT_EQ(
      P::otherAppsWarning({u"LinearMouse"_s, u"Mos"_s}),
      u"LinearMouse and Mos also changes scrolling. With two apps doing it the wheel behaves oddly: keep "
      "only one."_s);

  // The system's setting is named only for followSystem. The two fixed directions keep their plain
  // titles even when the system's flag says the opposite.
  EXPECT_EQ(P::directionTitle(MouseScrollDirection::followSystem, true), u"Same as macOS (Natural)"_s);
  EXPECT_EQ(P::directionTitle(MouseScrollDirection::followSystem, false), u"Same as macOS (Traditional)"_s);
  EXPECT_EQ(P::directionTitle(MouseScrollDirection::natural, false), u"Natural"_s);
  EXPECT_EQ(P::directionTitle(MouseScrollDirection::traditional, true), u"Traditional"_s);
}

// The harness is declared before the panel, so the panel is destroyed first, while the model and
// clock it refers to still exist.
struct ScrollFixture {
  ScrollFixture() {}
  // Showing the panel starts its refresh loop, and the settle lets the loop's first turn finish
  // before the caller looks.
  MouseScrollingPanel& show() {
    panel = std::make_unique<MouseScrollingPanel>(h.model, h.devices.clock);
    panel->setAttribute(Qt::WA_DontShowOnScreen);
    panel->resize(640, 400);
    panel->show();
    TestClock::settle();
    return *panel;
  }
  // Changes the stored setting only. Nothing is applied by this, so applies() still counts from
  // zero afterwards.
  void enable(bool on) {
    auto s = h.devices.settings.mouseScrolling();
    s.isEnabled = on;
    h.devices.settings.setMouseScrolling(s);
  }
  // Waking the sleepers is not enough by itself: the work they resume has to run too, hence the
  // settle.
  void advance(Duration d) {
    h.devices.clock.advance(d);
    TestClock::settle();
  }
  qsizetype applies() const { return h.services.calls.count(u"applyMouseScrolling"_s); }

  test::ModelHarness h;
  std::unique_ptr<MouseScrollingPanel> panel;
};

TEST(MouseScrollingPanel, WhatShowsBySettingAndStatus) {
  struct Case {
    bool enabled;
    Status status;
    bool offText;
    bool permissionRow;
    bool controls;
  };
  // With the switch off only the off text shows, even if the status asks for the permission. With
  // it on the controls show for each of the three statuses, and the permission row only for
  // needsAccessibility.
  const Case cases[] = {
      {false, Status::off, true, false, false},
      {false, Status::needsAccessibility, true, false, false},
      {true, Status::needsAccessibility, false, true, true},
      {true, Status::active, false, false, true},
      {true, Status::off, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enabled << " " << int(c.status));
    ScrollFixture f;
    f.enable(c.enabled);
    f.h.model.setMouseScrollStatus(c.status);
    MouseScrollingPanel panel(f.h.model, f.h.devices.clock);
    // The panel itself is never shown here, so isVisible() would be false throughout.
    // isVisibleTo() asks whether the child would appear if the panel did.
    EXPECT_EQ(panel.offText()->isVisibleTo(&panel), c.offText);
    EXPECT_EQ(panel.permissionRow()->isVisibleTo(&panel), c.permissionRow);
    EXPECT_EQ(panel.controls()->isVisibleTo(&panel), c.controls);
    EXPECT_EQ(panel.enabledSwitch()->isChecked(), c.enabled);
  }
}

TEST(MouseScrollingPanel, TheSwitchStoresAndAppliesAndThePermissionRowFollows) {
  ScrollFixture f;
  // Set before the click, because applying the setting brings this status back into the model, and
  // the permission row follows from there.
  f.h.services.scrollStatus = Status::needsAccessibility;
  MouseScrollingPanel panel(f.h.model, f.h.devices.clock);
  // The click is aimed at the middle of the track, as the switch's widget may be larger than the
  // part that is drawn.
  QTest::mouseClick(panel.enabledSwitch(), Qt::LeftButton, {}, panel.enabledSwitch()->trackRect().center());
  EXPECT_TRUE(f.h.devices.settings.mouseScrolling().isEnabled);
  ASSERT_EQ(f.h.services.scrollSettings.size(), 1u);
  EXPECT_TRUE(f.h.services.scrollSettings.back().isEnabled);
  EXPECT_TRUE(panel.permissionRow()->isVisibleTo(&panel));
  EXPECT_TRUE(panel.controls()->isVisibleTo(&panel));

  panel.openSettingsButton()->click();
  EXPECT_EQ(f.h.services.calls.count(u"openAccessibilitySettings"_s), 1);

  f.h.services.scrollStatus = Status::off;
  QTest::mouseClick(panel.enabledSwitch(), Qt::LeftButton, {}, panel.enabledSwitch()->trackRect().center());
  EXPECT_FALSE(f.h.devices.settings.mouseScrolling().isEnabled);
  EXPECT_EQ(f.h.model.mouseScrollStatus(), Status::off);
  EXPECT_TRUE(panel.offText()->isVisibleTo(&panel));
  EXPECT_FALSE(panel.permissionRow()->isVisibleTo(&panel));
}

TEST(MouseScrollingPanel, TurningItOnOrOffMovesTheCardThenSettles) {
  ScrollFixture f;
  f.h.services.scrollStatus = Status::active;
  QWidget page;
  page.setAttribute(Qt::WA_DontShowOnScreen);
  auto* column = new QVBoxLayout(&page);
  auto* panel = new MouseScrollingPanel(f.h.model, f.h.devices.clock);
  column->addWidget(panel);
  // The stretch takes up the page's spare height, so the panel keeps to the height it needs and
  // its growth can be measured.
  column->addStretch(1);
  page.resize(640, 900);
  page.show();
  TestClock::settle();
  const int offHeight = panel->height();
  // A widget without an opacity effect is drawn in full, so it counts as 1.0.
  const auto opacity = [](QWidget* w) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(w->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
  };
  const auto click = [&] {
    QTest::mouseClick(panel->enabledSwitch(), Qt::LeftButton, {}, panel->enabledSwitch()->trackRect().center());
  };

  // Motion is made to take real time for this test. The flag is global, so it is set back at the
  // end for the tests that follow.
  Motion::setInstant(false);
  click();
  // Stored and applied at once; the controls come in from nothing while the card grows.
  EXPECT_TRUE(f.h.devices.settings.mouseScrolling().isEnabled);
  EXPECT_TRUE(panel->controls()->isVisibleTo(panel));
  ASSERT_TRUE(panel->isSwitching());
  EXPECT_EQ(opacity(panel->controls()), 0);
  QTRY_VERIFY_WITH_TIMEOUT(!panel->isSwitching(), 2000);
  // The effect must be gone when the change ends, not merely be at full opacity.
  EXPECT_EQ(panel->controls()->graphicsEffect(), nullptr);
  const int onHeight = panel->height();
  EXPECT_GT(onHeight, offHeight);

  click();
  // Shrinking, the card keeps its height at first.
  EXPECT_TRUE(panel->offText()->isVisibleTo(panel));
  ASSERT_TRUE(panel->isSwitching());
  // Pending layout requests are delivered by hand, so the height is read after the new layout.
  // Without this the old height could be seen simply because no layout had run yet.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_EQ(panel->height(), onHeight);
  QTRY_VERIFY_WITH_TIMEOUT(!panel->isSwitching(), 2000);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_EQ(panel->height(), offHeight);
  EXPECT_EQ(panel->offText()->graphicsEffect(), nullptr);

  // Turning it on again while it still moves ends the running change and starts another.
  click();
  // The card is off before these two clicks: the first turns it on and the second turns it off
  // during that change. It must therefore settle at the off height with the off text showing.
  click();
  EXPECT_TRUE(panel->isSwitching());
  QTRY_VERIFY_WITH_TIMEOUT(!panel->isSwitching(), 2000);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_TRUE(panel->offText()->isVisibleTo(panel));
  EXPECT_EQ(panel->height(), offHeight);
  Motion::setInstant(true);
}

TEST(MouseScrollingPanel, ControlsWriteTheWholeSettingAndApplyIt) {
  ScrollFixture f;
  f.enable(true);
  // Set before the panel is built, since the title of the first direction is checked straight
  // after construction.
  f.h.services.naturalScrolling = false;
  MouseScrollingPanel panel(f.h.model, f.h.devices.clock);
  EXPECT_EQ(panel.speedLabel()->text(), u"1×"_s);
  EXPECT_EQ(panel.directionPicker()->titles().first(), u"Same as macOS (Traditional)"_s);

  StepSlider* slider = panel.speedSlider();
  // Home goes to position 0, which is 0.5, and one step right gives 0.75. Each key press stores
  // the speed and updates the label at once.
  QTest::keyClick(slider, Qt::Key_Home);
  EXPECT_EQ(f.h.devices.settings.mouseScrolling().speed, 0.5);
  EXPECT_EQ(panel.speedLabel()->text(), u"0.5×"_s);
  QTest::keyClick(slider, Qt::Key_Right);
  EXPECT_EQ(f.h.devices.settings.mouseScrolling().speed, 0.75);
  EXPECT_EQ(panel.speedLabel()->text(), u"0.75×"_s);
  QTest::keyClick(slider, Qt::Key_End);
  QTest::keyClick(slider, Qt::Key_Right);  // already at the top
  EXPECT_EQ(f.h.devices.settings.mouseScrolling().speed, 3.0);
  EXPECT_EQ(panel.speedLabel()->text(), u"3×"_s);
  // Every step passed was applied, with the rest of the setting as stored.
  ASSERT_EQ(f.h.services.scrollSettings.size(), 3u);
  EXPECT_EQ(f.h.services.scrollSettings[1].speed, 0.75);
  EXPECT_TRUE(f.h.services.scrollSettings[1].isEnabled);

  QTest::mouseClick(panel.smoothSwitch(), Qt::LeftButton, {}, panel.smoothSwitch()->trackRect().center());
  EXPECT_FALSE(f.h.devices.settings.mouseScrolling().smooth);
  panel.directionPicker()->segments()[2]->click();
  EXPECT_EQ(f.h.devices.settings.mouseScrolling().direction, MouseScrollDirection::traditional);
  // Comparing the entire setting shows that changing the direction kept the earlier edits: smooth
  // scrolling off and the speed at 3.0.
  EXPECT_EQ(f.h.services.scrollSettings.back(),
            MouseScrollSettings(true, false, 3.0, MouseScrollDirection::traditional));
}

// The loop runs at once, then every 2 s, re-applies only while scrolling is on and not active,
// follows the other utilities, and ends when the panel is taken off the page.
TEST(MouseScrollingPanel, RefreshLoopReappliesUntilActive) {
  ScrollFixture f;
  f.enable(true);
  f.h.services.scrollStatus = Status::needsAccessibility;
  f.h.services.scrollApps = {u"Mos"_s};
  MouseScrollingPanel& panel = f.show();
  // The first apply happens without the clock being moved, so the loop does its work before it
  // sleeps.
  EXPECT_EQ(f.applies(), 1);
  EXPECT_EQ(panel.otherApps(), QStringList{u"Mos"_s});
  EXPECT_TRUE(panel.otherAppsMessage()->isVisibleTo(&panel));
  EXPECT_TRUE(panel.permissionRow()->isVisibleTo(&panel));

  // 1.9 s is just short of the interval, and the further 0.1 s completes the 2 s. Together they
  // pin the second turn to that moment.
  f.advance(1900ms);
  EXPECT_EQ(f.applies(), 1);
  f.advance(100ms);
  EXPECT_EQ(f.applies(), 2);

  // The permission is granted meanwhile: the next turn starts the handler and the row goes.
  f.h.services.scrollStatus = Status::active;
  f.h.services.scrollApps = {};
  f.advance(2s);
  // This turn still applies, because the model said needsAccessibility when it began. The active
  // status it brings back is what ends the re-applying.
  EXPECT_EQ(f.applies(), 3);
  EXPECT_EQ(f.h.model.mouseScrollStatus(), Status::active);
  EXPECT_FALSE(panel.permissionRow()->isVisibleTo(&panel));
  EXPECT_FALSE(panel.otherAppsMessage()->isVisibleTo(&panel));
  // Three more intervals pass without another apply, as scrolling is now active.
  f.advance(6s);
  EXPECT_EQ(f.applies(), 3);

  panel.hide();
  TestClock::settle();
  f.advance(2s);
  EXPECT_FALSE(panel.isRefreshing());
  // With no sleeper left on the clock, the loop has really ended and is not just waiting for
  // another turn.
  EXPECT_EQ(f.h.devices.clock.pendingSleepers(), 0);
}

TEST(MouseScrollingPanel, OffWithAnotherUtilityShowsTheWarningAboveTheText) {
  ScrollFixture f;
  // Set before the panel is shown, so the loop's first turn finds it. The other utilities are
  // looked up even while scrolling is off.
  f.h.services.scrollApps = {u"Smooze"_s};
  MouseScrollingPanel& panel = f.show();
  EXPECT_EQ(f.applies(), 0);  // off: nothing to apply
  ASSERT_TRUE(panel.otherAppsMessage()->isVisibleTo(&panel));
  EXPECT_TRUE(panel.offText()->isVisibleTo(&panel));
  EXPECT_LT(panel.otherAppsMessage()->y(), panel.offText()->y());
}

TEST(ScrollTestArea, EightyNumberedLines) {
  struct Case {
    int line;
    bool primary;
    bool striped;
  };
  const Case cases[] = {{1, false, false}, {2, false, true},   {9, false, false},
                        {10, true, true},  {11, false, false}, {80, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ScrollTestArea::isPrimary(c.line), c.primary);
    EXPECT_EQ(ScrollTestArea::isStriped(c.line), c.striped);
  }
  EXPECT_EQ(ScrollTestArea::lineText(7), u"Line 7"_s);
  ScrollTestArea area;
  // The content's height must be exactly 80 rows, so a line that is missing or has another height
  // would show up here.
  EXPECT_EQ(area.scrollArea()->widget()->height(), 80 * ScrollTestArea::rowHeight);
}

}  // namespace
}  // namespace zor
