/*
 * Draws a vertical slider and a column that sets it between a readout and a label, and exposes the
 * slider to assistive technology. Pointer, arrow keys and accessibility actions all end in ask(),
 * which only reports the wanted value through onChange_; the thumb moves once the owner answers
 * with setValue(). Positions and values are converted by a SliderGeometry built from the current
 * limits and height at each use. The column passes values and dimming on to its slider and colours
 * its own texts to match.
 */
#include "ZorFeatures/Audio/BandControls.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zor {
namespace {

constexpr Motion::Curve ringMotion = Motion::Curve::easeOut(0.15);
constexpr float dimmedOpacity = 0.55f;

// Announces the slider as an adjustable control whose value reads "N dB".
class VerticalSliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit VerticalSliderAccessible(VerticalSlider* slider)
      : QAccessibleWidget(slider, QAccessible::Slider) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return SliderGeometry::accessibilityValue(slider()->value());
    return QAccessibleWidget::text(t);
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast shifts the pointer to the second base class. As the return type is void*, returning
    // plain this would hand the caller the address of the wrong subobject.
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
  void doAction(const QString& name) override {
    if (name == increaseAction()) slider()->step(1);
    if (name == decreaseAction()) slider()->step(-1);
  }
  // Other adjustments do nothing.
  QVariant currentValue() const override { return slider()->value(); }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return slider()->hi(); }
  QVariant minimumValue() const override { return slider()->lo(); }
  QVariant minimumStepSize() const override { return 1; }

 private:
  VerticalSlider* slider() const { return static_cast<VerticalSlider*>(widget()); }
};

// Qt offers the class names of the object's hierarchy to the installed factories; nullptr leaves
// the object to the next candidate. The name check is what makes the static_cast valid.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("zor::VerticalSlider") && object && object->isWidgetType())
    return new VerticalSliderAccessible(static_cast<VerticalSlider*>(object));
  return nullptr;
}

}  // namespace

VerticalSlider::VerticalSlider(double lo, double hi, int height, QWidget* parent)
    : QWidget(parent), lo_(std::min(lo, hi)), hi_(std::max(lo, hi)), height_(height), ring_(this) {
  static const bool installed = [] {
    QAccessible::installFactory(accessibleFactory);
    return true;
  }();
  (void)installed;
  setFocusPolicy(Qt::StrongFocus);
  setFixedSize(sizeHint());
  setAccessibleDescription(SliderGeometry::accessibilityValue(value_));
}

QSize VerticalSlider::sizeHint() const {
  return {int(SliderGeometry::width), height_};
}

// Stores the value as given, without clamping; paintEvent() clamps it for drawing. It does not
// call onChange_, so an owner can call it from inside that callback without a loop.
void VerticalSlider::setValue(double value) {
  if (value == value_) return;
  value_ = value;
  setAccessibleDescription(SliderGeometry::accessibilityValue(value_));
  update();
}

void VerticalSlider::setDimmed(bool dimmed) {
  if (dimmed == dimmed_) return;
  dimmed_ = dimmed;
  update();
}

// A step counts as a complete gesture, so onRelease_ follows even at a limit where ask() reports
// nothing. At 24 in −24 … 24, step(1) asks for 24 again: no onChange, one onRelease.
void VerticalSlider::step(int direction) {
  ask(geometry().stepped(value_, direction));
  if (onRelease_) onRelease_();
}

// Compares with the shown value only. If the owner does not write a value back, a further pointer
// move to it reports it again.
void VerticalSlider::ask(double value) {
  if (value == value_) return;
  if (onChange_) onChange_(value);
}

void VerticalSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  if (auto v = geometry().valueAt(event->position().y())) ask(*v);
}

void VerticalSlider::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  if (auto v = geometry().valueAt(event->position().y())) ask(*v);
}

void VerticalSlider::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  if (onRelease_) onRelease_();
}

void VerticalSlider::keyPressEvent(QKeyEvent* event) {
  const int direction = event->key() == Qt::Key_Up ? 1 : event->key() == Qt::Key_Down ? -1 : 0;
  if (direction == 0) return QWidget::keyPressEvent(event);
  // Set before updateRing(), which reads it: a slider focused by a click gains its ring at the
  // first arrow key.
  keyboardUsed_ = true;
  updateRing();
  step(direction);
  event->accept();  // also at a limit
}

