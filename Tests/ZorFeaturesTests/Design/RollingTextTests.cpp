/*
 * Checks a label that rolls from an old string to a new one. The first test calls the static frame
 * function with fixed progress values, so no clock takes part; the others drive real labels and
 * compare states, sizes and grabbed pictures. Tests run without motion by default, so a roll needs
 * a live MotionOn, a shown label and a text to leave from.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "ZorFeatures/Design/RollingText.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Piece = RollingText::Piece;

// Turns animation on for its scope. The destructor sets instant mode rather than restoring an
// earlier value, so later tests run without motion even when an ASSERT leaves this one early.
struct MotionOn {
  MotionOn() { Motion::setInstant(false); }
  ~MotionOn() { Motion::setInstant(true); }
};

TEST(RollingText, AFrameRollsOnlyTheCharactersThatChange) {
  struct Case {
    const char* what;
    QString from;
    QString to;
    double progress;
    bool reduceMotion;
    std::vector<Piece> pieces;
  };
  // A piece reads: from the old text or not, first character, count, vertical offset, opacity. At
  // progress 0.25 the old digit has moved 0.25 and keeps opacity 0.75, while the new one sits at
  // 0.25 - 1 = -0.75 with opacity 0.25.
  const Case cases[] = {
      {"one digit: the old leaves upwards, the new rises from below",
       u"80%"_s,
       u"85%"_s,
       0.25,
       false,
       {{false, 0, 1, 0, 1}, {true, 1, 1, 0.25, 0.75}, {false, 1, 1, -0.75, 0.25}, {false, 2, 1, 0, 1}}},
      {"a run of changed digits moves as one",
       u"1250"_s,
       u"1550"_s,
       0.5,
       false,
       {{false, 0, 1, 0, 1}, {true, 1, 1, 0.5, 0.5}, {false, 1, 1, -0.5, 0.5}, {false, 2, 2, 0, 1}}},
      {"another length rolls as a whole", u"9%"_s, u"10%"_s, 0.5, false,
       {{true, 0, 2, 0.5, 0.5}, {false, 0, 3, -0.5, 0.5}}},
      {"reduce motion: a fade in place", u"80%"_s, u"81%"_s, 0.4, true,
       {{false, 0, 1, 0, 1}, {true, 1, 1, 0, 0.6}, {false, 1, 1, 0, 0.4}, {false, 2, 1, 0, 1}}},
      {"at its end only the new text", u"80%"_s, u"85%"_s, 1, false, {{false, 0, 3, 0, 1}}},
      {"a spring past its end is the end", u"80%"_s, u"85%"_s, 1.02, false, {{false, 0, 3, 0, 1}}},
      {"at its start the old text in place", u"80%"_s, u"85%"_s, 0, false,
       {{false, 0, 1, 0, 1}, {true, 1, 1, 0, 1}, {false, 1, 1, -1, 0}, {false, 2, 1, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RollingText::frame(c.from, c.to, c.progress, c.reduceMotion), c.pieces);
  }
}

// The label drawn alone at a fixed size, for comparing pictures.
QImage picture(RollingText& label) {
  return label.grab().toImage();
}

TEST(RollingText, ARollStartsOnTheOldTextAndLandsExactlyOnTheNewOne) {
  MotionOn motion;
  const QFont font = Zor::number(40, QFont::DemiBold);
  RollingText label(u"80%"_s, font);
  label.setAttribute(Qt::WA_DontShowOnScreen);
  label.setFixedSize(140, 60);
  label.show();
  const QImage before = picture(label);
  RollingText settled(u"85%"_s, font);
  settled.setFixedSize(140, 60);
  const QImage after = picture(settled);
  // If both pictures were equal, the comparisons below would prove nothing.
  ASSERT_NE(before, after);

  label.roll(u"85%"_s);
  // The text is the new one at once; only the painting travels.
  EXPECT_EQ(label.text(), u"85%"_s);
  EXPECT_TRUE(label.isRolling());
  EXPECT_EQ(label.rolledFrom(), u"80%"_s);
  // No events run between roll() and this grab, so the animation still stands at its start.
  EXPECT_EQ(picture(label), before);
  QTest::qWait(60);
  const QImage between = picture(label);
  EXPECT_NE(between, before);
  EXPECT_NE(between, after);
  QTRY_VERIFY_WITH_TIMEOUT(!label.isRolling(), 3000);
  EXPECT_EQ(label.progress(), 1);
  EXPECT_EQ(picture(label), after);
}

TEST(RollingText, WhileRollingItHasRoomForTheWiderText) {
  MotionOn motion;
  RollingText label(u"100%"_s, Zor::number(30, QFont::DemiBold));
  label.setAttribute(Qt::WA_DontShowOnScreen);
  label.show();
  // Measured before the roll, because text() changes at once and the hint must then still cover
  // the old, wider string.
  const int wide = label.sizeHint().width();
  label.roll(u"99%"_s);
  EXPECT_EQ(label.sizeHint().width(), wide);
  QTRY_VERIFY_WITH_TIMEOUT(!label.isRolling(), 3000);
  EXPECT_LT(label.sizeHint().width(), wide);
}

TEST(RollingText, JumpsWithoutMotionFromNothingOffScreenOrWhenSetOutright) {
  RollingText label(u"80%"_s);
  label.setAttribute(Qt::WA_DontShowOnScreen);
  label.show();
  label.roll(u"81%"_s);  // tests run without motion
  EXPECT_FALSE(label.isRolling());
  EXPECT_EQ(label.text(), u"81%"_s);

  MotionOn motion;
  RollingText hidden(u"80%"_s);
  hidden.roll(u"81%"_s);
  EXPECT_FALSE(hidden.isRolling());
  RollingText empty;
  empty.setAttribute(Qt::WA_DontShowOnScreen);
  empty.show();
  empty.roll(u"81%"_s);
  EXPECT_FALSE(empty.isRolling());

  // This label is shown, has text and now has motion, so it rolls; setText() must then end that
  // roll at once.
  label.roll(u"82%"_s);
  ASSERT_TRUE(label.isRolling());
  label.setText(u"90%"_s);
  EXPECT_FALSE(label.isRolling());
  EXPECT_EQ(label.text(), u"90%"_s);
}

}  // namespace
}  // namespace zor
