#pragma once

// The driver session for one Logitech device that speaks HID++ 2.0 over a HID report channel, directly
// (Bluetooth LE, USB) or through a receiver slot. connect() opens the channel, checks the protocol
// version, reads the feature table, name and type, and offers a handle for each capability the device
// both lists and answers; the notification loop then turns unasked reports into events. Every write is
// verified by reading the value back.
//
// A main-thread object, shared: every operation holds the session for as long as it runs, so an
// operation its caller abandoned (a timeout) ends safely. Operations may interleave at each request;
// the client serialises the requests themselves. Failures:
//   - a feature the device lacks: DriverError::unsupported, "<feature name> is not available on this
//     device.";
//   - no open channel: DriverError::notConnected;
//   - answers that do not decode, writes that did not take: DriverError::invalidResponse;
//   - values the device does not take: DriverError::valueOutOfRange, before anything is written;
//   - request failures as the client reports them (device errors, timeouts, a closed channel).

#include <QString>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <utility>
#include <vector>

#include "ZorCore/Capabilities/CapabilityContracts.h"
#include "ZorCore/Drivers/DriverSession.h"
#include "ZorCore/Model/DiscoveredDevice.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorCore/Transport/TransportProvider.h"
#include "ZorDrivers/Logitech/HIDPP.h"
#include "ZorDrivers/Logitech/HIDPPClient.h"

namespace zor {

class LogitechHIDPPSession final : public DriverSession,
                                   public BatteryCapability,
                                   public DeviceInformationCapability,
                                   public FirmwareInformationCapability,
                                   public DPICapability,
                                   public ButtonMappingCapability,
                                   public std::enable_shared_from_this<LogitechHIDPPSession> {
  struct Private {};

 public:
  // The limit of every request, and of each diversion cleared on the way out.
  static constexpr Duration replyTimeout = std::chrono::seconds(2);
  static constexpr Duration clearDiversionTimeout = std::chrono::milliseconds(700);
  static constexpr std::size_t eventBuffer = 32;

  // expectedName: a name the device must report (contained, ignoring case), or none.
  static std::shared_ptr<LogitechHIDPPSession> create(DiscoveredDevice device,
                                                      std::shared_ptr<TransportProvider> transports,
                                                      QString driverID, HIDInterfaceSelector interface,
                                                      std::optional<QString> expectedName,
                                                      Clock& clock = SystemClock::shared());
  LogitechHIDPPSession(Private, DiscoveredDevice device, std::shared_ptr<TransportProvider> transports,
                       QString driverID, HIDInterfaceSelector interface, std::optional<QString> expectedName,
                       Clock& clock);
  ~LogitechHIDPPSession() override;

  // DriverSession
  Task<CapabilityHandles> connect(std::stop_token stop) override;
  Task<void> disconnect(std::stop_token stop) override;
  Task<void> refresh(std::stop_token stop) override;
  std::shared_ptr<AsyncChannel<DriverEvent>> events() const override { return events_; }

  // Battery: unified battery (0x1004) when the device has it, else battery status (0x1000).
  Task<BatteryReading> readBattery(std::stop_token stop) override;
  // What probing learnt; sends nothing and never fails.
  Task<DeviceInformation> readDeviceInformation(std::stop_token stop) override;
  Task<std::vector<FirmwareComponent>> readFirmware(std::stop_token stop) override;
  Task<DPIState> readDPI(std::stop_token stop) override;
  Task<DPIState> setDPI(std::int64_t dpi, std::stop_token stop) override;

  // Reprogrammable controls (0x1B04). The control table is read once per session.
  Task<std::vector<ProgrammableControl>> readControls(std::stop_token stop) override;
  Task<ProgrammableControl> remap(std::uint16_t control, std::uint16_t target, std::stop_token stop) override;
  Task<ProgrammableControl> clearDiversion(std::uint16_t control, std::stop_token stop) override;
  Task<ProgrammableControl> divert(std::uint16_t control, bool rawXY, std::stop_token stop) override;

  // The index the device is addressed by: its receiver slot, or 0xFF when it is connected directly.
  std::uint8_t deviceIndex() const { return deviceIndex_; }
  const std::optional<QString>& deviceName() const { return deviceName_; }

 private:
  static constexpr std::uint16_t id(HIDPP::Feature f) { return HIDPP::featureID(f); }

  Task<CapabilityHandles> identifyAndProbe(std::shared_ptr<HIDPPClient> client, std::stop_token stop);
  void startNotifications(const std::shared_ptr<HIDPPClient>& client);
  // The client and the feature's index; unsupported when the device lacks it, notConnected without
  // a client.
  std::pair<std::shared_ptr<HIDPPClient>, std::uint8_t> require(HIDPP::Feature feature) const;
  Task<QString> readName(std::shared_ptr<HIDPPClient> client, std::uint8_t featureIndex,
                         std::stop_token stop);
  Task<std::vector<HIDPP::ControlInfo>> controlInfos(std::stop_token stop);
  Task<ProgrammableControl> control(HIDPP::ControlInfo info, std::stop_token stop);
  std::optional<HIDPP::ControlInfo> cachedInfo(std::uint16_t control) const;
  // Divert, persist and raw movement off, each only where the control has it: the flags that hand a
  // control back to the device.
  static std::uint8_t clearDiversionFlags(const HIDPP::ControlInfo& info);

  std::shared_ptr<AsyncChannel<DriverEvent>> events_;
  DiscoveredDevice device_;
  std::shared_ptr<TransportProvider> transports_;
  QString driverID_;
  HIDInterfaceSelector interface_;
  std::optional<QString> expectedName_;
  Clock& clock_;
  std::uint8_t deviceIndex_;

  std::shared_ptr<HIDPPClient> client_;
  std::map<std::uint16_t, HIDPPClient::FeatureEntry> features_;
  std::optional<HIDPPClient::ProtocolVersion> protocolVersion_;
  std::optional<QString> deviceName_;
  std::optional<std::uint8_t> deviceType_;
  bool unifiedBatteryReportsPercent_ = false;
  std::optional<std::vector<HIDPP::ControlInfo>> cachedControlInfos_;
  std::set<std::uint16_t> divertedBySession_;
  TaskHandle notificationTask_;
  bool connecting_ = false;
  bool closed_ = false;  // disconnect() ran: the session is over
};

}  // namespace zor
