/*
 * Shows band gains and the filter response as a graph and turns a drag into gain requests.
 * setCurve() stores the target, step() derives the shown curve from it, at once or blended while
 * progress_ runs, and draw() paints what is shown. Dragging reads the target's scale instead and
 * only calls onChange_, so the handle moves when the owner passes new gains to setCurve(). Pointer
 * positions lose labelGutter before they meet the geometry, and draw() shifts the painter by the
 * same amount.
 */
#include "ZorFeatures/Audio/EqualizerCurveView.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "ZorCore/Audio/EqualizerPresetLibrary.h"

namespace zor {
namespace {

constexpr qreal inactiveOpacity = 0.55;

// One element: "Equalizer curve", its value the gain of every band.
class CurveAccessible final : public QAccessibleWidget {
 public:
  explicit CurveAccessible(EqualizerCurveView* view) : QAccessibleWidget(view, QAccessible::Chart) {}
  QString text(QAccessible::Text t) const override {
    // Reads the target gains, so during a glide the text already gives the final values.
    if (t == QAccessible::Value)
      return CurveGeometry::accessibilityValue(static_cast<EqualizerCurveView*>(widget())->gains());
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("zor::EqualizerCurveView") && object && object->isWidgetType())
    return new CurveAccessible(static_cast<EqualizerCurveView*>(object));
  return nullptr;
}

}  // namespace

EqualizerCurveView::EqualizerCurveView(QWidget* parent) : QWidget(parent), progress_(this, 1) {
  static const bool installed = [] {
    QAccessible::installFactory(accessibleFactory);
    return true;
  }();
  (void)installed;
  setAccessibleName(QCoreApplication::translate("Zorvane", "Equalizer curve"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(190);
  connect(&progress_, &Motion::Value::changed, this, [this](double p) { step(p); });
  const std::vector<double> flat(EqualizerPresetLibrary::bandCount, 0.0);
  // dragTo() ignores a band that has no entry in target_, so a flat curve is set up front for
  // drags to work before the owner supplies one.
  setCurve(flat, std::vector<double>(31, 0.0));
}

void EqualizerCurveView::setCurve(std::vector<double> gains, std::vector<double> filterGains,
                                  std::optional<Motion::Curve> motion) {
  target_.values = std::move(gains);
  targetFilters_.values = std::move(filterGains);
  // Only the band gains are compared: when just the filter gains differ, the curve jumps.
  if (motion && !Motion::instant() && shownGains_ != target_) {
    // Starting from the shown curve lets an interrupted glide go on from where it is. Both copies
    // precede the change of progress_, because step() blends from them.
    fromGains_ = shownGains_;
    fromFilters_ = shownFilters_;
    progress_.setImmediately(0);
    progress_.animateTo(1, *motion);
  } else {
    progress_.setImmediately(1);
    // Called directly, so the new target shows even when progress_ was already at 1.
    step(1);
  }
}

void EqualizerCurveView::step(double p) {
  if (p >= 1) {
    shownGains_ = target_;
    shownFilters_ = targetFilters_;
  } else {
    // From 0 to 12, p = 0.25 gives 3. The sum is as long as the longer operand, so the resizes
    // below drop the surplus when the target has fewer entries.
    shownGains_ = fromGains_ + (target_ - fromGains_).scaled(p);
    shownFilters_ = fromFilters_ + (targetFilters_ - fromFilters_).scaled(p);
    shownGains_.values.resize(target_.values.size(), 0);
    shownFilters_.values.resize(targetFilters_.values.size(), 0);
  }
  update();
}

void EqualizerCurveView::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  update();
}

CurveGeometry EqualizerCurveView::curveGeometry() const {
  // The scale follows the shown gains, so it can change during a glide: from 0 to 24 it turns from
  // 12 to 24 once the moving gain passes 12.
  return CurveGeometry(plotSize(), shownGains_.values);
}

QSizeF EqualizerCurveView::plotSize() const {
  return QSizeF(std::max(0.0, width() - labelGutter), height());
}

void EqualizerCurveView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // Also marks the drag as running: mouseMoveEvent() acts only while this is set.
  dragStartX_ = event->position().x() - labelGutter;
  dragTo(event->position() - QPointF(labelGutter, 0));
}

void EqualizerCurveView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragStartX_) return QWidget::mouseMoveEvent(event);
  dragTo(event->position() - QPointF(labelGutter, 0));
}

void EqualizerCurveView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  dragStartX_.reset();
  dragBand_.reset();
  update();
}