void VerticalSlider::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  keyboardUsed_ =
      reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
  updateRing();
  QWidget::focusInEvent(event);
}

void VerticalSlider::focusOutEvent(QFocusEvent* event) {
  keyboardUsed_ = false;
  updateRing();
  QWidget::focusOutEvent(event);
}

void VerticalSlider::updateRing() {
  ring_.animateTo(showsFocusRing() ? 0.45 : 0, ringMotion);
}

void VerticalSlider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (dimmed_) p.setOpacity(dimmedOpacity);
  const SliderGeometry g = geometry();
  const double cx = width() / 2.0;
  // Both positions are clamped, so a value outside the limits rests at an end, and a range without
  // 0 fills from the end nearer to 0. With −24 … 24 and a height of 130, 12 gives 36.5 and 0 gives
  // 65: the fill is 28.5 high.
  const double thumbY = g.thumbY(std::clamp(value_, lo_, hi_));
  const double zeroY = g.thumbY(std::clamp(0.0, lo_, hi_));

  // Track.
  p.setPen(Qt::NoPen);
  p.setBrush(Zor::hairline.resolve(this));
  p.drawRoundedRect(QRectF(cx - 2, 0, 4, height()), 2, 2);
  // Fill from zero to the thumb.
  p.setBrush(Zor::ink.resolve(this));
  p.drawRect(QRectF(cx - 2, std::min(thumbY, zeroY), 4, std::abs(thumbY - zeroY)));
  // Zero tick.
  p.setBrush(Zor::strongHairline.resolve(this));
  p.drawRect(QRectF(cx - 6, zeroY - 0.5, 12, 1));
  // Focus ring behind the thumb.
  if (ring_.value() > 0) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Zor::ink.opacity(float(ring_.value())).resolve(this), 3));
    p.drawEllipse(QPointF(cx, thumbY), 12, 12);
  }
  // Thumb with its shadow.
  const double r = SliderGeometry::thumb / 2;
  // The ring leaves its pen set; without this the shadow circles would be outlined with it.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 26));
  p.drawEllipse(QPointF(cx, thumbY + 1), r + 0.75, r + 0.75);
  p.setBrush(QColor(0, 0, 0, 26));
  p.drawEllipse(QPointF(cx, thumbY + 1), r, r);
  p.setBrush(Zor::surface.resolve(this));
  p.drawEllipse(QPointF(cx, thumbY), r, r);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Zor::ink.resolve(this), 2));
  p.drawEllipse(QPointF(cx, thumbY), r - 1, r - 1);
}

// ---- BandSlider -------------------------------------------------------------------------------------

BandSlider::BandSlider(const QString& label, double lo, double hi, int height, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  readout_ = new ZorLabel(SliderGeometry::readout(0), Zor::number(11, QFont::Medium), Zor::secondary);
  readout_->setAlignment(Qt::AlignCenter);
  slider_ = new VerticalSlider(lo, hi, height);
  slider_->setAccessibleName(label);
  label_ = new ZorLabel(label, Zor::font(Zor::TextStyle::caption), Zor::secondary);
  label_->setAlignment(Qt::AlignCenter);
  // addWidget() reparents the three widgets, created without a parent, to this one, which then
  // owns and deletes them.
  column->addWidget(readout_, 0, Qt::AlignHCenter);
  column->addWidget(slider_, 0, Qt::AlignHCenter);
  column->addWidget(label_, 0, Qt::AlignHCenter);
  setMinimumWidth(34);
  setValue(0);
}

// Has no early return for an equal value, because setDimmed() relies on it to recolour the
// readout. The colour follows the exact value: 0.4 reads "+0" but in ink.
void BandSlider::setValue(double value) {
  slider_->setValue(value);
  readout_->setText(SliderGeometry::readout(value));
  const DynamicColor colour = value != 0 ? Zor::ink : Zor::secondary;
  readout_->setColor(dimmed_ ? colour.opacity(dimmedOpacity) : colour);
}

void BandSlider::setDimmed(bool dimmed) {
  if (dimmed == dimmed_) return;
  // Must change before setValue() below, which picks the readout colour from it.
  dimmed_ = dimmed;
  slider_->setDimmed(dimmed);
  label_->setColor(dimmed ? Zor::secondary.opacity(dimmedOpacity) : Zor::secondary);
  setValue(value());
}

// ---- Divider ----------------------------------------------------------------------------------------

}  // namespace zor
