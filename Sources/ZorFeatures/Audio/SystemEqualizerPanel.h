#pragma once

// The system equalizer card at the top of the sound page: the on/off switch, the status line with its
// recovery buttons, the warning about an output that already processes audio, basic or advanced
// mode with presets and Reset, the curve, the sliders, clipping prevention and separate curves per
// output. It keeps nothing of its own: it shows the store's state after every change and sends
// every change to the store (the recovery actions to the services).

#include <QPointer>
#include <optional>
#include <vector>

#include "ZorCore/Audio/SystemEqualizerSettings.h"
#include "ZorFeatures/Audio/BandControls.h"
#include "ZorFeatures/Audio/EqualizerCurveView.h"
#include "ZorFeatures/Audio/MotionSlot.h"
#include "ZorFeatures/Design/Design.h"

namespace zor {

class AppModel;

class SystemEqualizerPanel final : public ZorCard {
  Q_OBJECT

 public:
  // The licence of the presets and band layout, shipped with the application.
  static QString presetLicence();

  explicit SystemEqualizerPanel(AppModel& model, QWidget* parent = nullptr);

  ZorSwitch* enabledSwitch() const { return enabled_; }
  ZorLabel* statusText() const { return statusText_; }
  QWidget* recoveryRow() const { return recoveryRow_; }
  const std::vector<ZorButton*>& recoveryButtons() const { return recoveryButtons_; }
  InlineMessage* outputWarning() const { return warning_; }
  ZorSegmented<SystemEqualizerSettings::Mode>* modePicker() const { return mode_; }
  ZorDropdown<QString>* presetsMenu() const { return presets_; }
  ZorButton* resetButton() const { return reset_; }
  EqualizerCurveView* curve() const { return curve_; }
  const std::vector<BandSlider*>& bandSliders() const { return bands_; }
  const std::vector<BandSlider*>& basicSliders() const { return basic_; }
  QWidget* advancedRow() const { return advancedRow_; }
  QWidget* basicRow() const { return basicRow_; }
  // Where the presets menu and the slider rows come and go when the mode changes.
  MotionSlot* presetsSlot() const { return presetsSlot_; }
  MotionSlot* slidersSlot() const { return sliders_; }
  ZorSwitch* clippingSwitch() const { return clipping_; }
  ZorLabel* clippingDetail() const { return clippingDetail_; }
  ZorSwitch* separateSwitch() const { return separate_; }
  ZorLabel* separateDetail() const { return separateDetail_; }
  ZorLabel* note() const { return note_; }
  // The opacity the slider row is drawn at.
  qreal slidersOpacity() const;

  // What the controls do, as the user triggers them.
  void chooseMode(SystemEqualizerSettings::Mode mode);
  void choosePreset(const QString& id);
  void reset();
  void dragCurve(int band, int gain);

  void refresh();

 private:
  QWidget* makeToggleRow(ZorSwitch*& toggle, ZorLabel*& detail, const QString& title);
  // Runs `change`, animating the curve to its result unless motion is reduced.
  void withMotion(Motion::Curve curve, const std::function<void()>& change);

  QPointer<AppModel> model_;
  std::optional<Motion::Curve> pendingMotion_;
  std::optional<SystemEqualizerSettings::Mode> shownMode_;

  ZorSwitch* enabled_;
  QWidget* statusDot_;
  ZorLabel* statusText_;
  QWidget* recoveryRow_;
  std::vector<ZorButton*> recoveryButtons_;
  ZorButton* showInFinder_;
  InlineMessage* warning_;
  ZorSegmented<SystemEqualizerSettings::Mode>* mode_;
  ZorDropdown<QString>* presets_;
  MotionSlot* presetsSlot_;
  ZorButton* reset_;
  EqualizerCurveView* curve_;
  MotionSlot* sliders_;
  QWidget* advancedRow_;
  QWidget* basicRow_;
  std::vector<BandSlider*> bands_;
  std::vector<BandSlider*> basic_;
  ZorSwitch* clipping_;
  ZorLabel* clippingDetail_;
  ZorSwitch* separate_;
  ZorLabel* separateDetail_;
  ZorLabel* note_;
};

}  // namespace zor
