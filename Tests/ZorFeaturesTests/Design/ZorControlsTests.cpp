/*
 * Checks the card, switch and button both by behaviour and by colour. The drawing tests hand
 * forEveryLook a name, a function that builds the widget and a function that probes the resulting
 * picture at chosen points, with expected colours resolved for the look at hand. Translucent
 * colours are first laid over their background, since a picture holds only the blended result. The
 * behaviour tests send mouse clicks at exact positions or query accessibility, and need no
 * picture.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Design/ZorControls.h"
#include "ZorFeatures/Design/ZorLabel.h"

namespace zor {
namespace {

using namespace zor::literals;
using namespace Qt::StringLiterals;

TEST(ZorCard, FillBorderAndCornersInEveryLook) {
  test::forEveryLook(
      "ZorCard/padding-20",
      [] {
        auto card = std::make_unique<ZorCard>(20);
        card->contentLayout()->addWidget(new ZorLabel(u"Battery"_s, Zor::font(Zor::TextStyle::headline)));
        card->contentLayout()->addWidget(new ZorLabel(u"Read from the device by Zorvane"_s));
        // With a padding of 20 the content spans x 20 to 240 and y 20 to 70, so the probes below
        // can be placed clear of the text.
        card->resize(260, 90);
        return card;
      },
      [](const test::Look& look, QWidget&, const QImage& image) {
        const QColor canvas = look.color(Zor::canvas);
        const QColor surface = look.color(Zor::surface);
        EXPECT_TRUE(test::near(test::pixel(image, {240, 70}), surface));
        EXPECT_TRUE(test::near(test::pixel(image, {0.25, 0.25}), canvas));  // outside the rounded corner
        // A quarter of a point below the top edge lies within the border line, and x 130 is
        // halfway along, far from the rounded corners.
        EXPECT_TRUE(
            test::near(test::pixel(image, {130, 0.25}), test::over(look.color(Zor::hairline), surface), 3));
        // The corner is 16 points round: 2 points in along the diagonal is still outside, 8 is inside.
        EXPECT_TRUE(test::near(test::pixel(image, {2, 2}), canvas));
        // The corner's arc is centred on (16, 16). The point (2, 2) is about 19.8 away from it,
        // beyond the radius, while (8, 8) is about 11.3 away and so inside.
        EXPECT_TRUE(test::near(test::pixel(image, {8, 8}), surface));
      });
}

TEST(ZorCard, NoPaddingHugsTheContent) {
  ZorCard card(0);
  auto* content = new QWidget;
  content->setFixedSize(100, 40);
  card.contentLayout()->addWidget(content);
  const test::Look look{ZorSettings::Theme::graphite, Appearance::light};
  const QImage image = test::snapshot(card, "ZorCard/padding-0", look);
  // The test never sizes the card, so this size comes from the fixed content alone, with nothing
  // added around it.
  EXPECT_EQ(card.size(), QSize(100, 40));
  EXPECT_TRUE(test::near(test::pixel(image, {0.25, 0.25}), look.color(Zor::canvas)));
  // The content is a plain QWidget that paints no background, so the card's fill shows through it.
  EXPECT_TRUE(test::near(test::pixel(image, {50, 20}), look.color(Zor::surface)));
}

TEST(ZorSwitch, OnlyTheTrackFlipsTheValue) {
  ZorSwitch sw(u"Equalizer"_s);
  // The switch is never shown, so it gets its natural size here; the track's position is read from
  // that geometry.
  sw.resize(sw.sizeHint());
  QSignalSpy toggled(&sw, &QAbstractButton::toggled);
  QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(5, sw.height() / 2));  // on the label
  EXPECT_FALSE(sw.isChecked());
  const QPoint track = sw.trackRect().center();
  QTest::mouseClick(&sw, Qt::LeftButton, {}, track);
  EXPECT_TRUE(sw.isChecked());
  QTest::mouseClick(&sw, Qt::LeftButton, {}, track);
  EXPECT_FALSE(sw.isChecked());
  // Only the two clicks on the track emitted the signal; the one on the label left no trace, not
  // even a change and its undoing.
  EXPECT_EQ(toggled.count(), 2);
}

TEST(ZorSwitch, WithoutLabelOnlyTheTrackButStillNamed) {
  ZorSwitch sw(u"Speak-to-Chat"_s, false);
  // The size hint is that of the bare track, so the hidden label takes no room, yet its text is
  // still what assistive technology reads out.
  EXPECT_EQ(sw.sizeHint(), QSize(34, 20));
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&sw);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->text(QAccessible::Name), u"Speak-to-Chat"_s);
  EXPECT_EQ(a->role(), QAccessible::CheckBox);
  EXPECT_TRUE(a->state().checkable);
}

TEST(ZorSwitch, TrackAndKnobInEveryLook) {
  test::forEveryLook(
      "ZorSwitch/off-and-on",
      [] {
        auto row = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(row.get());
        layout->setContentsMargins(8, 8, 8, 8);
        auto* off = new ZorSwitch(u"Announce connections"_s);
        // The probing function gets only the row, so it finds the switches again by these names.
        off->setObjectName("off");
        auto* on = new ZorSwitch(u"Equalizer"_s, false);
        on->setObjectName("on");
        on->setChecked(true);
        layout->addWidget(off);
        layout->addWidget(on);
        return row;
      },
      [](const test::Look& look, QWidget& row, const QImage& image) {
        auto* off = row.findChild<ZorSwitch*>("off");
        auto* on = row.findChild<ZorSwitch*>("on");
        const QColor canvas = look.color(Zor::canvas);
        // trackRect() is in the switch's own coordinates. Adding pos() turns it into coordinates
        // of the row, which is what the picture shows; this holds because the switches are direct
        // children of the row.
        const QRect offTrack = off->trackRect().translated(off->pos());
        const QRect onTrack = on->trackRect().translated(on->pos());
        // Off: the strong hairline right of the white knob, which sits at the leading edge.
        EXPECT_TRUE(test::near(test::pixel(image, offTrack.topLeft() + QPointF(29, 10)),
                               test::over(look.color(Zor::strongHairline), canvas), 3));
        // The track is 34 by 20 points, so y 10 is its middle line. Off, x 10 hits the knob and x
        // 29 the bare track; on, x 24 hits the knob and x 5 the track.
        EXPECT_TRUE(test::near(test::pixel(image, offTrack.topLeft() + QPointF(10, 10)), Qt::white, 3));
        // On: ink on the left, the onInk knob at the trailing edge.
        EXPECT_TRUE(
            test::near(test::pixel(image, onTrack.topLeft() + QPointF(5, 10)), look.color(Zor::ink), 3));
        EXPECT_TRUE(
            test::near(test::pixel(image, onTrack.topLeft() + QPointF(24, 10)), look.color(Zor::onInk), 3));
      });
}

TEST(ZorButton, LookByState) {
  struct Case {
    bool prominent, enabled, pressed;
    DynamicColor fill, border, text;
    qreal opacity;
  };
  // Being disabled wins over being pressed: the fourth case expects 0.4, not 0.8 or their product
  // 0.32. Pressing a plain button also changes its fill from surface to raised, while a prominent
  // one keeps its fill and only fades.
  const Case cases[] = {
      {true, true, false, Zor::ink, Zor::clear, Zor::onInk, 1},
      {true, true, true, Zor::ink, Zor::clear, Zor::onInk, 0.8},
      {true, false, false, Zor::ink, Zor::clear, Zor::onInk, 0.4},
      {true, false, true, Zor::ink, Zor::clear, Zor::onInk, 0.4},
      {false, true, false, Zor::surface, Zor::strongHairline, Zor::ink, 1},
      {false, true, true, Zor::raised, Zor::strongHairline, Zor::ink, 0.8},
      {false, false, false, Zor::surface, Zor::strongHairline, Zor::ink, 0.4},
  };
  for (const Case& c : cases) {
    const ZorButton::Look l = ZorButton::look(c.prominent, c.enabled, c.pressed);
    // Prints the three flags as digits, so 110 names the case that is prominent, enabled and not
    // pressed.
    SCOPED_TRACE(testing::Message() << c.prominent << c.enabled << c.pressed);
    EXPECT_EQ(l.fill, c.fill);
    EXPECT_EQ(l.border, c.border);
    EXPECT_EQ(l.text, c.text);
    EXPECT_DOUBLE_EQ(l.opacity, c.opacity);
  }
}

TEST(ZorButton, DrawnInEveryLook) {
  test::forEveryLook(
      "ZorButton/states",
      [] {
        auto row = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(row.get());
        layout->setContentsMargins(8, 8, 8, 8);
        auto* save = new ZorButton(u"Save"_s, true);
        auto* cancel = new ZorButton(u"Cancel"_s);
        auto* refresh = new ZorButton(u"Refresh"_s);
        refresh->setSymbol("arrow.clockwise"_sym);
        auto* disabled = new ZorButton(u"Apply"_s, true);
        disabled->setEnabled(false);
        // This order matters: findChildren returns the buttons in the order they joined the row,
        // and the probes below pick them by index.
        for (auto* b : {save, cancel, refresh, disabled}) layout->addWidget(b);
        return row;
      },
      [](const test::Look& look, QWidget& row, const QImage& image) {
        const auto buttons = row.findChildren<ZorButton*>();
        // Stops before the indexing below if a button is missing or an extra one has appeared.
        ASSERT_EQ(buttons.size(), 4);
        const ZorButton* save = buttons[0];
        const ZorButton* cancel = buttons[1];
        const ZorButton* disabled = buttons[3];
        // With a height of 26, the y 13 used by the probes is the vertical middle, and x 4 falls
        // between the border and the text.
        EXPECT_EQ(save->height(), 26);
        // Fill beside the text, and the border of the plain button.
        EXPECT_TRUE(test::near(test::pixel(image, save->geometry().topLeft() + QPointF(4, 13)),
                               look.color(Zor::ink)));
        EXPECT_TRUE(test::near(test::pixel(image, cancel->geometry().topLeft() + QPointF(4, 13)),
                               look.color(Zor::surface)));
        EXPECT_TRUE(test::near(test::pixel(image, cancel->geometry().topLeft() + QPointF(0.25, 13)),
                               test::over(look.color(Zor::strongHairline), look.color(Zor::surface)), 3));
        // Disabled: ink at 40 % over the canvas.
        EXPECT_TRUE(test::near(test::pixel(image, disabled->geometry().topLeft() + QPointF(4, 13)),
                               test::over(look.color(Zor::ink.opacity(0.4f)), look.color(Zor::canvas)), 3));
      });
}

TEST(ZorButton, WholeRectangleClicks) {
  ZorButton b(u"Connect"_s, true);
  b.resize(b.sizeHint());
  QSignalSpy clicked(&b, &QAbstractButton::clicked);
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(1, 1));
  // The last pixel is at width - 1 and height - 1, so this point is one pixel inside the far
  // corner, as (1, 1) is at the near one.
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(b.width() - 2, b.height() - 2));
  EXPECT_EQ(clicked.count(), 2);
}

}  // namespace
}  // namespace zor
