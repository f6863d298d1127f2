#pragma once

// A horizontal slider drawn with Zor tokens whose user moves snap to a grid: origin, origin + step,
// … up to the maximum (which stays reachable when it is off the grid). A value set by the program
// is shown as given, on the grid or not, so a device's off-grid value can be shown before the user
// moves the knob.
//
//   auto* slider = new StepSlider(tr("DPI"));
//   slider->setGrid(200, 4000, 50);
//   slider->setShownValue(1234);                       // no signal
//   connect(slider, &StepSlider::moved, this, [](int value) { ... });   // user moves only
//
// The track is a Zor::raised capsule, filled with Zor::ink up to the knob (a Zor::surface disc with
// a Zor::strongHairline border). Arrow keys, Page Up/Down and Home/End move by steps; drawn at 40 %
// while disabled. Accessibility tools see an adjustable slider whose value reads as the owner's
// formatter says (setValueText), and whose increase and decrease actions move one step.

#include <QWidget>
#include <functional>

namespace zor {

class StepSlider : public QWidget {
  Q_OBJECT

 public:
  static constexpr int knobSize = 18;
  static constexpr int trackHeight = 4;

  explicit StepSlider(const QString& accessibleName, QWidget* parent = nullptr);

  // The range and the step of user moves; a step below 1 counts as 1, max below min as min.
  void setGrid(int min, int max, int step);
  int minimum() const { return min_; }
  int maximum() const { return max_; }
  int step() const { return step_; }
  int value() const { return value_; }
  // Shows `value` (clamped to the range) without telling anyone.
  void setShownValue(int value);
  // The grid value nearest to `value`, clamped to the range.
  int snapped(int value) const;
  // Where the knob's centre sits for `value`, in widget coordinates.
  qreal knobCentreX(int value) const;
  // What accessibility tools read for a value (plain digits without one).
  void setValueText(std::function<QString(int)> text);
  QString valueText() const;
  // One step up (+1) or down (-1) from the current value, as the arrow keys do.
  void stepBy(int direction);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  // The user moved the knob to a new value.
  void moved(int value);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void moveTo(int value);
  // The grid value next below and next above `value` (the maximum counts as one).
  int gridBelow(int value) const;
  int gridAbove(int value) const;
  int valueAt(qreal x) const;

  int min_ = 0;
  int max_ = 100;
  int step_ = 1;
  int value_ = 0;
  bool dragging_ = false;
  std::function<QString(int)> valueText_;
};

}  // namespace zor
