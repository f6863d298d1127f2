/*
 * Checks the arithmetic that turns gains, frequencies and pointer positions into points and back,
 * without creating a widget. CurveGeometry chooses a scale of ±12 or ±24 dB from the gains, and
 * its positions, grid labels and pointer readings follow from that scale and the size.
 * SliderGeometry does the same for a single value on a vertical track, and GainVector adds,
 * subtracts and scales lists of gains. Most cases use a 500 by 190 graph, whose plot is 450 by 170
 * points and starts at (25, 10).
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>

#include "ZorFeatures/Audio/CurveGeometry.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;

std::vector<double> tenOf(double gain) {
  return std::vector<double>(10, gain);
}

// Exactly 12 in either direction keeps ±12, and one gain beyond it is enough for ±24: {0, 12.5}
// gives 24. No gains at all give ±12.
TEST(CurveGeometry, ScaleWidensOnlyBeyondTwelve) {
  struct Case {
    std::vector<double> gains;
    double range;
  };
  const Case cases[] = {
      {{}, 12},        {tenOf(0), 12}, {tenOf(12), 12}, {tenOf(-12), 12},
      {{0, 12.5}, 24}, {{-13}, 24},    {tenOf(24), 24},
  };
  for (const Case& c : cases) EXPECT_EQ(CurveGeometry::rangeFor(c.gains), c.range);

  // Five lines sit at the ends, the halves and zero of the scale, so their spacing doubles from 6
  // to 12 dB with it.
  auto labels = [](const std::vector<double>& gains) {
    QStringList out;
    for (const auto& line : CurveGeometry(QSizeF(500, 190), gains).gridLines()) out << line.label;
    return out;
  };
  EXPECT_EQ(labels(tenOf(3)), (QStringList{u"-12"_s, u"-6"_s, u"0"_s, u"+6"_s, u"+12"_s}));
  EXPECT_EQ(labels({-13}), (QStringList{u"-24"_s, u"-12"_s, u"0"_s, u"+12"_s, u"+24"_s}));
}

TEST(CurveGeometry, PositionsFollowTheColumnsAndTheScale) {
  const CurveGeometry g(QSizeF(500, 190), tenOf(0));
  EXPECT_DOUBLE_EQ(g.margin(), 25);
  EXPECT_DOUBLE_EQ(g.plotWidth(), 450);
  EXPECT_DOUBLE_EQ(g.x(32), 25);
  EXPECT_DOUBLE_EQ(g.x(16000), 475);
  // Frequencies are spaced by logarithm between 32 and 16000, a ratio of 500. 1000 Hz lies at ln
  // 31.25 / ln 500, about 0.554 of the width, near x 274.
  EXPECT_NEAR(g.x(1000), 25 + 450 * std::log(1000.0 / 32) / std::log(500.0), 1e-9);
  EXPECT_DOUBLE_EQ(g.y(12), 10);
  EXPECT_DOUBLE_EQ(g.y(-12), 180);
  EXPECT_DOUBLE_EQ(g.y(0), 95);
  EXPECT_EQ(g.background(), QRectF(15, 0, 470, 190));
}

TEST(CurveGeometry, GainUnderThePointerIsWholeAndWithinTwentyFour) {
  const CurveGeometry g(QSizeF(500, 190), tenOf(0));  // ±12 over 170 points
  struct Case {
    double y;
    int gain;
  };
  // 24 dB over 170 points is about 7.08 points per dB. At y -200 the distance above the zero line
  // is 295 points, or 41.6 dB, which is cut to 24.
  const Case cases[] = {
      {95, 0},
      {10, 12},
      {180, -12},
      {-200, 24},  // far above the plot: beyond the scale, never beyond 24
      {400, -24},
      {95 - 170.0 / 24 * 0.5, 1},  // +0.5 dB rounds away from zero
      {95 + 170.0 / 24 * 0.5, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(g.gainAt(c.y), c.gain) << c.y;
}

TEST(CurveGeometry, TinyGraphsHaveNoScaleAndPlotNothing) {
  // The plot leaves 10 points free above and below, so a height of 20 has nothing left to divide
  // by. Every gain then sits at half the height.
  for (double h : {0.0, 12.0, 20.0}) {
    const CurveGeometry g(QSizeF(500, h), tenOf(0));
    EXPECT_EQ(g.gainAt(5), std::nullopt) << h;
    EXPECT_TRUE(std::isfinite(g.y(6))) << h;
    EXPECT_DOUBLE_EQ(g.y(6), h / 2);
  }
  // Narrower than 2 points of plot: no response, and no division by a zero width.
  EXPECT_TRUE(CurveGeometry(QSizeF(2, 190), tenOf(0)).responsePoints(std::vector<double>(31, 3.0)).empty());
  EXPECT_EQ(CurveGeometry(QSizeF(0, 190), tenOf(0)).nearestBand(0), 0);
}

TEST(CurveGeometry, NearestBandPrefersTheLowerOnATie) {
  const CurveGeometry g(QSizeF(500, 190), tenOf(0));
  const double x3 = g.x(250);
  const double x4 = g.x(500);
  EXPECT_EQ(g.nearestBand((x3 + x4) / 2), 3);
  EXPECT_EQ(g.nearestBand((x3 + x4) / 2 + 0.01), 4);
  EXPECT_EQ(g.nearestBand(-100), 0);
  EXPECT_EQ(g.nearestBand(10'000), 9);
  // A third argument replaces the ten standard frequencies, and the index returned refers to that
  // list.
  const double one[] = {1000};
  EXPECT_EQ(CurveGeometry(QSizeF(500, 190), tenOf(0), one).nearestBand(400), 0);
}

TEST(CurveGeometry, ResponseStaysOnTheScale) {
  const CurveGeometry g(QSizeF(500, 190), tenOf(0));
  // A chain far beyond ±12 is drawn on the scale's edge.
  const auto points = g.responsePoints(std::vector<double>(31, 20.0));
  // One point per 2-point step plus the starting point: 225 + 1. The 31 response values are spread
  // over them.
  ASSERT_EQ(points.size(), 226u);  // 450 / 2 segments
  EXPECT_DOUBLE_EQ(points.front().x(), 25);
  EXPECT_DOUBLE_EQ(points.back().x(), 475);
  for (const QPointF& p : points) {
    EXPECT_GE(p.y(), 10 - 1e-9);
    EXPECT_LE(p.y(), 180 + 1e-9);
  }
  EXPECT_DOUBLE_EQ(points[points.size() / 2].y(), 10);
  // A flat chain lies on the zero line.
  for (const QPointF& p : g.responsePoints(std::vector<double>(31, 0.0))) EXPECT_DOUBLE_EQ(p.y(), 95);
}

// Texts cut the fraction off instead of rounding: 2.7 reads 2 and -3.9 reads -3.
TEST(CurveGeometry, Texts) {
  std::vector<double> gains = tenOf(0);
  gains[0] = 2.7;
  gains[1] = -3.9;
  EXPECT_TRUE(CurveGeometry::accessibilityValue(gains).startsWith(u"32 2 dB, 64 -3 dB, 125 0 dB"_s));
  EXPECT_TRUE(CurveGeometry::accessibilityValue(gains).endsWith(u"16K 0 dB"_s));
  EXPECT_EQ(CurveGeometry::accessibilityValue(std::vector<double>{1, 2}), u"32 1 dB, 64 2 dB"_s);

  struct Case {
    double value;
    const char16_t* readout;
  };
  // The plus sign depends on the exact value, the digits on the cut one. So 0.4 reads "+0", while
  // -0.4 reads "0" without a minus.
  const Case cases[] = {{3, u"+3"}, {0.4, u"+0"}, {0, u"0"}, {-0.4, u"0"}, {-5.9, u"-5"}};
  for (const Case& c : cases) EXPECT_EQ(SliderGeometry::readout(c.value), QString::fromUtf16(c.readout));
  EXPECT_EQ(SliderGeometry::accessibilityValue(-2.6), u"-2 dB"_s);
}

TEST(SliderGeometry, ThumbAndPointer) {
  // The thumb's centre stays 8 points from either end, leaving 130 - 16 = 114 points for 48 dB, or
  // 2.375 points per dB.
  const SliderGeometry s(-24, 24, 130);  // travel 114
  EXPECT_DOUBLE_EQ(s.thumbY(24), 8);
  EXPECT_DOUBLE_EQ(s.thumbY(-24), 122);
  EXPECT_DOUBLE_EQ(s.zeroY(), 65);
  struct Case {
    double y;
    double value;
  };
  const Case cases[] = {{8, 24}, {122, -24}, {65, 0}, {-50, 24}, {500, -24}, {65 - 114.0 / 48 * 0.5, 1}};
  for (const Case& c : cases) EXPECT_EQ(s.valueAt(c.y), c.value) << c.y;
  // Steps are clamped to the range: 23.5 + 1 would be 24.5 and becomes 24.
  EXPECT_EQ(s.stepped(24, 1), 24);
  EXPECT_EQ(s.stepped(23.5, 1), 24);
  EXPECT_EQ(s.stepped(-24, -1), -24);
  EXPECT_EQ(s.stepped(2.5, -1), 1.5);  // the step adds to the unrounded value
}

TEST(SliderGeometry, OneValueRangesAndShortSlidersCentreTheThumbAndIgnoreThePointer) {
  // The first has no range to divide by; the other two have no travel, since 16 points are used up
  // by the 8 at either end.
  for (const SliderGeometry& s :
       {SliderGeometry(5, 5, 150), SliderGeometry(-6, 6, 16), SliderGeometry(-6, 6, 4)}) {
    EXPECT_TRUE(s.isFixed());
    EXPECT_EQ(s.valueAt(20), std::nullopt);
    EXPECT_TRUE(std::isfinite(s.thumbY(5)));
  }
  EXPECT_DOUBLE_EQ(SliderGeometry(5, 5, 150).thumbY(5), 75);
  EXPECT_EQ(SliderGeometry(5, 5, 150).stepped(5, 1), 5);
}

TEST(GainVector, Arithmetic) {
  // The shorter vector counts as if padded with zeros, so {1} - {1, 2, 3} is {0, -2, -3}. Zero is
  // the empty vector. Equality does not pad: {1} differs from {1, 0}.
  const GainVector a{{1, 2, 3}};
  const GainVector b{{1}};
  EXPECT_EQ(a + b, GainVector({{2, 2, 3}}));
  EXPECT_EQ(b - a, GainVector({{0, -2, -3}}));
  EXPECT_EQ(GainVector::zero() + GainVector::zero(), GainVector::zero());
  EXPECT_TRUE((GainVector::zero() + GainVector::zero()).values.empty());
  EXPECT_EQ(GainVector({{3, 4}}).magnitudeSquared(), 25);
  EXPECT_EQ(a.scaled(0.5), GainVector({{0.5, 1, 1.5}}));
  EXPECT_NE(GainVector({{1}}), GainVector({{1, 0}}));
}

}  // namespace
}  // namespace zor
