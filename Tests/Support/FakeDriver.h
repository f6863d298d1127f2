#pragma once

// A scriptable driver and session for tests of what sits above the driver contracts.
//
//   auto driver = std::make_shared<FakeDriver>(FakeDriver::descriptorFor("fake.mouse", {model}));
//   driver->script().offered = {DeviceCapability::batteryMonitoring, DeviceCapability::dpiConfiguration};
//   driver->script().failures["readBattery"] = std::make_exception_ptr(DriverError::timeout("x"));
//   auto session = driver->makeSession(device, transports);   // driver->sessions() lists it
//
// The session behaves like a small device: a write changes the scripted state and returns it as
// read back. An operation named in `held` waits until release(name) or fail(name, error), or until its
// caller stops it; "disconnect" may be held too (its stop only cuts the wait short).

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "ZorCore/Drivers/PeripheralDriver.h"

namespace zor::test {

class FakeSession;

// What sessions made by one fake driver do. Shared by the driver and its sessions, so a test can
// change it between connection attempts.
struct FakeScript {
  // What connect() hands out; connectionStatus needs no handle.
  std::set<DeviceCapability> offered;
  std::optional<BatteryReading> battery;
  DeviceInformation deviceInformation;
  std::vector<FirmwareComponent> firmware;
  DPIState dpi{1000, 1000, DPISupport::range(400, 4000, 50)};
  // What the sensor takes after an accepted setDPI, when not the value sent (a sensor that rounds).
  std::optional<std::int64_t> dpiAfterWrite;
  std::vector<ProgrammableControl> controls;
  std::set<NoiseControlMode> noiseModes{NoiseControlMode::noiseCancelling, NoiseControlMode::ambientSound,
                                        NoiseControlMode::off};
  NoiseControlState noiseControl;  // mode off
  std::vector<EqualizerPreset> presets;
  EqualizerState equalizer;
  bool speakToChat = false;
  // Thrown by the named operation ("connect", "readBattery", "setDPI", ...).
  std::map<QString, std::exception_ptr> failures;
  // Operations that wait before doing anything: until FakeSession::release(name) lets them go on,
  // FakeSession::fail(name, error) makes them throw, or their caller stops them (then
  // CancellationError).
  std::set<QString> held;
};

class FakeDriver : public PeripheralDriver {
 public:
  explicit FakeDriver(DriverDescriptor descriptor);

  // A descriptor with the given identifier and model table, other fields filled plainly.
  static DriverDescriptor descriptorFor(QString identifier, std::vector<DeviceModel> models = {});

  const DriverDescriptor& descriptor() const override { return descriptor_; }
  std::optional<DriverMatch> match(const DiscoveredDevice& device) const override;
  std::shared_ptr<DriverSession> makeSession(const DiscoveredDevice& device,
                                             std::shared_ptr<TransportProvider> transports) const override;

  // Replaces the model-table match, e.g. for a generic driver's lower score.
  void setMatch(std::function<std::optional<DriverMatch>(const DiscoveredDevice&)> match) {
    state_->match = std::move(match);
  }
  FakeScript& script() const { return *state_->script; }
  // Every session made so far, oldest first.
  const std::vector<std::shared_ptr<FakeSession>>& sessions() const { return state_->sessions; }

