#include <gtest/gtest.h>

#include "Support/ZorFeatures/ModelHarness.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorCore/Support/ZorError.h"
#include "ZorFeatures/Settings/GeneralSettings.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Theme = ZorSettings::Theme;
using Language = ZorSettings::Language;

// The service fake raises this to play a desktop that refuses; its message is expected on the page
// word for word.
class LoginError final : public ZorError {
 public:
  QString message() const override { return u"The desktop refused the login item."_s; }
};

TEST(GeneralSettingsRules, WhichSwitchesCanChange) {
  struct Case {
    bool menuBar, dock;
    GeneralSettings::Enabled enabled;
  };
  // The menu-bar switch locks only when it is on and the Dock is off, since turning it off would
  // leave no way into the app. The Dock and battery switches both follow the menu bar: with it
  // off, neither can be changed.
  const Case cases[] = {
      {true, true, {.menuBar = true, .dock = true, .battery = true}},
      {true, false, {.menuBar = false, .dock = true, .battery = true}},
      {false, true, {.menuBar = true, .dock = false, .battery = false}},
      // Both off (an older backup, or written elsewhere): the menu-bar switch is the way back.
      {false, false, {.menuBar = true, .dock = false, .battery = false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GeneralSettings::enabled(c.menuBar, c.dock), c.enabled) << c.menuBar << c.dock;
  }
}

TEST(GeneralSettings, BothOffFromElsewhereLeavesTheMenuBarSwitchUsable) {
  test::ModelHarness h;
  // Both are turned off before the page is built, so it has to come up correctly in a state its
  // own switches do not allow.
  h.devices.settings.setShowMenuBarExtra(false);
  h.devices.settings.setShowInDock(false);
  GeneralSettings page(h.model);
  EXPECT_TRUE(page.menuBarRow()->toggle()->isEnabled());
  EXPECT_FALSE(page.dockRow()->toggle()->isEnabled());
  EXPECT_FALSE(page.batteryRow()->toggle()->isEnabled());

  page.menuBarRow()->toggle()->click();
  // One click has to store the setting and also refresh the other rows, which are read again
  // without rebuilding the page.
  EXPECT_TRUE(h.devices.settings.showMenuBarExtra());
  EXPECT_TRUE(page.dockRow()->toggle()->isEnabled());
  EXPECT_TRUE(page.batteryRow()->toggle()->isEnabled());
  // With the Dock icon off the menu-bar item cannot go again.
  EXPECT_FALSE(page.menuBarRow()->toggle()->isEnabled());
}

TEST(GeneralSettings, OpenAtLoginShowsWhatTheDesktopReports) {
  test::ModelHarness h;
  GeneralSettings page(h.model);
  QAbstractButton* toggle = page.launchRow()->toggle();

  // Outside an installed copy nothing is registered: the switch goes back off.
  h.services.loginItemSticks = false;
  // The fake takes the request without an error but does not keep it, so the page must show the
  // reported state and not the one clicked.
  h.services.loginItemStatus = u"Available when running the bundled app."_s;
  toggle->click();
  // The request did reach the service, which shows that the switch went back because of the report
  // and not because the click was ignored.
  EXPECT_EQ(h.services.loginItemChanges, std::vector<bool>{true});
  EXPECT_FALSE(toggle->isChecked());
  EXPECT_EQ(page.launchStatusView()->text(), u"Available when running the bundled app."_s);

  // A refusal shows the desktop's words in place of the status.
  h.services.loginItemSticks = true;
  // With sticking turned on again, the exception alone keeps the switch off.
  h.services.loginItemFailure = std::make_exception_ptr(LoginError());
  toggle->click();
  EXPECT_FALSE(toggle->isChecked());
  ASSERT_TRUE(page.launchError());
  EXPECT_FALSE(page.launchErrorView()->isHidden());
  EXPECT_EQ(page.launchErrorView()->textView()->text(), u"The desktop refused the login item."_s);
  EXPECT_TRUE(page.launchStatusView()->isHidden());

  // The next success clears it.
  h.services.loginItemFailure = nullptr;
  // Clearing the failure lets the third click go through; the status text then takes its place
  // back from the error.
  h.services.loginItemStatus = u"Zorvane opens when you log in."_s;
  toggle->click();
  EXPECT_TRUE(toggle->isChecked());
  EXPECT_FALSE(page.launchError());
  EXPECT_TRUE(page.launchErrorView()->isHidden());
  EXPECT_EQ(page.launchStatusView()->text(), u"Zorvane opens when you log in."_s);
}

TEST(GeneralSettings, DockStoresBeforeThePolicyAndThemeGoesToTheDesignSystemFirst) {
  test::ModelHarness h;
  // The design system's theme is shared by the whole process and the test changes it, so the
  // starting theme is pinned to graphite for the first record.
  test::ThemeScope keep(Theme::graphite);
  GeneralSettings page(h.model);
  std::vector<QString> seen;
  // Each time the settings change, this notes how many Dock calls the services have had and which
  // theme is in force. The records therefore show what had already happened at the moment of
  // storing.
  QObject::connect(&h.devices.settings, &ZorSettings::changed, [&] {
    seen.push_back(u"stored, %1 policy calls, theme %2"_s.arg(h.services.dockChanges.size())
                       .arg(rawValue(Zor::theme())));
  });

  page.dockRow()->toggle()->click();
  EXPECT_FALSE(h.devices.settings.showInDock());
  EXPECT_EQ(h.services.dockChanges, std::vector<bool>{false});
  page.themePicker()->swatches()[2]->click();  // plum
  // The Dock click stores first: no policy call has been made when the signal comes. The theme
  // click works the other way round: the design system is already on plum when the setting is
  // stored. The 1 in the second record is the earlier Dock call. Two records also mean one signal
  // for each click.
  EXPECT_EQ(seen, (std::vector<QString>{u"stored, 0 policy calls, theme graphite"_s,
                                        u"stored, 1 policy calls, theme plum"_s}));
  EXPECT_EQ(h.devices.settings.theme(), Theme::plum);
  EXPECT_EQ(page.themeRow()->descriptionView()->text(), u"Plum"_s);
  EXPECT_TRUE(page.themePicker()->swatches()[2]->isChecked());
  EXPECT_FALSE(page.themePicker()->swatches()[0]->isChecked());
}

TEST(GeneralSettings, ReopenRowFollowsTheLanguageAndTheWelcomeGuideOpens) {
  test::ModelHarness h;
  GeneralSettings page(h.model);
  EXPECT_TRUE(page.reopenRow()->isHidden());
  // The language is changed in the settings, not through the page, so the row has to follow the
  // change signal. Going back to the system language below hides it again, as no reopening is
  // needed then.
  h.devices.settings.setLanguage(Language::spanish);
  EXPECT_FALSE(page.reopenRow()->isHidden());
  page.reopenButton()->click();
  EXPECT_EQ(h.services.calls.count(u"relaunch"_s), 1);
  h.devices.settings.setLanguage(Language::system);
  EXPECT_TRUE(page.reopenRow()->isHidden());

  EXPECT_FALSE(h.devices.settings.onboardingCompleted());
  // Onboarding is not completed yet, so the flag has nothing to change, but the main window must
  // still come forward. The second click, with the flag set, has to reset it as well.
  page.welcomeButton()->click();
  EXPECT_FALSE(h.devices.settings.onboardingCompleted());
  EXPECT_EQ(h.services.calls.count(u"activateMainWindow"_s), 1);
  h.devices.settings.setOnboardingCompleted(true);
  page.welcomeButton()->click();
  EXPECT_FALSE(h.devices.settings.onboardingCompleted());
  EXPECT_EQ(h.services.calls.count(u"activateMainWindow"_s), 2);
}

TEST(ThemePicker, SwatchesAreDrawnFromTheirOwnPaletteInTheAppearance) {
  test::forEveryLook(
      u"Settings/ThemePicker"_s, [] { return std::make_unique<ThemePicker>(Theme::sand); },
      [](const test::Look& look, QWidget& widget, const QImage& image) {
        auto& picker = static_cast<ThemePicker&>(widget);
        const bool dark = look.appearance == Appearance::dark;
        const std::vector<Theme> themes = allCases<Theme>();
        // Swatches and themes are matched by index, so the picker must list its swatches in the
        // order of allCases().
        for (std::size_t i = 0; i < themes.size(); ++i) {
          const Zor::Palette& palette = Zor::palette(themes[i]);
          const QPointF centre = QRectF(picker.swatches()[i]->geometry()).center();
          // The centre shows the swatch's ink and a point 9 to the right its canvas. Both come
          // from the swatch's own theme, and the look supplies only light or dark, so a picker
          // that painted with the current theme would fail here.
          EXPECT_TRUE(test::near(test::pixel(image, centre), dark ? palette.ink.dark : palette.ink.light, 3))
              << i;
          EXPECT_TRUE(test::near(test::pixel(image, centre + QPointF(9, 0)),
                                 dark ? palette.canvas.dark : palette.canvas.light, 3))
              << i;
          EXPECT_EQ(picker.swatches()[i]->isChecked(), themes[i] == Theme::sand);
        }
      });
}

}  // namespace
}  // namespace zor
