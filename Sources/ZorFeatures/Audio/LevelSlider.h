#pragma once

// A horizontal slider in whole steps over lo … hi: a capsule track, an ink fill from the start to
// the thumb and a round thumb. The pointer jumps it to where it is pressed and drags it; the left and
// right arrows step it by 1. The owner keeps the value.
//
//   auto* level = new LevelSlider;
//   level->setRange(0, 20);
//   level->onChange([this](double v) { setLevel(v); });    // while dragging
//   level->onRelease([this] { write(); });                  // the user let go

#include <QWidget>
#include <functional>
#include <optional>

namespace zor {

class LevelSlider final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int thumb = 18;

  explicit LevelSlider(QWidget* parent = nullptr);

  double lo() const { return lo_; }
  double hi() const { return hi_; }
  void setRange(double lo, double hi);
  double value() const { return value_; }
  void setValue(double value);
  // The value under the pointer at `x`: whole, within lo … hi; none for a range of one value.
  std::optional<double> valueAt(double x) const;
  double thumbX(double value) const;

  void onChange(std::function<void(double)> callback) { onChange_ = std::move(callback); }
  void onRelease(std::function<void()> callback) { onRelease_ = std::move(callback); }

  QSize sizeHint() const override { return {240, thumb + 4}; }
  QSize minimumSizeHint() const override { return {80, thumb + 4}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ask(double value);

  double lo_ = 0;
  double hi_ = 1;
  double value_ = 0;
  std::function<void(double)> onChange_;
  std::function<void()> onRelease_;
};

}  // namespace zor
