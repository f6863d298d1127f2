/*
 * Plays a small device from a script: an operation is logged, may wait at a gate, may throw a
 * scripted error, and only then checks its arguments and reads or changes the script's state.
 * begin() runs those first steps for the reads and writes, while connect() and disconnect() call
 * hold() themselves because they also move the channel and connection flags. Gates of waiting
 * calls sit in waiting_, where release() and fail() find them by operation name. A driver and its
 * sessions share one FakeScript, so a write made through one session is seen by the next.
 */
#include "Support/FakeDriver.h"

#include <algorithm>

#include "ZorCore/Drivers/DriverError.h"

namespace zor::test {

namespace {
// QCoro's Task<T> moves from a non-const lvalue given to co_return; the script must keep its state.
template <typename T>
T copy(const T& value) {
  // The const reference forces a real copy here, so co_return gets a temporary and can't empty the
  // script.
  return value;
}

// Pads to at least four digits, so 0x53 gives "0x0053". Only the digits are upper-cased; the
// prefix is joined on afterwards and keeps its small x.
QString hex4(std::uint16_t value) {
  return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}
}  // namespace

// The id is the same for every record, so a test that needs two distinct devices has to change it
// on the result.
DiscoveredDevice fakeDevice(std::optional<std::uint16_t> vendorID, std::optional<std::uint16_t> productID,
                            TransportKind transport, std::optional<QString> bluetoothAddress) {
  DiscoveredDevice d;
  d.id = DeviceID(QStringLiteral("fake:device"));
  d.name = QStringLiteral("Fake device");
  d.vendorID = vendorID;
  d.productID = productID;
  d.transport = transport;
  d.deviceClass = DeviceClass::mouse;
  d.isConnected = true;
  d.bluetoothAddress = std::move(bluetoothAddress);
  return d;
}

std::shared_ptr<FakeSession> makeFakeSession(FakeScript script) {
  // The transport provider is null and the script belongs to this session alone.
  return std::make_shared<FakeSession>(fakeDevice(), nullptr,
                                       std::make_shared<FakeScript>(std::move(script)));
}

FakeDriver::FakeDriver(DriverDescriptor descriptor) : descriptor_(std::move(descriptor)) {}

DriverDescriptor FakeDriver::descriptorFor(QString identifier, std::vector<DeviceModel> models) {
  DriverDescriptor d;
  d.identifier = std::move(identifier);
  d.manufacturer = QStringLiteral("Fake");
  // Reads d.identifier because the parameter was already moved from.
  d.displayName = QStringLiteral("Fake ") + d.identifier;
  d.supportedModels = std::move(models);
  // The driver's transports are the union over its models; an empty model table leaves them empty.
  for (const auto& m : d.supportedModels) d.transports.insert(m.transports.begin(), m.transports.end());
  d.maturity = DriverMaturity::experimental;
  d.protocolName = QStringLiteral("Fake protocol");
  return d;
}

std::optional<DriverMatch> FakeDriver::match(const DiscoveredDevice& device) const {
  // A function given to setMatch() decides alone: when it returns nothing, the model table is not
  // tried.
  return state_->match ? state_->match(device) : PeripheralDriver::match(device);
}

std::shared_ptr<DriverSession> FakeDriver::makeSession(const DiscoveredDevice& device,
                                                       std::shared_ptr<TransportProvider> transports) const {
  auto session = std::make_shared<FakeSession>(device, std::move(transports), state_->script);
  // The list owns the session too, so a test can still inspect it after the code under test has
  // dropped it. Appending works in a const method because state_ is only a pointer.
  state_->sessions.push_back(session);
  return session;
}

FakeSession::FakeSession(DiscoveredDevice device, std::shared_ptr<TransportProvider> transports,
                         std::shared_ptr<FakeScript> script)
    : device_(std::move(device)), transports_(std::move(transports)), script_(std::move(script)) {}

// An error from fail() is returned and not thrown, so that connect() can open its channel before
// raising it. A stop, in contrast, throws from here.
Task<FakeSession::Released> FakeSession::hold(QString operation, std::stop_token stop) {
  calls_.push_back(operation);
  // `held` is looked at once, on arrival. Taking a name out of it later doesn't free calls already
  // waiting; that needs release() or fail().
  if (!script_->held.contains(operation)) co_return Released{};
  // Each waiting call has its own gate, so several calls of one operation can wait together and a
  // stopped one removes just its own entry. The local pointer keeps the gate valid after fail()
  // erases the entry.
  auto gate = std::make_shared<Gate>();
  waiting_.emplace(operation, gate);
  const auto released = co_await gate->channel->next(stop);
  // release() and fail() already took the entry out; a stop leaves it here.
  if (!released) {
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
      if (it->second == gate) {
        waiting_.erase(it);
        break;
      }
    }
    throw CancellationError();
  }
  co_return Released{gate->error};
}

