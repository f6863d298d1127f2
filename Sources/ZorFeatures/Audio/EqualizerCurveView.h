#pragma once

// The graph of the system equalizer: a dB scale, a log-frequency grid, the response of the filter
// chain as a filled line and one round handle per band. A drag anywhere moves the band nearest to
// where it began; the owner writes the new gain into its model and hands the curve back.
//
//   auto* curve = new EqualizerCurveView;
//   curve->onChange([&store](int band, int gain) { store.setBand(band, gain); });
//   curve->setCurve(settings.effectiveGains(), settings.filterGains(), animation);   // from the model

#include <QPainter>
#include <QWidget>
#include <functional>
#include <optional>

#include "ZorFeatures/Audio/CurveGeometry.h"
#include "ZorFeatures/Design/Design.h"

namespace zor {

class EqualizerCurveView final : public QWidget {
  Q_OBJECT

 public:
  // Room on the left for the dB labels, which sit outside the plot's background; the plot takes
  // the rest of the width.
  static constexpr double labelGutter = 16;

  explicit EqualizerCurveView(QWidget* parent = nullptr);

  // The curve to show. With a motion the handles and the line glide from what is shown now; without
  // one (a drag, reduce motion) they jump.
  void setCurve(std::vector<double> gains, std::vector<double> filterGains,
                std::optional<Motion::Curve> motion = std::nullopt);
  const std::vector<double>& gains() const { return target_.values; }
  // What is drawn at this moment (the target once a motion has ended).
  const std::vector<double>& shownGains() const { return shownGains_.values; }
  bool isActive() const { return active_; }
  // Inactive draws the whole view at 55 %; it still takes drags.
  void setActive(bool active);
  // Band index and a whole gain in −24 … +24, only when it differs from the band's gain.
  void onChange(std::function<void(int, int)> callback) { onChange_ = std::move(callback); }
  std::optional<int> dragBand() const { return dragBand_; }

  // The plot's geometry, in coordinates that start labelGutter points into the view.
  CurveGeometry curveGeometry() const;
  QPointF toView(QPointF plotPoint) const { return plotPoint + QPointF(labelGutter, 0); }

  QSize sizeHint() const override { return {600, 190}; }
  QSize minimumSizeHint() const override { return {200, 60}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QSizeF plotSize() const;
  void draw(QPainter& painter);
  void dragTo(QPointF position);
  void step(double progress);

  GainVector target_;
  GainVector targetFilters_;
  GainVector fromGains_;
  GainVector fromFilters_;
  GainVector shownGains_;
  GainVector shownFilters_;
  Motion::Value progress_;
  bool active_ = true;
  std::optional<int> dragBand_;
  std::optional<double> dragStartX_;
  std::function<void(int, int)> onChange_;
};

}  // namespace zor
