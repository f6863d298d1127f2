#pragma once

// The settings window's Drivers page: every driver built into the application, in registry order,
// with its maturity and what it covers, and what the maturity levels mean.

#include <QWidget>
#include <vector>

#include "ZorCore/Drivers/DriverDescriptor.h"
#include "ZorFeatures/Design/Design.h"

namespace zor {

class AppModel;

class DriverSettings final : public QWidget {
  Q_OBJECT

 public:
  // "HID++ 2.0 · any compatible Logitech device", or the protocol and the models:
  // "HID++ 2.0 · MX Master 3S, MX Anywhere 3".
  static QString coverage(const DriverDescriptor& descriptor);
  static DynamicColor maturityColor(DriverMaturity maturity);

  explicit DriverSettings(AppModel& model, QWidget* parent = nullptr);

  // One per driver, in order: the name, the pill and the coverage line.
  struct Row {
    QString identifier;
    ZorLabel* name;
    StatusPill* maturity;
    ZorLabel* coverage;
  };
  const std::vector<Row>& rows() const { return rows_; }
  ZorLabel* footerView() const { return footer_; }

 private:
  std::vector<Row> rows_;
  ZorLabel* footer_;
};

}  // namespace zor
