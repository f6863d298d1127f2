/*
 * Keeps the equalizer curve in step between memory, the defaults and the engine, with an optional
 * curve for each output. Edits go through update, which checks, stores, signals and then informs
 * the engine; load and reloadFromDefaults replace the whole curve. Statuses come back the other
 * way: start spawns mirrorStatus, which hands each one to setStatus. The coroutines that wait for
 * the engine work on their own copies or a QPointer, so the store may be destroyed meanwhile.
 */
#include "ZorCore/Audio/SystemEqualizerStore.h"

#include <algorithm>
#include <cmath>

#include "ZorCore/Support/Coding.h"
#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/ProtocolTrace.h"
#include "ZorCore/Support/ZorError.h"

namespace zor {

namespace {

// What can be stored and read back: ten bands, and no gain that JSON cannot hold.
bool isStorable(const SystemEqualizerSettings& settings) {
  // The count is tested here because decoding does not test it, and setBand relies on ten entries.
  return settings.bands.size() == EqualizerPresetLibrary::bandCount && settings.hasFiniteGains();
}

// A value without a JSON form leaves the stored one as it is.
template <typename MakeJson>
void store(Defaults& defaults, const char* key, const MakeJson& makeJson) {
  QByteArray bytes;
  try {
    // The text is complete before the defaults are touched, so a failed encoding writes nothing.
    bytes = jsonText(makeJson());
  } catch (const std::exception& error) {
    qCWarning(Log::app, "Could not encode %s; the stored value is kept: %s", key, error.what());
    return;
  }
  defaults.setObject(QString::fromLatin1(key), PropertyListValue(std::move(bytes)));
}

}  // namespace

const QStringList& SystemEqualizerStore::storageKeys() {
  static const QStringList keys{QString::fromLatin1(settingsKey), QString::fromLatin1(perOutputKey)};
  return keys;
}

SystemEqualizerStore::SystemEqualizerStore(std::shared_ptr<SystemEqualizerEngine> engine, Defaults& defaults,
                                           QObject* parent)
    : QObject(parent), engine_(std::move(engine)), defaults_(defaults), settings_(readSettings(defaults)) {
  // Only loads the saved state; the engine is first contacted in start.
  PerOutput perOutput = readPerOutput(defaults);
  separateCurves_ = perOutput.isOn;
  curves_ = std::move(perOutput.curves);
}

SystemEqualizerStore::~SystemEqualizerStore() {
  // The task may still resume after this, and then finds its QPointer to the store empty.
  if (statusTask_) statusTask_->cancel();
}

SystemEqualizerSettings SystemEqualizerStore::readSettings(const Defaults& defaults) {
  if (const auto data = defaults.data(QString::fromLatin1(settingsKey))) {
    try {
      auto settings = decodeJson<SystemEqualizerSettings>(*data);
      if (isStorable(settings)) return settings;
    } catch (const DecodingError&) {
    }
  }
  // Missing, unreadable and unstorable data all end here, with a flat curve that is switched off.
  return SystemEqualizerSettings();
}

SystemEqualizerStore::PerOutput SystemEqualizerStore::readPerOutput(const Defaults& defaults) {
  const auto data = defaults.data(QString::fromLatin1(perOutputKey));
  if (!data) return {};
  try {
    const JsonObjectReader r(parseJsonText(*data));
    PerOutput perOutput{r.decode<bool>("isOn"),
                        r.decode<std::map<QString, SystemEqualizerSettings>>("curves")};
    // A curve that decodes but cannot be stored is dropped alone, while a decoding error discards
    // the switch and all curves.
    std::erase_if(perOutput.curves, [](const auto& entry) { return !isStorable(entry.second); });
    return perOutput;
  } catch (const DecodingError&) {
    return {};
  }
}

std::optional<SystemEqualizerPreset> SystemEqualizerStore::selectedPreset() const {
  if (!settings_.presetID) return std::nullopt;
  const auto& list = presets();
  const auto it = std::ranges::find(list, *settings_.presetID, &SystemEqualizerPreset::id);
  // An identifier that matches no preset reads as no selection, just like a curve changed by hand.
  if (it == list.end()) return std::nullopt;
  return *it;
}

Task<void> SystemEqualizerStore::start(std::stop_token token) {
  // statusTask_ also marks the store as started. A second call must not add another reader, as the
  // stream has one consumer.
  if (!engine_ || statusTask_) co_return;
  auto stream = engine_->statusUpdates();
  // Spawned before the engine starts, so statuses can arrive while the start is still awaited.
  statusTask_ =
      spawn([store = QPointer(this), stream](std::stop_token t) { return mirrorStatus(store, stream, t); });
  if (settings_.isEnabled)
    co_await drive(engine_, true, settings_.filterGains(), settings_.preampDB(), token);
}

Task<void> SystemEqualizerStore::setEnabled(bool on, std::stop_token token) {
  // Stores and signals the switch before the engine acts. If it already had this value, update
  // does nothing but the engine is still called, so switching on again retries a failed start.
  update([on](SystemEqualizerSettings& s) { s.isEnabled = on; });
  if (!engine_) co_return;
  // Nothing of the store is touched after the wait, so the store may go meanwhile.
  co_await drive(engine_, on, on ? settings_.filterGains() : std::vector<double>(),
                 on ? settings_.preampDB() : 0, token);
}

Task<void> SystemEqualizerStore::mirrorStatus(QPointer<SystemEqualizerStore> store,
                                              std::shared_ptr<AsyncChannel<SystemEqualizerStatus>> stream,
                                              std::stop_token token) {
  // Runs until the engine ends the stream or the store goes.
  while (auto status = co_await stream->next(token)) {
    // Checked after every wait, because the store can disappear while the stream is idle.
    if (store) store->setStatus(std::move(*status));
  }
}

// The parameters are taken by value so that the coroutine owns them while it is suspended.
Task<void> SystemEqualizerStore::drive(std::shared_ptr<SystemEqualizerEngine> engine, bool on,
                                       std::vector<double> gains, double preampDB, std::stop_token token) {
  try {
    if (on) {
      co_await engine->start(std::move(gains), preampDB, token);
    } else {
      co_await engine->stop(token);
    }
  } catch (const CancellationError&) {
  } catch (const std::exception& error) {
    // The engine reports through its statuses only; an error here is a broken engine, not the user's.
    qCWarning(Log::app, "The equalizer engine failed to %s: %s", on ? "start" : "stop", error.what());
  }
}

void SystemEqualizerStore::update(const Mutation& mutation) {
  // The mutation works on a copy, so a refused or unchanged result leaves the settings, the
  // defaults and the engine untouched.
  SystemEqualizerSettings copy = settings_;
  mutation(copy);
  if (copy == settings_) return;
  if (!isStorable(copy)) {
    qCWarning(Log::app, "Refused an equalizer curve without ten finite band gains");
    return;
  }
  settings_ = std::move(copy);
  storeSettings();
  if (separateCurves_ && currentOutput_) {
    // With separate curves on, each edit also becomes the curve of the current output.
    curves_[currentOutput_->id] = settings_;
    savePerOutput();
  }
  emit changed();
  sendToEngine();
}

void SystemEqualizerStore::select(const SystemEqualizerPreset& preset) {
  update([&preset](SystemEqualizerSettings& s) {
    // Presets fill the ten bands, which apply only in advanced mode.
    s.mode = SystemEqualizerSettings::Mode::advanced;
    s.bands = preset.gains;
    s.presetID = preset.id;
  });
}

void SystemEqualizerStore::setBand(int index, double gain) {
  // An index outside 0 to 9 or a gain that is not finite is ignored. Large gains pass and are
  // clamped later, in effectiveGains.
  if (index < 0 || index >= static_cast<int>(EqualizerPresetLibrary::bandCount) || !std::isfinite(gain))
    return;
  update([index, gain](SystemEqualizerSettings& s) {
    s.bands.at(static_cast<std::size_t>(index)) = gain;
    s.presetID.reset();
  });
}

void SystemEqualizerStore::setSeparateCurves(bool on) {
  if (on == separateCurves_) return;
  separateCurves_ = on;
  // The curve in use replaces one kept earlier for this output. Switching off keeps the other
  // curves, and the engine hears nothing as the current curve stays.
  if (on && currentOutput_) curves_[currentOutput_->id] = settings_;
  savePerOutput();
  emit changed();
}

void SystemEqualizerStore::outputChanged(const std::optional<AudioOutputDevice>& output) {
  // Copied before the member is replaced, since the tests below need the old output.
  const std::optional<AudioOutputDevice> previous = currentOutput_;
  if (output != currentOutput_) {
    currentOutput_ = output;
    emit changed();
  }
  if (!previous && !output) return;
  // The same output with other details, such as a new name, has been signalled above but keeps its
  // curve.
  if (previous && output && previous->id == output->id) return;

  ProtocolTrace::note(QStringLiteral("[EQ] output ") + (output ? output->name : QStringLiteral("none")) +
                      QStringLiteral(", separate curves ") +
                      (separateCurves_ ? QStringLiteral("on") : QStringLiteral("off")));
  if (!separateCurves_ || !output) return;
  if (const auto it = curves_.find(output->id); it != curves_.end()) {
    load(it->second);
    return;
  }
  // An output without a curve starts with a copy of the one in use.
  curves_[output->id] = settings_;
  savePerOutput();
  emit changed();
}

void SystemEqualizerStore::load(SystemEqualizerSettings curve) {
  ProtocolTrace::note(QStringLiteral("[EQ] loaded this output's curve: ") +
                      curve.presetID.value_or(QStringLiteral("custom")));
  // The on/off switch is one for all outputs: nothing here starts or stops the engine, so a curve
  // that brought its own switch would show On while nothing runs, or Off while audio is processed.
  curve.isEnabled = settings_.isEnabled;
  // Two outputs with equal curves cause no write, signal or engine update.
  if (curve == settings_) return;
  settings_ = std::move(curve);
  storeSettings();
  emit changed();
  sendToEngine();
}

void SystemEqualizerStore::reloadFromDefaults() {
  const bool wasEnabled = settings_.isEnabled;
  SystemEqualizerSettings loaded = readSettings(defaults_);
  PerOutput perOutput = readPerOutput(defaults_);

  // Compared before the moves below, which empty the loaded values.
  const bool curveChanged = loaded != settings_;
  const bool anyChange = curveChanged || perOutput.isOn != separateCurves_ || perOutput.curves != curves_;
  settings_ = std::move(loaded);
  separateCurves_ = perOutput.isOn;
  curves_ = std::move(perOutput.curves);
  // Signalled once, after all three members are replaced, so listeners never see a mix of old and
  // new.
  if (anyChange) emit changed();
  if (curveChanged) sendToEngine();

  // Before start() there is nothing to switch: start() itself follows the switch.
  if (engine_ && statusTask_ && settings_.isEnabled != wasEnabled) {
    const bool on = settings_.isEnabled;
    // The gains and preamp are computed now and captured by value, so the task needs nothing from
    // the store.
    spawn([engine = engine_, on, gains = on ? settings_.filterGains() : std::vector<double>(),
           preampDB = on ? settings_.preampDB() : 0.0](std::stop_token token) {
      return drive(engine, on, gains, preampDB, token);
    });
  }
}

void SystemEqualizerStore::setStatus(SystemEqualizerStatus status) {
  // A repeated status is dropped without a signal.
  if (status == status_) return;
  status_ = std::move(status);
  emit changed();
}

void SystemEqualizerStore::storeSettings() {
  store(defaults_, settingsKey, [this] { return toJson(settings_); });
}

void SystemEqualizerStore::savePerOutput() {
  store(defaults_, perOutputKey, [this] {
    return JsonObjectWriter().encode("isOn", separateCurves_).encode("curves", curves_).object();
  });
}

void SystemEqualizerStore::sendToEngine() {
  // Sent even while the equalizer is off. preampDB needs the same filter gains again, which the
  // cached solution normally supplies.
  if (engine_) engine_->update(settings_.filterGains(), settings_.preampDB());
}

}  // namespace zor
