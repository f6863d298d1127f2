/*
 * Lifts cards under the pointer and shrinks buttons under a press. In both, input sends a
 * Motion::Value towards 1 or back to 0, and each change of it is turned into scale, shadow or
 * opacity on a LiftEffect, which redraws the widget's rendered picture with them. A card's fill
 * and border switch at once, outside that animation. Widgets inside a card are told by an event
 * and read the state back through cardHovered.
 */
#include "ZorFeatures/Design/HoverCard.h"

#include <QCoreApplication>
#include <QPainter>
#include <cmath>

#include "ZorFeatures/Design/Painting.h"

namespace zor {
namespace {

constexpr Motion::Curve hoverMotion = Motion::Curve::spring(0.22, 0.85);
constexpr qreal cardRadius = 16;
constexpr qreal shadowRadius = 14;
constexpr QPointF shadowOffset{0, 8};

}  // namespace

QEvent::Type cardHoverEventType() {
  // registerEventType hands out a new number on each call; the static keeps one for the process,
  // so sender and receivers compare the same type.
  static const auto type = QEvent::Type(QEvent::registerEventType());
  return type;
}

// The search starts at the widget itself, so a HoverCard passed in answers for itself, and an
// outer card is not asked once an inner one is found.
bool cardHovered(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (const auto* card = qobject_cast<const HoverCard*>(w)) return card->isHovering();
  }
  return false;
}

// ---- LiftEffect ---------------------------------------------------------------------------------

LiftEffect::LiftEffect(QObject* parent) : QGraphicsEffect(parent) {}

void LiftEffect::setScale(qreal scale) {
  scale_ = scale;
  updateBoundingRect();
  update();
}

void LiftEffect::setOpacity(qreal opacity) {
  // Opacity does not change the area drawn, so a repaint is enough here, without
  // updateBoundingRect.
  opacity_ = opacity;
  update();
}

void LiftEffect::setShadow(qreal opacity, qreal radius, QPointF offset, qreal cornerRadius) {
  shadowOpacity_ = opacity;
  shadowRadius_ = radius;
  shadowOffset_ = offset;
  cornerRadius_ = cornerRadius;
  updateBoundingRect();
  update();
}

QRectF LiftEffect::boundingRectFor(const QRectF& rect) const {
  // Painting outside this rectangle may be cut off, so it covers growth, blur and shadow offset. A
  // hovered 400 by 200 card at scale 1.012 grows by 400 * 0.012 / 2 + 1 = 3.4 and blurs by 14 *
  // 1.5 + 2 = 23: 26.4 are added at the left, top and right, and 34.4 at the bottom, where the
  // offset of 8 counts. Scales below 1 add only the 1 pixel margin.
  const qreal grow = std::max(rect.width(), rect.height()) * std::max(0.0, scale_ - 1) / 2 + 1;
  const qreal blur = shadowOpacity_ > 0 ? shadowRadius_ * 1.5 + 2 : 0;
  return rect.adjusted(
      -grow - blur + std::min(0.0, shadowOffset_.x()), -grow - blur + std::min(0.0, shadowOffset_.y()),
      grow + blur + std::max(0.0, shadowOffset_.x()), grow + blur + std::max(0.0, shadowOffset_.y()));
}

void LiftEffect::draw(QPainter* painter) {
  if (scale_ == 1 && opacity_ == 1 && shadowOpacity_ <= 0) {
    drawSource(painter);
    return;
  }
  QPoint offset;
  const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
  if (pixmap.isNull()) return;
  const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates);
  const QPointF centre = bounds.center();
  painter->save();
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  // Moving the centre to the origin before scaling keeps it in place. The shadow is drawn under
  // the same transform, so it grows with the widget, and before setOpacity, so opacity_ does not
  // dim it.
  painter->translate(centre);
  painter->scale(scale_, scale_);
  painter->translate(-centre);
  if (shadowOpacity_ > 0) {
    Paint::shadow(*painter, Paint::roundedRect(bounds, cornerRadius_),
                  QColor::fromRgbF(0, 0, 0, float(shadowOpacity_)), shadowRadius_, shadowOffset_);
  }
  painter->setOpacity(painter->opacity() * opacity_);
  painter->drawPixmap(offset, pixmap);
  painter->restore();
}

