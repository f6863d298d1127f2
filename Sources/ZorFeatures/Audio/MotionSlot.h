#pragma once

// A place in a layout where widgets come and go with motion. Each widget is shown to a degree, from
// 0 (gone) to 1 (in place). The widgets lie on top of one another, so one can fade out where another
// fades in, and the slot takes the room of each weighted by how far it is shown, so the layout around
// it glides along. A widget that comes fades in (and, when the slot moves its widgets, slides in
// from the slot's leading edge); one that goes leaves the same way and is then hidden.
//
//   auto* slot = new MotionSlot({MotionSlot::Axis::vertical, 12, 0, true, 200, QEasingCurve::InOutQuad});
//   column->addWidget(slot);
//   slot->add(block);
//   slot->setShown(block, on, animated);
//
// The gaps belong to each widget's room (before and after it along the axis), so a slot whose
// widgets are gone takes no room; keep the layout around it free of spacing for the same reason.
// A change animates only while the slot is on screen and Motion::instant() is off; otherwise, and
// when the widget is already on its way there, it takes effect at once or carries on.

#include <QEasingCurve>
#include <QWidget>

namespace zor {

class MotionSlot final : public QWidget {
  Q_OBJECT

 public:
  enum class Axis { vertical, horizontal };
  struct Style {
    Axis axis = Axis::vertical;
    int gapBefore = 0;
    int gapAfter = 0;
    bool moves = false;  // slides from the leading edge as well as fading
    int durationMs = 200;
    QEasingCurve easing = QEasingCurve::InOutQuad;
  };

  explicit MotionSlot(Style style, QWidget* parent = nullptr);

  // Takes `widget` into the slot, gone or in place as `shown` says.
  void add(QWidget* widget, bool shown = false);
  void setShown(QWidget* widget, bool shown, bool animated);
  // How far `widget` is shown right now (0 … 1), and where it is going.
  double progress(const QWidget* widget) const;
  bool isShown(const QWidget* widget) const;
  // Whether `widget` is drawn translucent, as it is only while it comes or goes.
  bool isFading(const QWidget* widget) const;
  bool isMoving() const;

 private:
  class Layout;
  Layout* layout_;
};

}  // namespace zor
