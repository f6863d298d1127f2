#pragma once

// The equalizer built into a headphone set, on the device page: the device's presets, sent at once,
// and a custom curve of the device's own bands (and Clear Bass where it has one), sent with "Apply
// custom curve". It reads the device once each time it comes on screen; writes go one at a time in
// the order they were made, and after each the panel shows what the device reported back.
//
//   auto* panel = new EqualizerPanel(model, device);

#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ZorCore/Capabilities/Equalizer.h"
#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Support/AsyncSerialGate.h"
#include "ZorCore/Support/Task.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/Audio/BandControls.h"
#include "ZorFeatures/Capabilities/LoadWhileShown.h"
#include "ZorFeatures/Design/Design.h"

namespace zor {

class AppModel;

class EqualizerPanel final : public QWidget {
  Q_OBJECT

 public:
  // The dropdown's entries: the handle's presets, then the reported preset when the list lacks it.
  static std::vector<EqualizerPreset> entries(const std::vector<EqualizerPreset>& offered,
                                              const std::optional<EqualizerPreset>& reported);

  // `model` outlives the panel.
  EqualizerPanel(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent = nullptr);

  // Reads the equalizer; a ready device without one shows why without asking it. Runs by itself each
  // time the panel comes on screen.
  Task<void> load();
  Task<void> select(EqualizerPreset preset);
  // Sends the sliders' values (whole dB) and Clear Bass where the device has it.
  Task<void> applyCustom();
  // The sliders differ from `state`.
  bool hasChanges(const EqualizerState& state) const;
  // Shows `state` and puts the sliders at its values.
  void sync(const EqualizerState& state);

  // What the user does.
  void choosePreset(std::uint8_t id);
  void pressApply();
  void flat();
  void setBand(std::size_t index, double value);
  void setClearBass(double value);

  const std::optional<EqualizerState>& state() const { return state_; }
  const std::vector<double>& bands() const { return bands_; }
  double clearBass() const { return clearBass_; }
  const std::optional<QString>& error() const { return error_; }
  bool isWorking() const { return writes_ > 0; }

  QWidget* readingRow() const { return reading_; }
  QWidget* presetRow() const { return presetRow_; }
  ZorDropdown<std::uint8_t>* presetMenu() const { return presets_; }
  QWidget* presetSpinner() const { return presetSpinner_; }
  QWidget* bandRow() const { return bandRow_; }
  const std::vector<BandSlider*>& bandSliders() const { return bandSliders_; }
  BandSlider* clearBassSlider() const { return clearBassSlider_; }
  QWidget* buttonRow() const { return buttonRow_; }
  ZorButton* applyButton() const { return apply_; }
  ZorButton* flatButton() const { return flat_; }
  InlineMessage* errorView() const { return errorView_; }

  void refresh();

 private:
  struct Write {
    QString description;
    std::optional<EqualizerPreset> preset;  // else the custom curve below
    std::vector<std::int64_t> bands;
    std::optional<std::int64_t> clearBass;
  };
  static Task<void> runLoad(QPointer<EqualizerPanel> self, std::stop_token token);
  static Task<void> runWrite(QPointer<EqualizerPanel> self, Write write);
  static Task<EqualizerState> writeInTurn(QPointer<DeviceManager> manager,
                                          std::shared_ptr<ManagedDevice> device, Write write);
  Write customWrite() const;
  void rebuildBands();

  QPointer<AppModel> model_;
  std::shared_ptr<ManagedDevice> device_;
  std::shared_ptr<AsyncSerialGate> writeTurns_ = std::make_shared<AsyncSerialGate>();

  std::optional<EqualizerState> state_;
  std::vector<double> bands_;
  double clearBass_ = 0;
  std::optional<QString> error_;
  int writes_ = 0;

  // What the band row was built for: labels, ranges and the Clear Bass range.
  std::vector<std::pair<QString, ClosedRange<std::int64_t>>> builtBands_;
  std::optional<ClosedRange<std::int64_t>> builtClearBass_;

  QWidget* reading_;
  QWidget* presetRow_;
  ZorDropdown<std::uint8_t>* presets_;
  QWidget* presetSpinner_;
  QWidget* bandRow_;
  std::vector<BandSlider*> bandSliders_;
  BandSlider* clearBassSlider_ = nullptr;
  QWidget* buttonRow_;
  ZorButton* apply_;
  ZorButton* flat_;
  InlineMessage* errorView_;

  LoadWhileShown loading_{this, [this](std::stop_token token) { return runLoad(this, std::move(token)); }};
};

}  // namespace zor
