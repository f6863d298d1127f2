/*
 * Keeps the interface's state and turns actions into store changes, device commands and on-screen
 * notices. Setters go through assign and emit only after a differing value is stored, while the
 * device lists are filtered from the manager on each read. Actions that must wait run as spawned
 * coroutines holding a QPointer to the model, which they check after a wait before using the model
 * again. Noise-control steps also share one gate, so each starts from the mode the previous one
 * left.
 */
#include "ZorFeatures/Shell/AppModel.h"

#include <QCoreApplication>
#include <algorithm>

#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/ProtocolTrace.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/Design/Symbols.h"
#include "ZorFeatures/MenuBar/MenuBarPresentation.h"

namespace zor {

namespace {

using namespace zor::literals;

// The context is part of Qt's lookup key and matches the one in the header's QT_TRANSLATE_NOOP
// entries; under another context the text would come back untranslated.
QString localized(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

HUDContent notice(QString symbol, QString title, std::optional<QString> detail = std::nullopt) {
  return HUDContent{std::move(symbol), std::move(title), std::move(detail)};
}

// The handles come by value because a coroutine keeps such parameters in its own frame, where they
// stay valid while the read is pending. Missing noise control becomes an exception, which
// stepNoiseControl turns into a notice.
Task<NoiseControlState> readNoiseControl(CapabilityHandles handles, std::stop_token token) {
  if (!handles.noiseControl) throw DriverError::noNoiseControl();
  co_return co_await handles.noiseControl->readNoiseControl(std::move(token));
}

Task<NoiseControlState> writeNoiseControl(CapabilityHandles handles, NoiseControlState state,
                                          std::stop_token token) {
  if (!handles.noiseControl) throw DriverError::noNoiseControl();
  co_return co_await handles.noiseControl->setNoiseControl(std::move(state), std::move(token));
}

// Lets what is already queued on the event loop (the engine's statuses) run first.
auto nextTurn() {
  return suspend<void>([](Continuation<void> c) { c.resume(); });
}

Task<void> switchEqualizerOff(QPointer<AppModel> model) {
  if (model) co_await model->equalizer().setEnabled(false);
}

Task<void> showMicrophoneNotice(QPointer<AppModel> model, std::stop_token token) {
  AppServices& services = model->services();
  const HUDContent content = co_await services.toggleMicrophoneMute(std::move(token));
  // The model may have gone during the wait; the outcome is then dropped without a notice.
  if (model) model->services().showHUD(content);
}

// The receiver test comes first, so even a controllable receiver stays off the home list. A
// controllable device stays listed while disconnected; a peripheral that is not controllable
// leaves the list when its connection ends.
bool showsOnHome(const ManagedDevice& device) {
  const DeviceClass c = device.deviceClass();
  if (c == DeviceClass::receiver) return false;
  if (device.isControllable()) return true;
  return device.isConnected() && isPeripheral(c);
}

}  // namespace

AppModel::AppModel(DeviceManager& manager, ProfileStore& profiles, ActivityLog& activity,
                   ZorSettings& settings, AudioOutputStore& audio, SystemEqualizerStore& equalizer,
                   AppServices& services, bool isPersistenceVolatile, QObject* parent)
    : QObject(parent),
      manager_(manager),
      profiles_(profiles),
      activity_(activity),
      settings_(settings),
      audio_(audio),
      equalizer_(equalizer),
      services_(services),
      isPersistenceVolatile_(isPersistenceVolatile),
      community_(CommunityLinks::fromBundle()) {
  // New devices are followed before the signal goes on, so a slot that causes a device change is
  // already heard.
  connect(&manager_, &DeviceManager::devicesChanged, this, [this] {
    followDevices();
    emit devicesChanged();
  });
  // The connection above covers later list changes only; devices the manager already has are
  // followed here.
  followDevices();
}

// Rebuilds the per-device connections from nothing. Without the disconnects, a device that stays
// in the list would be connected again at each list change, and a single change of it would emit
// devicesChanged several times.
void AppModel::followDevices() {
  for (const auto& connection : deviceConnections_) disconnect(connection);
  deviceConnections_.clear();
  for (const auto& device : manager_.devices()) {
    deviceConnections_.push_back(
        connect(device.get(), &ManagedDevice::changed, this, &AppModel::devicesChanged));
  }
}

// Returns true only when the field was replaced, which is the caller's cue to emit. The store
// comes before any signal, so slots read the new value.
template <typename T>
bool AppModel::assign(T& field, T value) {
  if (field == value) return false;
  field = std::move(value);
  return true;
}

void AppModel::setTab(AppTab tab) {
  if (assign(tab_, tab)) {
    emit tabChanged();
    emit changed();
  }
  // Going from an open device page to the sound tab emits tabChanged and changed first, then
  // devicePathChanged and changed. A slot of the first two can therefore still see the old path.
  // The test reads tab_ and not the argument because such a slot may have switched tabs again.
  if (tab_ != AppTab::devices) setDevicePath({});
}

void AppModel::setDevicePath(std::vector<DeviceID> path) {
  if (!assign(devicePath_, std::move(path))) return;
  emit devicePathChanged();
  emit changed();
}

void AppModel::setIsPersistenceVolatile(bool value) {
  if (assign(isPersistenceVolatile_, value)) emit changed();
}

void AppModel::setHotKeyFailures(std::set<ZorAction> failures) {
  if (assign(hotKeyFailures_, std::move(failures))) emit changed();
}

void AppModel::setMouseScrollStatus(MouseScrollStatus status) {
  if (assign(mouseScrollStatus_, status)) emit changed();
}

void AppModel::setMouseScrollingAllowed(bool allowed) {
  if (assign(mouseScrollingAllowed_, allowed)) emit changed();
}

void AppModel::setSettingsTab(SettingsTab tab) {
  if (!assign(settingsTab_, tab)) return;
  emit settingsTabChanged();
  emit changed();
}

void AppModel::setCommunity(CommunityLinks links) {
  if (assign(community_, std::move(links))) emit changed();
}

void AppModel::setOnboardingAllowed(bool allowed) {
  if (assign(onboardingAllowed_, allowed)) emit changed();
}

AppModel::Devices AppModel::homeDevices() const {
  Devices home;
  for (const auto& device : manager_.devices()) {
    if (showsOnHome(*device)) home.push_back(device);
  }
  return home;
}

AppModel::Devices AppModel::otherDevices() const {
  const Devices home = homeDevices();
  Devices others;
  for (const auto& device : manager_.devices()) {
    // Matching is by id against the finished home list, so the two lists stay complementary when
    // the rule in showsOnHome changes.
    const bool onHome =
        std::any_of(home.begin(), home.end(), [&](const auto& h) { return h->id() == device->id(); });
    if (!onHome) others.push_back(device);
  }
  return others;
}

AppModel::Devices AppModel::audioDevices() const {
  Devices audio;
  for (const auto& device : manager_.devices()) {
    if (isAudio(device->deviceClass())) audio.push_back(device);
  }
  return audio;
}

std::map<ConnectionRequirement, AppModel::Devices> AppModel::blockedRequirements() const {
  std::map<ConnectionRequirement, Devices> blocked;
  for (const auto& device : manager_.devices()) {
    if (const auto* waiting = device->status().as<DriverStatus::WaitingForPermission>()) {
      // The index operator creates the entry with its first device, so a list in the map is never
      // empty.
      blocked[waiting->requirement].push_back(device);
    }
  }
  return blocked;
}

// Null when the jack is empty or no device was named for it; otherwise the manager's answer for
// the stored id is passed on as it is.
std::shared_ptr<ManagedDevice> AppModel::analogHeadphonesDevice() const {
  if (!audio_.analogHeadphones()) return nullptr;
  const std::optional<QString>& id = settings_.analogHeadphonesID();
  if (!id) return nullptr;
  return manager_.device(DeviceID(*id));
}

bool AppModel::showsOnboarding() const {
  return onboardingAllowed_ && !settings_.onboardingCompleted();
}

void AppModel::setShowsOnboarding(bool shows) {
  // Stores the inverse flag and emits none of the model's own signals. Passing true still shows
  // nothing while onboardingAllowed_ is false.
  settings_.setOnboardingCompleted(!shows);
}

void AppModel::show(const ManagedDevice& device) {
  // The tab goes first, so the path is not filled while another tab is selected.
  setTab(AppTab::devices);
  setDevicePath({device.id()});
}

void AppModel::showHome() {
  setDevicePath({});
}

void AppModel::applyMouseScrolling() {
  if (!mouseScrollingAllowed_) return;
  setMouseScrollStatus(services_.applyMouseScrolling(settings_.mouseScrolling()));
}

void AppModel::perform(ZorAction action) {
  ProtocolTrace::note(QStringLiteral("[Zor] ") + rawValue(action));
  const QPointer<AppModel> self(this);
  switch (action) {
    case ZorAction::toggleEqualizer: {
      if (!equalizer_.isAvailable()) {
        services_.showHUD(notice("slider.vertical.3"_sym, localized("System equalizer not available")));
        return;
      }
      if (equalizer_.settings().isEnabled) {
        // Switching off cannot be refused; say so at once.
        spawn([self](std::stop_token) { return switchEqualizerOff(self); });
        services_.showHUD(notice("slider.vertical.3"_sym, localized("Equalizer off")));
      } else {
        // The lambda only passes self on and is no coroutine itself. The coroutine has its own
        // copy in its frame and does not depend on the closure's lifetime.
        spawn([self](std::stop_token) { return switchEqualizerOn(self); });
      }
      return;
    }
    case ZorAction::nextEqualizerPreset: {
      const auto& presets = equalizer_.presets();
      if (presets.empty()) return;
      // Steps to the following preset and wraps: with four presets, index 2 leads to 3, and 3
      // leads to 4 % 4 = 0. With no preset id, or one not in the list, next stays 0 and the first
      // preset is chosen.
      std::size_t next = 0;
      if (const auto& id = equalizer_.settings().presetID) {
        const auto it =
            std::find_if(presets.begin(), presets.end(), [&](const auto& p) { return p.id == *id; });
        if (it != presets.end()) next = (std::size_t(it - presets.begin()) + 1) % presets.size();
      }
      // A copy, so the name stays usable for the notice whatever select does to the store's list.
      const SystemEqualizerPreset preset = presets[next];
      equalizer_.select(preset);
      services_.showHUD(notice("slider.vertical.3"_sym, preset.name,
                               equalizer_.settings().isEnabled ? localized("Equalizer preset")
                                                               : localized("The equalizer is off")));
      return;
    }
    case ZorAction::cycleNoiseControl:
      spawn([self](std::stop_token) { return cycleNoiseControl(self); });
      return;
    case ZorAction::toggleMicrophone:
      spawn([self](std::stop_token token) { return showMicrophoneNotice(self, std::move(token)); });
      return;
    case ZorAction::openZorvane:
      services_.activateMainWindow();
      return;
  }
}

Task<void> AppModel::switchEqualizerOn(QPointer<AppModel> self) {
  co_await self->equalizer().setEnabled(true);
  // The engine's status arrives through the event loop. Read without this turn, it could still be
  // the one from before the start, and a failed start would be announced as on.
  co_await nextTurn();
  if (!self) co_return;
  const SystemEqualizerStore& equalizer = self->equalizer();
  // Turned off again meanwhile: that press has its own notice.
  if (!equalizer.settings().isEnabled) co_return;
  const SystemEqualizerStatus& status = equalizer.status();
  if (status.as<SystemEqualizerStatus::Failed>() || status.as<SystemEqualizerStatus::Blocked>()) {
    self->services().showHUD(
        notice("exclamationmark.triangle"_sym, localized("System equalizer"), status.displayText()));
    co_return;
  }
  const auto preset = equalizer.selectedPreset();
  self->services().showHUD(notice("slider.vertical.3"_sym, localized("Equalizer on"),
                                  preset ? preset->name : localized("Custom")));
}

Task<void> AppModel::cycleNoiseControl(QPointer<AppModel> self) {
  // The gate outlives a model that goes while a step waits; the step then finds it gone.
  AsyncSerialGate& gate = self->noiseControlSteps_;
  // With modes A, B, C and two quick presses at A, the second step reads B and writes C. Without
  // the gate both could read A and write B.
  co_await gate.run({}, [self] { return stepNoiseControl(self); });
}

Task<void> AppModel::stepNoiseControl(QPointer<AppModel> self) {
  // The step may have waited behind another one, long enough for the model to go.
  if (!self) co_return;
  std::shared_ptr<ManagedDevice> device;
  for (const auto& candidate : self->manager().devices()) {
    // The first ready device with noise control, in the manager's order, is the one stepped. The
    // shared pointer keeps it alive across the waits below.
    if (candidate->status().isReady() && candidate->handles().noiseControl) {
      device = candidate;
      break;
    }
  }
  if (!device) {
    self->services().showHUD(notice("headphones"_sym, localized("No headphones with noise control"),
                                    localized("Connect them and try again.")));
    co_return;
  }
  // Modes and name are taken before the first wait: the handle may be gone afterwards, and the
  // failure notice needs the name.
  const std::set<NoiseControlMode> supported = device->handles().noiseControl->supportedModes();
  const QString deviceName = device->displayName();
  try {
    const NoiseControlState current =
        co_await self->manager().perform(localized("Read noise control"), device, false, readNoiseControl);
    if (!self) co_return;
    std::vector<NoiseControlMode> candidates;
    // Going through allCases gives the modes a fixed cycling order, limited to those the device
    // supports.
    for (NoiseControlMode mode : allCases<NoiseControlMode>()) {
      if (supported.contains(mode)) candidates.push_back(mode);
    }
    const auto it = std::find(candidates.begin(), candidates.end(), current.mode);
    // A current mode outside the supported ones has no successor, so the step ends silently. Past
    // this line candidates is not empty, which keeps the modulo below from dividing by zero.
    if (it == candidates.end()) co_return;
    // Starting from the state just read keeps its other fields as they were. With three
    // candidates, index 2 wraps to 3 % 3 = 0; with a single one, the same mode is written again.
    NoiseControlState next = current;
    next.mode = candidates[(std::size_t(it - candidates.begin()) + 1) % candidates.size()];
    const NoiseControlState written = co_await self->manager().perform(
        displayName(next.mode), device, true, [next](CapabilityHandles handles, std::stop_token token) {
          return writeNoiseControl(std::move(handles), next, std::move(token));
        });
    if (!self) co_return;
    // The notice names the mode the write returned, which need not be the one requested.
    self->services().showHUD(
        notice(noiseModeSymbol(written.mode), displayName(written.mode), device->displayName()));
  } catch (const CancellationError&) {
    // Cancellation is passed on and not reported as a device failure; this handler has to stand
    // before the catch-all, which would otherwise show a warning for it.
    throw;
  } catch (...) {
    const QString message = DeviceManager::messageOf(std::current_exception());
    // Either wait can throw after the model has gone, so self is checked here too.
    if (self) self->services().showHUD(notice("exclamationmark.triangle"_sym, deviceName, message));
  }
}

}  // namespace zor
