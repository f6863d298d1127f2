#pragma once

// The headphones' own noise control (mode, ambient level, focus on voice) and speak-to-chat, on the
// device page. It reads the device once each time it comes on screen and writes each change straight
// to the device, one write at a time in the order they were made; after a write it shows what the
// device reported back.
//
//   auto* panel = new NoiseControlPanel(model, device);

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "ZorCore/Capabilities/CapabilityHandles.h"
#include "ZorCore/Capabilities/NoiseControl.h"
#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Manager/ManagedDevice.h"
#include "ZorCore/Support/AsyncSerialGate.h"
#include "ZorCore/Support/Task.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/Audio/LevelSlider.h"
#include "ZorFeatures/Audio/MotionSlot.h"
#include "ZorFeatures/Capabilities/LoadWhileShown.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Overview/ActivitySpinner.h"

namespace zor {

class AppModel;

class NoiseControlPanel final : public QWidget {
  Q_OBJECT

 public:
  // The modes the device accepts, in the order noise cancelling, ambient sound, off.
  static std::vector<NoiseControlMode> modes(const CapabilityHandles& handles);

  // `model` outlives the panel.
  NoiseControlPanel(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent = nullptr);

  // Reads noise control, then speak-to-chat, as far as the device offers them; the first failure ends
  // it and shows its message. Runs by itself each time the panel comes on screen.
  Task<void> load();
  // Writes a whole state after the writes before it; the device's answer becomes the shown state.
  Task<void> apply(NoiseControlState state, QString summary);
  Task<void> setSpeakToChat(bool on);

  // What the user does, each starting its write in a task of its own.
  void pickMode(NoiseControlMode mode);
  void releaseLevel();
  void toggleFocusOnVoice(bool on);
  void toggleSpeakToChat(bool on);

  const std::optional<NoiseControlState>& state() const { return state_; }
  const std::optional<bool>& speakToChat() const { return speakToChat_; }
  double level() const { return level_; }
  void setLevel(double level);
  const std::optional<QString>& error() const { return error_; }
  bool isWorking() const { return writes_ > 0; }

  ZorCard* noiseCard() const { return noiseCard_; }
  QWidget* readingRow() const { return reading_; }
  ZorSegmented<NoiseControlMode>* modePicker() const { return modePicker_; }
  QWidget* ambientBlock() const { return ambient_; }
  // Where the reading row gives way to the mode picker, and where the ambient block comes and goes.
  MotionSlot* controlsSlot() const { return controlsSlot_; }
  MotionSlot* ambientSlot() const { return ambientSlot_; }
  ZorLabel* levelValue() const { return levelValue_; }
  LevelSlider* levelSlider() const { return levelSlider_; }
  ZorSwitch* focusSwitch() const { return focus_; }
  ZorCard* speakCard() const { return speakCard_; }
  ActivitySpinner* speakSpinner() const { return speakSpinner_; }
  ZorSwitch* speakSwitch() const { return speakSwitch_; }
  InlineMessage* errorView() const { return errorView_; }

  void refresh();

 private:
  static Task<void> runLoad(QPointer<NoiseControlPanel> self, std::stop_token token);
  using Change = std::function<void(NoiseControlState&)>;
  static Task<void> runApply(QPointer<NoiseControlPanel> self, Change change, QString summary);
  void start(Change change, QString summary);
  static Task<NoiseControlState> writeInTurn(QPointer<NoiseControlPanel> self,
                                             QPointer<DeviceManager> manager,
                                             std::shared_ptr<ManagedDevice> device, Change change,
                                             QString summary);
  static Task<void> runSpeakToChat(QPointer<NoiseControlPanel> self, bool on);
  void rebuildModes();

  QPointer<AppModel> model_;
  std::shared_ptr<ManagedDevice> device_;
  std::shared_ptr<AsyncSerialGate> writeTurns_ = std::make_shared<AsyncSerialGate>();

  std::optional<NoiseControlState> state_;
  std::optional<bool> speakToChat_;
  double level_ = 0;
  std::optional<QString> error_;
  int writes_ = 0;
  bool loadEnded_ = false;
  std::vector<NoiseControlMode> shownModes_;
  std::optional<NoiseControlMode> shownMode_;  // none while no state is shown

  ZorCard* noiseCard_;
  QWidget* reading_;
  ZorSegmented<NoiseControlMode>* modePicker_ = nullptr;
  QWidget* modeHolder_;
  MotionSlot* controlsSlot_;
  QWidget* ambient_;
  MotionSlot* ambientSlot_;
  ZorLabel* levelValue_;
  LevelSlider* levelSlider_;
  ZorSwitch* focus_;
  ZorCard* speakCard_;
  ActivitySpinner* speakSpinner_;
  ZorSwitch* speakSwitch_;
  InlineMessage* errorView_;

  LoadWhileShown loading_{this, [this](std::stop_token token) { return runLoad(this, std::move(token)); }};
};

}  // namespace zor
