/*
 * Maps pointer positions and arrow keys to values and paints the track and thumb from the value
 * last set. Input never writes value_ itself: it goes through ask() to the change callback, and
 * the thumb moves only once the owner answers with setValue(). valueAt() and thumbX() are the two
 * directions of one mapping, in which the thumb's centre travels from half a thumb inside one edge
 * to half a thumb inside the other.
 */
#include "ZorFeatures/Audio/LevelSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "ZorFeatures/Audio/CurveGeometry.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {

LevelSlider::LevelSlider(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LevelSlider::setRange(double lo, double hi) {
  // Keeps lo_ <= hi_, which std::clamp requires in the methods below. value_ stays as it is even
  // if it now lies outside; thumbX() clamps it for painting.
  lo_ = std::min(lo, hi);
  hi_ = std::max(lo, hi);
  update();
}

void LevelSlider::setValue(double value) {
  if (value == value_) return;
  value_ = value;
  setAccessibleDescription(QString::number(static_cast<long long>(std::trunc(value))));
  update();
}

std::optional<double> LevelSlider::valueAt(double x) const {
  const double travel = width() - thumb;
  // The negated comparison also catches a NaN bound, and the travel check prevents a division by
  // zero in a widget no wider than the thumb.
  if (!(hi_ > lo_) || travel <= 0 || !std::isfinite(x)) return std::nullopt;
  // With a width of 218, travel is 200; over 0 to 20, x = 109 gives 20 * (109 - 9) / 200 = 10. A
  // drag past either end is clamped to that end.
  const double v = lo_ + (hi_ - lo_) * (x - thumb / 2.0) / travel;
  return std::clamp(roundHalfAway(v), lo_, hi_);
}

double LevelSlider::thumbX(double value) const {
  const double travel = std::max(0.0, double(width() - thumb));
  if (!(hi_ > lo_)) return width() / 2.0;
  return thumb / 2.0 + travel * (std::clamp(value, lo_, hi_) - lo_) / (hi_ - lo_);
}

void LevelSlider::ask(double value) {
  // Drag events that stay on the current step end here, so the callback isn't repeated for them.
  if (value == value_) return;
  if (onChange_) onChange_(value);
}

void LevelSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  if (auto v = valueAt(event->position().x())) ask(*v);
}

void LevelSlider::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  if (auto v = valueAt(event->position().x())) ask(*v);
}

void LevelSlider::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  if (onRelease_) onRelease_();
}

void LevelSlider::keyPressEvent(QKeyEvent* event) {
  const int direction = event->key() == Qt::Key_Right ? 1 : event->key() == Qt::Key_Left ? -1 : 0;
  if (direction == 0) return QWidget::keyPressEvent(event);
  ask(std::clamp(value_ + direction, lo_, hi_));
  // An arrow press is a complete change, so it reports the release itself, even at the end of the
  // range where ask() had nothing to report.
  if (onRelease_) onRelease_();
  event->accept();
}

void LevelSlider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double cy = height() / 2.0;
  const double x = thumbX(value_);
  p.setPen(Qt::NoPen);
  p.setBrush(Zor::hairline.resolve(this));
  p.drawRoundedRect(QRectF(thumb / 2.0, cy - 2, width() - thumb, 4), 2, 2);
  p.setBrush(Zor::ink.resolve(this));
  p.drawRoundedRect(QRectF(thumb / 2.0, cy - 2, x - thumb / 2.0, 4), 2, 2);
  if (hasFocus()) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Zor::ink.opacity(0.45f).resolve(this), 3));
    p.drawEllipse(QPointF(x, cy), thumb / 2.0 + 3, thumb / 2.0 + 3);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 40));
  p.drawEllipse(QPointF(x, cy + 1), thumb / 2.0, thumb / 2.0);
  p.setBrush(Zor::surface.resolve(this));
  p.drawEllipse(QPointF(x, cy), thumb / 2.0, thumb / 2.0);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Zor::ink.resolve(this), 2));
  p.drawEllipse(QPointF(x, cy), thumb / 2.0 - 1, thumb / 2.0 - 1);
}

}  // namespace zor
