#pragma once

// The arithmetic behind the equalizer graph and its sliders, apart from any widget so that tables
// can check it: scales, positions, the band a drag picks, the gain or value under the pointer, and
// the texts the controls show.
//
//   CurveGeometry g(QSizeF(width(), height()), gains);
//   const int band = g.nearestBand(press.x());
//   if (auto gain = g.gainAt(move.y())) onChange(band, *gain);

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace zor {

// A gain set from a control: a whole number of dB, halves away from zero, within −24 … +24.
int wholeGain(double gain);
// Halves away from zero.
double roundHalfAway(double value);

// Lists of band gains as vectors, so the graph can move from one curve to another: a missing entry
// counts as 0, so lists of different lengths combine.
struct GainVector {
  std::vector<double> values;

  static GainVector zero() { return {}; }
  GainVector& operator+=(const GainVector& other);
  GainVector& operator-=(const GainVector& other);
  friend GainVector operator+(GainVector a, const GainVector& b) { return a += b; }
  friend GainVector operator-(GainVector a, const GainVector& b) { return a -= b; }
  GainVector scaled(double factor) const;
  double magnitudeSquared() const;
  bool operator==(const GainVector&) const = default;
};

// The graph of W × H points: a dB scale of ±range with 10-point insets at top and bottom, and a
// log-frequency axis where each band owns a column of W ÷ N and its handle sits in the middle.
class CurveGeometry {
 public:
  static constexpr double inset = 10;  // above +range and below −range
  static constexpr double pad = 10;    // background beyond the outer band columns
  static constexpr double handleSize = 12;

  // `frequencies` ascending and not empty (the ten user bands unless given).
  CurveGeometry(QSizeF size, std::span<const double> gains, std::span<const double> frequencies = {});

  // 12 while every gain is within ±12 (also for none), else 24.
  static double rangeFor(std::span<const double> gains);
  double range() const { return range_; }
  double margin() const;
  double plotWidth() const;
  // Where a frequency lies across, and a gain up and down (a graph too low to plot puts every gain
  // on its middle).
  double x(double frequency) const;
  double y(double gain) const;
  // The gain under the pointer at `y`, as a control sets it; none while the graph is too low to
  // have a scale (H ≤ 20).
  std::optional<int> gainAt(double y) const;
  // The band whose handle is nearest to `x`; on a tie the lower band.
  int nearestBand(double x) const;
  // Centre of band i's handle for the gain it shows.
  QPointF handleCentre(std::size_t band, double gain) const;
  // The rounded rectangle behind the plot.
  QRectF background() const;

  struct GridLine {
    double gain;
    QString label;  // "+12", "0", "−6" …
    bool isZero;
    bool operator==(const GridLine&) const = default;
  };
  // −R, −R/2, 0, +R/2, +R.
  std::vector<GridLine> gridLines() const;
  // One point per 2 points of plot width (at least the two ends once the plot is 2 points wide) of
  // the filter chain's response, clamped to the scale.
  std::vector<QPointF> responsePoints(std::span<const double> filterGains) const;

  // "32 0 dB, 64 3 dB, …", the fraction of each gain dropped.
  static QString accessibilityValue(std::span<const double> gains);

 private:
  QSizeF size_;
  std::vector<double> frequencies_;
  double range_;
};

// A vertical slider of `height` points over lo … hi: a 16-point thumb travelling height − 16 between
// 8-point insets. A range of one value (lo == hi) or a slider too low to travel keeps the thumb in
// the middle and ignores the pointer.
class SliderGeometry {
 public:
  static constexpr double width = 28;
  static constexpr double thumb = 16;

  SliderGeometry(double lo, double hi, double height);

  double travel() const;
  bool isFixed() const;
  double thumbY(double value) const;
  double zeroY() const { return thumbY(0); }
  // The value under the pointer: whole, halves away from zero, within lo … hi; none while fixed.
  std::optional<double> valueAt(double y) const;
  // One arrow-key step from `value` (+1 or −1), within lo … hi.
  double stepped(double value, int direction) const;

  // "+3", "+0" for 0.4, "0", "−5": the fraction dropped, a plus sign for values above 0.
  static QString readout(double value);
  // "3 dB", the fraction dropped.
  static QString accessibilityValue(double value);

 private:
  double lo_;
  double hi_;
  double height_;
};

}  // namespace zor