// The entry stays in the script, so the operation fails on every call until the test removes it.
void FakeSession::throwScripted(const QString& operation) const {
  if (auto it = script_->failures.find(operation); it != script_->failures.end()) {
    std::rethrow_exception(it->second);
  }
}

Task<std::shared_ptr<FakeSession>> FakeSession::begin(QString operation, std::stop_token stop) {
  // A stopped or timed-out operation is never waited for, so its caller may drop the session
  // while it is held: the operation keeps the session alive until it ends.
  auto self = weak_from_this().lock();
  // An error from fail() wins over one in `failures`. After a plain release() the scripted failure
  // still applies.
  if (const auto released = co_await hold(operation, stop); released.error)
    std::rethrow_exception(released.error);
  throwScripted(operation);
  co_return self;
}

void FakeSession::release(const QString& operation) {
  // A null error marks a plain release, since the waiting side throws only when one is set.
  fail(operation, nullptr);
}

void FakeSession::fail(const QString& operation, std::exception_ptr error) {
  // The gates leave waiting_ before one is opened, so a resumed call that waits again under the
  // same name gets a fresh entry and isn't let go by this pass. With nobody waiting this does
  // nothing, and a later call is not let through.
  const auto [first, last] = waiting_.equal_range(operation);
  std::vector<std::shared_ptr<Gate>> gates;
  for (auto it = first; it != last; ++it) gates.push_back(it->second);
  waiting_.erase(first, last);
  for (const auto& gate : gates) {
    // Must be set before the send, because the resumed call reads it.
    gate->error = error;
    gate->channel->send(true);
  }
}

int FakeSession::waiting(const QString& operation) const {
  return static_cast<int>(waiting_.count(operation));
}

Task<CapabilityHandles> FakeSession::connect(std::stop_token stop) {
  // Keeps the session alive while the call is suspended, as begin() does for the other operations.
  const auto alive = weak_from_this().lock();
  const auto released = co_await hold(QStringLiteral("connect"), stop);
  // The channel opens first; identification may still fail after that.
  channelOpen_ = true;
  // Either throw leaves channelOpen_ true and connected_ false, so a test can check that a failed
  // connection still gets disconnected. A stop during the wait throws inside hold(), before the
  // flag is touched.
  if (released.error) std::rethrow_exception(released.error);
  throwScripted(QStringLiteral("connect"));
  connected_ = true;
  // Needs a session owned by a shared_ptr, as both factories make it; otherwise this throws
  // std::bad_weak_ptr.
  const auto self = shared_from_this();
  const auto& offered = script_->offered;
  CapabilityHandles h;
  if (offered.contains(DeviceCapability::batteryMonitoring)) h.battery = self;
  if (offered.contains(DeviceCapability::deviceInformation)) h.deviceInformation = self;
  if (offered.contains(DeviceCapability::firmwareInformation)) h.firmware = self;
  if (offered.contains(DeviceCapability::dpiConfiguration)) h.dpi = self;
  if (offered.contains(DeviceCapability::buttonMapping)) h.buttons = self;
  // One handle serves both capabilities, so either is enough.
  if (offered.contains(DeviceCapability::noiseCancellation) ||
      offered.contains(DeviceCapability::ambientSound)) {
    h.noiseControl = self;
  }
  if (offered.contains(DeviceCapability::equalizer)) h.equalizer = self;
  if (offered.contains(DeviceCapability::speakToChat)) h.speakToChat = self;
  if (offered.contains(DeviceCapability::lightingControl)) h.lighting = self;
  co_return h;
}

