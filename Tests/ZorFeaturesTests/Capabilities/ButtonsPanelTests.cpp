// The buttons page over a mouse behind a real device manager: what shows before and after the read,
// the scope part, the live test and its flash, the details card.

#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QTest>

#include "Support/Async.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorFeatures/Capabilities/AppScopeBar.h"
#include "ZorFeatures/Capabilities/ButtonRow.h"
#include "ZorFeatures/Capabilities/ButtonsPanel.h"
#include "ZorFeatures/Design/Components.h"
#include "ZorFeatures/Design/Motion.h"
#include "ZorFeaturesTests/Capabilities/ButtonsFixture.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test::ButtonsFixture;

const QString key = ButtonsFixture::key;

ButtonAssignment copyAction() {
  return ButtonAssignment::action(ButtonAction::system(SystemAction::copy));
}

// Owns the fixture and the page over it. The page is declared last and so destroyed first, while
// the model, clock and applications it was given still exist. Tests set up the driver's script and
// the settings before open(), because the page reads them as it appears.
struct PageScene {
  ButtonsFixture f;
  std::unique_ptr<ButtonsPanel> page;
  void open() {
    page = std::make_unique<ButtonsPanel>(f.h->model, f.device, f.h->devices.clock, f.apps);
    page->resize(760, 900);
    page->show();
    settle();
  }
  // The order matters: first the device work runs to its end, then Qt delivers the events it
  // caused, and only then does the page rebuild itself from the result.
  void settle() {
    f.h->devices.settle();
    test::drainEvents();
    page->refreshNow();
  }
  // Asks the row widgets and not the model, so it tells what is really on the page.
  std::vector<std::uint16_t> rowIDs() const {
    std::vector<std::uint16_t> ids;
    for (ButtonRow* row : page->rows()) ids.push_back(row->inputs().control.controlID);
    return ids;
  }
};

// Walks one page through its life: reading, read, a choice made in a row, the permission missing
// and granted, the vendor's software appearing. Each step builds on the state the previous one
// left.
TEST(ButtonsPanel, ReadsOnAppearanceThenShowsRowsScopeAndDetails) {
  PageScene s;
  // Holding the read stops the page in the state before its first answer, which would otherwise be
  // over by the time open() returns.
  s.f.driver->script().held = {u"readControls"_s};
  s.open();
  EXPECT_TRUE(s.page->readingIndicator()->isVisible());
  EXPECT_FALSE(s.page->detailsCard()->isVisible());
  EXPECT_FALSE(s.page->accessWarning()->isVisible());
  s.f.session()->release(u"readControls"_s);
  s.f.driver->script().held = {};
  s.settle();

  EXPECT_FALSE(s.page->readingIndicator()->isVisible());
  EXPECT_EQ(s.rowIDs(), (std::vector<std::uint16_t>{0x52, 0x53, 0x56, 0xC3}));
  EXPECT_TRUE(s.page->scopeBar()->isVisible());
  EXPECT_TRUE(s.page->detailsCard()->isVisible());
  EXPECT_FALSE(s.page->detailsToggle()->isChecked());
  // Nothing of ours on any button: neither the permission warning nor the live test.
  EXPECT_FALSE(s.page->liveTest()->isVisible());
  s.f.performer->allowed = false;
  // Two seconds are one turn of the status refresh. The page has seen by now that the permission
  // is missing and stays quiet, because no button needs it yet.
  s.f.h->devices.advance(2s);
  s.settle();
  EXPECT_FALSE(s.page->accessWarning()->isVisible());

  // A choice in a row goes through the model and comes back read from the mouse.
  s.page->rows()[1]->menu()->open();
  // Section 1, row 0 of the menu opened the line before; rows()[1] is Back, after Middle.
  s.page->rows()[1]->menu()->rowButtons()[1][0]->click();  // "Back (⌘[)"
  s.settle();
  EXPECT_EQ(s.f.settings().buttonAssignments().at(key).at(0x53),
            ButtonAssignment::action(ButtonAction::system(SystemAction::navigateBack)));
  EXPECT_EQ(s.page->confirmationMessage()->textView()->text(),
            u"Back is now handled by Zorvane. Confirmed by the mouse."_s);
  // The permission has been missing since before the choice. The warning appears now because a
  // button has an action that needs it.
  EXPECT_TRUE(s.page->accessWarning()->isVisible());
  EXPECT_TRUE(s.page->liveTest()->isVisible());
  EXPECT_EQ(s.page->rows()[1]->menu()->label(), u"Back (⌘[)"_s);

  // "Allow" asks for the permission and opens the settings where it is granted.
  const int asked = s.f.performer->accessRequests;
  // Compared with the count taken just before, since the assignment above may have asked for
  // access already.
  s.page->accessWarning()->findChild<QAbstractButton*>()->click();
  EXPECT_EQ(s.f.performer->accessRequests, asked + 1);
  EXPECT_TRUE(s.f.h->services.calls.contains(u"openAccessibilitySettings"_s));
  s.f.performer->allowed = true;
  // The grant is noticed at the next status refresh, so the clock has to move before the warning
  // can go.
  s.f.h->devices.advance(2s);
  s.settle();
  EXPECT_FALSE(s.page->accessWarning()->isVisible());

  EXPECT_FALSE(s.page->vendorWarning()->isVisible());
  s.f.h->services.vendorSoftwareRunning = true;
  // No clock step here: unlike the permission, the vendor's software is picked up by an ordinary
  // refresh of the page.
  s.settle();
  EXPECT_TRUE(s.page->vendorWarning()->isVisible());
}

