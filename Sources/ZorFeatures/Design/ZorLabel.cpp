#include "ZorFeatures/Design/ZorLabel.h"

#include <QPainter>
#include <QPalette>

namespace zor {

ZorLabel::ZorLabel(const QString& text, const QFont& font, DynamicColor color, QWidget* parent)
    : QLabel(parent), color_(color) {
  setTextFormat(Qt::PlainText);
  // Inside a button the inherited role would be the button's text colour; this label keeps its own.
  setForegroundRole(QPalette::WindowText);
  setFont(font);
  setText(text);
}

void ZorLabel::setColor(DynamicColor color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void ZorLabel::setElided(bool elided) {
  elided_ = elided;
  if (elided) setWordWrap(false);
  updateGeometry();
  update();
}

void ZorLabel::setSelectable(bool selectable) {
  setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
  setCursor(selectable ? Qt::IBeamCursor : Qt::ArrowCursor);
}

QSize ZorLabel::minimumSizeHint() const {
  QSize size = QLabel::minimumSizeHint();
  if (elided_) size.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("…")) * 2);
  return size;
}

void ZorLabel::applyColor() {
  // The colour is resolved now, for this paint; a palette change only when it differs, so the label
  // repaints once after a theme or appearance change and then stays quiet.
  const QColor c = color_.resolve(this);
  QPalette pal = palette();
  if (pal.color(QPalette::WindowText) != c || pal.color(QPalette::Text) != c) {
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    setPalette(pal);
  }
}

void ZorLabel::paintEvent(QPaintEvent* event) {
  applyColor();
  if (!elided_) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  p.setFont(font());
  const QRect area = contentsRect();
  p.drawText(area, int(alignment()) | Qt::TextSingleLine,
             fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
}

}  // namespace zor
