#pragma once

// The session of a Logitech receiver. connect() opens the receiver's HID++ interface, reads its
// pairing table once with HID++ 1.0 register reads (nothing is ever written to a receiver), falls
// back to pinging slots 1 to 6 when the table gives nothing, and publishes the paired devices as
// discovery records (DriverEvent::pairedDevices): first right away, then whenever a re-ping every
// poll interval finds a slot switched on or off. The device manager turns those records into
// devices of their own, which the generic HID++ driver reaches through this receiver by slot.
//
// A main-thread object, shared: operations hold it while they run; the polling loop holds it only
// weakly and ends when it is cancelled or the session is gone. Failures: connect() fails only when
// the channel cannot be opened (the transport provider's error, unchanged) or when disconnect()
// overtook it; every register read and ping failure is absorbed (a skipped slot, no name, offline).
// connect() ends within connectionBudget of its start: what is not read or pinged by then stays
// unknown (no name, no entry, off until the next poll).
// When the receiver is unplugged its pings fail, so the next poll reports every slot offline; the
// session sends no transportClosed and waits for the manager to disconnect it.

#include <QString>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "ZorCore/Capabilities/CapabilityContracts.h"
#include "ZorCore/Drivers/DriverSession.h"
#include "ZorCore/Model/DiscoveredDevice.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorCore/Transport/TransportProvider.h"
#include "ZorDrivers/Logitech/HIDPPClient.h"

namespace zor {

class LogitechReceiverSession final : public DriverSession,
                                      public DeviceInformationCapability,
                                      public std::enable_shared_from_this<LogitechReceiverSession> {
  struct Private {};

 public:
  // The receiver's own requests carry this software id, so they never take the replies of the
  // device sessions (6) that share its interface.
  static constexpr std::uint8_t softwareID = 7;
  static constexpr std::uint8_t pairingRegister = 0xB5;
  static constexpr Duration registerTimeout = std::chrono::seconds(1);
  static constexpr Duration pingTimeout = std::chrono::milliseconds(1500);
  // The reads and pings of connect() end within this much of its start, well inside the device
  // manager's 20 s connection limit: each gets only what is left, so a slow receiver connects with
  // what it has learned instead of failing every connection.
  static constexpr Duration connectionBudget = std::chrono::seconds(17);
  static constexpr std::size_t eventBuffer = 16;
  static constexpr std::uint8_t firstSlot = 1;
  static constexpr std::uint8_t lastSlot = 6;

  // One entry of the pairing table.
  struct Paired {
    std::uint8_t slot = 0;                     // 1 to 6
    std::optional<std::uint16_t> wirelessPID;  // the paired device's own product id
    std::uint8_t kind = 0;                     // device kind, 0 when unknown
    std::optional<QString> name;
    bool operator==(const Paired&) const = default;
  };

  // What connect() has left of its budget: a request gets its own timeout cut to what is left, and
  // none once the deadline has passed. Without a clock it never runs out (the polling loop's pings).
  struct Budget {
    const Clock* clock = nullptr;
    Duration deadline{};
    std::optional<Duration> timeout(Duration wanted) const;
  };

  static std::shared_ptr<LogitechReceiverSession> create(DiscoveredDevice receiver,
                                                         std::shared_ptr<TransportProvider> transports,
                                                         HIDInterfaceSelector interface,
                                                         Duration pollInterval,
                                                         Clock& clock = SystemClock::shared());
  LogitechReceiverSession(Private, DiscoveredDevice receiver, std::shared_ptr<TransportProvider> transports,
                          HIDInterfaceSelector interface, Duration pollInterval, Clock& clock);
  ~LogitechReceiverSession() override;

  // DriverSession
  Task<CapabilityHandles> connect(std::stop_token stop) override;
  Task<void> disconnect(std::stop_token stop) override;
  // Does nothing: the polling loop keeps the online state current.
  Task<void> refresh(std::stop_token stop) override;
  // pairedDevices only, newest 16.
  std::shared_ptr<AsyncChannel<DriverEvent>> events() const override { return events_; }

  // The receiver, its ids and its paired devices, from what the session holds; never fails.
  Task<DeviceInformation> readDeviceInformation(std::stop_token stop) override;

  // The pairing table, slot by slot, within the budget; a slot whose read fails or that is empty is
  // left out, and so are the slots left when the budget is spent; a name not read in time is none.
  static Task<std::vector<Paired>> readPairing(std::shared_ptr<HIDPPClient> client, Budget budget,
                                               std::stop_token stop);
  // Whether a device answers at the slot within `timeout`: the ping's echo, or a refusal of code 1
  // (a device that does not take the ping). Every other outcome, a timeout included, is false.
  static Task<bool> ping(std::shared_ptr<HIDPPClient> client, std::uint8_t slot, Duration timeout,
                         std::stop_token stop);
  static DeviceClass deviceClass(std::uint8_t kind);
  // The slot's entry from its pairing-information value (offset 0 echoes the parameter), without a
  // name; none for an empty slot or a value that does not decode.
  static std::optional<Paired> decodePairing(std::uint8_t slot, const Bytes& value);
  // The trimmed ASCII name from the slot's device-name value; none when there is none.
  static std::optional<QString> decodeName(std::uint8_t slot, const Bytes& value);

  // One discovery record per paired entry, in slot order.
  std::vector<DiscoveredDevice> children() const;

  const std::vector<Paired>& paired() const { return paired_; }
  HIDInterfaceSelector interface() const { return interface_; }
  Duration pollInterval() const { return pollInterval_; }

 private:
  // Pings every paired slot and publishes the list when a slot changed or nothing was published yet.
  // A slot left when the budget is spent is not pinged and counts as off.
  Task<void> refreshOnline(Budget budget, std::stop_token stop);
  static Task<void> poll(std::weak_ptr<LogitechReceiverSession> session, Clock& clock, Duration interval,
                         std::stop_token stop);
  void publish();

  std::shared_ptr<AsyncChannel<DriverEvent>> events_;
  DiscoveredDevice receiver_;
  std::shared_ptr<TransportProvider> transports_;
  HIDInterfaceSelector interface_;
  Duration pollInterval_;
  Clock& clock_;

  std::shared_ptr<HIDPPClient> client_;
  std::vector<Paired> paired_;
  std::map<std::uint8_t, bool> online_;
  TaskHandle pollTask_;
  bool published_ = false;
  bool connecting_ = false;
  bool closed_ = false;  // disconnect() ran: the session is over
};

}  // namespace zor
