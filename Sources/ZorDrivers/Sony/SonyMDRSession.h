#pragma once

// The session for one pair of Sony headphones that speak MDR v2 over an RFCOMM byte stream.
// connect() opens the channel, identifies the headphones and probes what they answer: a capability
// handle is offered only when its first read succeeds. Every write is followed by a read-back and
// returns what the headphones report.
//
// A main-thread object; every operation keeps the session alive until it ends, so an operation
// whose caller timed out finishes safely. Requests are serialised by the session's MDRClient, so
// operations may interleave between their requests but never have two requests in flight.

#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include "ZorCore/Capabilities/CapabilityContracts.h"
#include "ZorCore/Drivers/DriverSession.h"
#include "ZorCore/Model/DiscoveredDevice.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorCore/Transport/TransportProvider.h"
#include "ZorDrivers/Sony/MDRClient.h"
#include "ZorDrivers/Sony/SonyV2.h"

namespace zor {

class SonyMDRSession final : public DriverSession,
                             public BatteryCapability,
                             public DeviceInformationCapability,
                             public FirmwareInformationCapability,
                             public NoiseControlCapability,
                             public EqualizerCapability,
                             public SpeakToChatCapability,
                             public std::enable_shared_from_this<SonyMDRSession> {
 public:
  static constexpr Duration replyTimeout = std::chrono::seconds(3);
  // The protocol-information request of probing, tried up to probeTries times.
  static constexpr Duration probeTimeout = std::chrono::milliseconds(1500);
  static constexpr int probeTries = 3;
  // Probing ends within this much of connect() starting, well inside the device manager's 20 s
  // connection limit: the optional reads get only what is left of it, so slow headphones connect
  // with fewer capabilities instead of failing the whole connection.
  static constexpr Duration connectionBudget = std::chrono::seconds(17);
  static constexpr std::size_t eventBuffer = 32;

  // expectedModel: text the reported model name must contain (case-insensitively), or none.
  SonyMDRSession(DiscoveredDevice device, std::shared_ptr<TransportProvider> transports, QString driverID,
                 std::optional<QString> expectedModel, Clock& clock = SystemClock::shared());

  // Throws DriverError::identificationFailed without a Bluetooth address, the transport's error when
  // the channel does not open, and the probe's error (after closing the channel).
  Task<CapabilityHandles> connect(std::stop_token stop) override;
  Task<void> disconnect(std::stop_token stop) override;
  // A protocol-information request as keep-alive; DriverError::notConnected without a channel.
  Task<void> refresh(std::stop_token stop) override;
  std::shared_ptr<AsyncChannel<DriverEvent>> events() const override { return events_; }

  Task<BatteryReading> readBattery(std::stop_token stop) override;
  // Answered from what probing stored; sends nothing.
  Task<DeviceInformation> readDeviceInformation(std::stop_token stop) override;
  Task<std::vector<FirmwareComponent>> readFirmware(std::stop_token stop) override;

  std::set<NoiseControlMode> supportedModes() const override;
  Task<NoiseControlState> readNoiseControl(std::stop_token stop) override;
  Task<NoiseControlState> setNoiseControl(NoiseControlState state, std::stop_token stop) override;

  std::vector<EqualizerPreset> presets() const override { return SonyV2::presets(); }
  Task<EqualizerState> readEqualizer(std::stop_token stop) override;
  Task<EqualizerState> selectPreset(EqualizerPreset preset, std::stop_token stop) override;
  Task<EqualizerState> setCustomBands(std::vector<std::int64_t> values, std::optional<std::int64_t> clearBass,
                                      std::stop_token stop) override;

  Task<bool> readSpeakToChat(std::stop_token stop) override;
  Task<bool> setSpeakToChat(bool on, std::stop_token stop) override;

 private:
  using Self = std::shared_ptr<SonyMDRSession>;

  static Task<CapabilityHandles> connectSession(Self self, std::stop_token stop);
  static Task<CapabilityHandles> identifyAndProbe(Self self, std::shared_ptr<MDRClient> client,
                                                  Duration deadline, std::stop_token stop);
  static Task<void> disconnectSession(Self self, std::stop_token stop);
  static Task<void> refreshSession(Self self, std::stop_token stop);
  void startNotifications(const std::shared_ptr<MDRClient>& client);

  // The reads take their timeout so that probing can give them what is left of its budget.
  static Task<BatteryReading> batteryRead(Self self, Duration timeout, std::stop_token stop);
  static Task<NoiseControlState> noiseControlRead(Self self, Duration timeout, std::stop_token stop);
  static Task<NoiseControlState> noiseControlSet(Self self, NoiseControlState state, std::stop_token stop);
  static Task<void> writeNoiseControl(Self self, NoiseControlState state, SonyV2::NoiseControlLayout layout,
                                      std::stop_token stop);
  static Task<EqualizerState> equalizerRead(Self self, Duration timeout, std::stop_token stop);
  static Task<EqualizerState> presetSelect(Self self, EqualizerPreset preset, std::stop_token stop);
  static Task<EqualizerState> customBandsSet(Self self, std::vector<std::int64_t> values,
                                             std::optional<std::int64_t> clearBass, std::stop_token stop);
  static Task<bool> speakToChatRead(Self self, Duration timeout, std::stop_token stop);
  static Task<bool> speakToChatSet(Self self, bool on, std::stop_token stop);

  // The client, or DriverError::notConnected.
  std::shared_ptr<MDRClient> requireClient() const;
  // What is left of the probe's budget for one optional read (at most a reply timeout), or none.
  std::optional<Duration> probeTimeLeft(Duration deadline) const;

  std::shared_ptr<AsyncChannel<DriverEvent>> events_ =
      AsyncChannel<DriverEvent>::create(Buffering::newest(eventBuffer));
  DiscoveredDevice device_;
  std::shared_ptr<TransportProvider> transports_;
  QString driverID_;
  std::optional<QString> expectedModel_;
  Clock& clock_;
  std::shared_ptr<MDRClient> client_;
  std::set<std::uint8_t> functions_;
  Bytes protocolInfo_;
  std::optional<QString> modelName_;
  std::optional<QString> firmwareVersion_;
  std::optional<std::uint8_t> batteryType_;
  std::optional<SonyV2::NoiseControlLayout> noiseLayout_;
  std::optional<std::uint8_t> noiseTrailing_;
  TaskHandle notificationTask_;
  bool disconnected_ = false;
};

}  // namespace zor
