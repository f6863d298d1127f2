#pragma once

// The slider controls of every equalizer panel.
//
//   auto* slider = new BandSlider(tr("Bass"), -24, 24, 130);
//   slider->setValue(settings.bass);                  // from the model; calls nobody
//   slider->onChange([](double v) { store.update(...); });   // the user moved it
//   slider->onRelease([] { ... });                   // the pointer let go

#include <QWidget>
#include <functional>

#include "ZorFeatures/Audio/CurveGeometry.h"
#include "ZorFeatures/Design/Design.h"

namespace zor {

// A narrow vertical slider in whole steps: the pointer jumps it to where it is pressed and drags it,
// the up and down arrows step it by 1. The focus ring shows only for focus that came from the
// keyboard, never for a click. The owner keeps the value: the slider shows what it is given and
// reports what the user asks for.
class VerticalSlider final : public QWidget {
  Q_OBJECT

 public:
  VerticalSlider(double lo, double hi, int height, QWidget* parent = nullptr);

  double value() const { return value_; }
  void setValue(double value);
  double lo() const { return lo_; }
  double hi() const { return hi_; }
  SliderGeometry geometry() const { return SliderGeometry(lo_, hi_, height()); }
  bool showsFocusRing() const { return hasFocus() && keyboardUsed_; }
  // Drawn at 55 % when dimmed; it stays usable.
  void setDimmed(bool dimmed);
  // One step up (+1) or down (−1) within lo … hi, as the arrow keys and the accessibility increment
  // and decrement actions ask for it.
  void step(int direction);

  // Called with each new value the user asks for (also one equal to the shown value from a key at
  // its limit is not reported).
  void onChange(std::function<void(double)> callback) { onChange_ = std::move(callback); }
  void onRelease(std::function<void()> callback) { onRelease_ = std::move(callback); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ask(double value);
  void updateRing();

  double lo_;
  double hi_;
  int height_;
  double value_ = 0;
  bool keyboardUsed_ = false;
  bool dimmed_ = false;
  Motion::Value ring_;
  std::function<void(double)> onChange_;
  std::function<void()> onRelease_;
};

// One labelled column: the value readout, the slider and the label under it, at least 34 wide.
class BandSlider final : public QWidget {
  Q_OBJECT

 public:
  BandSlider(const QString& label, double lo, double hi, int height, QWidget* parent = nullptr);

  double value() const { return slider_->value(); }
  void setValue(double value);
  // Readout, slider and label at 55 %; still usable.
  void setDimmed(bool dimmed);
  bool isDimmed() const { return dimmed_; }
  void onChange(std::function<void(double)> callback) { slider_->onChange(std::move(callback)); }
  void onRelease(std::function<void()> callback) { slider_->onRelease(std::move(callback)); }

  VerticalSlider* slider() const { return slider_; }
  ZorLabel* readoutView() const { return readout_; }
  ZorLabel* labelView() const { return label_; }

 private:
  ZorLabel* readout_;
  VerticalSlider* slider_;
  ZorLabel* label_;
  bool dimmed_ = false;
};

}  // namespace zor
