/*
 * Checks the design widgets by plain values and by pixels. Picture tests hand test::forEveryLook a
 * name, a builder and a check; the check gets the look, the built widget and its image, and
 * compares sampled pixels with colours from look.color. Builder and check share no variables, so
 * the check finds widgets again by type, and its indexes follow the order in which the builder
 * added them. Style, hover and date rules are compared without drawing. Pixels can be read right
 * after a state change because the test environment makes animations jump to their end.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Design/Components.h"
#include "ZorFeatures/Design/HoverCard.h"
#include "ZorFeatures/Design/PageScaffold.h"
#include "ZorFeatures/Design/RelativeDate.h"
#include "ZorFeatures/Design/ZorControls.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using namespace zor::literals;

TEST(StatusPill, WithAndWithoutSymbolInEveryLook) {
  test::forEveryLook(
      "StatusPill/pills",
      [] {
        auto row = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(row.get());
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(new StatusPill(u"Ready"_s, Zor::success, "checkmark.circle"_sym));
        layout->addWidget(new StatusPill(u"Needs Input Monitoring"_s, Zor::warning));
        layout->addWidget(new StatusPill(u"Error"_s, Zor::danger, "exclamationmark.triangle"_sym));
        return row;
      },
      [](const test::Look& look, QWidget& row, const QImage& image) {
        // Index 0 is the pill with a symbol and index 1 the one without, so reordering the
        // addWidget calls above changes what is compared.
        const auto pills = row.findChildren<StatusPill*>();
        // Same padding with or without a symbol: the height is the same, the width is the text's.
        EXPECT_EQ(pills[0]->height(), pills[1]->height());
        // The fill is the warning colour at 12 %, and the image holds the finished blend, so the
        // expected colour has to be laid over the canvas first.
        const QColor fill = test::over(look.color(Zor::warning.opacity(0.12f)), look.color(Zor::canvas));
        // The sample sits halfway along the pill and 1.5 below its top edge: clear of the rounded
        // ends and above the text, where only the fill is drawn.
        EXPECT_TRUE(test::near(
            test::pixel(image, pills[1]->geometry().topLeft() + QPointF(pills[1]->width() / 2.0, 1.5)), fill,
            3));
      });
}

TEST(ConnectionDot, ColourAndName) {
  EXPECT_EQ(ConnectionDot::colorFor(true), Zor::success);
  EXPECT_EQ(ConnectionDot::colorFor(false), Zor::secondary.opacity(0.45f));
  // One dot is switched in place, which shows that setConnected also renews the accessible name
  // and not just the colour.
  ConnectionDot dot(false);
  EXPECT_EQ(dot.accessibleName(), u"Not connected"_s);
  dot.setConnected(true);
  EXPECT_EQ(dot.accessibleName(), u"Connected"_s);
  test::forEveryLook(
      "ConnectionDot/dots",
      [] {
        auto row = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(row.get());
        layout->setContentsMargins(6, 6, 6, 6);
        layout->addWidget(new ConnectionDot(true));
        layout->addWidget(new ConnectionDot(false));
        return row;
      },
      [](const test::Look& look, QWidget& row, const QImage& image) {
        const auto dots = row.findChildren<ConnectionDot*>();
        EXPECT_EQ(dots[0]->size(), QSize(7, 7));
        // For a 7 by 7 rectangle QRect::center is 3 points in from the left and top, the middle of
        // the dot, away from its soft rim.
        EXPECT_TRUE(
            test::near(test::pixel(image, dots[0]->geometry().center()), look.color(Zor::success), 3));
        // The disconnected colour is translucent at 45 %, so it is compared after blending with
        // the canvas; the connected one above is compared as it is.
        EXPECT_TRUE(test::near(test::pixel(image, dots[1]->geometry().center()),
                               test::over(look.color(Zor::secondary.opacity(0.45f)), look.color(Zor::canvas)),
                               3));
      });
}

TEST(InlineMessage, StyleByKind) {
  // The extra parentheses around the Style value are needed: the preprocessor would otherwise take
  // the comma inside the braces as one between macro arguments.
  EXPECT_EQ(InlineMessage::style(InlineMessage::Kind::error),
            (InlineMessage::Style{"exclamationmark.triangle.fill"_sym, Zor::danger}));
  EXPECT_EQ(InlineMessage::style(InlineMessage::Kind::info),
            (InlineMessage::Style{"info.circle"_sym, Zor::secondary}));
  EXPECT_EQ(InlineMessage::style(InlineMessage::Kind::warning),
            (InlineMessage::Style{"exclamationmark.circle"_sym, Zor::warning}));
}

// A card as pages build it: header, rows, a message.
std::unique_ptr<QWidget> sampleCard() {
  auto card = std::make_unique<ZorCard>(20);
  // The fixed width forces the long Interfaces value below to wrap. It sets both the minimum and
  // the maximum, so a caller that wants a flexible card must reset both.
  card->setFixedWidth(420);
  auto* l = card->contentLayout();
  l->addWidget(new SectionHeader(u"Driver"_s, u"What talks to the device, and what it was tested with"_s));
  // The card test reads this one as headers[1] to check a header without a subtitle.
  l->addWidget(new SectionHeader(u"No subtitle"_s));
  l->addWidget(new InfoRow(u"Protocol"_s, u"HID++ 2.0"_s));
  l->addWidget(new InfoRow(
      u"Interfaces"_s,
      u"0xFF00/0x0001 0xFF00/0x0002 0x0001/0x0002 0x0001/0x0006 0x000C/0x0001 0xFF43/0x0202"_s, true));
  // The error must stay the first message: the card test looks for the danger colour in
  // messages[0].
  l->addWidget(new InlineMessage(
      InlineMessage::Kind::error,
      u"Pointer sensitivity: The device did not answer in time. Try again after it wakes up."_s));
  l->addWidget(new InlineMessage(InlineMessage::Kind::info, u"Read from the device by Zorvane"_s));
  l->addWidget(new InlineMessage(InlineMessage::Kind::warning, u"Needs the Accessibility permission."_s));
  return card;
}

TEST(Components, CardOfRowsInEveryLook) {
  test::forEveryLook(
      "Components/card", sampleCard, [](const test::Look& look, QWidget& card, const QImage& image) {
        const auto rows = card.findChildren<InfoRow*>();
        // ASSERT rather than EXPECT, because rows[1] is read next; a failure leaves this check
        // before the index goes out of range.
        ASSERT_EQ(rows.size(), 2);
        // The label keeps 150 points; the long value wraps instead of being cut.
        EXPECT_GE(rows[1]->labelView()->width(), 150);
        // Asks for at least two lines of text. With a line height of 16 the value must be taller
        // than 30, which a single line of 16 is not.
        EXPECT_GT(rows[1]->valueView()->height(), 2 * rows[1]->valueView()->fontMetrics().height() - 2);
        // QRect::right is left + width - 1, so this says the value ends on the last pixel column
        // of the row.
        EXPECT_EQ(rows[1]->valueView()->geometry().right(), rows[1]->width() - 1);
        const auto headers = card.findChildren<SectionHeader*>();
        // A missing subtitle creates no label at all, and the header is then exactly as high as
        // its title, with no spacing left over.
        EXPECT_EQ(headers[1]->subtitleView(), nullptr);
        EXPECT_EQ(headers[1]->height(), headers[1]->titleView()->height());
        // The error message is drawn in the danger colour somewhere on its icon.
        const auto messages = card.findChildren<InlineMessage*>();
        const QColor danger = look.color(Zor::danger);
        bool found = false;
        // The icon's geometry is relative to its message, so the message's position is added to
        // get card coordinates, which are those of the image.
        const QRect icon = messages[0]->findChild<SymbolView*>()->geometry().translated(messages[0]->pos());
        // Which pixels the symbol covers depends on its shape, so the whole icon area is searched;
        // testing found in both loops ends the search at the first hit.
        for (int y = icon.top(); y <= icon.bottom() && !found; ++y) {
          for (int x = icon.left(); x <= icon.right() && !found; ++x)
            found = test::near(test::pixel(image, {x + 0.25, y + 0.25}), danger, 3);
        }
        EXPECT_TRUE(found);
      });
}

TEST(PageScaffold, CentredColumnOnTheCanvas) {
  test::forEveryLook(
      "PageScaffold/page",
      [] {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        // release gives up the unique_ptr's ownership; the card belongs to nobody until addWidget
        // below makes it a child of content.
        auto* card = sampleCard().release();
        card->setMinimumWidth(0);  // cards take the column's width
        // The fixed width from sampleCard also set a maximum of 420. QWIDGETSIZE_MAX is Qt's value
        // for no maximum, and without it the card could not fill the column.
        card->setMaximumWidth(QWIDGETSIZE_MAX);
        column->addWidget(card);
        auto page = std::make_unique<PageScaffold>(u"Devices"_s, u"Everything macOS reports"_s,
                                                   new ZorButton(u"Rescan"_s), content);
        // Wider than the column's limit of 1120, so that canvas stays visible on both sides.
        page->resize(1400, 620);
        return page;
      },
      [](const test::Look& look, QWidget& widget, const QImage& image) {
        auto& page = static_cast<PageScaffold&>(widget);
        EXPECT_EQ(page.column()->width(), 1120);
        // Half of the 280 points left over goes to each side, so the column covers x from 140 to
        // 1260.
        EXPECT_EQ(page.column()->x(), (1400 - 1120) / 2);
        EXPECT_EQ(page.titleView()->font().pixelSize(), 30);
        // The title is nested deeper than the column, so mapTo brings its origin into page
        // coordinates: 140 + 32 = 172.
        EXPECT_EQ(page.titleView()->mapTo(&page, QPoint()).x(), page.column()->x() + 32);
        // Both samples lie outside the column, x = 5 left of 140 and x = 1395 right of 1260, and
        // must show bare canvas.
        EXPECT_TRUE(test::near(test::pixel(image, {5, 600}), look.color(Zor::canvas)));
        EXPECT_TRUE(test::near(test::pixel(image, {1395, 5}), look.color(Zor::canvas)));
      });
  // Narrow windows: the column takes the width; no subtitle leaves no gap.
  PageScaffold narrow(u"Sound"_s, std::nullopt, nullptr, new QWidget);
  narrow.resize(600, 300);
  test::snapshot(narrow, "PageScaffold/narrow", {ZorSettings::Theme::graphite, Appearance::light});
  // 600 is below the limit of 1120, so the column takes the full width. It is read after the
  // snapshot, since Qt can put off laying out a widget that was never shown.
  EXPECT_EQ(narrow.column()->width(), 600);
  EXPECT_EQ(narrow.subtitleView(), nullptr);
}

TEST(HoverCard, LookAndReduceMotion) {
  using Look = HoverCard::Look;
  EXPECT_EQ(HoverCard::look(false, false), (Look{Zor::surface, Zor::hairline, 1, 0}));
  // The second argument is reduce motion. It turns 1.012 back into 1 and 0.22 into 0 but keeps the
  // raised fill and the strong hairline, so hovering still shows.
  EXPECT_EQ(HoverCard::look(true, false), (Look{Zor::raised, Zor::strongHairline, 1.012, 0.22}));
  EXPECT_EQ(HoverCard::look(true, true), (Look{Zor::raised, Zor::strongHairline, 1, 0}));
  EXPECT_EQ(PressableButton::look(true, false), (PressableButton::Look{0.985, 0.92}));
  // Reduce motion changes only the first value, 0.985 to 1; the dimming to 0.92 is no movement and
  // stays.
  EXPECT_EQ(PressableButton::look(true, true), (PressableButton::Look{1, 0.92}));
  EXPECT_EQ(PressableButton::look(false, false), (PressableButton::Look{1, 1}));
}

TEST(HoverCard, TellsItsContentAndDrawsTheLift) {
  test::forEveryLook(
      "HoverCard/hovered",
      [] {
        auto outer = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(outer.get());
        // The larger bottom margin leaves canvas under the cards for the shadow, which is sampled
        // 6 points below them.
        layout->setContentsMargins(30, 20, 30, 40);
        layout->setSpacing(40);
        for (int i = 0; i < 2; ++i) {
          auto* card = new HoverCard;
          card->setFixedSize(180, 90);
          card->contentLayout()->setContentsMargins(16, 16, 16, 16);
          card->contentLayout()->addWidget(new ZorLabel(i ? u"Hovered"_s : u"At rest"_s));
          layout->addWidget(card);
          if (i) card->setHovering(true);
        }
        return outer;
      },
      [](const test::Look& look, QWidget& outer, const QImage& image) {
        const auto cards = outer.findChildren<HoverCard*>();
        // cardHovered is asked about a widget inside a card and answers for the card around it;
        // outer has no card around it and gives false.
        EXPECT_TRUE(cardHovered(cards[1]->findChild<ZorLabel*>()));
        EXPECT_FALSE(cardHovered(cards[0]->findChild<ZorLabel*>()));
        EXPECT_FALSE(cardHovered(&outer));
        const QPoint rest = cards[0]->geometry().topLeft();
        const QPoint lifted = cards[1]->geometry().topLeft();
        // (150, 70) is inside the 180 by 90 card, towards its lower right corner, so the sample
        // shows the card's fill.
        EXPECT_TRUE(test::near(test::pixel(image, rest + QPointF(150, 70)), look.color(Zor::surface), 3));
        EXPECT_TRUE(test::near(test::pixel(image, lifted + QPointF(150, 70)), look.color(Zor::raised), 3));
        // The shadow darkens the canvas below the hovered card, not below the resting one (seen on
        // light canvases; on dark ones it barely shows, as intended).
        const QColor canvas = look.color(Zor::canvas);
        EXPECT_TRUE(test::near(test::pixel(image, rest + QPointF(90, 96)), canvas, 2));
        if (look.appearance == Appearance::light) {
          // The strict comparison on whole lightness values asks for a drop of at least 3, so a
          // rounding difference of 1 or 2 does not pass for a shadow.
          EXPECT_LT(test::pixel(image, lifted + QPointF(90, 96)).lightness(), canvas.lightness() - 2);
        }
      });
}

TEST(HoverCard, NoLiftUnderReduceMotion) {
  // In force until the end of the test, and created before setHovering so that the hover state is
  // worked out under it.
  test::ReduceMotionScope reduce;
  QWidget outer;
  auto* layout = new QHBoxLayout(&outer);
  layout->setContentsMargins(30, 20, 30, 40);
  auto* card = new HoverCard;
  card->setFixedSize(180, 90);
  layout->addWidget(card);
  card->setHovering(true);
  const test::Look look{ZorSettings::Theme::graphite, Appearance::light};
  const QImage image = test::snapshot(outer, "HoverCard/reduce-motion", look);
  // The raised fill proves that the hover was taken in; the canvas colour 6 points below the card
  // then proves that no shadow came with it.
  EXPECT_TRUE(test::near(test::pixel(image, card->geometry().topLeft() + QPointF(150, 70)),
                         look.color(Zor::raised), 3));
  EXPECT_TRUE(test::near(test::pixel(image, card->geometry().topLeft() + QPointF(90, 96)),
                         look.color(Zor::canvas), 2));
}

TEST(PressableButton, PressedContentDims) {
  test::forEveryLook(
      "PressableButton/pressed",
      [] {
        auto outer = std::make_unique<QWidget>();
        auto* layout = new QHBoxLayout(outer.get());
        layout->setContentsMargins(12, 12, 12, 12);
        auto* button = new PressableButton;
        auto* card = new ZorCard(16);
        card->contentLayout()->addWidget(new ZorLabel(u"MX Vertical"_s));
        button->contentLayout()->addWidget(card);
        layout->addWidget(button);
        // Pressed without a release, so the button is still down when the picture is taken; the
        // check lets go of it at its end.
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(4, 4));
        return outer;
      },
      [](const test::Look& look, QWidget& outer, const QImage& image) {
        auto* button = outer.findChild<PressableButton*>();
        EXPECT_TRUE(button->isDown());
        // The card's fill at 92 % over the canvas, just inside its left edge.
        const QPointF inside = button->geometry().topLeft() + QPointF(8, button->height() / 2.0);
        EXPECT_TRUE(test::near(test::pixel(image, inside),
                               test::over(look.color(Zor::surface.opacity(0.92f)), look.color(Zor::canvas)),
                               3));
        // The label inside the button keeps the primary colour: somewhere on it the text is nearly that.
        auto* label = outer.findChild<ZorLabel*>();
        // This blend is only close to the drawn text, and glyph edges are softened as well, so the
        // search below allows 24 where the fills allow 3.
        const QColor text = test::over(look.color(Zor::primary.opacity(0.92f)), look.color(Zor::surface));
        bool found = false;
        // The label sits in a card inside the button, so its own geometry would be relative to the
        // wrong parent; mapTo gives its place in the image.
        const QRect area(label->mapTo(&outer, QPoint()), label->size());
        for (int y = area.top(); y <= area.bottom() && !found; ++y) {
          for (int x = area.left(); x <= area.right() && !found; ++x) {
            found = test::near(test::pixel(image, {x + 0.25, y + 0.25}), text, 24);
          }
        }
        EXPECT_TRUE(found);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(4, 4));
      });
}

TEST(PressableButton, ClicksAnywhereOnItsContent) {
  PressableButton button;
  auto* label = new ZorLabel(u"MX Vertical"_s);
  button.contentLayout()->addWidget(label);
  button.show();
  int clicks = 0;
  QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
  // The event goes to the label, not the button, and must still count as a click on the button.
  QTest::mouseClick(label, Qt::LeftButton);
  QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));
  // Exactly two: the click on the label must neither get lost nor be counted twice.
  EXPECT_EQ(clicks, 2);
}

TEST(RelativeDescription, InjectedNow) {
  // A fixed time in UTC keeps the results independent of the clock, the time zone and daylight
  // saving of the machine.
  const QDateTime now = QDateTime(QDate(2026, 3, 18), QTime(15, 30), Qt::UTC);
  struct Case {
    // Positive values lie in the past, negative ones in the future.
    qint64 secondsAgo;
    const char* expected;
  };
  // The rows sit on both sides of the limits, such as 9 and 10 or 59 and 60 seconds. Units are
  // cut, not rounded: 320 seconds are 5 minutes. A single day, week, month or year is put in
  // words, while a single minute or hour keeps its number.
  const Case cases[] = {
      {0, "just now"},
      {-300, "just now"},  // five minutes in the future
      {9, "just now"},
      {10, "10 seconds ago"},
      {59, "59 seconds ago"},
      {60, "1 minute ago"},
      {5 * 60 + 20, "5 minutes ago"},
      {3600, "1 hour ago"},
      {23 * 3600, "23 hours ago"},
      {25 * 3600, "yesterday"},
      {3 * 86400, "3 days ago"},
      {8 * 86400, "last week"},
      {15 * 86400, "2 weeks ago"},
      {40 * 86400, "last month"},
      {100 * 86400, "3 months ago"},
      {400 * 86400, "last year"},
      {800 * 86400, "2 years ago"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(relativeDescription(now.addSecs(-c.secondsAgo), now), QString::fromLatin1(c.expected))
        << c.secondsAgo;
  }
  // 9.9 seconds count as 9; rounding up would give "10 seconds ago".
  EXPECT_EQ(relativeDescription(now.addMSecs(-9900), now), u"just now"_s);
  // An invalid date has no distance to now and gets the same text as the present.
  EXPECT_EQ(relativeDescription(QDateTime(), now), u"just now"_s);
}

}  // namespace
}  // namespace zor