// ---- HoverCard ----------------------------------------------------------------------------------

HoverCard::HoverCard(QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), effect_(new LiftEffect(this)), lift_(this, 0) {
  layout_->setContentsMargins(0, 0, 0, 0);
  setAttribute(Qt::WA_Hover);
  effect_->setEnabled(false);
  setGraphicsEffect(effect_);
  connect(&lift_, &Motion::Value::changed, this, &HoverCard::applyLift);
}

HoverCard::Look HoverCard::look(bool hovering, bool reduceMotion) {
  if (!hovering) return {Zor::surface, Zor::hairline, 1, 0};
  return {Zor::raised, Zor::strongHairline, reduceMotion ? 1 : 1.012, reduceMotion ? 0 : 0.22};
}

// hovering_ changes before the events go out, because the receivers call cardHovered while
// handling them. sendEvent returns only after delivery, which lets the event live on the stack.
void HoverCard::setHovering(bool hovering) {
  if (hovering == hovering_) return;
  hovering_ = hovering;
  update();
  lift_.animateTo(hovering ? 1 : 0, hoverMotion);
  applyLift();
  // Like an environment value: everything inside the card learns of it.
  for (QWidget* child : findChildren<QWidget*>()) {
    QEvent event(cardHoverEventType());
    QCoreApplication::sendEvent(child, &event);
  }
  emit hoveringChanged(hovering);
}

void HoverCard::applyLift() {
  // Blends from rest towards the hovered look in both directions: at t = 0.5 the scale is 1.006
  // and the shadow 0.11. On the way back the spring can carry t just below 0; the shadow is then
  // negative, which LiftEffect::draw treats as none.
  const Look target = look(true, Zor::reduceMotion());
  const qreal t = lift_.value();
  const qreal scale = 1 + (target.scale - 1) * t;
  const qreal shadow = target.shadowOpacity * t;
  effect_->setScale(scale);
  effect_->setShadow(shadow, shadowRadius, shadowOffset, cardRadius);
  effect_->setEnabled(scale != 1 || shadow > 0);
}

void HoverCard::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  setHovering(true);
}

void HoverCard::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  setHovering(false);
}

void HoverCard::paintEvent(QPaintEvent*) {
  const Look l = look(hovering_, Zor::reduceMotion());
  QPainter p(this);
  Paint::fillRounded(p, rect(), cardRadius, l.fill.resolve(this));
  Paint::strokeRoundedInside(p, rect(), cardRadius, l.border.resolve(this));
}

// ---- PressableButton ----------------------------------------------------------------------------

PressableButton::PressableButton(QWidget* parent)
    : QAbstractButton(parent),
      layout_(new QVBoxLayout(this)),
      effect_(new LiftEffect(this)),
      press_(this, 0) {
  layout_->setContentsMargins(0, 0, 0, 0);
  effect_->setEnabled(false);
  setGraphicsEffect(effect_);
  connect(&press_, &Motion::Value::changed, this, &PressableButton::applyPress);
  connect(this, &QAbstractButton::pressed, this, [this] { press_.animateTo(1, pressMotion); });
  // QAbstractButton also emits released when the held pointer is dragged off the button, so the
  // content springs back then too.
  connect(this, &QAbstractButton::released, this, [this] { press_.animateTo(0, pressMotion); });
}

PressableButton::Look PressableButton::look(bool pressed, bool reduceMotion) {
  if (!pressed) return {1, 1};
  return {reduceMotion ? 1 : 0.985, 0.92};
}

void PressableButton::applyPress() {
  const Look target = look(true, Zor::reduceMotion());
  const qreal t = press_.value();
  effect_->setScale(1 + (target.scale - 1) * t);
  effect_->setOpacity(1 + (target.opacity - 1) * t);
  // A finished release ends on exactly 0, which turns the effect off and lets the content paint
  // directly again.
  effect_->setEnabled(t != 0);
}

QSize PressableButton::sizeHint() const {
  return layout_->sizeHint();
}

QSize PressableButton::minimumSizeHint() const {
  return layout_->minimumSize();
}

}  // namespace zor
