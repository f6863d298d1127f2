/*
 * Checks the battery gauge and the row of earbud and case levels in two ways: the static look
 * functions turn readings into plain values that can be compared directly, and built widgets are
 * grabbed to see that they paint those values. The later tests change the value of a live widget
 * and follow the old text as it rolls out. A roll needs an old value, a new value, a shown widget
 * and motion switched on, so these tests show the widget off screen and hold a MotionOn while the
 * value changes. Motion is a static switch shared by all widgets, and MotionOn puts it back to
 * instant when its scope ends.
 */
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Design/BatteryViews.h"
#include "ZorFeatures/Design/RollingText.h"
#include "ZorFeatures/Design/ZorLabel.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Charging = BatteryReading::ChargingState;
using Level = BatteryReading::CoarseLevel;
using Precision = BatteryReading::Precision;
using Part = BatteryParts::Part;

// The plain case is a discharging battery with an exact percentage. Each reading is stamped with
// the current time, so the tests compare looks and not readings.
BatteryReading reading(std::optional<int> percent, std::optional<Level> level = std::nullopt,
                       Charging charging = Charging::discharging,
                       Precision precision = Precision::percentage) {
  return BatteryReading(percent, level, charging, BatteryReading::Source::vendorProtocol(u"drv"_s), precision,
                        QDateTime::currentDateTimeUtc());
}

TEST(BatteryGauge, LookPerReading) {
  using Look = BatteryGauge::Look;
  struct Case {
    const char* what;
    std::optional<BatteryReading> reading;
    Look expected;
  };
  // The threshold is 20 and the full bar 40 points wide, so 15% fills 6 points and 50% fills 20.
  // 1% would be 0.4 points and is raised to 3 to stay visible. Charging outranks the threshold:
  // 15% is below 20 and still gets the success colour. A coarse level without a percentage shows
  // its word, and a percentage of coarse precision gets the approximation sign.
  const Case cases[] = {
      {"none",
       std::nullopt,
       {false, 0, Zor::clear, u"\u2013"_s, Zor::tertiary, false, u"Battery unavailable"_s}},
      {"neither percent nor level",
       reading(std::nullopt),
       {false, 0, Zor::clear, u"\u2013"_s, Zor::tertiary, false, u"Battery unavailable"_s}},
      {"1 % draws 3 points",
       reading(1),
       {true, 3, Zor::danger, u"1%"_s, Zor::danger, false, u"Battery 1%"_s}},
      {"coarse low",
       reading(std::nullopt, Level::low, Charging::discharging, Precision::coarseLevel),
       {true, 6, Zor::danger, u"Low"_s, Zor::danger, false, u"Battery Low"_s}},
      {"charging",
       reading(15, std::nullopt, Charging::charging),
       {true, 6, Zor::success, u"15%"_s, Zor::primary, true, u"Battery 15%"_s}},
      {"full shows no bolt",
       reading(100, std::nullopt, Charging::full),
       {true, 40, Zor::ink, u"100%"_s, Zor::primary, false, u"Battery 100%"_s}},
      {"coarse percent",
       reading(50, std::nullopt, Charging::discharging, Precision::coarseLevel),
       {true, 20, Zor::ink, u"\u224850%"_s, Zor::primary, false, u"Battery \u224850%"_s}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BatteryGauge::gaugeLook(c.reading, 20, 40), c.expected) << c.what;
  }
}

TEST(BatteryGauge, BarInEveryLook) {
  test::forEveryLook(
      "BatteryGauge/gauges",
      [] {
        auto column = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(column.get());
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(new BatteryGauge(reading(80), 20, 40));
        layout->addWidget(new BatteryGauge(reading(30), 20, 40));
        layout->addWidget(new BatteryGauge(reading(12), 20, 40));
        layout->addWidget(new BatteryGauge(reading(45, std::nullopt, Charging::charging), 20, 40));
        layout->addWidget(new BatteryGauge(std::nullopt, 20, 40));
        return column;
      },
      [](const test::Look& look, QWidget& column, const QImage& image) {
        const auto gauges = column.findChildren<BatteryGauge*>();
        // The colours follow the order in which the gauges were added: 80 is ink, 30 warning, 12
        // danger, and 45 is charging.
        const DynamicColor fills[] = {Zor::ink, Zor::warning, Zor::danger, Zor::success};
        // The fifth gauge has no reading and therefore no bar to sample, so the loop stops at
        // four.
        for (int i = 0; i < 4; ++i) {
          // barRect() is in the gauge's own coordinates while the image shows the whole column, so
          // the gauge's position is added.
          const QRectF bar = gauges[i]->barRect().translated(gauges[i]->pos());
          // Both sample points fit all four gauges: the shortest fill is 12% of 40, or 4.8 points,
          // so x = 3 lies inside it, and the longest is 80%, or 32 points, so x = 38 lies beyond
          // it.
          EXPECT_TRUE(
              test::near(test::pixel(image, bar.topLeft() + QPointF(3, 2.5)), look.color(fills[i]), 3))
              << i;
          // Past the fill: the hairline track over the canvas.
          EXPECT_TRUE(test::near(test::pixel(image, bar.topLeft() + QPointF(38, 2.5)),
                                 test::over(look.color(Zor::hairline), look.color(Zor::canvas)), 3))
              << i;
        }
      });
}

