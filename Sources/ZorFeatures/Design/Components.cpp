/*
 * Implements small widgets in two ways. The pill, the dot and the divider paint themselves and
 * resolve their colours against the widget at each paint, while the info row, section header and
 * inline message arrange child labels in a layout that gives those children their parent. Setters
 * of the painted widgets store the new state and then ask for a repaint, and for a new layout
 * where the size depends on it. The composed widgets pass changes on to their children, which do
 * their own drawing.
 */
#include "ZorFeatures/Design/Components.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "ZorFeatures/Design/Painting.h"

namespace zor {

using namespace zor::literals;

// ---- StatusPill ---------------------------------------------------------------------------------

namespace {
// Shared by sizeHint and paintEvent: the space reserved and the space drawn into must agree, or
// the text is cut or sits off centre.
constexpr int pillPadX = 8;
constexpr int pillPadY = 3;
constexpr int pillGap = 4;
constexpr qreal pillSymbol = 11;  // the small symbol scale beside caption text

QFont pillFont() {
  return Zor::font(Zor::TextStyle::caption, QFont::Medium);
}
}  // namespace

StatusPill::StatusPill(const QString& text, DynamicColor color, std::optional<QString> symbol,
                       QWidget* parent)
    : QWidget(parent), text_(text), color_(color), symbol_(std::move(symbol)) {
  // Fixed in both directions, so a layout keeps the pill at its sizeHint instead of stretching the
  // capsule across the row.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(text);
}

void StatusPill::setText(const QString& text) {
  text_ = text;
  setAccessibleName(text);
  // The width follows the text, so the layout has to ask for sizeHint again; update() alone would
  // repaint the new text inside the old width.
  updateGeometry();
  update();
}

void StatusPill::setColor(DynamicColor color) {
  color_ = color;
  update();
}

void StatusPill::setSymbol(std::optional<QString> symbol) {
  symbol_ = std::move(symbol);
  updateGeometry();
  update();
}

// Widths are rounded up so that a fraction of a pixel is not lost. A text 40.3 wide with a symbol
// needs 40.3 + 11 + 4 = 55.3, which becomes 56, plus 8 on each side: 72. The height takes the
// taller of font and symbol.
QSize StatusPill::sizeHint() const {
  const QFontMetricsF fm(pillFont());
  qreal w = fm.horizontalAdvance(text_);
  if (symbol_) w += pillSymbol + pillGap;
  return {int(std::ceil(w)) + 2 * pillPadX, int(std::ceil(std::max(fm.height(), pillSymbol))) + 2 * pillPadY};
}

QSize StatusPill::minimumSizeHint() const {
  return sizeHint();
}

void StatusPill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor color = color_.resolve(this);
  QColor fill = color;
  // Scales the colour's own alpha instead of replacing it, so a half-transparent colour (0.5) gets
  // a fill of 0.06 and stays fainter than an opaque one.
  fill.setAlphaF(color.alphaF() * 0.12f);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(Paint::capsule(rect()));

  const QRectF content = QRectF(rect()).adjusted(pillPadX, pillPadY, -pillPadX, -pillPadY);
  qreal x = content.left();
  if (symbol_) {
    Symbols::paint(p, QRectF(x, content.center().y() - pillSymbol / 2, pillSymbol, pillSymbol), *symbol_,
                   color);
    x += pillSymbol + pillGap;
  }
  p.setFont(pillFont());
  p.setPen(color);
  const QRectF textArea(x, content.top(), content.right() - x, content.height());
  // Elides only when the pill is squeezed below its hint. The extra half pixel keeps rounding from
  // putting an ellipsis on a text that just fits.
  p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetricsF(pillFont()).elidedText(text_, Qt::ElideRight, textArea.width() + 0.5));
}

// ---- ConnectionDot ------------------------------------------------------------------------------

ConnectionDot::ConnectionDot(bool isConnected, QWidget* parent) : QWidget(parent), connected_(!isConnected) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The member was initialised to the opposite value, so this call gets past the equality check in
  // setConnected and sets the accessible name too. Starting with the real value would leave the
  // dot without a name until its first change.
  setConnected(isConnected);
}

void ConnectionDot::setConnected(bool connected) {
  if (connected == connected_) return;
  connected_ = connected;
  setAccessibleName(connected ? QCoreApplication::translate("Zorvane", "Connected")
                              : QCoreApplication::translate("Zorvane", "Not connected"));
  update();
}

