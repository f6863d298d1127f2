#pragma once

// A small indeterminate progress indicator: eight short spokes around a centre, the brightest one
// turning once a second, in the secondary colour. It turns only while visible and never when motion
// is instant (tests and snapshots draw one still frame).
//
//   row->addWidget(new ActivitySpinner(12));   // the mini size beside callout text

#include <QTimer>
#include <QWidget>

namespace zor {

class ActivitySpinner final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int spokes = 8;

  explicit ActivitySpinner(int side = 12, QWidget* parent = nullptr);

  int step() const { return step_; }
  bool isTurning() const { return timer_.isActive(); }
  QSize sizeHint() const override { return {side_, side_}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  int side_;
  int step_ = 0;
  QTimer timer_;
};

}  // namespace zor
