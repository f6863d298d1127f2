/*
 * Checks a dropdown made of a trigger button and a popover with sections of rows. Choosing a row
 * closes the popover and calls back with the row's value, unless that row is already the checked
 * one. The layout of sections into a flat list of entries is tested by itself through a static
 * function, without a widget. The other tests open real menus, whose popup and row buttons belong
 * to one opening and must be fetched again after the next.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QEnterEvent>
#include <QPointer>
#include <QTest>

#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Design/ZorDropdown.h"
#include "ZorFeatures/Design/ZorLabel.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Entry = DropdownMenu::Entry;
using Kind = Entry::Kind;

// Covers three shapes of section: a title with rows, a title with rows and a footnote, and rows
// alone. Tests address rows by section and position, so [1][0] is Mission Control with value 10;
// reordering these items breaks them.
std::vector<DropdownSection<int>> sampleSections() {
  return {
      {u"clicks"_s,
       u"CLICKS"_s,
       std::nullopt,
       {{1, u"Left click"_s, std::nullopt},
        {2, u"Right click"_s, std::nullopt},
        {3, u"Middle click"_s, std::nullopt}}},
      {u"system"_s,
       u"MAC ACTIONS"_s,
       u"Mac actions need the Accessibility permission; until it is granted these buttons do nothing."_s,
       {{10, u"Mission Control"_s, u"rectangle.3.group"_s}, {11, u"Copy"_s, u"doc.on.doc"_s}}},
      {u"none"_s, std::nullopt, std::nullopt, {{0, u"Nothing"_s, std::nullopt}}},
  };
}

// Collects the picked values in order. The callback holds a pointer to this object, so a Recorder
// must outlive the menu that uses it; the tests declare it first, which destroys it last.
struct Recorder {
  std::vector<int> picked;
  std::function<void(const int&)> callback() {
    return [this](const int& v) { picked.push_back(v); };
  }
};

TEST(ZorDropdown, EntriesPerSection) {
  using S = DropdownMenu::Section;
  using R = DropdownMenu::Row;
  const std::vector<S> sections = {
      {u"a"_s, u"A"_s, u"note"_s, {R{u"x"_s, std::nullopt, false}, R{u"y"_s, std::nullopt, false}}},
      {u"b"_s, std::nullopt, std::nullopt, {R{u"z"_s, std::nullopt, false}}},  // rows only
      {u"c"_s, u"C"_s, u"empty"_s, {}},  // no items: divider, title, footnote
      {u"a"_s,
       std::nullopt,
       std::nullopt,
       {R{u"w"_s, std::nullopt, false}}},  // the first section's id: no divider
  };
  // An entry holds its kind, the section's index and, for a row, the row's index within that
  // section. The last section repeats the id "a" but keeps its own index, hence {row, 3, 0}. A
  // divider carries the index of the section it precedes, and the first section has none.
  const std::vector<Entry> expected = {
      {Kind::title, 0},  {Kind::row, 0, 0},  {Kind::row, 0, 1}, {Kind::footnote, 0}, {Kind::divider, 1},
      {Kind::row, 1, 0}, {Kind::divider, 2}, {Kind::title, 2},  {Kind::footnote, 2}, {Kind::row, 3, 0},
  };
  EXPECT_EQ(DropdownMenu::entries(sections), expected);
  EXPECT_TRUE(DropdownMenu::entries({}).empty());
}

TEST(ZorDropdown, ChoosingTheCheckedRowOnlyCloses) {
  Recorder r;
  // The selected value 2 is the second row of the first section, which is why rows[0][1] is the
  // checked one.
  ZorDropdown<int> menu(sampleSections(), 2, u"Right click"_s, std::nullopt, 220, r.callback());
  menu.show();
  QTest::mouseClick(&menu, Qt::LeftButton);
  ASSERT_TRUE(menu.isOpen());
  const auto rows = menu.rowButtons();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0][1]->isChecked());
  EXPECT_FALSE(rows[0][0]->isChecked());
  QTest::mouseClick(rows[0][1], Qt::LeftButton);
  EXPECT_FALSE(menu.isOpen());
  EXPECT_TRUE(r.picked.empty());

  QTest::mouseClick(&menu, Qt::LeftButton);
  // The buttons are asked for anew, since the earlier ones belonged to the popover that has
  // closed.
  QTest::mouseClick(menu.rowButtons()[1][0], Qt::LeftButton);
  EXPECT_FALSE(menu.isOpen());
  // The list holds exactly one value, so the earlier click on the checked row was not reported
  // late either.
  EXPECT_EQ(r.picked, std::vector{10});
}

TEST(ZorDropdown, WithoutSelectionEveryRowReportsAndNoneIsChecked) {
  Recorder r;
  ZorDropdown<int> menu(sampleSections(), std::nullopt, u"Choose"_s, std::nullopt, 220, r.callback());
  menu.show();
  menu.open();
  for (const auto& section : menu.rowButtons()) {
    for (QAbstractButton* row : section) EXPECT_FALSE(row->isChecked());
  }
  // This is the row that only closed the menu when it was selected; with no selection it is
  // reported like the others.
  QTest::mouseClick(menu.rowButtons()[0][1], Qt::LeftButton);
  EXPECT_EQ(r.picked, std::vector{2});
}

TEST(ZorDropdown, TriggerTogglesAndThePlatformMayClose) {
  ZorDropdown<int> menu(sampleSections(), 1, u"Left click"_s, std::nullopt, 220, {});
  menu.show();
  QTest::mouseClick(&menu, Qt::LeftButton);
  EXPECT_TRUE(menu.isOpen());
  // A QPointer turns null when its widget is destroyed, so it can show below that the popover is
  // really gone.
  QPointer<QWidget> popup = menu.popup();
  popup->hide();  // as a click outside would
  EXPECT_FALSE(menu.isOpen());
  // Deletion through deleteLater() waits for an event loop, which this test doesn't run, so the
  // pending deletions are delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(popup.isNull());  // each opening makes a fresh popover; none piles up
  QTest::mouseClick(&menu, Qt::LeftButton);
  EXPECT_TRUE(menu.isOpen());
  menu.close();
  EXPECT_FALSE(menu.isOpen());
}

TEST(ZorDropdown, PopupWidthAndHeight) {
  struct Case {
    int width;
    int popup;
  };
  // The popover is as wide as the trigger but at least 260: a trigger of 200 gets 260, and one of
  // 320 keeps 320.
  for (const Case c : {Case{200, 260}, Case{260, 260}, Case{320, 320}}) {
    ZorDropdown<int> menu(sampleSections(), 1, u"Left click"_s, std::nullopt, c.width, {});
    menu.show();
    menu.open();
    EXPECT_EQ(menu.sizeHint().width(), c.width);
    EXPECT_EQ(menu.popup()->width(), c.popup);
  }
  // Many choices scroll: the popover stays at most 460 points high (plus its arrow).
  std::vector<DropdownSection<int>> many(1);
  many[0].id = u"all"_s;
  for (int i = 0; i < 60; ++i) many[0].items.push_back({i, u"Choice %1"_s.arg(i), std::nullopt});
  ZorDropdown<int> menu(many, 5, u"Choice 5"_s, std::nullopt, 200, {});
  menu.show();
  menu.open();
  EXPECT_LE(menu.popup()->height(), DropdownMenu::maxPopupHeight + 10);
  // The lower bound shows that the 60 choices really reach the limit; without it a popover that
  // was far too small would pass.
  EXPECT_GE(menu.popup()->height(), DropdownMenu::maxPopupHeight);
}

TEST(ZorDropdown, AccessibleValueIsTheLabel) {
  ZorDropdown<int> menu(sampleSections(), 1, u"Left click"_s, std::nullopt, 220, {});
  menu.setAccessibleName(u"Button 4"_s);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&menu);
  ASSERT_TRUE(a);
  // The value comes from the visible label and the name from setAccessibleName(), so a screen
  // reader can tell which control it is and what it is set to.
  EXPECT_EQ(a->text(QAccessible::Value), u"Left click"_s);
  EXPECT_EQ(a->text(QAccessible::Name), u"Button 4"_s);
}

TEST(ZorDropdown, ClosedTriggerInEveryLook) {
  test::forEveryLook(
      "ZorDropdown/closed",
      [] {
        // The label is far too long for 220 points on purpose: the width check below shows that
        // the text doesn't stretch the trigger.
        auto menu = std::make_unique<ZorDropdown<int>>(
            sampleSections(), 10, u"Mission Control and every window of every application"_s,
            u"rectangle.3.group"_s, 220, nullptr);
        return menu;
      },
      [](const test::Look& look, QWidget& menu, const QImage& image) {
        EXPECT_EQ(menu.width(), 220);
        // This point lies near the top-left corner, inside the border and above the icon and text,
        // so it shows the bare fill.
        EXPECT_TRUE(test::near(test::pixel(image, {12, 3}), look.color(Zor::surface), 3));
        EXPECT_TRUE(test::near(test::pixel(image, {110, 0.25}),
                               test::over(look.color(Zor::strongHairline), look.color(Zor::surface)), 3));
      });
}

TEST(ZorDropdown, OpenMenuInEveryLook) {
  test::forEveryLook(
      "ZorDropdown/open",
      [] {
        auto menu = std::make_unique<ZorDropdown<int>>(sampleSections(), 2, u"Right click"_s, std::nullopt,
                                                       200, nullptr);
        menu->show();
        // The rows exist only while the menu is open, so it has to open before one can be hovered.
        menu->open();
        // Hover the first row of the second section.
        QWidget* row = static_cast<DropdownMenu*>(menu.get())->rowButtons()[1][0];
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        // sendEvent() delivers the event before it returns, so the row is already highlighted when
        // the picture is taken, without moving the real pointer.
        QCoreApplication::sendEvent(row, &enter);
        return menu;
      },
      [](const test::Look& look, QWidget& widget, const QImage& trigger) {
        auto& menu = static_cast<DropdownMenu&>(widget);
        // The open trigger is filled with raised, where the closed one above shows surface.
        EXPECT_TRUE(test::near(test::pixel(trigger, {12, 3}), look.color(Zor::raised), 3));
        QWidget* popup = menu.popup();
        ASSERT_TRUE(popup);
        // The picture passed in holds only the trigger, so the popover is captured separately in
        // the same look.
        const QImage image = test::snapshot(*popup, "ZorDropdown/open-popover", look);
        QWidget* hovered = menu.rowButtons()[1][0];
        // mapTo() converts from the row's coordinates to the popover's, which are those of its
        // picture. Three points from the left edge lie ahead of the row's text, so the probe sees
        // the hover fill.
        const QPoint at = hovered->mapTo(popup, QPoint(3, hovered->height() / 2));
        EXPECT_TRUE(test::near(test::pixel(image, at), look.color(Zor::ink), 3));
        // The long footnote wraps onto more than one line.
        for (auto* label : popup->findChildren<ZorLabel*>()) {
          if (label->wordWrap()) EXPECT_GT(label->height(), 2 * label->fontMetrics().height());
        }
      });
}

}  // namespace
}  // namespace zor
