#pragma once

// The overview tab's battery card: the current reading (value, charging state, where it came from,
// when), the earbud levels, the note when the system reports another level, and a line chart of
// the last 7 days of stored samples of the reading's kind, loaded anew with every new reading.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "ZorCore/Persistence/BatterySample.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Design/RollingText.h"

namespace zor {

class AppModel;
class ManagedDevice;

// The history chart: one line through the samples' percentages, y from 0 to 100 marked at 0, 50
// and 100, 110 points high.
class BatteryHistoryChart;

class BatteryCard final : public ZorCard {
  Q_OBJECT

 public:
  static constexpr int historyDays = 7;

  BatteryCard(AppModel& model, std::shared_ptr<ManagedDevice> device, Clock& clock = SystemClock::shared(),
              QWidget* parent = nullptr);
  ~BatteryCard() override;

  void refresh();

  // The samples the chart draws (already filtered).
  const std::vector<BatterySample>& history() const { return history_; }
  // Whether a history load is under way.
  bool isLoading() const { return loading_.has_value(); }

  QWidget* readingForm() const { return readingForm_; }
  // A new reading rolls in.
  RollingText* value() const { return value_; }
  ZorLabel* chargingLine() const { return charging_; }
  ZorLabel* sourceLine() const { return source_; }
  ZorLabel* updatedLine() const { return updated_; }
  ZorLabel* noReading() const { return noReading_; }
  BatteryPartsRow* partsRow() const { return partsRow_; }
  ZorLabel* partsCaption() const { return partsCaption_; }
  InlineMessage* systemNote() const { return note_; }
  QWidget* chart() const;
  // With a reading or a chart the card spans the column; otherwise it is as wide as its content.
  bool spansColumn() const;

 signals:
  // The chart appeared, changed or went.
  void historyShown();

 private:
  static Task<void> load(QPointer<BatteryCard> self, std::stop_token token);
  void startLoad();
  void showHistory();

  QPointer<AppModel> model_;
  std::shared_ptr<ManagedDevice> device_;
  Clock& clock_;
  std::vector<BatterySample> history_;
  std::optional<std::optional<QDateTime>> loadedKey_;
  std::optional<TaskHandle> loading_;

  QWidget* readingForm_;
  RollingText* value_;
  ZorLabel* charging_;
  ZorLabel* source_;
  ZorLabel* updated_;
  QWidget* partsSlot_;
  BatteryPartsRow* partsRow_ = nullptr;
  ZorLabel* partsCaption_;
  InlineMessage* note_;
  ZorLabel* noReading_;
  BatteryHistoryChart* chart_;
};

}  // namespace zor
