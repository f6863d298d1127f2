/*
 * Draws the field's rounded box itself and leaves the text, cursor and selection to QLineEdit:
 * each paint first brings the palette in line with the design tokens, then paints the box and last
 * runs the base class's painting on top of it.
 */
#include "ZorFeatures/DeviceDetail/TextField.h"

#include <QPainter>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {

TextField::TextField(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
  setFrame(false);
  setFont(Zor::font(Zor::TextStyle::body));
  setTextMargins(6, 3, 6, 3);
  setAttribute(Qt::WA_MacShowFocusRect, false);
}

QSize TextField::sizeHint() const {
  const QSize hint = QLineEdit::sizeHint();
  return {hint.width(), std::max(hint.height(), 26)};
}

void TextField::paintEvent(QPaintEvent* event) {
  // The palette follows the tokens; an equal palette is not set again, so this settles at once.
  QPalette colours = palette();
  // Transparent, because QLineEdit paints after the box and an opaque base would cover it.
  colours.setColor(QPalette::Base, Qt::transparent);
  colours.setColor(QPalette::Text, Zor::primary.resolve(this));
  colours.setColor(QPalette::PlaceholderText, Zor::tertiary.resolve(this));
  colours.setColor(QPalette::Highlight, Zor::ink.resolve(this).lighter(100));
  colours.setColor(QPalette::HighlightedText, Zor::onInk.resolve(this));
  if (colours != palette()) setPalette(colours);
  {
    // The inner block ends this painter before QLineEdit::paintEvent opens its own; a widget takes
    // one active painter at a time.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    Paint::fillRounded(p, box, Zor::Radius::small, Zor::surface.resolve(this));
    Paint::strokeRoundedInside(p, QRectF(rect()), Zor::Radius::small,
                               (hasFocus() ? Zor::ink : Zor::strongHairline).resolve(this));
  }
  QLineEdit::paintEvent(event);
}

}  // namespace zor
