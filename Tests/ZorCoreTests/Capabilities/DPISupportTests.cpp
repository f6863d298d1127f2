/*
 * Checks which DPI values a device accepts, described either by a stepped range or by an explicit
 * list. contains() decides whether a value is accepted, nearest() moves a requested value to an
 * accepted one, and bounds() gives the outer limits. The tests tie the first two together:
 * whatever nearest() returns must pass contains(), also at the limits of 64-bit integers.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ZorCore/Capabilities/DPISupport.h"

namespace zor {
namespace {

// Accepts 400, 450, 500 and so on up to 4000. Steps count from the minimum, not from zero.
const DPISupport kRange = DPISupport::range(400, 4000, 50);

TEST(DPISupport, RangeAcceptsOnlyStepsBetweenMinAndMax) {
  for (std::int64_t v : {400, 450, 4000}) EXPECT_TRUE(kRange.contains(v)) << v;
  for (std::int64_t v : {425, 350, 4050, 399}) EXPECT_FALSE(kRange.contains(v)) << v;
}

TEST(DPISupport, ListAcceptsItsValues) {
  const auto list = DPISupport::list({800, 1600, 1200});
  EXPECT_TRUE(list.contains(1200));
  EXPECT_FALSE(list.contains(1000));
  EXPECT_FALSE(DPISupport::list({}).contains(0));
}

struct NearestCase {
  DPISupport support;
  std::int64_t value;
  std::optional<std::int64_t> expected;
};

TEST(DPISupport, NearestSnapsToAnAcceptedValue) {
  // For 425 the offset from 400 is 25, half a step, so it goes up to 450. For -86 in the range
  // from -100 by 30 the offset is 14, less than half a step, so the result is -100. A maximum that
  // is off the grid, such as 4010, is never returned: the last full step, 4000, is.
  const NearestCase cases[] = {
      {kRange, 425, 450},  // a half rounds away from zero
      {kRange, 424, 400},
      {kRange, 100, 400},
      {kRange, 5000, 4000},
      {DPISupport::range(400, 4010, 50), 4010, 4000},
      // 4040 rounds up to 4050, past max; the range does not contain 4040 itself.
      {DPISupport::range(400, 4040, 50), 4040, 4000},
      {DPISupport::range(400, 4040, 50), 9999, 4000},
      {DPISupport::range(400, 4040, 50), 4024, 4000},
      {DPISupport::range(-100, 100, 30), -86, -100},
      {DPISupport::range(400, 400, 50), 1000, 400},
      {DPISupport::range(400, 4000, 0), 1000, std::nullopt},
      {DPISupport::range(400, 4000, -50), 1000, std::nullopt},
      {DPISupport::list({800, 1600, 1200}), 1000, 800},  // tie: the first in the list
      {DPISupport::list({800, 1600, 1200}), 1401, 1600},
      {DPISupport::list({}), 1000, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = c.support.nearest(c.value);
    EXPECT_EQ(got, c.expected) << c.value;
    if (got) EXPECT_TRUE(c.support.contains(*got)) << c.value << " -> " << *got;
  }
}

TEST(DPISupport, ExtremeRangesDoNotOverflow) {
  constexpr auto lo = std::numeric_limits<std::int64_t>::min();
  constexpr auto hi = std::numeric_limits<std::int64_t>::max();
  const auto wide = DPISupport::range(lo, hi, 1);
  EXPECT_TRUE(wide.contains(hi));
  EXPECT_TRUE(wide.contains(lo));
  // From lo, one step of hi lands on -1 and a second on hi - 1; a third would pass the maximum.
  // The span hi - lo is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed one.
  const auto coarse = DPISupport::range(lo, hi, hi);  // accepts lo, -1 and hi - 1
  EXPECT_TRUE(coarse.contains(hi - 1));
  EXPECT_FALSE(coarse.contains(hi));
  for (std::int64_t v : {lo, std::int64_t{0}, hi}) {
    const auto n = coarse.nearest(v);
    ASSERT_TRUE(n.has_value());
    EXPECT_TRUE(coarse.contains(*n)) << v << " -> " << *n;
  }
  EXPECT_EQ(coarse.nearest(hi), hi - 1);
  // The distance 2^63 does not fit a signed 64-bit integer. If it wrapped to a negative number, hi
  // would look closer than lo.
  EXPECT_EQ(DPISupport::list({lo, hi}).nearest(-1), lo);  // distances of 2^63 - 1 and 2^63
}

TEST(DPISupport, Bounds) {
  EXPECT_EQ(kRange.bounds(), (ClosedRange<std::int64_t>{400, 4000}));
  // A step of 0 accepts nothing, yet the bounds stay.
  const auto stuck = DPISupport::range(400, 4000, 0);
  EXPECT_EQ(stuck.bounds(), (ClosedRange<std::int64_t>{400, 4000}));
  EXPECT_FALSE(stuck.contains(400));
  // The list is unsorted, so its bounds are the smallest and largest values, not the first and
  // last: 1200 stands at the end, yet the upper bound is 1600.
  EXPECT_EQ(DPISupport::list({800, 1600, 1200}).bounds(), (ClosedRange<std::int64_t>{800, 1600}));
  EXPECT_EQ(DPISupport::list({}).bounds(), std::nullopt);
}

}  // namespace
}  // namespace zor