TEST(BatteryPartsRow, ItemsColoursAndName) {
  {
    // The arguments are left, right and case. A part without a level gets no item, so the case
    // alone comes first.
    const auto look = BatteryPartsRow::partsRowLook(BatteryParts(std::nullopt, std::nullopt, 15), 20, true);
    ASSERT_EQ(look.items.size(), 1u);
    EXPECT_EQ(look.items[0].part, Part::chargingCase);
    EXPECT_EQ(look.items[0].symbol, u"earbuds.case"_s);
    EXPECT_EQ(look.accessibleName, u"Case 15%"_s);
  }
  EXPECT_TRUE(BatteryPartsRow::partsRowLook(BatteryParts(), 20, false).items.empty());
  EXPECT_EQ(BatteryPartsRow::partsRowLook(BatteryParts(), 20, false).accessibleName, QString());

  struct Case {
    int level;
    bool compact;
    DynamicColor color;
  };
  // At threshold 20 both forms mark 18 as danger. Only the full form has a step between: 30 is a
  // warning there, while the compact form shows it in the same primary colour as 60.
  for (const Case c :
       {Case{18, true, Zor::danger}, Case{60, true, Zor::primary}, Case{30, true, Zor::primary},
        Case{30, false, Zor::warning}, Case{60, false, Zor::ink}, Case{18, false, Zor::danger}}) {
    const auto look = BatteryPartsRow::partsRowLook(BatteryParts(c.level), 20, c.compact);
    EXPECT_EQ(look.items[0].color, c.color) << c.level << " compact " << c.compact;
  }
  const auto both = BatteryPartsRow::partsRowLook(BatteryParts(60, 55, 90), 20, false);
  ASSERT_EQ(both.items.size(), 3u);
  EXPECT_EQ(both.items[1].shortName, u"Right"_s);
  EXPECT_EQ(both.items[1].toolTip, u"Right earbud"_s);
  // The spoken name joins the parts in the fixed order left, right, case, and uses the long earbud
  // names of the tooltips.
  EXPECT_EQ(both.accessibleName, u"Left earbud 60%, Right earbud 55%, Case 90%"_s);
}

TEST(BatteryPartsRow, BothFormsInEveryLook) {
  test::forEveryLook(
      "BatteryPartsRow/rows",
      [] {
        auto column = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(column.get());
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(new BatteryPartsRow(BatteryParts(18, 60, 30), 20, true));
        layout->addWidget(new BatteryPartsRow(BatteryParts(18, 60, 30), 20, false));
        return column;
      },
      [](const test::Look&, QWidget& column, const QImage&) {
        const auto rows = column.findChildren<BatteryPartsRow*>();
        // A failed ASSERT leaves only this lambda, but that is enough to protect the indexing
        // below.
        ASSERT_EQ(rows.size(), 2);
        // The labels are found by their object name, so renaming them in the row breaks this
        // lookup.
        const auto levels = rows[1]->findChildren<ZorLabel*>(u"level"_s);
        ASSERT_EQ(levels.size(), 3);
        // Index 2 is the case at 30%, a warning in the full form. The last check takes the right
        // earbud at 60% from the compact row, which was added first.
        EXPECT_EQ(levels[2]->color(), Zor::warning);
        EXPECT_EQ(levels[2]->text(), u"30%"_s);
        EXPECT_EQ(rows[0]->findChildren<ZorLabel*>(u"level"_s)[1]->color(), Zor::primary);
      });
}

