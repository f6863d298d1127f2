/*
 * Checks a segmented control at three levels: its hover bookkeeping on its own, its look and
 * motion rules as static functions, and whole controls built through make() and drawn to images.
 * Clicks and synthetic enter and leave events drive the segments. The results are read back
 * through the selection, the checked buttons and single pixels compared with the theme's colours.
 * Segment positions are indices in the order the options were passed in.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QTest>

#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Design/ZorSegmented.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Size = SegmentedControl::Size;

enum class Direction { followSystem, natural, traditional };

QString title(Direction d) {
  switch (d) {
    case Direction::followSystem:
      return u"Same as macOS"_s;
    case Direction::natural:
      return u"Natural"_s;
    case Direction::traditional:
      return u"Traditional"_s;
  }
  // Reached only by a value outside the three enumerators. It gives such a value an empty title
  // and keeps the function from ending without a return.
  return {};
}

// The order of this list fixes the indices used below: followSystem is 0, natural 1 and
// traditional 2.
std::unique_ptr<ZorSegmented<Direction>> make(Direction selection, Size size = Size::regular) {
  return std::make_unique<ZorSegmented<Direction>>(
      std::vector{Direction::followSystem, Direction::natural, Direction::traditional}, selection, size,
      title);
}

// sendEvent delivers before it returns and takes no ownership, so the event can live on the stack
// and the hover state can be read straight afterwards.
void hover(QWidget* w) {
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QCoreApplication::sendEvent(w, &enter);
}
void unhover(QWidget* w) {
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(w, &leave);
}

// With segment 1 already entered, leave(0) must not clear the hover. A leave counts only for the
// segment that is currently hovered, so leave(1) then empties it.
TEST(SegmentHover, AnExitReportedLateKeepsTheNeighbour) {
  SegmentHover h;
  h.enter(0);
  h.enter(1);  // B entered before A reports its exit
  h.leave(0);
  EXPECT_EQ(h.hovered(), 1);
  h.leave(1);
  EXPECT_EQ(h.hovered(), std::nullopt);
}

// Selection wins over hover: a selected segment has the same look with and without the pointer on
// it. Hover changes the fill and the text colour of unselected segments.
TEST(ZorSegmented, SegmentLookAndMotion) {
  using Look = SegmentedControl::SegmentLook;
  EXPECT_EQ(SegmentedControl::segmentLook(true, true), (Look{true, false, Zor::onInk}));
  EXPECT_EQ(SegmentedControl::segmentLook(true, false), (Look{true, false, Zor::onInk}));
  EXPECT_EQ(SegmentedControl::segmentLook(false, true), (Look{false, true, Zor::ink}));
  EXPECT_EQ(SegmentedControl::segmentLook(false, false), (Look{false, false, Zor::secondary}));

  EXPECT_EQ(SegmentedControl::selectionMotion(true), Motion::Curve::easeOut(0.12));
  EXPECT_EQ(SegmentedControl::selectionMotion(false), Motion::Curve::spring(0.28, 0.79));
  EXPECT_EQ(SegmentedControl::hoverMotion(), Motion::Curve::easeOut(0.12));
}

TEST(ZorSegmented, PressingSetsTheSelectionAlsoAgain) {
  auto control = make(Direction::natural);
  std::vector<Direction> changes;
  control->onChange([&](const Direction& d) { changes.push_back(d); });
  control->adjustSize();
  const auto segments = control->segments();
  // Index 2 is traditional, while the control started on natural at index 1, so this click is a
  // real change.
  QTest::mouseClick(segments[2], Qt::LeftButton);
  EXPECT_EQ(control->selection(), Direction::traditional);
  EXPECT_EQ(control->selectedIndex(), 2);
  QTest::mouseClick(segments[2], Qt::LeftButton);  // the selected one: the same value again
  EXPECT_EQ(changes, (std::vector{Direction::traditional, Direction::traditional}));
  EXPECT_TRUE(segments[2]->isChecked());
  EXPECT_FALSE(segments[1]->isChecked());

  control->setSelection(Direction::followSystem);  // from the owner: no callback
  EXPECT_EQ(changes.size(), 2u);
  EXPECT_EQ(control->selectedIndex(), 0);
}

TEST(ZorSegmented, SelectionOutsideTheOptionsShowsNoPill) {
  // 7 is none of the options 1, 2 and 3, so it has no index. The control must accept that and
  // leave all its segments unchecked.
  ZorSegmented<int> control({1, 2, 3}, 7, Size::regular, [](int v) { return QString::number(v); });
  EXPECT_EQ(control.selectedIndex(), std::nullopt);
  for (QAbstractButton* s : control.segments()) EXPECT_FALSE(s->isChecked());
  const test::Look look{ZorSettings::Theme::ocean, Appearance::light};
  const QImage image = test::snapshot(control, "ZorSegmented/no-selection", look);
  // Nowhere inside the track is there ink.
  const QColor ink = look.color(Zor::ink);
  // Samples one row across the track, 4 points in from both ends to stay off the rounded edge. A
  // pill anywhere along it would show as ink.
  for (int x = 4; x < control.width() - 4; ++x)
    EXPECT_FALSE(test::near(test::pixel(image, {x + 0.25, 6}), ink, 6));
}

TEST(ZorSegmented, TrackPillAndHoverInEveryLook) {
  for (Size size : {Size::regular, Size::large}) {
    const char* name = size == Size::regular ? "ZorSegmented/regular" : "ZorSegmented/large";
    test::forEveryLook(
        name,
        [size] {
          auto control = make(Direction::natural, size);
          hover(control->segments()[2]);
          return control;
        },
        [](const test::Look& look, QWidget& widget, const QImage& image) {
          // The cast holds because the factory above returns this very type.
          auto& control = static_cast<ZorSegmented<Direction>&>(widget);
          // The 6 is the 3-point inset counted twice, above and below the segments.
          EXPECT_EQ(control.height(), control.segments()[0]->height() + 6);
          EXPECT_EQ(control.hoveredIndex(), 2);
          const QRect selected = control.segments()[1]->geometry();
          const QRect hovered = control.segments()[2]->geometry();
          // Track fill in the 3-point inset, the pill left of the selected title, the hairline hover
          // fill left of the hovered one.
          EXPECT_TRUE(
              test::near(test::pixel(image, {1.5, control.height() / 2.0}), look.color(Zor::raised), 3));
          EXPECT_TRUE(test::near(test::pixel(image, selected.topLeft() + QPointF(6, selected.height() / 2.0)),
                                 look.color(Zor::ink), 3));
          // The hairline colour is translucent, so the expected pixel is that colour blended over
          // the raised track, not the hairline itself.
          EXPECT_TRUE(test::near(test::pixel(image, hovered.topLeft() + QPointF(6, hovered.height() / 2.0)),
                                 test::over(look.color(Zor::hairline), look.color(Zor::raised)), 3));
        });
  }
}

TEST(ZorSegmented, HoveredSelectedSegmentShowsThePillNotTheHoverFill) {
  auto control = make(Direction::natural);
  hover(control->segments()[1]);
  const test::Look look{ZorSettings::Theme::graphite, Appearance::dark};
  const QImage image = test::snapshot(*control, "ZorSegmented/hovered-selected", look);
  const QRect selected = control->segments()[1]->geometry();
  EXPECT_TRUE(test::near(test::pixel(image, selected.topLeft() + QPointF(6, selected.height() / 2.0)),
                         look.color(Zor::ink), 3));
  unhover(control->segments()[1]);
  EXPECT_EQ(control->hoveredIndex(), std::nullopt);
}

}  // namespace
}  // namespace zor
