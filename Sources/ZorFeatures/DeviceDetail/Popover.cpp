#include "ZorFeatures/DeviceDetail/Popover.h"

#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {

namespace {
constexpr int gap = 6;
}

Popover::Popover(QWidget* content, QWidget* anchor, int padding)
    : QWidget(anchor ? anchor->window() : nullptr, Qt::Popup | Qt::FramelessWindowHint), content_(content) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(padding, padding, padding, padding);
  layout->addWidget(content_);
  // The popover is a window of its own: it takes the appearance of the page it opens from.
  if (anchor) Zor::setAppearance(this, Zor::appearance(anchor));
}

void Popover::showBeside(QWidget* anchor, Edge edge) {
  adjustSize();
  const QRect a(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
  QPoint at = edge == Edge::bottom ? QPoint(a.center().x() - width() / 2, a.bottom() + gap)
                                   : QPoint(a.right() + gap, a.center().y() - height() / 2);
  if (const QScreen* screen = anchor->screen()) {
    const QRect room = screen->availableGeometry();
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
  }
  move(at);
  show();
}

void Popover::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QPainterPath path = Paint::roundedRect(shape, Zor::Radius::tile);
  p.fillPath(path, Zor::surface.resolve(this));
  p.strokePath(path, QPen(Zor::strongHairline.resolve(this), 1));
}

void Popover::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  emit closed();
}

}  // namespace zor
