/*
 * Checks how a battery reading is normalized, shown, compared and judged low. A reading may carry
 * a percent, a coarse level, both or neither, and its precision decides which one counts. Readings
 * are built through one helper with a fixed time and source, so that two built alike are equal.
 */
#include <gtest/gtest.h>

#include "ZorCore/Model/BatteryReading.h"

namespace zor {
namespace {

using Level = BatteryReading::CoarseLevel;
using Charging = BatteryReading::ChargingState;
using Precision = BatteryReading::Precision;

// A fixed moment, since the timestamp takes part in equality.
const QDateTime kTime = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);

BatteryReading reading(std::optional<int> percent, std::optional<Level> level = std::nullopt,
                       Precision precision = Precision::percentage,
                       Charging charging = Charging::discharging) {
  return BatteryReading(percent, level, charging, BatteryReading::Source::vendorProtocol("drv"), precision,
                        kTime);
}

// Values outside 0 to 100 are pulled to the nearer end, while an absent percent stays absent and
// doesn't become 0.
TEST(BatteryReading, PercentIsClamped) {
  EXPECT_EQ(reading(150).percent, 100);
  EXPECT_EQ(reading(-5).percent, 0);
  EXPECT_EQ(reading(0).percent, 0);
  EXPECT_EQ(reading(std::nullopt).percent, std::nullopt);
}

// The percent comes first, marked as approximate when the precision is coarse; then the level's
// name; then "?".
TEST(BatteryReading, DisplayValue) {
  EXPECT_EQ(reading(42).displayValue(), "42%");
  EXPECT_EQ(reading(42, std::nullopt, Precision::coarseLevel).displayValue(), QString::fromUtf8("≈42%"));
  EXPECT_EQ(reading(std::nullopt, Level::low).displayValue(), "Low");
  EXPECT_EQ(reading(std::nullopt).displayValue(), "?");
}

TEST(BatteryReading, IsLow) {
  struct Case {
    std::optional<int> percent;
    std::optional<Level> level;
    Precision precision;
    Charging charging;
    int threshold;
    bool low;
  };
  // Charging is never low here, even at 3%, but full is judged like any other state. With coarse
  // precision a level decides alone: 90% with level low is low at threshold 0. Otherwise the
  // percent is compared, threshold included, so 20 is low at 20 and 21 isn't. Without a percent
  // the level stands in: critical is low at 20 but not at 3. With neither, nothing is low.
  const Case cases[] = {
      {3, std::nullopt, Precision::percentage, Charging::charging, 20, false},
      {10, std::nullopt, Precision::percentage, Charging::full, 20, true},
      {10, std::nullopt, Precision::percentage, Charging::unknown, 20, true},
      {20, std::nullopt, Precision::percentage, Charging::discharging, 20, true},
      {21, std::nullopt, Precision::percentage, Charging::discharging, 20, false},
      {10, Level::good, Precision::coarseLevel, Charging::discharging, 100, false},
      {90, Level::low, Precision::coarseLevel, Charging::error, 0, true},
      {10, std::nullopt, Precision::coarseLevel, Charging::discharging, 10, true},
      {10, std::nullopt, Precision::coarseLevel, Charging::discharging, 9, false},
      {std::nullopt, Level::critical, Precision::percentage, Charging::discharging, 3, false},
      {std::nullopt, Level::critical, Precision::percentage, Charging::discharging, 20, true},
      {std::nullopt, std::nullopt, Precision::percentage, Charging::discharging, 100, false},
  };
  for (const auto& c : cases) {
    // The message prints -1 for an absent percent, which clamping keeps from being a real value.
    EXPECT_EQ(reading(c.percent, c.level, c.precision, c.charging).isLow(c.threshold), c.low)
        << c.percent.value_or(-1) << " level " << (c.level ? rawValue(*c.level).toStdString() : "-")
        << " threshold " << c.threshold;
  }
}

// A level alone is mapped to a percent, good to 50, but a measured percent wins: 7 stays 7 even
// beside level full.
TEST(BatteryReading, ComparablePercent) {
  EXPECT_EQ(reading(std::nullopt, Level::good).comparablePercent(), 50);
  EXPECT_EQ(reading(7, Level::full).comparablePercent(), 7);
  EXPECT_EQ(reading(std::nullopt).comparablePercent(), std::nullopt);
}

TEST(BatteryReading, EqualityIncludesTimestampAndSource) {
  const BatteryReading a = reading(50);
  BatteryReading b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));
  b.timestamp = kTime.addSecs(1);
  EXPECT_NE(a, b);
  // Reset to the original, so that the next difference is the source alone.
  b = a;
  b.source = BatteryReading::Source::vendorProtocol("other");
  EXPECT_NE(a, b);
  b.source = BatteryReading::Source::operatingSystem();
  EXPECT_NE(a, b);
}

TEST(BatteryReading, NamesAndRawTexts) {
  // Levels are ordered from empty to full, so the order of the enumerators matters.
  EXPECT_LT(Level::critical, Level::low);
  EXPECT_LT(Level::good, Level::full);
  EXPECT_EQ(displayName(Charging::discharging), "On battery");
  EXPECT_EQ(displayName(Charging::full), "Fully charged");
  EXPECT_EQ(fromRaw<Charging>(u"error"), Charging::error);
  EXPECT_EQ(fromRaw<Precision>(u"coarseLevel"), Precision::coarseLevel);
  EXPECT_EQ(fromRaw<Level>(u"medium"), std::nullopt);
  EXPECT_EQ(BatteryReading::Source::operatingSystem().displayName(), "macOS");
  EXPECT_EQ(BatteryReading::Source::vendorProtocol("x").detailText(), "Read from the device by Zorvane");
}

}  // namespace
}  // namespace zor
