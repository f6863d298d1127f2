/*
 * Keeps one integer value within a range and lets the user move it along a grid that starts at the
 * minimum. Mouse, keyboard and accessibility actions end in moveTo, which stores the value,
 * repaints and emits moved; setGrid and setShownValue change it without a signal. Drags go through
 * valueAt, which undoes the mapping that knobCentreX uses for painting, so the knob follows the
 * pointer. The accessibility class at the top holds no value of its own and works through the
 * slider's public methods.
 */
#include "ZorFeatures/Capabilities/StepSlider.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ZorFeatures/Design/Painting.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {

namespace {

class StepSliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit StepSliderAccessible(StepSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return slider()->valueText();
    return QAccessibleWidget::text(t);
  }
  // The result is a bare void pointer, so the cast to the value interface has to happen here: with
  // two base classes that part may lie at another address than the object itself.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
  void doAction(const QString& name) override {
    if (name == increaseAction()) slider()->stepBy(1);
    if (name == decreaseAction()) slider()->stepBy(-1);
  }
  // A value set by a tool lands on the grid, as a drag does.
  void setCurrentValue(const QVariant& value) override {
    // Walks to the target one grid value at a time, so moved is emitted for each value on the way.
    // On a grid of 0 to 100 by 30, a request for 70 snaps to 60, and from 10 the slider passes 30
    // and stops at 60.
    const int target = slider()->snapped(value.toInt());
    while (slider()->value() < target) slider()->stepBy(1);
    while (slider()->value() > target) slider()->stepBy(-1);
  }
  QVariant currentValue() const override { return slider()->value(); }
  QVariant maximumValue() const override { return slider()->maximum(); }
  QVariant minimumValue() const override { return slider()->minimum(); }
  QVariant minimumStepSize() const override { return slider()->step(); }

 private:
  StepSlider* slider() const { return static_cast<StepSlider*>(widget()); }
};

// Qt asks by the class name in the meta-object, which includes the namespace. Returning null for
// other names leaves those widgets to Qt's other factories. The name test is also what makes the
// cast valid.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("zor::StepSlider") && object && object->isWidgetType())
    return new StepSliderAccessible(static_cast<StepSlider*>(object));
  return nullptr;
}

}  // namespace

StepSlider::StepSlider(const QString& accessibleName, QWidget* parent) : QWidget(parent) {
  // A static local is initialised once, so the first slider installs the factory for the whole
  // process. The returned bool only gives the static something to hold.
  static const bool installed = [] {
    QAccessible::installFactory(accessibleFactory);
    return true;
  }();
  (void)installed;
  setAccessibleName(accessibleName);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
}

// The value is clamped but not snapped, so an off-grid value survives a change of grid. The step
// of at least 1 keeps the divisions by step_ defined.
void StepSlider::setGrid(int min, int max, int step) {
  min_ = min;
  max_ = std::max(min, max);
  step_ = std::max(1, step);
  value_ = std::clamp(value_, min_, max_);
  update();
}

// Clamps to the range in force now, so the grid has to be set first: with the default range of 0
// to 100, a value of 1234 would become 100.
void StepSlider::setShownValue(int value) {
  value = std::clamp(value, min_, max_);
  if (value == value_) return;
  value_ = value;
  update();
}

// Counts whole steps from the minimum and rounds. On 200 to 4000 by 50, 1234 is 20.68 steps up,
// which rounds to 21 and gives 1250.
int StepSlider::snapped(int value) const {
  const int clamped = std::clamp(value, min_, max_);
  const double k = std::round(double(clamped - min_) / step_);
  // The maximum stays reachable even when it lies off the grid.
  if (clamped == max_) return max_;
  // Rounding up can pass the end: on 0 to 100 by 60, 95 rounds to two steps, 120, and is cut to
  // 100.
  return std::min(max_, min_ + int(k) * step_);
}

// The centre travels from half a knob inside the left edge to half a knob inside the right. At 160
// wide that is 9 to 151, so the middle of the range sits at 80. A range of one value puts the knob
// at the left and avoids dividing by zero.
qreal StepSlider::knobCentreX(int value) const {
  const qreal left = knobSize / 2.0;
  const qreal width = std::max<qreal>(1, this->width() - knobSize);
  const qreal fraction = max_ == min_ ? 0 : qreal(value - min_) / (max_ - min_);
  return left + fraction * width;
}