Task<void> FakeSession::disconnect(std::stop_token stop) {
  const auto alive = weak_from_this().lock();
  try {
    // The result is not looked at: released, failed or stopped, the call goes on to close the
    // channel.
    co_await hold(QStringLiteral("disconnect"), stop);
  } catch (const CancellationError&) {
    // A stop only cuts the wait short; the channel still closes.
  }
  connected_ = false;
  channelOpen_ = false;
  ++disconnects_;
  // The event channel is created with the session and connect() doesn't renew it.
  events_->finish();
  co_return;
}

Task<void> FakeSession::refresh(std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("refresh"), stop);
  // Tested after the wait, so a disconnect during a held refresh makes it fail. The reads and
  // writes below don't test connected_, so they also work on a session that was never connected.
  if (!connected_) throw DriverError::notConnected();
}

Task<BatteryReading> FakeSession::readBattery(std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("readBattery"), stop);
  // A script without a battery value answers with an error, not an empty reading.
  if (!script_->battery) throw DriverError::invalidResponse(QStringLiteral("no battery scripted"));
  co_return copy(*script_->battery);
}

Task<DeviceInformation> FakeSession::readDeviceInformation(std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("readDeviceInformation"), stop);
  co_return copy(script_->deviceInformation);
}

Task<std::vector<FirmwareComponent>> FakeSession::readFirmware(std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("readFirmware"), stop);
  co_return copy(script_->firmware);
}

Task<DPIState> FakeSession::readDPI(std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("readDPI"), stop);
  co_return copy(script_->dpi);
}

Task<DPIState> FakeSession::setDPI(std::int64_t dpi, std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("setDPI"), stop);
  if (!script_->dpi.support.contains(dpi))
    throw DriverError::valueOutOfRange(QStringLiteral("DPI %1").arg(dpi));
  // With dpiAfterWrite at 800, setDPI(850) on the default range stores and returns 800. The
  // override stays in force for later writes.
  script_->dpi.current = script_->dpiAfterWrite.value_or(dpi);
  co_return copy(script_->dpi);
}

// The reference points into the script's vector and holds only until that vector changes, so
// callers fetch it after begin() has finished waiting. If two controls share an ID, the first is
// used.
ProgrammableControl& FakeSession::findControl(std::uint16_t control) {
  auto it = std::find_if(script_->controls.begin(), script_->controls.end(),
                         [control](const ProgrammableControl& c) { return c.controlID == control; });
  if (it == script_->controls.end()) {
    throw DriverError::invalidResponse(
        QStringLiteral("no control 0x%1").arg(control, 4, 16, QLatin1Char('0')));
  }
  return *it;
}

Task<std::vector<ProgrammableControl>> FakeSession::readControls(std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("readControls"), stop);
  co_return copy(script_->controls);
}

Task<ProgrammableControl> FakeSession::remap(std::uint16_t control, std::uint16_t target,
                                             std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("remap"), stop);
  auto& c = findControl(control);
  // Mapping a control to itself restores its own function. It is still logged, as in "remap 0x0053
  // 0x0053".
  if (target == control) {
    c.remappedTo.reset();
  } else {
    // An unknown target throws from findControl() and an unsuitable one throws here, both before
    // anything is changed or logged.
    if (!c.canTakeFunction(findControl(target))) {
      throw DriverError::valueOutOfRange(
          QStringLiteral("remap to 0x%1").arg(target, 4, 16, QLatin1Char('0')));
    }
    c.remappedTo = target;
  }
  buttonChanges_ << QStringLiteral("remap %1 %2").arg(hex4(control), hex4(target));
  co_return copy(c);
}

