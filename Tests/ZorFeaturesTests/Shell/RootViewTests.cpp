// The main window's content: navigation bound to the model's path, the tab pages, the toolbar, the
// rebuild on a theme change and the onboarding sheet.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QTest>

#include "Support/Async.h"
#include "Support/ZorFeatures/ModelHarness.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Shell/RootView.h"

namespace zor {
namespace {

// Each test starts with one connected mouse, which the fake driver takes by its product 0xB020,
// and with onboarding off so that no sheet appears. The views are locals of the tests, so they are
// destroyed before the harness they refer to.
class RootViewTest : public ::testing::Test {
 protected:
  RootViewTest() {
    h_.devices.start();
    h_.model.setOnboardingAllowed(false);
    h_.devices.listHID({test::usbDevice("usb:mouse", "Mouse", 0xB020)});
  }

  std::shared_ptr<ManagedDevice> mouse() const { return h_.devices.device("usb:mouse"); }
  // The search goes through all descendants, hidden ones included, in contrast to the visibility
  // checks in the tests.
  static QStringList texts(QWidget* page) {
    QStringList result;
    for (ZorLabel* label : page->findChildren<ZorLabel*>()) result << label->text();
    return result;
  }

  test::ModelHarness h_{{test::fakeDriver("fake.mouse", {0xB020})}};
};

TEST_F(RootViewTest, DevicePagesFollowThePathAndAnUnknownDeviceIsNotAvailable) {
  RootView view(h_.model, h_.devices.clock);
  EXPECT_EQ(view.currentPage(), view.tabPage());
  // The view is never shown here, so isVisible() would be false for every child.
  // isVisibleTo(&view) tells whether the button would show if the view did.
  EXPECT_FALSE(view.backButton()->isVisibleTo(&view));

  h_.model.show(*mouse());
  ASSERT_EQ(view.devicePages().size(), 1u);
  QWidget* mousePage = view.currentPage();
  EXPECT_NE(mousePage, view.tabPage());
  EXPECT_NE(mousePage->objectName(), QLatin1String("deviceUnavailable"));
  EXPECT_TRUE(view.backButton()->isVisibleTo(&view));

  // The path may name a device the model does not know. The view gives it a page of its own, so
  // there are as many device pages as path entries.
  h_.model.setDevicePath({mouse()->id(), DeviceID(QStringLiteral("usb:forgotten"))});
  ASSERT_EQ(view.devicePages().size(), 2u);
  EXPECT_EQ(view.devicePages().front(), mousePage);  // the page below is kept
  EXPECT_EQ(view.currentPage()->objectName(), QLatin1String("deviceUnavailable"));
  EXPECT_TRUE(texts(view.currentPage()).contains(QStringLiteral("Device not available")));
  EXPECT_TRUE(texts(view.currentPage())
                  .contains(QStringLiteral("It was forgotten or is no longer reported by macOS.")));

  // Back goes through the model: it takes the last id off the path, and the view follows by
  // returning to the very page object it had kept.
  view.backButton()->click();
  EXPECT_EQ(h_.model.devicePath(), std::vector<DeviceID>{mouse()->id()});
  EXPECT_EQ(view.currentPage(), mousePage);
}

TEST_F(RootViewTest, TabsReplaceThePageAndOnlyTheDevicesTabKeepsThePath) {
  RootView view(h_.model, h_.devices.clock);
  h_.model.show(*mouse());
  QWidget* devicesPage = view.tabPage();

  // One click runs the whole loop: the picker changes the model's tab, the model empties its path,
  // and the view drops the device pages and puts a new tab page in place.
  view.tabPicker()->segments().at(1)->click();  // Sound
  EXPECT_EQ(h_.model.tab(), AppTab::sound);
  EXPECT_TRUE(h_.model.devicePath().empty());
  EXPECT_TRUE(view.devicePages().empty());
  EXPECT_EQ(view.currentPage(), view.tabPage());
  EXPECT_NE(view.tabPage(), devicesPage);
  EXPECT_EQ(view.tabPage()->objectName(), QLatin1String("tab-sound"));

  h_.model.setTab(AppTab::devices);
  h_.model.show(*mouse());
  // Setting the tab that is already selected must leave the open device page alone, unlike the
  // move to Sound above.
  h_.model.setTab(AppTab::devices);
  EXPECT_EQ(view.devicePages().size(), 1u);
  EXPECT_EQ(view.tabPicker()->selection(), AppTab::devices);
}

TEST_F(RootViewTest, TheDonationLinkShowsOnlyWithALinkAndOpensIt) {
  RootView view(h_.model, h_.devices.clock);
  std::vector<QUrl> opened;
  // Both hooks are replaced, so the clicks are recorded here and nothing is opened on the desktop.
  view.openURL = [&](const QUrl& url) { opened.push_back(url); };
  int settingsOpened = 0;
  view.openSettings = [&] { ++settingsOpened; };
  EXPECT_FALSE(view.donateButton()->isVisibleTo(&view));
  EXPECT_TRUE(view.rescanButton()->isVisibleTo(&view));
  EXPECT_TRUE(view.settingsButton()->isVisibleTo(&view));

  // The link arrives after the view was built, so the button has to appear by following the model.
  h_.model.setCommunity(CommunityLinks::make(std::nullopt, QStringLiteral("https://ko-fi.com/example")));
  ASSERT_TRUE(view.donateButton()->isVisibleTo(&view));
  EXPECT_EQ(view.donateButton()->accessibleName(), QStringLiteral("Donate on Ko-fi"));
  EXPECT_EQ(view.donateButton()->toolTip(), QStringLiteral("Support Zorvane on Ko-fi"));
  view.donateButton()->click();
  EXPECT_EQ(opened, std::vector<QUrl>{QUrl(QStringLiteral("https://ko-fi.com/example"))});
  view.settingsButton()->click();
  EXPECT_EQ(settingsOpened, 1);
}

TEST_F(RootViewTest, EachRescanPressTurnsTheArrowOnceAndAsksEverySource) {
  RootView view(h_.model, h_.devices.clock);
  EXPECT_EQ(view.rescanButton()->toolTip(), QStringLiteral("Look for devices again"));
  // Both presses come before anything settles. The second adds a turn to the one under way, hence
  // 2 × 360 = 720 degrees, and each press still reaches both discovery sources.
  view.rescanButton()->click();
  view.rescanButton()->click();
  h_.devices.settle();
  EXPECT_EQ(view.rescanTurns(), 2);
  EXPECT_EQ(view.rescanButton()->rotation(), 720);  // settled: two whole turns
  EXPECT_EQ(h_.devices.hid->rescanCount(), 2);
  EXPECT_EQ(h_.devices.bluetooth->rescanCount(), 2);
}

TEST_F(RootViewTest, ANewThemeMakesEverythingAnewButKeepsThePathAndTheTurns) {
  RootView view(h_.model, h_.devices.clock);
  h_.model.show(*mouse());
  view.rescan();
  QWidget* oldPage = view.currentPage();
  QAbstractButton* oldRescan = view.rescanButton();
  // The rebuild happens inside this call: the checks below run with no pass of the event loop
  // between. The new button also has its finished angle, 360 for one turn, without being settled,
  // so the old turn is not played again.
  h_.model.settings().setTheme(ZorSettings::Theme::ocean);
  EXPECT_NE(view.rescanButton(), oldRescan);
  EXPECT_NE(view.currentPage(), oldPage);
  EXPECT_EQ(view.devicePages().size(), 1u);
  EXPECT_EQ(view.rescanTurns(), 1);
  EXPECT_EQ(view.rescanButton()->rotation(), 360);
  h_.model.settings().setTheme(ZorSettings::Theme::graphite);
}

TEST_F(RootViewTest, TheOnboardingSheetShowsWhileDueAndClosingItCompletesIt) {
  // The fixture turned onboarding off, so it is allowed again before the view is built and shown.
  h_.model.setOnboardingAllowed(true);
  RootView view(h_.model, h_.devices.clock);
  view.resize(1120, 780);
  // With this attribute show() runs the usual show handling without putting a window on the
  // screen.
  view.setAttribute(Qt::WA_DontShowOnScreen);
  view.show();
  ASSERT_NE(view.onboardingSheet(), nullptr);
  // The view starts from light, so the dark found on the sheet shows that a settings change
  // reaches a sheet that is already open.
  Zor::setAppearance(&view, Appearance::light);
  h_.model.settings().setAppearance(ZorSettings::Appearance::dark);
  EXPECT_EQ(Zor::appearance(view.onboardingSheet()), Appearance::dark);

  // Rejecting is what Escape does to a dialog. The sheet's end is checked after the pending events
  // have run, since its removal need not be finished when reject() returns.
  view.onboardingSheet()->reject();
  test::drainEvents();
  EXPECT_TRUE(h_.model.settings().onboardingCompleted());
  EXPECT_FALSE(h_.model.showsOnboarding());
  EXPECT_EQ(view.onboardingSheet(), nullptr);

  // Not allowed (a snapshot run): never shown, whatever the stored flag says.
  h_.model.settings().setOnboardingCompleted(false);
  h_.model.setOnboardingAllowed(false);
  RootView other(h_.model, h_.devices.clock);
  other.setAttribute(Qt::WA_DontShowOnScreen);
  other.show();
  EXPECT_EQ(other.onboardingSheet(), nullptr);
}

TEST(PageTransition, FadesOnlyAndQuicklyWithReduceMotion) {
  // The argument is Reduce Motion. Turning it on takes the first value from 8 to 0 and swaps the
  // spring for a 0.15 ease-out.
  EXPECT_EQ(PageTransition::forTabChange(false), (PageTransition{8, Motion::Curve::spring(0.3, 0.85)}));
  EXPECT_EQ(PageTransition::forTabChange(true), (PageTransition{0, Motion::Curve::easeOut(0.15)}));
}

TEST_F(RootViewTest, Renders) {
  h_.model.setCommunity(CommunityLinks::make(std::nullopt, QStringLiteral("https://ko-fi.com/example")));
  test::forEveryLook(
      "RootView/devices",
      [&] {
        // Built inside the callback, so each look gets a view made under its own theme and
        // appearance.
        auto view = std::make_unique<RootView>(h_.model, h_.devices.clock);
        view->resize(1120, 780);
        return view;
      },
      [](const test::Look& look, QWidget&, const QImage& image) {
        // The point lies 4 pixels from the left edge, where the bare canvas is expected; near()
        // allows for small differences in the rendered colour.
        EXPECT_TRUE(test::near(test::pixel(image, {4, 200}), look.color(Zor::canvas)));
      });
  // The path is set before the view exists, so this render also covers a view that builds its
  // pages from a path already there.
  h_.model.setDevicePath({DeviceID(QStringLiteral("usb:forgotten"))});
  auto view = std::make_unique<RootView>(h_.model, h_.devices.clock);
  view->resize(1120, 780);
  test::snapshot(*view, "RootView/unavailable", {ZorSettings::Theme::graphite, Appearance::light});
}

}  // namespace
}  // namespace zor
