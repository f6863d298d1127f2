/*
 * Converts between what the equalizer controls mean and where they are drawn: gain to height,
 * frequency to horizontal position, slider value to thumb position, and pointer positions back to
 * values. A CurveGeometry fixes its dB scale and band list when it is built, so a caller needs a
 * new one once the size or the gains change. GainVector supplies the arithmetic for blending two
 * curves.
 */
#include "ZorFeatures/Audio/CurveGeometry.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "ZorCore/Audio/EqualizerPresetLibrary.h"
#include "ZorCore/Audio/EqualizerResponse.h"

namespace zor {
namespace {

constexpr double maxGain = 24;

// A gain shown as a whole number: the fraction dropped.
long long truncated(double value) {
  // NaN and infinities become 0, since converting them to an integer is undefined. The integer
  // also has no negative zero, so −0.4 reads "0".
  return std::isfinite(value) ? static_cast<long long>(std::trunc(value)) : 0;
}

double entry(const std::vector<double>& values, std::size_t i) {
  return i < values.size() ? values[i] : 0;
}

}  // namespace

double roundHalfAway(double value) {
  return std::round(value);  // std::round rounds halves away from zero
}

int wholeGain(double gain) {
  // Clamping comes first and bounds what is cast: 30 becomes 24, −3.5 becomes −4.
  return static_cast<int>(roundHalfAway(std::clamp(gain, -maxGain, maxGain)));
}

// The result takes the longer length: {1, 2} += {3} gives {4, 2}.
GainVector& GainVector::operator+=(const GainVector& other) {
  const std::size_t n = std::max(values.size(), other.values.size());
  values.resize(n, 0);
  for (std::size_t i = 0; i < n; ++i) values[i] += entry(other.values, i);
  return *this;
}

GainVector& GainVector::operator-=(const GainVector& other) {
  const std::size_t n = std::max(values.size(), other.values.size());
  values.resize(n, 0);
  for (std::size_t i = 0; i < n; ++i) values[i] -= entry(other.values, i);
  return *this;
}

GainVector GainVector::scaled(double factor) const {
  GainVector out = *this;
  for (double& v : out.values) v *= factor;
  return out;
}

double GainVector::magnitudeSquared() const {
  double sum = 0;
  for (double v : values) sum += v * v;
  return sum;
}

// ---- CurveGeometry ----------------------------------------------------------------------------------

CurveGeometry::CurveGeometry(QSizeF size, std::span<const double> gains, std::span<const double> frequencies)
    : size_(size), range_(rangeFor(gains)) {
  // The list is copied, so the span need not outlive the constructor. It must not end up empty:
  // margin() divides by its size and x() reads its first and last entries.
  if (frequencies.empty()) {
    frequencies_.assign(EqualizerPresetLibrary::frequencies.begin(),
                        EqualizerPresetLibrary::frequencies.end());
  } else {
    frequencies_.assign(frequencies.begin(), frequencies.end());
  }
}

double CurveGeometry::rangeFor(std::span<const double> gains) {
  return std::all_of(gains.begin(), gains.end(), [](double g) { return std::abs(g) <= 12; }) ? 12 : 24;
}

double CurveGeometry::margin() const {
  // Half a band's column: 584 wide with 10 bands gives 29.2, leaving a plot width of 525.6.
  return size_.width() / (2.0 * double(frequencies_.size()));
}

double CurveGeometry::plotWidth() const {
  return std::max(0.0, size_.width() - 2 * margin());
}

double CurveGeometry::x(double frequency) const {
  const double f0 = frequencies_.front();
  const double fN = frequencies_.back();
  // One band (or equal ends) has no span: its handle sits in the middle.
  if (!(fN > f0) || frequency <= 0) return margin() + plotWidth() / 2;
  // Equal frequency ratios take equal distances: between ends of 100 and 10000, 1000 lies halfway.
  return margin() + plotWidth() * std::log(frequency / f0) / std::log(fN / f0);
}

double CurveGeometry::y(double gain) const {
  const double h = size_.height() - 2 * inset;
  if (h <= 0) return size_.height() / 2;
  // At height 190 and range 12, h is 170: +12 lands on 10, 0 on 95, −12 on 180. A gain beyond the
  // range lands past the insets, so responsePoints() clamps before calling this.
  return inset + h * (1 - (gain + range_) / (2 * range_));
}

std::optional<int> CurveGeometry::gainAt(double y) const {
  const double h = size_.height() - 2 * inset;
  if (h <= 0 || !std::isfinite(y)) return std::nullopt;
  // Inverse of y(), but limited to ±24 and not to the current range. At height 190 and range 12, y
  // = −75 gives 24, so a drag past the top can exceed 12; a geometry then built from that gain has
  // range 24.
  const double gain = (1 - (y - inset) / h) * 2 * range_ - range_;
  return wholeGain(gain);
}

int CurveGeometry::nearestBand(double atX) const {
  if (frequencies_.size() < 2) return 0;
  int best = 0;
  double bestDistance = std::abs(x(frequencies_[0]) - atX);
  for (std::size_t i = 1; i < frequencies_.size(); ++i) {
    const double d = std::abs(x(frequencies_[i]) - atX);
    if (d < bestDistance) {
      best = int(i);
      bestDistance = d;
    }
  }
  return best;
}

QPointF CurveGeometry::handleCentre(std::size_t band, double gain) const {
  return {x(frequencies_[std::min(band, frequencies_.size() - 1)]), y(gain)};
}

QRectF CurveGeometry::background() const {
  const double m = margin();
  return QRectF(QPointF(m - pad, 0), QPointF(size_.width() - m + pad, size_.height()));
}

std::vector<CurveGeometry::GridLine> CurveGeometry::gridLines() const {
  std::vector<GridLine> lines;
  for (double g : {-range_, -range_ / 2, 0.0, range_ / 2, range_}) {
    const QString number = QString::number(truncated(g));
    lines.push_back({g, g > 0 ? QStringLiteral("+") + number : number, g == 0});
  }
  return lines;
}

std::vector<QPointF> CurveGeometry::responsePoints(std::span<const double> filterGains) const {
  const double p = plotWidth();
  // A plot 525.6 wide gets 262 segments and 263 points. A single band leaves no plot width and so
  // returns no points.
  const auto segments = static_cast<long long>(std::floor(p / 2));
  std::vector<QPointF> points;
  if (segments <= 0) return points;
  const double f0 = frequencies_.front();
  const double fN = frequencies_.back();
  const auto& filters = EqualizerResponse::filterFrequencies();
  const std::size_t n = std::min(filters.size(), filterGains.size());
  points.reserve(std::size_t(segments) + 1);
  for (long long j = 0; j <= segments; ++j) {
    const double t = double(j) / double(segments);
    // Frequencies grow by a constant ratio, which spaces the points evenly on the log axis; their
    // horizontal position can then come from t directly.
    const double f = f0 * std::pow(fN / f0, t);
    double d = EqualizerResponse::responseDB(f, std::span(filters).first(n), filterGains.first(n),
                                             EqualizerResponse::filterBandwidthOctaves, 0, 48000);
    d = std::isfinite(d) ? std::clamp(d, -range_, range_) : 0;
    points.emplace_back(margin() + p * t, y(d));
  }
  return points;
}

QString CurveGeometry::accessibilityValue(std::span<const double> gains) {
  const QStringList& labels = EqualizerPresetLibrary::bandLabels();
  QStringList items;
  const std::size_t n = std::min(gains.size(), std::size_t(labels.size()));
  for (std::size_t i = 0; i < n; ++i) {
    items << QStringLiteral("%1 %2 dB").arg(labels[qsizetype(i)]).arg(truncated(gains[i]));
  }
  return items.join(QStringLiteral(", "));
}

// ---- SliderGeometry ---------------------------------------------------------------------------------

SliderGeometry::SliderGeometry(double lo, double hi, double height)
    : lo_(std::min(lo, hi)), hi_(std::max(lo, hi)), height_(height) {}

double SliderGeometry::travel() const {
  return std::max(0.0, height_ - thumb);
}

bool SliderGeometry::isFixed() const {
  // Guards the divisions by hi − lo in thumbY() and by travel() in valueAt().
  return !(hi_ > lo_) || travel() <= 0;
}

double SliderGeometry::thumbY(double value) const {
  if (isFixed()) return height_ / 2;
  return (1 - (value - lo_) / (hi_ - lo_)) * travel() + thumb / 2;
}

std::optional<double> SliderGeometry::valueAt(double y) const {
  if (isFixed() || !std::isfinite(y)) return std::nullopt;
  // Inverse of thumbY(). For −24 … 24 and height 130, y = 36.5 gives 12. Rounding precedes the
  // clamp, so an upper limit of 2.5 is returned as 2.5 rather than 3.
  const double v = lo_ + (hi_ - lo_) * (1 - (y - thumb / 2) / travel());
  return std::clamp(roundHalfAway(v), lo_, hi_);
}

double SliderGeometry::stepped(double value, int direction) const {
  // The fraction is kept: 2.5 steps up to 3.5, while 23.5 under a limit of 24 stops at 24.
  return std::clamp(value + direction, lo_, hi_);
}

QString SliderGeometry::readout(double value) {
  const QString number = QString::number(truncated(value));
  return value > 0 ? QStringLiteral("+") + number : number;
}

QString SliderGeometry::accessibilityValue(double value) {
  return QStringLiteral("%1 dB").arg(truncated(value));
}

}  // namespace zor
