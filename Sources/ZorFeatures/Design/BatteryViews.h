#pragma once

// Battery levels wherever a device is listed: the gauge (a thin bar with the level text) for one
// reading, and the earbud row (left, right, case) for the levels the system reports for earbuds.
// Both take the user's low-battery threshold (ZorSettings::lowBatteryThreshold).
//
//   row->addWidget(new BatteryGauge(device.battery(), settings.lowBatteryThreshold(), 40));
//   if (auto parts = device.snapshot().osBatteryParts)
//     row->addWidget(new BatteryPartsRow(*parts, settings.lowBatteryThreshold(), true));
//
// What they show is decided by gaugeLook and partsRowLook, which tests and other views can call. A
// level that changes on screen rolls to its new value (see RollingText).

#include <QWidget>
#include <optional>
#include <vector>

#include "ZorCore/Model/BatteryParts.h"
#include "ZorCore/Model/BatteryReading.h"
#include "ZorFeatures/Design/Motion.h"
#include "ZorFeatures/Design/RollingText.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {

class BatteryGauge : public QWidget {
  Q_OBJECT

 public:
  // What the gauge shows for a reading.
  struct Look {
    bool hasReading;         // false: only an en dash in the tertiary colour
    qreal fillWidth;         // level × width / 100, at least 3
    DynamicColor fill;       // Zor::batteryColor
    QString text;            // the reading's displayValue
    DynamicColor textColor;  // Zor::danger when low, else the primary colour
    bool bolt;               // charging (not full)
    QString accessibleName;  // "Battery %1", or "Battery unavailable"
    bool operator==(const Look&) const = default;
  };
  static Look gaugeLook(const std::optional<BatteryReading>& reading, int threshold, qreal width);

  static constexpr qreal barHeight = 5;

  BatteryGauge(std::optional<BatteryReading> reading, int threshold, qreal width, QWidget* parent = nullptr);

  void setReading(std::optional<BatteryReading> reading);
  void setThreshold(int threshold);
  const Look& look() const { return look_; }
  // Where the bar sits.
  QRectF barRect() const;
  // While a new value rolls in: the value it rolls from.
  bool isRolling() const;
  const QString& rolledFrom() const { return rolledFrom_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void refresh();

  std::optional<BatteryReading> reading_;
  int threshold_;
  qreal width_;
  Look look_;
  QString rolledFrom_;
  Motion::Value roll_{this, 1};
};

class BatteryPartsRow : public QWidget {
  Q_OBJECT

 public:
  struct Item {
    BatteryParts::Part part;
    QString symbol;      // "earbud.left", "earbud.right", "earbuds.case"
    QString shortName;   // shown only in the larger form
    QString levelText;   // "60%"
    DynamicColor color;  // Zor::batteryColor; compact rows use the primary colour unless low
    QString toolTip;     // the part's display name
    bool operator==(const Item&) const = default;
  };
  struct Look {
    std::vector<Item> items;  // the parts with a level, left, right, case
    QString accessibleName;   // "Left earbud 60%, Case 15%"
    bool operator==(const Look&) const = default;
  };
  static Look partsRowLook(const BatteryParts& parts, int threshold, bool compact);

  BatteryPartsRow(const BatteryParts& parts, int threshold, bool compact, QWidget* parent = nullptr);

  void setParts(const BatteryParts& parts);
  void setThreshold(int threshold);
  const Look& look() const { return look_; }
  // The level of each item, in the order shown.
  std::vector<RollingText*> levelViews() const;

 private:
  // A part's item, kept while the part has a level so that a new level rolls in.
  struct Cell {
    BatteryParts::Part part;
    QWidget* view;
    RollingText* level;
  };
  void rebuild();

  BatteryParts parts_;
  int threshold_;
  bool compact_;
  Look look_;
  std::vector<Cell> cells_;
};

}  // namespace zor