DynamicColor ConnectionDot::colorFor(bool connected) {
  return connected ? Zor::success : Zor::secondary.opacity(0.45f);
}

void ConnectionDot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colorFor(connected_).resolve(this));
  // Centred with fractional offsets when a layout gives more room than 7 × 7: a width of 20 starts
  // the dot at 6.5.
  p.drawEllipse(QRectF((width() - 7) / 2.0, (height() - 7) / 2.0, 7, 7));
}

// ---- InfoRow ------------------------------------------------------------------------------------

InfoRow::InfoRow(const QString& label, const QString& value, bool monospaced, QWidget* parent)
    : QWidget(parent) {
  const QFont callout = Zor::font(Zor::TextStyle::callout);
  label_ = new ZorLabel(label, callout, Zor::secondary);
  // A shared minimum lets the values of stacked rows start at the same x as long as no label is
  // wider than 150; a wider label pushes its own value to the right.
  label_->setMinimumWidth(150);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
  // Takes the size from the callout font so both variants match in height. This relies on a font
  // sized in pixels, since pixelSize() is -1 for one sized in points.
  value_ = new ZorLabel(value, monospaced ? Zor::number(callout.pixelSize()) : callout, Zor::primary);
  value_->setWordWrap(true);
  value_->setSelectable(true);
  value_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  value_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 3, 0, 3);
  row->setSpacing(12);
  row->addWidget(label_, 0, Qt::AlignTop);
  row->addWidget(value_, 1, Qt::AlignTop);
}

void InfoRow::setValue(const QString& value) {
  value_->setText(value);
}

// ---- SectionHeader ------------------------------------------------------------------------------

SectionHeader::SectionHeader(const QString& title, std::optional<QString> subtitle, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  title_ = new ZorLabel(title, Zor::font(Zor::TextStyle::headline), Zor::primary);
  title_->setWordWrap(true);
  column->addWidget(title_);
  // Without a subtitle no label is created and subtitle_ stays null, so callers of subtitleView()
  // must check it.
  if (subtitle) {
    subtitle_ = new ZorLabel(*subtitle, Zor::font(Zor::TextStyle::subheadline), Zor::secondary);
    subtitle_->setWordWrap(true);
    subtitle_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(subtitle_);
  }
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// ---- InlineMessage ------------------------------------------------------------------------------

InlineMessage::Style InlineMessage::style(Kind kind) {
  switch (kind) {
    case Kind::error:
      return {"exclamationmark.triangle.fill"_sym, Zor::danger};
    case Kind::info:
      return {"info.circle"_sym, Zor::secondary};
    case Kind::warning:
      return {"exclamationmark.circle"_sym, Zor::warning};
  }
  // Reached only by a value outside the enumerators, which then looks like info. The switch has no
  // default, so a compiler can warn when a new kind is not handled.
  return {"info.circle"_sym, Zor::secondary};
}

InlineMessage::InlineMessage(Kind kind, const QString& text, QWidget* parent) : QWidget(parent), kind_(kind) {
  const QFont callout = Zor::font(Zor::TextStyle::callout);
  const Style s = style(kind);
  icon_ = new SymbolView(s.symbol, callout.pixelSize(), s.color);
  text_ = new ZorLabel(text, callout, s.color);
  text_->setWordWrap(true);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  row->addWidget(icon_, 0, Qt::AlignTop);
  row->addWidget(text_, 1);
}

// Restyles the existing icon and label through the same style() the constructor uses, so the
// widget can go from info to error without being rebuilt in its layout.
void InlineMessage::setMessage(Kind kind, const QString& text) {
  kind_ = kind;
  const Style s = style(kind);
  icon_->setName(s.symbol);
  icon_->setColor(s.color);
  text_->setColor(s.color);
  text_->setText(text);
}

Divider::Divider(Qt::Orientation orientation, int indentOrLength, QWidget* parent)
    : QWidget(parent), orientation_(orientation) {
  // The number means an indent for a horizontal line and a length for a vertical one. A vertical
  // divider needs it passed, because the default of 0 gives it no height.
  if (orientation == Qt::Horizontal) {
    indent_ = indentOrLength;
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  } else {
    setFixedSize(1, indentOrLength);
  }
}

void Divider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Only the left edge moves: at a width of 200 and an indent of 16 the line runs over the last
  // 184 points.
  p.fillRect(orientation_ == Qt::Horizontal ? rect().adjusted(indent_, 0, 0, 0) : rect(),
             Zor::hairline.resolve(this));
}

}  // namespace zor
