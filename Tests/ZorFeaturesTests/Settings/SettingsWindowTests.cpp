/*
 * Checks the tab rules as plain functions first, then a real window built over the harness model.
 * The selected tab lives in the model: a click on a tab button writes it there, and a write to the
 * model moves the window. The feedback tab exists while community links are set. Showing the
 * window starts an asynchronous permission refresh through the fake transports, so the tests set
 * the fake statuses first and call settle() before they read the result.
 */
#include <gtest/gtest.h>

#include "Support/ZorFeatures/ModelHarness.h"
#include "ZorFeatures/Settings/SettingsWindow.h"
#include "ZorFeaturesTests/Settings/SettingsFixtures.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using R = ConnectionRequirement;
using T = SettingsTab;

TEST(SettingsWindowRules, TabsAndTheTabShownForASelection) {
  EXPECT_EQ(SettingsWindow::tabs(false), (std::vector<T>{T::general, T::devices, T::shortcuts, T::permissions,
                                                         T::drivers, T::diagnostics}));
  EXPECT_EQ(SettingsWindow::tabs(true).size(), 7u);
  EXPECT_EQ(SettingsWindow::tabs(true).back(), T::feedback);

  struct Case {
    T selected;
    bool community;
    T shown;
  };
  // The help menu's feedback command writes `feedback` also where the build has no feedback tab.
  const Case cases[] = {{T::feedback, false, T::general},
                        {T::feedback, true, T::feedback},
                        {T::drivers, false, T::drivers},
                        {T::general, true, T::general}};
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsWindow::shownTab(c.selected, c.community), c.shown) << int(c.selected);
  }
}

TEST(SettingsWindow, SelectionIsTheModelsBothWays) {
  test::ModelHarness h;
  h.model.setCommunity(test::sampleCommunity());
  h.model.setSettingsTab(T::feedback);
  SettingsWindow window(h.model);
  EXPECT_EQ(window.currentTab(), T::feedback);
  EXPECT_TRUE(window.tabButton(T::feedback)->isChecked());

  window.tabButton(T::drivers)->click();
  EXPECT_EQ(h.model.settingsTab(), T::drivers);
  EXPECT_EQ(window.currentTab(), T::drivers);
  EXPECT_FALSE(window.tabButton(T::feedback)->isChecked());

  h.model.setSettingsTab(T::shortcuts);
  EXPECT_EQ(window.currentTab(), T::shortcuts);
  EXPECT_TRUE(window.tabButton(T::shortcuts)->isChecked());
}

TEST(SettingsWindow, FeedbackWithoutCommunityLinksShowsGeneralAndTheTabFollowsTheLinks) {
  test::ModelHarness h;
  h.model.setCommunity({});
  h.model.setSettingsTab(T::feedback);
  // The model keeps feedback selected although the window shows general. The fallback must not be
  // written back, or the links that arrive below could not bring the feedback tab up by
  // themselves.
  SettingsWindow window(h.model);
  EXPECT_EQ(window.shownTabs().size(), 6u);
  EXPECT_EQ(window.tabButton(T::feedback), nullptr);
  EXPECT_EQ(window.currentTab(), T::general);
  EXPECT_TRUE(window.tabButton(T::general)->isChecked());

  h.model.setCommunity(test::sampleCommunity());
  EXPECT_EQ(window.shownTabs().size(), 7u);
  EXPECT_EQ(window.currentTab(), T::feedback);

  // Taking the links away removes the page as well, so a page or button pointer has to be looked
  // up again after this call.
  h.model.setCommunity({});
  EXPECT_EQ(window.page(T::feedback), nullptr);
  EXPECT_EQ(window.currentTab(), T::general);
}

TEST(SettingsWindow, EveryOpeningRefreshesThePermissionsOnceAndTabsDoNot) {
  test::ModelHarness h;
  // Bound by reference, so that the later write of granted reaches the fake.
  auto& statuses = h.devices.transports->statuses;
  statuses[R::inputMonitoring] = PermissionStatus::denied;
  SettingsWindow window(h.model);
  // Show and hide events still run, but no window appears on the desktop.
  window.setAttribute(Qt::WA_DontShowOnScreen);
  // Building the window asks for nothing; the first query belongs to show().
  EXPECT_TRUE(h.devices.manager->permissions().empty());

  window.show();
  h.devices.settle();
  EXPECT_EQ(h.devices.manager->permissions().at(R::inputMonitoring), PermissionStatus::denied);

  // Switching tabs reads nothing again.
  statuses[R::inputMonitoring] = PermissionStatus::granted;
  window.tabButton(T::permissions)->click();
  window.tabButton(T::general)->click();
  h.devices.settle();
  EXPECT_EQ(h.devices.manager->permissions().at(R::inputMonitoring), PermissionStatus::denied);

  window.hide();
  window.show();
  h.devices.settle();
  EXPECT_EQ(h.devices.manager->permissions().at(R::inputMonitoring), PermissionStatus::granted);
}

TEST(SettingsWindow, ClosingBeforeTheAnswerCancelsTheRefresh) {
  test::ModelHarness h;
  h.devices.transports->holdStatusQueries = true;
  auto window = std::make_unique<SettingsWindow>(h.model);
  window->setAttribute(Qt::WA_DontShowOnScreen);
  window->show();
  h.devices.settle();
  window->hide();
  window.reset();
  // The answer arrives after the window is gone. It has to be dropped, so the manager's
  // permissions stay empty.
  h.devices.transports->releaseStatusQueries();
  h.devices.settle();
  EXPECT_TRUE(h.devices.manager->permissions().empty());
}

}  // namespace
}  // namespace zor
