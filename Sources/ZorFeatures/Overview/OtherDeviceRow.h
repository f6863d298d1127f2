#pragma once

// The row of a device the system reports but the application cannot configure (a phone, a receiver, a
// device without a usable driver that is not connected): its small picture, name and detail line,
// its battery, the connection dot and a chevron. Tinted while the pointer is over it. The home page
// wraps it in a PressableButton that opens the device; the row itself has no action.
//
//   auto* row = new OtherDeviceRow(device, model.settings());

#include <QPointer>
#include <memory>

#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Overview/DeferredRefresh.h"

namespace zor {

class OtherDeviceRow final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int artworkSize = 34;
  static constexpr int gaugeWidth = 24;

  // `settings` outlives the row.
  OtherDeviceRow(std::shared_ptr<ManagedDevice> device, ZorSettings& settings, QWidget* parent = nullptr);

  const std::shared_ptr<ManagedDevice>& device() const { return device_; }
  bool isHovering() const { return hovering_; }
  // Shows the current state at once (the row otherwise catches up on the next turn of the event loop).
  void refresh();

  ZorLabel* nameView() const { return name_; }
  ZorLabel* detailView() const { return detail_; }
  BatteryGauge* gaugeView() const { return gauge_; }
  BatteryPartsRow* partsView() const { return parts_; }
  ConnectionDot* dotView() const { return dot_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 signals:
  // After every refresh: the accessible name may have changed.
  void refreshed();

 private:
  std::shared_ptr<ManagedDevice> device_;
  QPointer<ZorSettings> settings_;
  bool hovering_ = false;
  ZorLabel* name_;
  ZorLabel* detail_;
  BatteryGauge* gauge_;
  BatteryPartsRow* parts_ = nullptr;
  ConnectionDot* dot_;
  DeferredRefresh* deferred_;
};

}  // namespace zor
