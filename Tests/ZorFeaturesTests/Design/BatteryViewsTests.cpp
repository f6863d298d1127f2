#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Design/BatteryViews.h"
#include "ZorFeatures/Design/ZorLabel.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Charging = BatteryReading::ChargingState;
using Level = BatteryReading::CoarseLevel;
using Precision = BatteryReading::Precision;
using Part = BatteryParts::Part;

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
        const DynamicColor fills[] = {Zor::ink, Zor::warning, Zor::danger, Zor::success};
        for (int i = 0; i < 4; ++i) {
          const QRectF bar = gauges[i]->barRect().translated(gauges[i]->pos());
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
        ASSERT_EQ(rows.size(), 2);
        const auto levels = rows[1]->findChildren<ZorLabel*>(u"level"_s);
        ASSERT_EQ(levels.size(), 3);
        EXPECT_EQ(levels[2]->color(), Zor::warning);
        EXPECT_EQ(levels[2]->text(), u"30%"_s);
        EXPECT_EQ(rows[0]->findChildren<ZorLabel*>(u"level"_s)[1]->color(), Zor::primary);
      });
}

}  // namespace
}  // namespace zor