// The destructor sets motion to instant whatever it was before. Nesting two of these would
// therefore switch motion off for the rest of the outer scope.
struct MotionOn {
  explicit MotionOn(bool on = true) { Motion::setInstant(!on); }
  ~MotionOn() { Motion::setInstant(true); }
};

// With this attribute Qt treats the widget as visible without putting a window on the screen,
// which is enough for a value to roll.
template <typename W>
void showOffScreen(W& widget) {
  widget.setAttribute(Qt::WA_DontShowOnScreen);
  widget.show();
}

TEST(BatteryGauge, ANewValueRollsInOnlyBetweenValuesOnScreenWithMotion) {
  struct Case {
    const char* what;
    std::optional<BatteryReading> before;
    std::optional<BatteryReading> after;
    bool motion;
    bool onScreen;
    const char* rollsFrom;  // null: jumps
  };
  // The first two cases meet every condition for a roll, and each later one takes away a single
  // condition: motion, visibility, the old value or the new one.
  const Case cases[] = {
      {"a new percentage", reading(80), reading(85), true, true, "80%"},
      {"a percentage replacing a coarse level", reading(std::nullopt, Level::low), reading(15), true, true,
       "Low"},
      {"without motion", reading(80), reading(85), false, true, nullptr},
      {"off screen", reading(80), reading(85), true, false, nullptr},
      {"the first reading", std::nullopt, reading(85), true, true, nullptr},
      {"the reading gone", reading(80), std::nullopt, true, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BatteryGauge gauge(c.before, 20, 40);
    if (c.onScreen) showOffScreen(gauge);
    // Declared before setReading(), so that the case's motion setting is in force at the moment
    // the value changes.
    MotionOn motion(c.motion);
    gauge.setReading(c.after);
    // Only the painting is gradual: look() reports the new value at once, even while the old text
    // is still leaving.
    EXPECT_EQ(gauge.look(), BatteryGauge::gaugeLook(c.after, 20, 40)) << "the new value from the first frame";
    EXPECT_EQ(gauge.isRolling(), c.rollsFrom != nullptr);
    if (c.rollsFrom) EXPECT_EQ(gauge.rolledFrom(), QString::fromUtf8(c.rollsFrom));
    // A threshold that changes nothing shown leaves the roll alone.
    gauge.setThreshold(20);
    EXPECT_EQ(gauge.isRolling(), c.rollsFrom != nullptr);
  }
}

TEST(BatteryGauge, ARollMakesRoomForTheOldValueAndEndsOnTheNewOne) {
  MotionOn motion;
  BatteryGauge gauge(reading(100), 20, 40);
  showOffScreen(gauge);
  const QSize wide = gauge.sizeHint();
  // Going from 100% to 99% drops a digit, so the settled gauge is narrower than the rolling one,
  // which makes the change in width measurable.
  gauge.setReading(reading(99));
  ASSERT_TRUE(gauge.isRolling());
  EXPECT_EQ(gauge.sizeHint(), wide) << "the leaving 100% keeps its room";
  gauge.resize(gauge.sizeHint());
  // Grabbed before the event loop gets a turn to finish the roll, so the picture still differs
  // from the settled one.
  const QImage during = gauge.grab().toImage();
  QTRY_VERIFY_WITH_TIMEOUT(!gauge.isRolling(), 3000);

  BatteryGauge settled(reading(99), 20, 40);
  EXPECT_LT(settled.sizeHint().width(), wide.width());
  EXPECT_EQ(gauge.sizeHint(), settled.sizeHint());
  gauge.resize(gauge.sizeHint());
  settled.resize(settled.sizeHint());
  // Comparing with a gauge that never rolled shows that the roll leaves no trace in size or
  // pixels.
  EXPECT_EQ(gauge.grab().toImage(), settled.grab().toImage());
  // The rolling picture is wider, so it is cropped to the settled size. Images of unequal size
  // would differ whatever they showed.
  EXPECT_NE(during.copy(QRect(QPoint(), settled.size())), settled.grab().toImage());
}

// The levels shown, in order, read off the row's layout.
QStringList shownLevels(const BatteryPartsRow& row) {
  QCoreApplication::processEvents();  // new items show on the next turn, as in a window
  // Applies a pending layout now, as the positions read below would otherwise be the old ones.
  row.layout()->activate();
  QStringList texts;
  // Starts below zero so that a first item at x = 0 passes the order check.
  int lastX = -1;
  for (RollingText* level : row.levelViews()) {
    // Each label sits inside its own item, so its position is mapped to the row before it is
    // compared with the others.
    const int x = level->mapTo(&row, QPoint()).x();
    EXPECT_GT(x, lastX) << "items in the order of the parts";
    lastX = x;
    texts << level->text();
  }
  return texts;
}

TEST(BatteryPartsRow, KeepsAnItemPerPartSoANewLevelRollsIn) {
  BatteryPartsRow row(BatteryParts(60, 55, 90), 20, false);
  showOffScreen(row);
  const auto before = row.levelViews();
  {
    // This scope ends before the later setParts(), which is why the change to 40% at the end
    // jumps.
    MotionOn motion;
    row.setParts(BatteryParts(61, 55, 90));
    // The comparison is between pointers: a row that rebuilt its labels would have no old text to
    // roll from. It also keeps the pointers in before usable for the rest of the test.
    EXPECT_EQ(row.levelViews(), before) << "the same labels";
    EXPECT_EQ(shownLevels(row), (QStringList{u"61%"_s, u"55%"_s, u"90%"_s}));
    ASSERT_TRUE(before[0]->isRolling());
    // Only the left level changed, from 60 to 61, so it alone rolls while the right one at 55
    // stays still.
    EXPECT_EQ(before[0]->rolledFrom(), u"60%"_s);
    EXPECT_FALSE(before[1]->isRolling());
    QTRY_VERIFY_WITH_TIMEOUT(!before[0]->isRolling(), 3000);
  }
  BatteryPartsRow settled(BatteryParts(61, 55, 90), 20, false);
  showOffScreen(settled);
  EXPECT_EQ(row.grab().toImage(), settled.grab().toImage());

  // A new threshold recolours the kept items.
  row.setThreshold(70);
  EXPECT_EQ(row.levelViews(), before);
  // 61 is above the old threshold of 20 but below 70, so the same label turns to the danger
  // colour.
  EXPECT_EQ(row.levelViews()[0]->color(), Zor::danger);
  EXPECT_EQ(row.look(), BatteryPartsRow::partsRowLook(BatteryParts(61, 55, 90), 70, false));

  row.setParts(BatteryParts(40, 55, 90));
  EXPECT_FALSE(before[0]->isRolling()) << "without motion the level jumps";
  EXPECT_EQ(before[0]->text(), u"40%"_s);
}

TEST(BatteryPartsRow, PartsThatComeAndGoShowInTheirOrder) {
  const std::optional<int> none;
  struct Step {
    BatteryParts parts;
    QStringList levels;
    QString accessibleName;
  };
  // Each step changes the row the previous one left. The left earbud has to go in front of the
  // case already there, the right one between the two, then two parts leave at once, and finally
  // parts return to an empty row. Appending new items at the end would fail at the second step.
  const Step steps[] = {
      {BatteryParts(none, none, 15), {u"15%"_s}, u"Case 15%"_s},
      {BatteryParts(60, none, 15), {u"60%"_s, u"15%"_s}, u"Left earbud 60%, Case 15%"_s},
      {BatteryParts(60, 55, 15),
       {u"60%"_s, u"55%"_s, u"15%"_s},
       u"Left earbud 60%, Right earbud 55%, Case 15%"_s},
      {BatteryParts(none, 55, none), {u"55%"_s}, u"Right earbud 55%"_s},
      {BatteryParts(), {}, QString()},
      {BatteryParts(70, 65, none), {u"70%"_s, u"65%"_s}, u"Left earbud 70%, Right earbud 65%"_s},
  };
  MotionOn motion;
  BatteryPartsRow row(BatteryParts(), 20, true);
  showOffScreen(row);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.accessibleName.toStdString());
    row.setParts(step.parts);
    // The row is not in a layout that would resize it, so it is fitted to its new items before
    // their positions are read.
    row.adjustSize();
    EXPECT_EQ(shownLevels(row), step.levels);
    EXPECT_EQ(row.accessibleName(), step.accessibleName);
    const auto items = BatteryPartsRow::partsRowLook(step.parts, 20, true).items;
    const auto levels = row.levelViews();
    // A mismatch stops the test here, before the loop indexes both lists.
    ASSERT_EQ(levels.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
      EXPECT_EQ(levels[i]->parentWidget()->toolTip(), items[i].toolTip);
    // The search covers all descendants, so a label that was merely hidden or dropped from the
    // layout would still be counted.
    EXPECT_EQ(row.findChildren<RollingText*>().size(), qsizetype(items.size())) << "gone parts leave nothing";
  }
}

}  // namespace
}  // namespace zor