// With no earlier read to fall back on, the page has no rows and no details, and the progress
// indicator must not stay beside the error.
TEST(ButtonsPanel, AFailedFirstReadShowsOnlyTheMessage) {
  PageScene s;
  s.f.driver->script().failures[u"readControls"_s] =
      std::make_exception_ptr(DriverError::unsupported(u"No answer."_s));
  s.open();
  EXPECT_TRUE(s.page->errorMessage()->isVisible());
  EXPECT_FALSE(s.page->readingIndicator()->isVisible());
  EXPECT_FALSE(s.page->detailsCard()->isVisible());
  EXPECT_TRUE(s.page->rows().empty());
}

TEST(ButtonsPanel, AnAppScopeReplacesTheRowsAndRemovingItReturnsToAllApps) {
  PageScene s;
  s.f.driver->script().controls[1].isDivertable = false;  // Middle: inside the mouse only
  s.f.settings().setAppButtonAssignments({{key, {{u"org.example.Browser"_s, {{0x53, copyAction()}}}}}});
  s.open();
  // Chip 0 stands for all apps and the applications follow, so chip 1 is Browser.
  ASSERT_EQ(s.page->scopeBar()->chips().size(), 2u);
  EXPECT_EQ(s.page->rows()[1]->note()->text(), u"Own action in Browser"_s);

  s.page->scopeBar()->chips()[1]->click();
  s.settle();
  EXPECT_EQ(s.rowIDs(), (std::vector<std::uint16_t>{0x53, 0x56, 0xC3}));
  EXPECT_TRUE(s.page->removeAppButton()->isVisible());
  // Back has moved from row 1 to row 0, because Middle cannot be diverted and is left out in an
  // application.
  EXPECT_EQ(s.page->rows()[0]->note()->text(), u"Only in Browser"_s);

  // Back is diverted for Browser alone, so removing Browser has to clear the diversion. Holding
  // that call keeps the removal under way.
  s.f.driver->script().held = {u"clearDiversion"_s};
  s.page->removeAppButton()->click();
  s.settle();
  EXPECT_FALSE(s.page->removeAppButton()->isEnabled());
  // The removal has its own progress: it blocks its button but not the menus of the rows.
  for (ButtonRow* row : s.page->rows()) EXPECT_TRUE(row->menu()->isEnabled());
  s.f.driver->script().held = {};
  s.f.session()->release(u"clearDiversion"_s);
  s.settle();
  // The key used throughout the settings is the device's id, which is why the entries above belong
  // to this mouse.
  EXPECT_EQ(s.f.device->id().rawValue(), key);
  EXPECT_EQ(s.page->panelModel()->scope(), std::nullopt);
  EXPECT_EQ(s.rowIDs(), (std::vector<std::uint16_t>{0x52, 0x53, 0x56, 0xC3}));
  EXPECT_EQ(s.page->scopeBar()->chips().size(), 1u);
}