void EqualizerCurveView::dragTo(QPointF position) {
  // The scale of the curve as the model has it, so a drag reads the gain the user sees settle.
  const CurveGeometry g(plotSize(), target_.values);
  // The band is chosen once per drag from the press position, so moving sideways does not switch
  // bands; the release clears the choice.
  if (!dragBand_) {
    dragBand_ = g.nearestBand(dragStartX_.value_or(position.x()));
    update();
  }
  const std::optional<int> gain = g.gainAt(position.y());
  if (!gain) return;  // too low to have a scale
  const auto band = std::size_t(*dragBand_);
  if (band >= target_.values.size() || double(*gain) == target_.values[band]) return;
  if (onChange_) onChange_(*dragBand_, *gain);
}

void EqualizerCurveView::paintEvent(QPaintEvent*) {
  if (active_) {
    QPainter p(this);
    draw(p);
    return;
  }
  // Dimmed as one layer, so the line does not show through the handles.
  const qreal dpr = devicePixelRatioF();
  // Sized in device pixels to stay sharp: 600 × 190 at a ratio of 2 needs 1200 × 380.
  QPixmap layer((QSizeF(size()) * dpr).toSize());
  layer.setDevicePixelRatio(dpr);
  layer.fill(Qt::transparent);
  {
    // The block ends this painter before the layer is drawn, so the pixmap is not read while still
    // being painted on.
    QPainter lp(&layer);
    draw(lp);
  }
  QPainter p(this);
  p.setOpacity(inactiveOpacity);
  p.drawPixmap(0, 0, layer);
}

void EqualizerCurveView::draw(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(labelGutter, 0);
  const CurveGeometry g = curveGeometry();
  const double w = plotSize().width();
  const double h = height();
  const double m = g.margin();

  // Background.
  const QRectF back = g.background();
  p.setPen(Qt::NoPen);
  p.setBrush(Zor::raised.opacity(0.6f).resolve(this));
  p.drawRoundedRect(back, 12, 12);

  // Horizontal grid with its labels, right-aligned 6 points left of the background.
  QFont labelFont = Zor::number(9, QFont::Medium);
  p.setFont(labelFont);
  for (const CurveGeometry::GridLine& line : g.gridLines()) {
    const double y = g.y(line.gain);
    p.setPen(QPen((line.isZero ? Zor::strongHairline : Zor::hairline).resolve(this), 1));
    p.drawLine(QPointF(back.left(), y), QPointF(back.right(), y));
    p.setPen(Zor::tertiary.resolve(this));
    const QRectF box(back.left() - 6 - 40, y - 8, 40, 16);
    p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, line.label);
  }

  // Vertical grid, inner bands only.
  const auto& frequencies = EqualizerPresetLibrary::frequencies;
  p.setPen(QPen(Zor::hairline.resolve(this), 1));
  for (std::size_t i = 1; i + 1 < frequencies.size(); ++i) {
    const double x = g.x(frequencies[i]);
    p.drawLine(QPointF(x, 0), QPointF(x, h));
  }

  // Response: the area to the zero line, then the line.
  const std::vector<QPointF> points = g.responsePoints(shownFilters_.values);
  // responsePoints() returns either nothing or at least two points. The area starts and ends on
  // the zero line at the plot margins, so it fills towards zero from above and below.
  if (points.size() >= 2) {
    QPainterPath area;
    area.moveTo(m, g.y(0));
    for (const QPointF& pt : points) area.lineTo(pt);
    area.lineTo(w - m, g.y(0));
    area.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Zor::ink.opacity(0.1f).resolve(this));
    p.drawPath(area);
    QPainterPath line;
    line.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) line.lineTo(points[i]);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Zor::ink.resolve(this), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);
  }

  // Handles.
  const double r = CurveGeometry::handleSize / 2;
  for (std::size_t i = 0; i < frequencies.size(); ++i) {
    const double gain = i < shownGains_.values.size() ? shownGains_.values[i] : 0;
    // The range stops at 24, so a gain of 30 is drawn on the top line.
    const QPointF c = g.handleCentre(i, std::clamp(gain, -g.range(), g.range()));
    const bool dragged = dragBand_ && std::size_t(*dragBand_) == i;
    p.setPen(Qt::NoPen);
    p.setBrush((dragged ? Zor::ink : Zor::surface).resolve(this));
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Zor::ink.resolve(this), 2));
    // The 2-wide pen straddles its path, so r − 1 keeps the outline within the 12-wide handle.
    p.drawEllipse(c, r - 1, r - 1);
  }
}

}  // namespace zor
