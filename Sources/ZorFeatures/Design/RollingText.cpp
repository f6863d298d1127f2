/*
 * Animates a label from one text to the next. roll stores both texts, sets the new one on the
 * label at once and runs progress_ from 0 to 1; isRolling decides whether painting and size hints
 * still take the old text into account. frame splits a moment of the roll into pieces and
 * paintFrame draws them; both are static, so other views can use them without a label.
 */
#include "ZorFeatures/Design/RollingText.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace zor {

namespace {
// How far a character travels, in line heights: half a line, so it stays mostly inside the label.
constexpr double travelLines = 0.5;
}  // namespace

// Texts of equal length are cut into runs that stay or change. From 80% to 81% that is 8, then 0
// and 1 on the same spot, then %; at progress 0.25 the 0 has rise 0.25 and opacity 0.75, the 1 has
// rise -0.75 and opacity 0.25.
std::vector<RollingText::Piece> RollingText::frame(const QString& from, const QString& to, double progress,
                                                   bool reduceMotion) {
  const double p = std::clamp(progress, 0.0, 1.0);
  if (from == to || p >= 1) return {Piece{false, 0, int(to.size()), 0, 1}};
  const double oldRise = reduceMotion ? 0 : p;
  const double newRise = reduceMotion ? 0 : p - 1;
  if (from.size() != to.size()) {
    return {Piece{true, 0, int(from.size()), oldRise, 1 - p}, Piece{false, 0, int(to.size()), newRise, p}};
  }
  std::vector<Piece> pieces;
  int start = 0;
  while (start < to.size()) {
    const bool same = from[start] == to[start];
    int end = start + 1;
    while (end < to.size() && (from[end] == to[end]) == same) ++end;
    const int length = end - start;
    if (same) {
      pieces.push_back({false, start, length, 0, 1});
    } else {
      pieces.push_back({true, start, length, oldRise, 1 - p});
      pieces.push_back({false, start, length, newRise, p});
    }
    start = end;
  }
  return pieces;
}

RollingText::RollingText(const QString& text, const QFont& font, DynamicColor color, QWidget* parent)
    : ZorLabel(text, font, color, parent) {
  connect(&progress_, &Motion::Value::changed, this, [this](double value) {
    // The room the old text needed goes when it has gone.
    if (value >= 1) updateGeometry();
  });
}

void RollingText::roll(const QString& text) {
  const QString shown = this->text();
  if (text == shown) return;
  const bool rolls = !Motion::instant() && !shown.isEmpty() && isVisible();
  // An empty from_ makes isRolling false, so a jump leaves no trace of the old text.
  from_ = rolls ? shown : QString();
  to_ = text;
  setText(text);
  if (!rolls) {
    progress_.setImmediately(1);
    return;
  }
  progress_.setImmediately(0);
  progress_.animateTo(1, motion);
  updateGeometry();
}

// Comparing to_ with text() ends the roll when setText changes the label midway; from_ and to_
// alone wouldn't show that.
bool RollingText::isRolling() const {
  return progress_.value() < 1 && !from_.isEmpty() && to_ == text() && from_ != to_;
}

QSize RollingText::sizeHint() const {
  QSize size = ZorLabel::sizeHint();
  if (isRolling()) {
    const QMargins m = contentsMargins();
    const int old = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(from_))) + m.left() + m.right();
    size.setWidth(std::max(size.width(), old));
  }
  return size;
}

QSize RollingText::minimumSizeHint() const {
  QSize size = ZorLabel::minimumSizeHint();
  if (isRolling()) size.setWidth(std::max(size.width(), sizeHint().width()));
  return size;
}

void RollingText::paintFrame(QPainter& p, const QRectF& area, Qt::Alignment align, const QString& from,
                             const QString& to, double progress) {
  const QFontMetricsF metrics(p.font());
  const double travel = metrics.height() * travelLines;
  // Each text is aligned by its own width, so a piece starts where its own text puts it, even if
  // the widths differ.
  const auto originOf = [&](const QString& text) {
    const qreal advance = metrics.horizontalAdvance(text);
    if (align & Qt::AlignRight) return area.right() - advance;
    if (align & Qt::AlignHCenter) return area.left() + (area.width() - advance) / 2;
    return area.left();
  };
  const int flags =
      int(align & Qt::AlignVertical_Mask) | Qt::AlignLeft | Qt::TextSingleLine | Qt::TextDontClip;
  const qreal opacity = p.opacity();
  for (const Piece& piece : frame(from, to, progress, Zor::reduceMotion())) {
    const QString& source = piece.fromOld ? from : to;
    const qreal x = originOf(source) + metrics.horizontalAdvance(source.left(piece.start));
    p.setOpacity(opacity * std::clamp(piece.opacity, 0.0, 1.0));
    // A positive rise moves up: with a line height of 20, rise -0.75 draws 7.5 below the resting
    // place.
    p.drawText(QRectF(x, area.top() - piece.rise * travel, area.right() - x + travel, area.height()), flags,
               source.mid(piece.start, piece.length));
  }
  p.setOpacity(opacity);
}

void RollingText::paintEvent(QPaintEvent* event) {
  if (!isRolling()) {
    ZorLabel::paintEvent(event);
    return;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(font());
  // paintFrame tests for right and centre only, so the alignment below must first be turned into
  // visual sides for the layout direction.
  p.setPen(color().resolve(this));
  paintFrame(p, QRectF(contentsRect()), QStyle::visualAlignment(layoutDirection(), alignment()), from_,
             text(), progress());
}

}  // namespace zor