// Positions beyond the ends count as the ends, so a drag may leave the widget. The width of at
// least 1 keeps the division defined when the slider is no wider than its knob.
int StepSlider::valueAt(qreal x) const {
  const qreal width = std::max<qreal>(1, this->width() - knobSize);
  const qreal fraction = std::clamp((x - knobSize / 2.0) / width, 0.0, 1.0);
  return snapped(min_ + int(std::lround(fraction * (max_ - min_))));
}

// An unchanged value returns early, so a drag within one grid step emits nothing. The value is
// stored before the signal, so a handler that reads value() gets the new one.
void StepSlider::moveTo(int value) {
  value = std::clamp(value, min_, max_);
  if (value == value_) return;
  value_ = value;
  update();
  emit moved(value_);
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent event(this, value_);
    QAccessible::updateAccessibility(&event);
  }
}

void StepSlider::setValueText(std::function<QString(int)> text) {
  valueText_ = std::move(text);
}

QString StepSlider::valueText() const {
  return valueText_ ? valueText_(value_) : QString::number(value_);
}

// Only the sign counts: 5 moves one step, as 1 does, and 0 does nothing.
void StepSlider::stepBy(int direction) {
  if (direction > 0) moveTo(gridAbove(value_));
  if (direction < 0) moveTo(gridBelow(value_));
}

QSize StepSlider::sizeHint() const {
  return {160, knobSize + 2};
}

QSize StepSlider::minimumSizeHint() const {
  return {60, knobSize + 2};
}

void StepSlider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) p.setOpacity(0.4);
  const qreal cy = height() / 2.0;
  // The track reaches half its height beyond the knob's end positions, so its round caps are
  // centred on them. At 160 wide it runs from 7 to 153.
  const QRectF track(knobSize / 2.0 - trackHeight / 2.0, cy - trackHeight / 2.0,
                     width() - knobSize + trackHeight, trackHeight);
  p.fillPath(Paint::capsule(track), Zor::raised.resolve(this));
  Paint::strokeRoundedInside(p, track, trackHeight / 2.0, Zor::hairline.resolve(this));
  const qreal x = knobCentreX(value_);
  const QRectF filled(track.left(), track.top(), x - track.left(), trackHeight);
  if (filled.width() > 0) p.fillPath(Paint::capsule(filled), Zor::ink.resolve(this));
  const QRectF knob(x - knobSize / 2.0, cy - knobSize / 2.0, knobSize, knobSize);
  p.setPen(Qt::NoPen);
  p.setBrush(Zor::surface.resolve(this));
  p.drawEllipse(knob);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Zor::strongHairline.resolve(this), 1));
  p.drawEllipse(knob.adjusted(0.5, 0.5, -0.5, -0.5));
  if (hasFocus()) {
    p.setPen(QPen(Zor::ink.opacity(0.5f).resolve(this), 1.5));
    p.drawEllipse(knob.adjusted(-1.5, -1.5, 1.5, 1.5));
  }
}

void StepSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragging_ = true;
  moveTo(valueAt(event->position().x()));
}

void StepSlider::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) moveTo(valueAt(event->position().x()));
}

void StepSlider::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
}

// The minus 1 sends a value already on the grid to the one before it. With 200 and 50, both 1250
// and 1234 go to 1200.
int StepSlider::gridBelow(int value) const {
  if (value <= min_) return min_;
  return min_ + ((value - min_ - 1) / step_) * step_;
}

int StepSlider::gridAbove(int value) const {
  if (value >= max_) return max_;
  // Whole steps plus one: with 200 and 50, both 1200 and 1234 go to 1250. The sum is made in long
  // long, so going past a maximum near the int limit can't overflow before it is cut.
  const long long next = (long long)(min_) + ((long long)(value - min_) / step_ + 1) * step_;
  return int(std::min<long long>(next, max_));
}

void StepSlider::keyPressEvent(QKeyEvent* event) {
  // One step lands on the next grid value, also from a value off the grid.
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
      stepBy(-1);
      break;
    case Qt::Key_Right:
    case Qt::Key_Up:
      stepBy(1);
      break;
    case Qt::Key_PageDown:
      // Ten steps from the value itself, then snapped: with 200 and 50, 1234 becomes 734 and lands
      // on 750.
      moveTo(snapped(value_ - 10 * step_));
      break;
    case Qt::Key_PageUp:
      moveTo(snapped(value_ + 10 * step_));
      break;
    case Qt::Key_Home:
      moveTo(min_);
      break;
    case Qt::Key_End:
      moveTo(max_);
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

}  // namespace zor
