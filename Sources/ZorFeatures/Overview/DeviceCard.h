#pragma once

// The card of one managed device on the devices home page: its picture, name and subtitle with the
// connection dot, the battery row and the status row. What it shows is CardPresentation's; the card
// follows the device, the settings, the audio outputs and the model's device list, and redraws once
// per burst of changes. The page wraps it in a PressableButton that opens the device.
//
//   auto* link = new PressableButton;
//   link->contentLayout()->addWidget(new DeviceCard(device, model));

#include <QPointer>
#include <memory>

#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Design/RollingText.h"
#include "ZorFeatures/Overview/ActivitySpinner.h"
#include "ZorFeatures/Overview/DeferredRefresh.h"
#include "ZorFeatures/Overview/HomePresentation.h"

namespace zor {

class AppModel;

// The 6-point battery bar: a Zor::hairline track and a fill of the battery colour, CardBattery's
// width for the level, moving to a new level with a spring.
class CardBatteryBar final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int barHeight = 6;

  explicit CardBatteryBar(QWidget* parent = nullptr);

  void setLevel(int level, DynamicColor color);
  int level() const { return level_; }
  // Where the fill ends now, in points from the leading edge.
  qreal fillWidth() const;

  QSize sizeHint() const override { return {60, barHeight}; }
  QSize minimumSizeHint() const override { return {20, barHeight}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int level_ = 0;
  DynamicColor color_ = Zor::ink;
  Motion::Value shown_;  // the level drawn, springing to level_
};

// The battery row: the earbud levels, the reading with its bar and bolt, or a note. Earbud levels
// that do not fit the card with their names are shown in the compact form. A new value rolls in.
class CardBatteryRow final : public QWidget {
  Q_OBJECT

 public:
  explicit CardBatteryRow(QWidget* parent = nullptr);

  void setBattery(const CardBattery& battery, int threshold);

  // The earbud levels with their names, and the compact form; at most one is shown.
  BatteryPartsRow* partsView() const { return parts_; }
  BatteryPartsRow* compactPartsView() const { return compactParts_; }
  RollingText* valueView() const { return value_; }
  CardBatteryBar* barView() const { return bar_; }
  SymbolView* boltView() const { return bolt_; }
  ZorLabel* noteView() const { return note_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showParts();

  bool showsParts_ = false;
  QWidget* level_;
  BatteryPartsRow* parts_;
  BatteryPartsRow* compactParts_;
  RollingText* value_;
  CardBatteryBar* bar_;
  SymbolView* bolt_;
  ZorLabel* note_;
};

class DeviceCard final : public HoverCard {
  Q_OBJECT

 public:
  static constexpr int artworkSize = 150;

  // `model` outlives the card.
  DeviceCard(std::shared_ptr<ManagedDevice> device, AppModel& model, QWidget* parent = nullptr);

  const std::shared_ptr<ManagedDevice>& device() const { return device_; }
  const CardPresentation& presentation() const { return presentation_; }
  // Shows the current state at once (the card otherwise catches up on the next turn of the event loop).
  void refresh();

  DeviceArtwork* artworkView() const { return artwork_; }
  ZorLabel* nameView() const { return name_; }
  ZorLabel* subtitleView() const { return subtitle_; }
  ConnectionDot* dotView() const { return dot_; }
  CardBatteryRow* batteryView() const { return battery_; }
  ZorLabel* statusView() const { return statusText_; }
  SymbolView* statusSymbolView() const { return statusSymbol_; }
  ActivitySpinner* spinnerView() const { return spinner_; }

 signals:
  // After every refresh: the accessible name may have changed.
  void refreshed();

 private:
  std::shared_ptr<ManagedDevice> device_;
  QPointer<AppModel> model_;
  CardPresentation presentation_;
  DeviceArtwork* artwork_ = nullptr;
  ZorLabel* name_;
  ZorLabel* subtitle_;
  ConnectionDot* dot_;
  CardBatteryRow* battery_;
  SymbolView* statusSymbol_;
  ActivitySpinner* spinner_;
  ZorLabel* statusText_;
  DeferredRefresh* deferred_;
};

}  // namespace zor
