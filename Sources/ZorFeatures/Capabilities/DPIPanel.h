#pragma once

// The pointer sensitivity section of a mouse's page: the mouse's DPI, read when the panel is shown,
// a slider that always reads as the nearest value the mouse accepts, preset buttons, Apply and
// "Restore default". Only the two buttons write; after a write the panel shows what the mouse
// reports back, never the value it sent.
//
//   auto* panel = new DPIPanel(model, device);
//
// Every device call goes through DeviceManager::perform (a read unlogged, a write logged). The read
// runs once each time the panel is shown and stops when it is taken off the page; a write runs on
// its own and finishes even when the panel has gone. Main thread only.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ZorCore/Capabilities/CapabilityHandles.h"
#include "ZorCore/Capabilities/DPISupport.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Design/RollingText.h"

namespace zor {

class ActivitySpinner;
class AppModel;
class ManagedDevice;
class StepSlider;

// What the panel shows for a state and a slider position, decided without a display.
struct DPIPresentation {
  DPIPresentation() = delete;

  // The preset table, in its order.
  static constexpr std::int64_t presetTable[] = {400, 800, 1000, 1600, 2000, 3200, 4000};

  // The preset buttons: the table's values a range accepts; a short list itself; of a long list
  // (9 or more) every (count / 6)-th value from the first.
  static std::vector<std::int64_t> presets(const DPIState& state);
  // "%1–%2 in steps of %3" or "%1 supported values", for the current locale.
  static QString supportDescription(const DPISupport& support);
  // The slider position rounded (halves away from zero) to the nearest accepted value; the current
  // value when the support accepts none.
  static std::int64_t chosenValue(const DPIState& state, double draft);
  // The slider's step: the range's step (at least 1), 1 for a list.
  static std::int64_t sliderStep(const DPISupport& support);
  // Apply writes something new: an accepted value that differs from the current one.
  static bool canApply(const DPIState& state, double draft);
  // The value "Restore default" writes: the mouse's default when it differs from the current value.
  static std::optional<std::int64_t> restorableDefault(const DPIState& state);
};

class DPIPanel final : public ZorCard {
  Q_OBJECT

 public:
  // `model` outlives the panel.
  DPIPanel(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent = nullptr);

  // --- view-local state ---
  const std::optional<DPIState>& state() const { return state_; }
  double draft() const { return draft_; }
  const std::optional<QString>& error() const { return error_; }
  bool isWorking() const { return isWorking_; }
  const std::optional<QString>& confirmation() const { return confirmation_; }

  // What the user does.
  void setDraft(double draft);
  void pressApply();
  void pressRestoreDefault();

  // --- parts, for tests and accessibility tools ---
  // After a write the digits roll to the value the mouse reports; "Current" and "Restore default"
  // fade in or out with them.
  RollingText* valueLabel() const { return value_; }
  ZorLabel* currentLabel() const { return current_; }
  StepSlider* slider() const { return slider_; }
  std::vector<ZorButton*> presetButtons() const { return presetButtons_; }
  ZorButton* applyButton() const { return apply_; }
  ZorButton* restoreButton() const { return restore_; }
  ZorLabel* supportLabel() const { return support_; }
  QWidget* controls() const { return controls_; }
  QWidget* readingRow() const { return reading_; }
  InlineMessage* vendorWarning() const { return vendorWarning_; }
  InlineMessage* confirmationMessage() const { return confirmationMessage_; }
  InlineMessage* errorMessage() const { return errorMessage_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  static Task<DPIState> readOperation(CapabilityHandles handles, std::stop_token token);
  static Task<DPIState> writeOperation(std::int64_t value, CapabilityHandles handles, std::stop_token token);
  static Task<void> load(QPointer<DPIPanel> self, QPointer<AppModel> model,
                         std::shared_ptr<ManagedDevice> device, std::stop_token token);
  static Task<void> apply(QPointer<DPIPanel> self, QPointer<AppModel> model,
                          std::shared_ptr<ManagedDevice> device, std::int64_t value);
  void startApply(std::int64_t value);
  // `animated`: the change the mouse's answer to a write brings moves instead of jumping.
  void refresh(bool animated = false);
  void rebuildPresets();
  // The vendor's software is looked for when the panel is shown and when device work ends, not at
  // every slider move: looking means reading the process list.
  void readVendorSoftware();

  QPointer<AppModel> model_;
  std::shared_ptr<ManagedDevice> device_;

  std::optional<DPIState> state_;
  double draft_ = 0;
  std::optional<QString> error_;
  bool isWorking_ = false;
  std::optional<QString> confirmation_;

  bool vendorRunning_ = false;
  TaskHandle loading_;
  std::vector<std::int64_t> shownPresets_;

  InlineMessage* vendorWarning_;
  QWidget* controls_;
  RollingText* value_;
  ZorLabel* unit_;
  ZorLabel* current_;
  StepSlider* slider_;
  ZorLabel* sliderMin_;
  ZorLabel* sliderMax_;
  QHBoxLayout* presetRow_;
  std::vector<ZorButton*> presetButtons_;
  ZorButton* apply_;
  ActivitySpinner* applySpinner_;
  ZorButton* restore_;
  ZorLabel* support_;
  QWidget* reading_;
  InlineMessage* confirmationMessage_;
  InlineMessage* errorMessage_;
};

}  // namespace zor