// The way the scope changes decides the motion. A click on a chip fades the old rows out under the
// new ones; a change made by the model, reduced motion or motion switched off swaps them at once.
TEST(ButtonsPanel, APickedChipCrossFadesTheRowsAndEveryOtherScopeChangeSwapsThem) {
  PageScene s;
  s.f.driver->script().controls[1].isDivertable = false;  // Middle leaves the list in an app scope
  s.f.settings().setAppButtonAssignments({{key, {{u"org.example.Browser"_s, {}}}}});
  s.open();
  const std::vector<std::uint16_t> allApps{0x52, 0x53, 0x56, 0xC3}, oneApp{0x53, 0x56, 0xC3};
  // Looks the chip up at each use, because the list of chips changes when an application is added.
  const auto chip = [&](std::size_t i) { return s.page->scopeBar()->chips().at(i); };
  {
    // Animations run in real time until the end of this block. After it they are instant again,
    // which the last steps rely on.
    test::LiveMotion motion;
    chip(1)->click();
    s.settle();
    // A QPointer turns null when its widget is deleted, so it can show later that the interrupted
    // fade left no old list behind.
    QPointer<QWidget> first = s.page->rowsFadingOut();
    ASSERT_TRUE(first);
    EXPECT_TRUE(s.page->rowsFadeIn()->isEnabled());
    EXPECT_EQ(s.rowIDs(), oneApp);

    // Back to all apps mid-fade: the newest list is what stays.
    QTest::qWait(60);
    chip(0)->click();
    s.settle();
    // The second click drops the first fading list and starts a fade of its own, so there are
    // never two old lists on the page.
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(s.page->rowsFadingOut());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.page->rowsFadingOut(); }, 2000));
    EXPECT_FALSE(s.page->rowsFadeIn()->isEnabled());
    EXPECT_EQ(s.rowIDs(), allApps);
    // The mark on a chip moves gradually from 0 to 1, so its final value has to be waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.page->scopeBar()->chipSelection(0) == 1; }, 2000));
    EXPECT_EQ(s.page->scopeBar()->chipSelection(1), 0);

    // A shorter list holds the room of the longer one while it fades, then lets it go.
    chip(1)->click();
    s.settle();
    QWidget* box = s.page->rows().front()->parentWidget();
    // Three rows replace four. Without the reserved height the page below would jump up while the
    // fourth row is still fading.
    EXPECT_GT(box->minimumHeight(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.page->rowsFadingOut(); }, 2000));
    EXPECT_EQ(box->minimumHeight(), 0);

    // Adding an application switches to it at once.
    s.page->panelModel()->addApp(s.f.apps.info(u"org.example.Editor"_s));
    s.settle();
    EXPECT_FALSE(s.page->rowsFadingOut());
    EXPECT_EQ(s.rowIDs(), oneApp);
    // Editor is the third chip, and its mark is at 1 without any wait, in step with the rows.
    EXPECT_EQ(s.page->scopeBar()->chipSelection(2), 1);

    // Lives to the end of the block, so the click below is the same one that faded before, now
    // under reduced motion.
    test::ReduceMotionScope reduce;
    chip(0)->click();
    s.settle();
    EXPECT_FALSE(s.page->rowsFadingOut());
    EXPECT_EQ(s.rowIDs(), allApps);
  }
  chip(1)->click();
  s.settle();
  EXPECT_FALSE(s.page->rowsFadingOut());
  EXPECT_FALSE(s.page->rowsFadeIn()->isEnabled());
  EXPECT_EQ(s.rowIDs(), oneApp);
}

TEST(ButtonsPanel, TheLiveTestFlashesOnEveryNewPressOfThisMouse) {
  PageScene s;
  // Stored before the page opens: with no button handled by Zorvane the live test would be hidden.
  s.f.settings().setButtonAssignments({{key, {{0x53, copyAction()}}}});
  s.open();
  LiveTestStrip* live = s.page->liveTest();
  ASSERT_TRUE(live->isVisible());
  EXPECT_EQ(live->text()->text(),
            u"Test: press a button handled by Zorvane. What arrives from the mouse shows here."_s);

  // Motion is shared by the whole program, so the last line of the test has to make it instant
  // again for the tests that follow.
  Motion::setInstant(false);
  // A press is the event with the control in it, followed by one with none, which is the release.
  // Without the release the next event would report a button that was already down.
  const auto press = [&] {
    s.f.session()->emitEvent(DriverEvent::divertedControlsDown({0x53}));
    s.settle();
    s.f.session()->emitEvent(DriverEvent::divertedControlsDown({}));
    s.settle();
  };
  press();
  EXPECT_EQ(live->text()->text(), u"Copy: sent to macOS"_s);
  // The flash starts at 1 and fades to 0. A little real time has passed since, so the check allows
  // for a small loss.
  EXPECT_GT(live->flash().value(), 0.9);
  EXPECT_TRUE(QTest::qWaitFor([&] { return live->flash().value() == 0; }, 2000));
  // Within the same second, still a new press.
  s.f.h->devices.clock.advance(100ms);
  press();
  EXPECT_GT(live->flash().value(), 0.9);
  // Puts out the running flash, so the next part starts from a strip at rest.
  live->flash().setImmediately(0);
  s.f.performer->allowed = false;
  s.f.h->devices.clock.advance(100ms);
  press();
  EXPECT_EQ(live->text()->text(), u"Copy: blocked, Accessibility permission missing"_s);
  Motion::setInstant(true);
}

TEST(ButtonsPanel, TheDetailsListEveryControlWithItsLine) {
  PageScene s;
  // Index 1 is Middle, 0x0052. The two flags set here are what adds "raw XY" and "diverted" to its
  // line; the script is changed before open() so the first read carries them.
  auto& c = s.f.driver->script().controls[1];
  c.isDiverted = true;
  c.supportsRawXY = true;
  s.open();
  s.page->detailsToggle()->click();
  QStringList lines;
  for (auto* label : s.page->detailsCard()->findChildren<ZorLabel*>()) lines << label->text();
  EXPECT_TRUE(lines.contains(u"CID 0x0052 · group 2 · mask 0x03 · raw XY · diverted"_s))
      << lines.join('\n').toStdString();
  // Left Click has no row on the page because it cannot be changed, but the details leave nothing
  // out.
  EXPECT_TRUE(lines.contains(u"Left Click"_s));
}

}  // namespace
}  // namespace zor
