#include "ZorFeatures/DeviceDetail/Popover.h"

#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {

namespace {
// Between the anchor and the arrow's tip.
constexpr int gap = 2;
}  // namespace

Popover::Popover(QWidget* content, QWidget* anchor, int padding)
    : QWidget(anchor ? anchor->window() : nullptr, Qt::Popup | Qt::FramelessWindowHint),
      content_(content),
      padding_(padding) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(padding, padding, padding, padding);
  layout->addWidget(content_);
  // The popover is a window of its own: it takes the appearance of the page it opens from.
  if (anchor) Zor::setAppearance(this, Zor::appearance(anchor));
}

void Popover::showBeside(QWidget* anchor, Edge edge) {
  edge_ = edge;
  // The arrow takes room on the side that faces the anchor.
  const int p = padding_;
  if (edge == Edge::bottom) {
    layout()->setContentsMargins(p, p + arrowDepth, p, p);
  } else {
    layout()->setContentsMargins(p + arrowDepth, p, p, p);
  }
  adjustSize();
  const QRect a(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
  const QPointF middle = QRectF(a).center();
  QPoint at = edge == Edge::bottom ? QPoint(qRound(middle.x() - width() / 2.0), a.y() + a.height() + gap)
                                   : QPoint(a.x() + a.width() + gap, qRound(middle.y() - height() / 2.0));
  if (const QScreen* screen = anchor->screen()) {
    const QRect room = screen->availableGeometry();
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
  }
  // The arrow keeps clear of the rounded corners.
  const qreal length = edge == Edge::bottom ? width() : height();
  const qreal margin = Zor::Radius::tile + arrowWidth / 2.0;
  const qreal wanted = edge == Edge::bottom ? middle.x() - at.x() : middle.y() - at.y();
  arrowAt_ = std::clamp(wanted, margin, std::max(margin, length - margin));
  move(at);
  show();
}

QPointF Popover::arrowTip() const {
  return edge_ == Edge::bottom ? QPointF(arrowAt_, 0) : QPointF(0, arrowAt_);
}

void Popover::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool top = edge_ == Edge::bottom;
  QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (top) {
    body.setTop(body.top() + arrowDepth);
  } else {
    body.setLeft(body.left() + arrowDepth);
  }
  QPainterPath path = Paint::roundedRect(body, Zor::Radius::tile);
  // The arrow's base reaches a point into the body, so the two make one outline.
  const qreal half = arrowWidth / 2.0;
  QPolygonF arrow;
  if (top) {
    arrow << QPointF(arrowAt_ - half, body.top() + 1) << QPointF(arrowAt_, 0.5)
          << QPointF(arrowAt_ + half, body.top() + 1);
  } else {
    arrow << QPointF(body.left() + 1, arrowAt_ - half) << QPointF(0.5, arrowAt_)
          << QPointF(body.left() + 1, arrowAt_ + half);
  }
  QPainterPath tip;
  tip.addPolygon(arrow);
  tip.closeSubpath();
  path = path.united(tip).simplified();
  p.fillPath(path, Zor::surface.resolve(this));
  p.strokePath(path, QPen(Zor::strongHairline.resolve(this), 1));
}

void Popover::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  emit closed();
}

}  // namespace zor