Task<ProgrammableControl> FakeSession::clearDiversion(std::uint16_t control, std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("clearDiversion"), stop);
  auto& c = findControl(control);
  // Clearing a control that isn't diverted succeeds and is logged as well.
  c.isDiverted = false;
  buttonChanges_ << QStringLiteral("clearDiversion %1").arg(hex4(control));
  co_return copy(c);
}

Task<ProgrammableControl> FakeSession::divert(std::uint16_t control, bool rawXY, std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("divert"), stop);
  auto& c = findControl(control);
  // Raw movement needs its own support flag on top of being divertable. The script doesn't store
  // rawXY; it shows only in the log entry.
  if (!c.isDivertable || (rawXY && !c.supportsRawXY)) {
    throw DriverError::unsupported(QStringLiteral("control cannot be diverted"));
  }
  c.isDiverted = true;
  // `+` binds tighter than `<<`, so the suffix joins the same entry instead of becoming a second
  // one.
  buttonChanges_ << QStringLiteral("divert %1").arg(hex4(control)) +
                        (rawXY ? QStringLiteral(" rawXY") : QString());
  co_return copy(c);
}

Task<NoiseControlState> FakeSession::readNoiseControl(std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("readNoiseControl"), stop);
  co_return copy(script_->noiseControl);
}

Task<NoiseControlState> FakeSession::setNoiseControl(NoiseControlState state, std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("setNoiseControl"), stop);
  // Checked before any write, so a refused mode leaves the state as it was.
  if (!script_->noiseModes.contains(state.mode)) throw DriverError::valueOutOfRange(rawValue(state.mode));
  // Absent parts keep what the device has.
  auto& current = script_->noiseControl;
  current.mode = state.mode;
  // Switching to off without naming a level keeps the stored one for later reads.
  if (state.ambientLevel) current.ambientLevel = state.ambientLevel;
  if (state.focusOnVoice) current.focusOnVoice = state.focusOnVoice;
  co_return copy(current);
}

Task<EqualizerState> FakeSession::readEqualizer(std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("readEqualizer"), stop);
  co_return copy(script_->equalizer);
}

Task<EqualizerState> FakeSession::selectPreset(EqualizerPreset preset, std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("selectPreset"), stop);
  if (std::find(script_->presets.begin(), script_->presets.end(), preset) == script_->presets.end()) {
    throw DriverError::valueOutOfRange(preset.name);
  }
  // Only the preset changes; the bands and clearBass keep their scripted values.
  script_->equalizer.preset = preset;
  co_return copy(script_->equalizer);
}

Task<EqualizerState> FakeSession::setCustomBands(std::vector<std::int64_t> values,
                                                 std::optional<std::int64_t> clearBass,
                                                 std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("setCustomBands"), stop);
  auto& eq = script_->equalizer;
  if (values.size() != eq.bands.size()) throw DriverError::valueOutOfRange(QStringLiteral("band count"));
  // All values are checked before the first is stored, so one bad value in the last band leaves
  // every band unchanged.
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!eq.bands[i].range.contains(values[i])) throw DriverError::valueOutOfRange(eq.bands[i].label);
  }
  for (std::size_t i = 0; i < values.size(); ++i) eq.bands[i].value = values[i];
  if (clearBass) eq.clearBass = clearBass;
  co_return copy(eq);
}

Task<bool> FakeSession::readSpeakToChat(std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("readSpeakToChat"), stop);
  co_return copy(script_->speakToChat);
}

Task<bool> FakeSession::setSpeakToChat(bool on, std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("setSpeakToChat"), stop);
  script_->speakToChat = on;
  co_return on;
}

Task<LightingState> FakeSession::readLighting(std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("readLighting"), stop);
  // Thrown after begin(), so the call is still logged and can be held, and a scripted failure
  // comes first.
  throw DriverError::unsupported(QStringLiteral("no lighting"));
}

Task<LightingState> FakeSession::setLighting(LightingState, std::stop_token stop) {
  const auto self = co_await begin(QStringLiteral("setLighting"), stop);
  // Writes are refused too, in line with supportedEffects(), which lists none.
  throw DriverError::unsupported(QStringLiteral("no lighting"));
}

}  // namespace zor::test
