#pragma once

// The settings window's Devices page: automatic connection, how often batteries are read, low-battery
// alerts and their threshold, how long battery history is kept, and the warning while the database
// is unavailable. Every value is a setting of the store, written at once; turning alerts on asks the
// desktop whether notifications can be shown.

#include <QPointer>
#include <QWidget>

#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Settings/SettingsForm.h"

namespace zor {

class AppModel;

class DeviceSettings final : public QWidget {
  Q_OBJECT

 public:
  static constexpr Stepper::Bounds pollBounds{1, 60, 1};
  static constexpr Stepper::Bounds thresholdBounds{5, 50, 5};
  static constexpr Stepper::Bounds historyBounds{1, 365, 1};
  static QString pollText(std::int64_t minutes);
  static QString thresholdText(std::int64_t percent);
  static QString historyText(std::int64_t days);

  // `model` outlives the page.
  explicit DeviceSettings(AppModel& model, QWidget* parent = nullptr);

  // What the alerts switch does.
  void setNotificationsEnabled(bool on);

  ToggleRow* autoConnectRow() const { return autoConnect_; }
  StepperRow* pollRow() const { return poll_; }
  ToggleRow* alertsRow() const { return alerts_; }
  StepperRow* thresholdRow() const { return threshold_; }
  StepperRow* historyRow() const { return history_; }
  InlineMessage* volatileWarning() const { return warning_; }

 private:
  void refresh();

  QPointer<AppModel> model_;
  ToggleRow* autoConnect_;
  StepperRow* poll_;
  ToggleRow* alerts_;
  StepperRow* threshold_;
  StepperRow* history_;
  InlineMessage* warning_;
};

}  // namespace zor