 private:
  struct State {
    std::shared_ptr<FakeScript> script = std::make_shared<FakeScript>();
    std::function<std::optional<DriverMatch>(const DiscoveredDevice&)> match;
    std::vector<std::shared_ptr<FakeSession>> sessions;
  };
  DriverDescriptor descriptor_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

class FakeSession final : public DriverSession,
                          public BatteryCapability,
                          public DeviceInformationCapability,
                          public FirmwareInformationCapability,
                          public DPICapability,
                          public ButtonMappingCapability,
                          public NoiseControlCapability,
                          public EqualizerCapability,
                          public SpeakToChatCapability,
                          public LightingCapability,
                          public std::enable_shared_from_this<FakeSession> {
 public:
  FakeSession(DiscoveredDevice device, std::shared_ptr<TransportProvider> transports,
              std::shared_ptr<FakeScript> script);

  Task<CapabilityHandles> connect(std::stop_token stop) override;
  Task<void> disconnect(std::stop_token stop) override;
  Task<void> refresh(std::stop_token stop) override;
  std::shared_ptr<AsyncChannel<DriverEvent>> events() const override { return events_; }

  Task<BatteryReading> readBattery(std::stop_token stop) override;
  Task<DeviceInformation> readDeviceInformation(std::stop_token stop) override;
  Task<std::vector<FirmwareComponent>> readFirmware(std::stop_token stop) override;
  Task<DPIState> readDPI(std::stop_token stop) override;
  Task<DPIState> setDPI(std::int64_t dpi, std::stop_token stop) override;
  Task<std::vector<ProgrammableControl>> readControls(std::stop_token stop) override;
  Task<ProgrammableControl> remap(std::uint16_t control, std::uint16_t target, std::stop_token stop) override;
  Task<ProgrammableControl> clearDiversion(std::uint16_t control, std::stop_token stop) override;
  Task<ProgrammableControl> divert(std::uint16_t control, bool rawXY, std::stop_token stop) override;
  std::set<NoiseControlMode> supportedModes() const override { return script_->noiseModes; }
  Task<NoiseControlState> readNoiseControl(std::stop_token stop) override;
  Task<NoiseControlState> setNoiseControl(NoiseControlState state, std::stop_token stop) override;
  std::vector<EqualizerPreset> presets() const override { return script_->presets; }
  Task<EqualizerState> readEqualizer(std::stop_token stop) override;
  Task<EqualizerState> selectPreset(EqualizerPreset preset, std::stop_token stop) override;
  Task<EqualizerState> setCustomBands(std::vector<std::int64_t> values, std::optional<std::int64_t> clearBass,
                                      std::stop_token stop) override;
  Task<bool> readSpeakToChat(std::stop_token stop) override;
  Task<bool> setSpeakToChat(bool on, std::stop_token stop) override;
  std::vector<QString> supportedEffects() const override { return {}; }
  Task<LightingState> readLighting(std::stop_token stop) override;
  Task<LightingState> setLighting(LightingState state, std::stop_token stop) override;

  // Lets every call of `operation` that is waiting in `held` go on.
  void release(const QString& operation);
  // Lets every waiting call of `operation` go on and throw `error` (a held connect() throws it after
  // its channel opened, as when identification fails).
  void fail(const QString& operation, std::exception_ptr error);
  // Calls of `operation` now waiting in `held`.
  int waiting(const QString& operation) const;

  // Sends an event as the device would.
  void emitEvent(DriverEvent event) { events_->send(std::move(event)); }

  const DiscoveredDevice& device() const { return device_; }
  const std::shared_ptr<TransportProvider>& transports() const { return transports_; }
  bool isConnected() const { return connected_; }
  // The control channel is open: connect() got past its wait, and no disconnect() came after that.
  // A connect() released after a disconnect() opens it again, as a real channel whose opening was
  // under way would.
  bool isChannelOpen() const { return channelOpen_; }
  int disconnectCount() const { return disconnects_; }
  // Every operation called, in order, by name.
  const QStringList& calls() const { return calls_; }
  // What the button operations changed on the device, in order: "remap 0x0053 0x0052",
  // "divert 0x0053", "divert 0x0053 rawXY", "clearDiversion 0x0053".
  const QStringList& buttonChanges() const { return buttonChanges_; }

 private:
  struct Gate {
    std::shared_ptr<AsyncChannel<bool>> channel = AsyncChannel<bool>::create(Buffering::newest(1));
    std::exception_ptr error;
  };
  // What a held call was let go with: the error fail() handed over, if any.
  struct Released {
    std::exception_ptr error;
  };
  // Records the call and waits while it is held.
  Task<Released> hold(QString operation, std::stop_token stop);
  void throwScripted(const QString& operation) const;
  // Records the call, then hangs or throws as scripted. The result keeps the session alive for the
  // rest of the operation.
  Task<std::shared_ptr<FakeSession>> begin(QString operation, std::stop_token stop);
  ProgrammableControl& findControl(std::uint16_t control);

  DiscoveredDevice device_;
  std::shared_ptr<TransportProvider> transports_;
  std::shared_ptr<FakeScript> script_;
  std::shared_ptr<AsyncChannel<DriverEvent>> events_ =
      AsyncChannel<DriverEvent>::create(Buffering::newest(32));
  bool connected_ = false;
  bool channelOpen_ = false;
  int disconnects_ = 0;
  QStringList calls_;
  QStringList buttonChanges_;
  std::multimap<QString, std::shared_ptr<Gate>> waiting_;
};

// A connected-looking device record for matching and sessions.
DiscoveredDevice fakeDevice(std::optional<std::uint16_t> vendorID = 0x046D,
                            std::optional<std::uint16_t> productID = 0xB020,
                            TransportKind transport = TransportKind::bluetoothLE,
                            std::optional<QString> bluetoothAddress = std::nullopt);

// A session on fakeDevice() without a driver, for tests that need capability objects.
std::shared_ptr<FakeSession> makeFakeSession(FakeScript script = {});

}  // namespace zor::test
