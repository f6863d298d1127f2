#pragma once

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "ZorCore/Audio/EqualizerPresetLibrary.h"
#include "ZorCore/Audio/SystemEqualizerEngine.h"
#include "ZorCore/Audio/SystemEqualizerSettings.h"
#include "ZorCore/Audio/SystemEqualizerStatus.h"
#include "ZorCore/Model/AudioOutputDevice.h"
#include "ZorCore/Support/Defaults.h"
#include "ZorCore/Support/TaskHandle.h"

namespace zor {

// The observable model of the system-wide equalizer: the current curve, the engine's status, the
// curves kept per output. Persists the curve and the per-output curves in the defaults, drives the
// engine and follows the default output. Main thread only.
//
// `changed()` is emitted after an operation changed the status, the settings, the per-output switch,
// the current output or the stored curves; a write of an equal value emits nothing.
//
// The curve always has ten bands of finite gains: a stored curve that has not is dropped when read,
// and `update` refuses a change that would leave one, as it could not be read back at the next start.
class SystemEqualizerStore final : public QObject, public DefaultsReloadable {
  Q_OBJECT

 public:
  // The current curve, JSON of SystemEqualizerSettings.
  static constexpr const char* settingsKey = "systemEqualizer.v1";
  // {"isOn": separate curves, "curves": {output id: settings}}.
  static constexpr const char* perOutputKey = "systemEqualizer.perOutput.v1";
  // Both keys, in this order; the settings backup copies them.
  static const QStringList& storageKeys();

  using Mutation = std::function<void(SystemEqualizerSettings&)>;

  // Without an engine every change works and is persisted, and the status stays off. Reads the
  // stored state; writes nothing and does not call the engine. `defaults` must outlive the store.
  SystemEqualizerStore(std::shared_ptr<SystemEqualizerEngine> engine, Defaults& defaults,
                       QObject* parent = nullptr);
  // Stops reading the engine's status stream, which has one consumer at a time.
  ~SystemEqualizerStore() override;

  const SystemEqualizerStatus& status() const { return status_; }
  const SystemEqualizerSettings& settings() const { return settings_; }
  const std::vector<SystemEqualizerPreset>& presets() const { return EqualizerPresetLibrary::presets(); }
  // Each output keeps a curve of its own.
  bool separateCurves() const { return separateCurves_; }
  // The output the curve applies to.
  const std::optional<AudioOutputDevice>& currentOutput() const { return currentOutput_; }

  bool isAvailable() const { return engine_ != nullptr; }
  // The preset named by settings().presetID, if there is one of that id.
  std::optional<SystemEqualizerPreset> selectedPreset() const;
  std::int64_t outputsWithOwnCurve() const { return static_cast<std::int64_t>(curves_.size()); }

  // Mirrors the engine's statuses from now on and starts it when the settings are on. Takes effect
  // once; does nothing without an engine. Never throws; a stop of `token` only ends the wait.
  Task<void> start(std::stop_token token = {});
  // Turns the equalizer on or off, then waits for the engine's start or stop, also when the switch
  // already had that value. Never throws; a stop of `token` only ends the wait.
  Task<void> setEnabled(bool on, std::stop_token token = {});

  // The one way the curve changes: applies `mutation` to a copy; when the copy differs, it becomes
  // the settings, is stored, is kept as the current output's curve while curves are separate, and
  // goes to the engine. A copy with a gain that is not a finite number, or without exactly ten
  // bands, is refused and changes nothing.
  void update(const Mutation& mutation);
  // Advanced mode with the preset's gains and id.
  void select(const SystemEqualizerPreset& preset);
  // Band 0 to 9, set by hand (the preset id goes); another index, or a gain that is not a finite
  // number, is ignored. The gain is kept as given; effectiveGains clamps it.
  void setBand(int index, double gain);
  // Turning it on keeps the current curve for the current output; off keeps the stored curves.
  void setSeparateCurves(bool on);
  // The default output changed (and once with the first output list). With separate curves, a
  // new output gets the current curve, or its own curve is loaded; the on/off switch stays as it is.
  void outputChanged(const std::optional<AudioOutputDevice>& output);

  // Reads the stored state again after a restore and applies it at once: the curve goes to the
  // engine, and once started the engine is started or stopped when the switch changed. Writes
  // nothing.
  void reloadFromDefaults() override;

 signals:
  void changed();

 private:
  struct PerOutput {
    bool isOn = false;
    std::map<QString, SystemEqualizerSettings> curves;
  };
  static SystemEqualizerSettings readSettings(const Defaults& defaults);
  static PerOutput readPerOutput(const Defaults& defaults);
  static Task<void> mirrorStatus(QPointer<SystemEqualizerStore> store,
                                 std::shared_ptr<AsyncChannel<SystemEqualizerStatus>> stream,
                                 std::stop_token token);
  static Task<void> drive(std::shared_ptr<SystemEqualizerEngine> engine, bool on, std::vector<double> gains,
                          double preampDB, std::stop_token token);

  void setStatus(SystemEqualizerStatus status);
  void load(SystemEqualizerSettings curve);
  void storeSettings();
  void savePerOutput();
  void sendToEngine();

  std::shared_ptr<SystemEqualizerEngine> engine_;
  Defaults& defaults_;
  SystemEqualizerStatus status_;
  SystemEqualizerSettings settings_;
  bool separateCurves_ = false;
  std::optional<AudioOutputDevice> currentOutput_;
  std::map<QString, SystemEqualizerSettings> curves_;
  std::optional<TaskHandle> statusTask_;
};

}  // namespace zor
