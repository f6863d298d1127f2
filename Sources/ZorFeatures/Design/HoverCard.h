#pragma once

// Cards that react to the pointer, and buttons that draw their own label.
//
//   auto* card = new HoverCard;                       // Zor::surface, Zor::raised while hovered
//   card->contentLayout()->setContentsMargins(16, 16, 16, 16);
//   card->contentLayout()->addWidget(new DeviceArtwork(device, settings, 96));   // zooms on hover
//
//   auto* link = new PressableButton;                 // shrinks a little while pressed
//   link->contentLayout()->addWidget(card);
//   connect(link, &QAbstractButton::clicked, this, [=] { open(device.id()); });
//
// A widget inside a HoverCard asks `cardHovered(this)` while painting and hears of changes through
// an event of type `cardHoverEventType()` (see DeviceArtwork for an example).

#include <QAbstractButton>
#include <QEvent>
#include <QGraphicsEffect>
#include <QVBoxLayout>
#include <QWidget>

#include "ZorFeatures/Design/Motion.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {

// The event a HoverCard sends to every widget inside it when its hover state changes.
QEvent::Type cardHoverEventType();
// Whether the nearest HoverCard around `widget` is hovered (false outside any card).
bool cardHovered(const QWidget* widget);

// Draws a widget scaled about its centre, dimmed, and with a soft shadow of its rounded shape.
// Neutral values draw the widget as it is.
class LiftEffect : public QGraphicsEffect {
  Q_OBJECT

 public:
  explicit LiftEffect(QObject* parent = nullptr);

  void setScale(qreal scale);
  void setOpacity(qreal opacity);
  // Black at `opacity`, blurred by `radius`, moved by `offset`, in the shape of the widget's rounded
  // rectangle of `cornerRadius`.
  void setShadow(qreal opacity, qreal radius, QPointF offset, qreal cornerRadius);
  qreal scale() const { return scale_; }
  qreal opacity() const { return opacity_; }
  qreal shadowOpacity() const { return shadowOpacity_; }

  QRectF boundingRectFor(const QRectF& rect) const override;

 protected:
  void draw(QPainter* painter) override;

 private:
  qreal scale_ = 1;
  qreal opacity_ = 1;
  qreal shadowOpacity_ = 0;
  qreal shadowRadius_ = 0;
  QPointF shadowOffset_;
  qreal cornerRadius_ = 0;
};

// A card whose fill and border follow the pointer: Zor::surface and Zor::hairline at rest,
// Zor::raised and Zor::strongHairline while hovered, radius 16, the whole card reacting. Unless
// reduce motion is on, a hovered card also grows to 101.2 % and casts a shadow (black 22 %, radius
// 14, 8 down). Tells the widgets inside when its hover state changes.
class HoverCard : public QWidget {
  Q_OBJECT

 public:
  explicit HoverCard(QWidget* parent = nullptr);

  bool isHovering() const { return hovering_; }
  // Sets the hover state as the pointer would (tests, and cards driven from outside).
  void setHovering(bool hovering);
  // Zero margins; add the card's content here.
  QVBoxLayout* contentLayout() const { return layout_; }

  struct Look {
    DynamicColor fill;
    DynamicColor border;
    qreal scale;
    qreal shadowOpacity;
    bool operator==(const Look&) const = default;
  };
  static Look look(bool hovering, bool reduceMotion);

 signals:
  void hoveringChanged(bool hovering);

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void applyLift();

  QVBoxLayout* layout_;
  bool hovering_ = false;
  LiftEffect* effect_;
  Motion::Value lift_;  // 0 at rest, 1 hovered
};

// A button that draws no chrome of its own: its content (added to contentLayout) is its label. While
// pressed the content dims to 92 % and, unless reduce motion is on, shrinks to 98.5 %.
class PressableButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit PressableButton(QWidget* parent = nullptr);

  QVBoxLayout* contentLayout() const { return layout_; }

  struct Look {
    qreal scale;
    qreal opacity;
    bool operator==(const Look&) const = default;
  };
  static Look look(bool pressed, bool reduceMotion);
  // How the press comes and goes; buttons that paint themselves press the same way.
  static constexpr Motion::Curve pressMotion = Motion::Curve::spring(0.14, 0.85);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override {}
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

 private:
  void applyPress();

  QVBoxLayout* layout_;
  LiftEffect* effect_;
  Motion::Value press_;  // 0 released, 1 pressed
};

}  // namespace zor
