/*
 * Draws the card, the switch and the push button with QPainter, resolving the theme colours inside
 * paintEvent so that a new theme or appearance shows at the next paint. Clicks, checking and focus
 * come from QAbstractButton; the code here adds size hints, the clickable area and the picture.
 * Size hints and painting share the same gaps and paddings, so a change to the layout of one must
 * be made in the other.
 */
#include "ZorFeatures/Design/ZorControls.h"

#include <QPainter>
#include <cmath>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Design/Symbols.h"

namespace zor {

// ---- Card ---------------------------------------------------------------------------------------

ZorCard::ZorCard(int padding, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), padding_(padding) {
  layout_->setContentsMargins(padding, padding, padding, padding);
  layout_->setSpacing(Zor::Spacing::m);
}

void ZorCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRectF r = rect();
  Paint::fillRounded(p, r, Zor::Radius::card, Zor::surface.resolve(this));
  Paint::strokeRoundedInside(p, r, Zor::Radius::card, Zor::hairline.resolve(this));
}

// ---- Switch -------------------------------------------------------------------------------------

namespace {
constexpr int labelGap = 8;
constexpr qreal knobInset = 2.5;
constexpr Motion::Curve knobMotion = Motion::Curve::spring(0.18, 0.85);
}  // namespace

ZorSwitch::ZorSwitch(const QString& label, bool showsLabel, QWidget* parent)
    : QAbstractButton(parent), showsLabel_(showsLabel), knob_(this) {
  setText(label);
  setAccessibleName(label);
  setCheckable(true);
  setFont(Zor::font(Zor::TextStyle::body));
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(showsLabel ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Driven by toggled rather than clicked, so a setChecked() from code slides the knob too.
  connect(this, &QAbstractButton::toggled, this,
          [this](bool on) { knob_.animateTo(on ? 1 : 0, knobMotion); });
}

QRect ZorSwitch::trackRect() const {
  const int x = showsLabel_ ? width() - trackSize.width() : 0;
  return {QPoint(x, (height() - trackSize.height()) / 2), trackSize};
}

QSize ZorSwitch::sizeHint() const {
  if (!showsLabel_) return trackSize;
  const QFontMetricsF fm(font());
  return {int(std::ceil(fm.horizontalAdvance(text()))) + labelGap + trackSize.width(),
          std::max(trackSize.height(), int(std::ceil(fm.height())))};
}

QSize ZorSwitch::minimumSizeHint() const {
  return sizeHint();
}

bool ZorSwitch::hitButton(const QPoint& pos) const {
  return trackRect().contains(pos);
}

void ZorSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (showsLabel_) {
    p.setPen(Zor::primary.resolve(this));
    p.setFont(font());
    const QRect textArea(0, 0, width() - trackSize.width() - labelGap, height());
    // The extra 0.5 keeps rounding from eliding a label that just fits.
    p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, textArea.width() + 0.5));
  }
  const QRectF track = trackRect();
  p.setPen(Qt::NoPen);
  p.setBrush((isChecked() ? Zor::ink : Zor::strongHairline).resolve(this));
  p.drawPath(Paint::capsule(track));

  // For the 34 × 20 track the knob is 20 - 5 = 15 wide and has 34 - 5 - 15 = 14 to travel: its
  // left edge goes from 2.5 at value 0 to 16.5 at value 1.
  const qreal side = track.height() - 2 * knobInset;
  const qreal travel = track.width() - 2 * knobInset - side;
  const QRectF knob(track.left() + knobInset + travel * knob_.value(), track.top() + knobInset, side, side);
  QPainterPath circle;
  circle.addEllipse(knob);
  // Painted before the knob, which then covers the inner part of the shadow.
  Paint::shadow(p, circle, QColor(0, 0, 0, 46), 1, QPointF(0, 0.5));
  p.setBrush(isChecked() ? Zor::onInk.resolve(this) : QColor(Qt::white));
  p.drawEllipse(knob);
}

// ---- Button -------------------------------------------------------------------------------------

namespace {
constexpr int padX = 12;
constexpr int padY = 6;
constexpr int symbolGap = 6;
}  // namespace

ZorButton::ZorButton(const QString& text, bool prominent, QWidget* parent)
    : QAbstractButton(parent), prominent_(prominent) {
  setText(text);
  setFont(Zor::font(Zor::TextStyle::callout, QFont::Medium));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setFocusPolicy(Qt::TabFocus);
}

void ZorButton::setProminent(bool prominent) {
  prominent_ = prominent;
  update();
}

void ZorButton::setSymbol(const QString& name) {
  symbol_ = name;
  // The size hint includes the symbol, so the layout must measure again; setProminent changes
  // colours only and needs just a repaint.
  updateGeometry();
  update();
}

ZorButton::Look ZorButton::look(bool prominent, bool enabled, bool pressed) {
  Look l;
  l.fill = prominent ? Zor::ink : (pressed ? Zor::raised : Zor::surface);
  l.border = prominent ? Zor::clear : Zor::strongHairline;
  l.text = prominent ? Zor::onInk : Zor::ink;
  // Disabled wins over pressed. A prominent button keeps its ink fill while pressed, so the drop
  // to 0.8 is its only press feedback.
  l.opacity = !enabled ? 0.4 : (pressed ? 0.8 : 1);
  return l;
}

QSize ZorButton::sizeHint() const {
  const QFontMetricsF fm(font());
  qreal w = fm.horizontalAdvance(text());
  // pixelSize() is -1 for a font set in points, so this relies on the constructor's font being set
  // in pixels, and a replacement font must be too.
  if (!symbol_.isEmpty()) w += Symbols::boxFor(font().pixelSize()) + (text().isEmpty() ? 0 : symbolGap);
  return {int(std::ceil(w)) + 2 * padX, int(std::ceil(fm.height())) + 2 * padY};
}

QSize ZorButton::minimumSizeHint() const {
  return sizeHint();
}

bool ZorButton::hitButton(const QPoint& pos) const {
  return rect().contains(pos);
}

void ZorButton::paintEvent(QPaintEvent*) {
  const Look l = look(prominent_, isEnabled(), isDown());
  QPainter p(this);
  p.setOpacity(l.opacity);
  const QRectF r = rect();
  Paint::fillRounded(p, r, Zor::Radius::small, l.fill.resolve(this));
  Paint::strokeRoundedInside(p, r, Zor::Radius::small, l.border.resolve(this));

  const QColor textColor = l.text.resolve(this);
  const QRect content = rect().adjusted(padX, padY, -padX, -padY);
  const QFontMetricsF fm(font());
  const qreal box = symbol_.isEmpty() ? 0 : Symbols::boxFor(font().pixelSize());
  const qreal gap = symbol_.isEmpty() || text().isEmpty() ? 0 : symbolGap;
  const QString shown = fm.elidedText(text(), Qt::ElideRight, content.width() + 0.5 - box - gap);
  const qreal used = box + gap + fm.horizontalAdvance(shown);
  // Centres symbol and text as one group: 60 used of 100 starts 20 in. The lower bound of 0 keeps
  // the group from starting left of the padding.
  qreal x = content.left() + std::max(0.0, (content.width() - used) / 2);
  if (box > 0) {
    // QRect::center() works on whole pixels, so 0.5 is added to reach the midline: rows 6 to 20
    // give 13, and the middle is 13.5.
    Symbols::paint(p, QRectF(x, content.center().y() + 0.5 - box / 2, box, box), symbol_, textColor);
    x += box + gap;
  }
  p.setPen(textColor);
  p.setFont(font());
  p.drawText(QRectF(x, content.top(), content.right() + 1 - x, content.height()),
             Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace zor
