/*
 * Gives a line edit a rounded background of its own and the design system's text colours. Each
 * paint first brings the palette up to date, then draws fill and border, and last lets QLineEdit
 * draw text and cursor on top. The transparent Base colour and the disabled frame keep QLineEdit
 * from covering that background.
 */
#include "ZorFeatures/Design/ZorTextField.h"

#include <QPainter>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {

void applyTextColors(QWidget* widget) {
  QPalette palette = widget->palette();
  const QColor text = Zor::primary.resolve(widget);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::PlaceholderText, Zor::tertiary.resolve(widget));
  palette.setColor(QPalette::Highlight, Zor::ink.resolve(widget));
  palette.setColor(QPalette::HighlightedText, Zor::onInk.resolve(widget));
  palette.setColor(QPalette::Base, Qt::transparent);
  // Only a real change: setting the palette asks for another paint.
  if (palette != widget->palette()) widget->setPalette(palette);
}

ZorTextField::ZorTextField(const QString& prompt, QWidget* parent) : QLineEdit(parent) {
  setPlaceholderText(prompt);
  setFrame(false);
  setFont(Zor::font(Zor::TextStyle::body));
  setTextMargins(8, 5, 8, 5);
  setAttribute(Qt::WA_MacShowFocusRect, false);
}

QSize ZorTextField::sizeHint() const {
  const QSize hint = QLineEdit::sizeHint();
  return {hint.width(), std::max(hint.height(), 28)};
}

void ZorTextField::paintEvent(QPaintEvent* event) {
  applyTextColors(this);
  {
    // The inner block ends this painter before QLineEdit::paintEvent() opens its own; two painters
    // cannot be active on one widget at the same time.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    Paint::fillRounded(p, r, Zor::Radius::small, Zor::canvas.resolve(this));
    Paint::strokeRoundedInside(p, r, Zor::Radius::small,
                               (hasFocus() ? Zor::ink : Zor::strongHairline).resolve(this));
  }
  QLineEdit::paintEvent(event);
}

}  // namespace zor
