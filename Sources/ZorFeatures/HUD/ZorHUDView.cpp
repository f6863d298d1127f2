/*
 * Wraps a notice's texts into lines ahead of time and paints symbol, title and detail from top to
 * bottom. The constructor and setContent both go through layOutTexts, whose stored lines then feed
 * sizeHint and paintEvent, so the measured height and the drawn text agree. A changed symbol on a
 * visible view is animated by two values, one taking the old symbol out and one bringing the new
 * one in; paintEvent reads them at each frame.
 */
#include "ZorFeatures/HUD/ZorHUDView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Design/Symbols.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {

namespace {

constexpr int maxLines = 2;
constexpr qreal textWidth = ZorHUDView::width - 2 * ZorHUDView::horizontalPadding;

qreal linesHeight(const QStringList& lines, const QFont& font) {
  return lines.isEmpty() ? 0 : std::ceil(QFontMetricsF(font).lineSpacing() * qreal(lines.size()));
}

}  // namespace

// QTextLayout decides where lines break, until the last allowed line takes all the remaining text,
// elided. With maxLines 2 the first line is copied as broken and the second starts at its own
// textStart. Empty text or no allowed lines gives an empty list.
QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines) {
  QStringList lines;
  if (text.isEmpty() || maxLines <= 0) return lines;
  QTextLayout layout(text, font);
  QTextOption option(Qt::AlignHCenter);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    // The width has to be set before textLength is read, since it decides how much text the line
    // takes.
    line.setLineWidth(width);
    if (lines.size() == maxLines - 1) {
      // The last line allowed takes the rest, cut to the width.
      const QString rest = text.mid(line.textStart()).simplified();
      lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
      break;
    }
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

ZorHUDView::ZorHUDView(const HUDContent& content, QWidget* parent)
    : QWidget(parent),
      content_(content),
      titleFont_(Zor::system(15, QFont::DemiBold)),
      detailFont_(Zor::system(12)) {
  layOutTexts();
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// leaving_ is not cleared when a swap ends; the value reaching 0 is what marks the end.
std::optional<QString> ZorHUDView::leavingSymbol() const {
  if (!leaving_ || !leave_ || leave_->value() <= 0) return std::nullopt;
  return leaving_;
}

void ZorHUDView::setContent(const HUDContent& content) {
  if (content == content_) return;
  const QString previous = content_.symbol;
  content_ = content;
  layOutTexts();
  updateGeometry();
  update();
  if (content_.symbol == previous) return;
  // Of the two symbols of a swap still under way, the one more in view carries on leaving.
  const double shown = enter_ ? std::clamp(enter_->value(), 0.0, 1.0) : 1;
  const double going = leavingSymbol() ? leave_->value() : 0;
  // Nothing animates while hidden: with all three cleared, the next paint shows the current symbol
  // in full.
  if (!isVisible()) {
    leaving_.reset();
    leave_.reset();
    enter_.reset();
    return;
  }
  // If the current symbol is 0.3 in and the old one still 0.6 in view, the old one goes on leaving
  // from 0.6 and the current one is dropped. Starting from the larger value keeps the opacity from
  // jumping.
  if (shown >= going) leaving_ = previous;
  leave_ = std::make_unique<Motion::Value>(this, std::max(shown, going));
  enter_ = std::make_unique<Motion::Value>(this, 0);
  leave_->animateTo(0, Motion::Curve::easeOut(0.15));
  enter_->animateTo(1, Zor::reduceMotion() ? Motion::Curve::easeOut(0.15) : Motion::Curve::spring(0.35, 0.7));
}

void ZorHUDView::layOutTexts() {
  titleLines_ = wrappedLines(content_.title, titleFont_, textWidth, maxLines);
  detailLines_.clear();
  if (content_.detail) detailLines_ = wrappedLines(*content_.detail, detailFont_, textWidth, maxLines);
  setAccessibleName(content_.detail ? content_.title + QStringLiteral(", ") + *content_.detail
                                    : content_.title);
}

QSize ZorHUDView::sizeHint() const {
  // Before any text this comes to 2 × 20 + 48 + 10 = 98.
  qreal height = 2 * verticalPadding + symbolHeight + spacing + linesHeight(titleLines_, titleFont_);
  if (!detailLines_.isEmpty()) height += spacing + linesHeight(detailLines_, detailFont_);
  return {width, int(std::ceil(height))};
}

void ZorHUDView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect());
  // The system's translucent material is not available here: the surface, nearly opaque.
  Paint::fillRounded(p, box, radius, Zor::surface.opacity(0.94f).resolve(this));
  Paint::strokeRoundedInside(p, box, radius, QColor(255, 255, 255, qRound(255 * 0.08)));

  qreal y = verticalPadding;
  const QRectF symbolBox(0, y + (symbolHeight - symbolSize) / 2, width, symbolSize);
  // A symbol at `amount` of its way in: smaller and fainter below 1 (only fainter with reduce motion).
  const auto drawSymbol = [&](const QString& name, double amount) {
    const double opacity = std::clamp(amount, 0.0, 1.0);
    if (opacity <= 0) return;
    p.save();
    p.setOpacity(opacity);
    if (amount != 1 && !Zor::reduceMotion()) {
      // Size runs from half to full; a spring value of 1.1 gives scale 1.05 while the opacity
      // stays at 1.
      const qreal scale = 0.5 + 0.5 * std::max(amount, 0.0);
      p.translate(symbolBox.center());
      p.scale(scale, scale);
      p.translate(-symbolBox.center());
    }
    Symbols::paint(p, symbolBox, name, Zor::primary.resolve(this));
    p.restore();
  };
  if (const std::optional<QString> leaving = leavingSymbol()) drawSymbol(*leaving, leave_->value());
  drawSymbol(content_.symbol, enter_ ? enter_->value() : 1);
  y += symbolHeight + spacing;

  // Moves y down as it draws, so the detail starts below where the title ended.
  const auto drawLines = [&](const QStringList& lines, const QFont& font, const QColor& color) {
    const QFontMetricsF metrics(font);
    p.setFont(font);
    p.setPen(color);
    for (const QString& line : lines) {
      p.drawText(QRectF(horizontalPadding, y, textWidth, metrics.lineSpacing()), Qt::AlignCenter, line);
      y += metrics.lineSpacing();
    }
  };
  drawLines(titleLines_, titleFont_, Zor::primary.resolve(this));
  if (!detailLines_.isEmpty()) {
    y += spacing;
    drawLines(detailLines_, detailFont_, Zor::secondary.resolve(this));
  }
}

}  // namespace zor
