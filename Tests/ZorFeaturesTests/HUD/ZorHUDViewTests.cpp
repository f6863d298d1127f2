// The notice view: its lines, its size and its renders in every look.

#include <gtest/gtest.h>

#include "Support/Async.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/HUD/ZorHUDView.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;

// The three notices differ in how many lines they need: one title line plus one detail line, a
// title alone, and two lines of each. That makes the height comparisons below meaningful without
// fixing exact pixel heights, which depend on the font.
TEST(ZorHUDView, TextsTakeAtMostTwoLinesAndTheHeightFollowsThem) {
  const ZorHUDView withDetail({u"waveform"_s, u"Ambient sound"_s, u"WH-1000XM5"_s});
  const ZorHUDView titleOnly({u"slider.vertical.3"_s, u"Equalizer off"_s, std::nullopt});
  const ZorHUDView long_({u"exclamationmark.triangle"_s,
                          u"A title far too long for the notice that goes on and on and on and on"_s,
                          u"The device did not answer in time (Ambient sound)."_s});

  EXPECT_EQ(withDetail.titleLines(), QStringList{u"Ambient sound"_s});
  EXPECT_EQ(withDetail.detailLines(), QStringList{u"WH-1000XM5"_s});
  EXPECT_TRUE(titleOnly.detailLines().isEmpty());
  // Fatal, because last() on an empty list is not allowed. The ellipsis then tells a title that
  // was cut at two lines from a detail that merely wrapped onto two.
  ASSERT_EQ(long_.titleLines().size(), 2);
  EXPECT_TRUE(long_.titleLines().last().endsWith(u"…"_s));
  EXPECT_EQ(long_.detailLines().size(), 2);
  EXPECT_FALSE(long_.detailLines().last().endsWith(u"…"_s)) << "a text that fits is not cut";

  // The width is fixed whatever the text, so only the height may grow.
  for (const ZorHUDView* view : {&withDetail, &titleOnly, &long_}) EXPECT_EQ(view->sizeHint().width(), 220);
  EXPECT_LT(titleOnly.sizeHint().height(), withDetail.sizeHint().height());
  EXPECT_LT(withDetail.sizeHint().height(), long_.sizeHint().height());
  // The spoken name joins title and detail with a comma.
  EXPECT_EQ(withDetail.accessibleName(), u"Ambient sound, WH-1000XM5"_s);
}

// leavingSymbol() names the old symbol while it is being swapped out and is empty otherwise. The
// test walks through the cases in turn: hidden, shown without motion, shown with motion,
// interrupted, and a change that keeps the symbol.
TEST(ZorHUDView, ANewSymbolOnScreenReplacesTheOldOneAndTheTextsChangeAtOnce) {
  ZorHUDView view({u"waveform.slash"_s, u"Noise cancelling"_s, u"WH-1000XM5"_s});
  view.setContent({u"headphones"_s, u"Hidden"_s, std::nullopt});
  EXPECT_EQ(view.leavingSymbol(), std::nullopt) << "off screen the content is simply replaced";

  view.show();
  view.setContent({u"waveform"_s, u"Ambient sound"_s, u"WH-1000XM5"_s});
  EXPECT_EQ(view.leavingSymbol(), std::nullopt) << "without motion the swap is over at once";

  // The motion setting is static and so shared by the whole process; it is switched back near the
  // end so that later tests do not run with animation.
  Motion::setInstant(false);
  // Taken while title and detail need one line each, to compare with the later notice of the same
  // shape.
  const int shortHeight = view.sizeHint().height();
  view.setContent({u"exclamationmark.triangle"_s, u"WH-1000XM5"_s, u"The device did not answer in time."_s});
  EXPECT_EQ(view.leavingSymbol(), u"waveform"_s);
  EXPECT_EQ(view.titleLines(), QStringList{u"WH-1000XM5"_s});
  EXPECT_EQ(view.accessibleName(), u"WH-1000XM5, The device did not answer in time."_s);
  // Another notice before the new symbol has begun to show: the one still in view goes on leaving.
  view.setContent({u"circle.dashed"_s, u"Off"_s, u"WH-1000XM5"_s});
  // The warning triangle had not begun to show, so it is skipped and the waveform remains the one
  // leaving.
  EXPECT_EQ(view.leavingSymbol(), u"waveform"_s);
  EXPECT_EQ(view.sizeHint().height(), shortHeight);
  // The swap has to finish before the next step, or a symbol still leaving would hide whether the
  // detail change starts a new swap.
  EXPECT_TRUE(test::runUntil([&] { return !view.leavingSymbol(); }, 2000));
  view.setContent({u"circle.dashed"_s, u"Off"_s, u"WH-1000XM4"_s});
  EXPECT_EQ(view.leavingSymbol(), std::nullopt) << "a new detail alone starts no swap";
  Motion::setInstant(true);
  EXPECT_EQ(view.content(), (HUDContent{u"circle.dashed"_s, u"Off"_s, u"WH-1000XM4"_s}));
}

// Each name labels the renders of one notice. The long texts exercise wrapping and cutting, and
// the title-only one the layout without a detail.
TEST(ZorHUDViewSnapshot, NoticesInEveryLook) {
  const std::pair<const char*, HUDContent> notices[] = {
      {"HUD/noise-control", {u"waveform.slash"_s, u"Noise cancelling"_s, u"WH-1000XM5"_s}},
      {"HUD/title-only", {u"slider.vertical.3"_s, u"Equalizer off"_s, std::nullopt}},
      {"HUD/long-texts",
       {u"exclamationmark.triangle"_s, u"Logitech MX Master 3S for Business Edition (Graphite)"_s,
        u"The device did not answer in time (Read noise control). Try again in a moment."_s}},
      {"HUD/microphone", {u"mic.slash.fill"_s, u"Microphone muted"_s, u"Built-in Microphone"_s}},
  };
  for (const auto& [name, content] : notices) {
    SCOPED_TRACE(name);
    // The expected colour is calculated, not read from a picture: the surface colour at 94%
    // opacity is laid over the canvas of the same look. The tolerance of 4 leaves room for
    // rounding in the blending.
    test::forEveryLook(
        QString::fromUtf8(name), [&] { return std::make_unique<ZorHUDView>(content); },
        [](const test::Look& look, QWidget&, const QImage& image) {
          // The panel's fill at its middle left, inside the rounded corners.
          EXPECT_TRUE(test::near(test::pixel(image, {6, 60}),
                                 test::over(look.color(Zor::surface.opacity(0.94f)), look.color(Zor::canvas)),
                                 4));
        });
  }
}

}  // namespace
}  // namespace zor
