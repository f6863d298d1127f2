// The scope bar and its picker: chips follow the scope handed in, the picker lists running
// applications not yet in the bar, and whatever is picked goes to the caller.

#include <gtest/gtest.h>

#include <QTest>

#include "Support/Async.h"
#include "Support/ZorFeatures/FakeAppServices.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Capabilities/AppScopeBar.h"
#include "ZorFeatures/Design/HoverCard.h"
#include "ZorFeaturesTests/Capabilities/ButtonsFixture.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;

// The order of the members matters: apps is built from folder's path, and bar comes last so that
// it is destroyed first, while the apps and services it was given still exist. The callbacks hold
// this, so a scene has to stay where it was built.
struct BarScene {
  QTemporaryDir folder;
  std::optional<QString> chosenFile;
  // chosenFile is read when the chooser runs, not when the scene is built, so a test can set it
  // just before it clicks.
  AppDirectory apps{{folder.path()}, [this](QWidget*, const QString&) { return chosenFile; }};
  test::FakeAppServices services;
  std::vector<std::optional<QString>> scopes;
  std::vector<AppInfo> added;
  std::unique_ptr<AppScopeBar> bar;

  BarScene() {
    test::writeEntry(folder.path(), u"org.example.Browser"_s, test::appEntry("Browser"));
    test::writeEntry(folder.path(), u"org.example.Editor"_s, test::appEntry("Editor"));
    test::writeEntry(folder.path(), u"org.example.Files"_s, test::appEntry("Files"));
    bar = std::make_unique<AppScopeBar>(
        apps, services, std::vector<AppInfo>{apps.info(u"org.example.Editor"_s)}, std::nullopt,
        [this](std::optional<QString> s) { scopes.push_back(s); },
        [this](const AppInfo& a) { added.push_back(a); });
    bar->show();
  }
  QStringList pickerTitles() const {
    QStringList titles;
    for (QAbstractButton* row : bar->picker()->rows()) titles << row->text();
    return titles;
  }
};

TEST(AppScopeBar, ChipsReportTheirScopeAndShowTheOneHandedIn) {
  BarScene s;
  const auto chips = s.bar->chips();
  ASSERT_EQ(chips.size(), 2u);
  EXPECT_EQ(chips[0]->text(), u"All apps"_s);
  EXPECT_EQ(chips[1]->text(), u"Editor"_s);
  EXPECT_TRUE(chips[0]->isChecked());
  // A click only reports the scope through the callback. The checked chip changes when setScope is
  // called, so a caller that refuses the change leaves the bar as it was.
  chips[1]->click();
  EXPECT_EQ(s.scopes, (std::vector<std::optional<QString>>{u"org.example.Editor"_s}));
  EXPECT_TRUE(chips[0]->isChecked());  // until the caller sets it
  s.bar->setScope(u"org.example.Editor"_s);
  EXPECT_FALSE(chips[0]->isChecked());
  EXPECT_TRUE(chips[1]->isChecked());
}

TEST(AppScopeBar, APickedChipSpringsToItsSelectionAndEveryOtherChangeJumps) {
  BarScene s;
  // The comparison is exact on purpose: a spring still on its way gives a fraction and does not
  // count as settled.
  const auto settledOn = [&](std::size_t selected) {
    for (std::size_t i = 0; i < 2; ++i) {
      if (s.bar->chipSelection(i) != (i == selected ? 1 : 0)) return false;
    }
    return true;
  };
  {
    // Motion runs while this object lives. After the block, the same picked change made without it
    // lands at once.
    test::LiveMotion motion;
    s.bar->setScope(u"org.example.Editor"_s, true);
    // Read straight after the call, both chips must still be nearer their old values, which shows
    // that the change travels instead of jumping.
    EXPECT_LT(s.bar->chipSelection(1), 0.5);
    EXPECT_GT(s.bar->chipSelection(0), 0.5);
    // Picked back before the spring settles: it ends on the newest scope.
    QTest::qWait(60);
    s.bar->setScope(std::nullopt, true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return settledOn(0); }, 2000));

    s.bar->setScope(u"org.example.Editor"_s);  // handed in, not picked
    EXPECT_TRUE(settledOn(1));
    test::ReduceMotionScope reduce;
    // With reduced motion, a picked change settles at once too, even while live motion is on.
    s.bar->setScope(std::nullopt, true);
    EXPECT_TRUE(settledOn(0));
  }
  s.bar->setScope(u"org.example.Editor"_s, true);
  EXPECT_TRUE(settledOn(1));
}

TEST(AppScopeBar, AHeldChipDimsLikeEveryPressableButton) {
  BarScene s;
  const test::Look look = test::allLooks().front();
  // The scope starts as nullopt, so the first chip is the selected one and is filled with ink.
  QAbstractButton* chip = s.bar->chips()[0];  // selected: ink, far from the canvas
  const QPointF fill = chip->mapTo(s.bar.get(), QPoint(8, chip->height() / 2));  // left of the icon
  // The expected colour is computed from the button's own pressed opacity and blended over the
  // canvas, so the test follows a change of that opacity without new numbers.
  QColor held = look.color(Zor::ink);
  held.setAlphaF(held.alphaF() * PressableButton::look(true, false).opacity);
  // The chip has to be rendered between press and release, since the dimming lasts as long as the
  // button is held. The second render then expects plain ink again.
  QTest::mousePress(chip, Qt::LeftButton, {}, chip->rect().center());
  EXPECT_TRUE(
      test::near(test::pixel(test::render(*s.bar, look), fill), test::over(held, look.color(Zor::canvas))));
  QTest::mouseRelease(chip, Qt::LeftButton, {}, chip->rect().center());
  EXPECT_TRUE(test::near(test::pixel(test::render(*s.bar, look), fill), look.color(Zor::ink)));
}

TEST(AppScopeBar, ThePickerListsRunningAppsNotInTheBarOnceEach) {
  BarScene s;
  s.bar->addButton()->click();
  ASSERT_TRUE(s.bar->picker());
  EXPECT_EQ(s.pickerTitles(), QStringList{u"Choose another app…"_s});  // nothing running but us
  // A second click on the add button closes the picker. Queued events are run before the check,
  // because the picker need not be gone as soon as the click returns.
  s.bar->addButton()->click();
  test::drainEvents();
  EXPECT_FALSE(s.bar->picker());

  // Files runs twice and Editor is in the bar already, so the list holds Browser, Files and the
  // chooser's row. Row 1 is therefore Files.
  s.services.runningApps = {u"org.example.Files"_s, u"org.example.Editor"_s, u"org.example.Browser"_s,
                            u"org.example.Files"_s};
  s.bar->addButton()->click();
  EXPECT_EQ(s.pickerTitles(), (QStringList{u"Browser"_s, u"Files"_s, u"Choose another app…"_s}));
  s.bar->picker()->rows()[1]->click();
  test::drainEvents();
  EXPECT_FALSE(s.bar->picker());
  ASSERT_EQ(s.added.size(), 1u);
  EXPECT_EQ(s.added[0].id, u"org.example.Files"_s);
  // Adding an application goes out through its own callback and does not change the scope.
  EXPECT_TRUE(s.scopes.empty());

  // The chooser may return an application the bar has already; the caller decides.
  s.chosenFile = s.folder.filePath(u"org.example.Editor.desktop"_s);
  s.bar->addButton()->click();
  s.bar->picker()->rows().back()->click();
  test::drainEvents();
  ASSERT_EQ(s.added.size(), 2u);
  EXPECT_EQ(s.added[1].id, u"org.example.Editor"_s);
}

}  // namespace
}  // namespace zor
