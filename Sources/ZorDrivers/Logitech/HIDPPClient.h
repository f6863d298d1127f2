#pragma once

// The HID++ request client: carries HID++ traffic over one HID report channel to one device or
// receiver. One request at a time goes through its gate, each under the caller's time limit; the reply
// that belongs to it is found by the matching rules of match(); error reports become DriverError values;
// reports the device sends unasked (software id 0) go to the notification stream.
//
//   auto client = HIDPPClient::create(channel, 0xFF, HIDPPClient::defaultSoftwareID, clock);
//   client->start();
//   Bytes payload = co_await client->call(featureIndex, 0, {}, 2s, stop);
//   co_await client->close(stop);
//
// A main-thread object, shared: requests in flight hold it, so a caller that gave up (a timed-out
// operation) leaves nothing dangling. Failures:
//   - the client has ended (closed, or its channel ended): TransportError::channelClosed, at once;
//   - the channel ends while a request waits: TransportError::channelClosed;
//   - the channel refuses the report: the channel's own error;
//   - no matching reply in time: DriverError::timeout with "HID++ feature index 0x%02X function %d"
//     (or "HID++ 1.0 register 0x%02X");
//   - an error report: DriverError::deviceError with its code;
//   - the caller stopped: CancellationError.
// No failure ends the client; the next request goes ahead normally.

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <variant>
#include <vector>

#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Support/AsyncChannel.h"
#include "ZorCore/Support/AsyncSerialGate.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/Task.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorCore/Transport/HIDReportChannel.h"
#include "ZorDrivers/Logitech/HIDPP.h"

namespace zor {

class HIDPPClient : public std::enable_shared_from_this<HIDPPClient> {
  struct Private {};

 public:
  // The device sessions' software id; the receiver session uses 7.
  static constexpr std::uint8_t defaultSoftwareID = 6;
  // The limit of each request the client makes on its own (ping, feature lookup, feature table).
  static constexpr Duration ownRequestTimeout = std::chrono::seconds(2);
  static constexpr std::size_t notificationBuffer = 64;

  struct ProtocolVersion {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    bool operator==(const ProtocolVersion&) const = default;
  };

  // One row of a device's feature table.
  struct FeatureEntry {
    std::uint16_t id = 0;
    std::uint8_t index = 0;
    std::uint8_t type = 0;
    std::uint8_t version = 0;

    bool isObsolete() const { return type & 0x80; }
    bool isHidden() const { return type & 0x40; }
    bool isInternal() const { return type & 0x20; }
    bool operator==(const FeatureEntry&) const = default;
  };

  // What reply completes the request in flight.
  struct FeatureRequest {
    std::uint8_t deviceIndex = 0;
    std::uint8_t featureIndex = 0;
    std::uint8_t function = 0;
    bool operator==(const FeatureRequest&) const = default;
  };
  struct RegisterRequest {
    std::uint8_t subID = 0;
    std::uint8_t reg = 0;
    bool operator==(const RegisterRequest&) const = default;
  };
  using RequestKind = std::variant<FeatureRequest, RegisterRequest>;

  // What one incoming report does: nothing, completes or fails the request in flight, or is a
  // notification.
  struct Drop {};
  struct Complete {
    Bytes payload;
  };
  struct Fail {
    DriverError error;
  };
  struct Notify {
    HIDPP::Message message;
  };
  using Disposition = std::variant<Drop, Complete, Fail, Notify>;

  // The matching rules, in their order, for a client of `deviceIndex` and `softwareID` with `pending`
  // (or nothing) in flight: register replies, parsing, notifications, another program's software id,
  // the own reply, a HID++ 2.0 error, a HID++ 1.0 error.
  static Disposition match(const Bytes& report, const RequestKind* pending, std::uint8_t deviceIndex,
                           std::uint8_t softwareID);

  // Reads nothing yet; start() begins reading the channel.
  static std::shared_ptr<HIDPPClient> create(std::shared_ptr<HIDReportChannel> channel,
                                             std::uint8_t deviceIndex,
                                             std::uint8_t softwareID = defaultSoftwareID,
                                             Clock& clock = SystemClock::shared());
  HIDPPClient(Private, std::shared_ptr<HIDReportChannel> channel, std::uint8_t deviceIndex,
              std::uint8_t softwareID, Clock& clock);
  HIDPPClient(const HIDPPClient&) = delete;
  HIDPPClient& operator=(const HIDPPClient&) = delete;
  ~HIDPPClient();

  // Starts reading the channel; a second call does nothing.
  void start();
  // Stops reading, closes the channel and ends the client. Never throws.
  Task<void> close(std::stop_token stop);

  // A HID++ 2.0 request to the client's own device index; the reply's payload.
  Task<Bytes> call(std::uint8_t featureIndex, std::uint8_t function, Bytes parameters, Duration timeout,
                   std::stop_token stop);
  // The same to another device index over the same channel (a receiver pinging its slots).
  Task<Bytes> call(std::uint8_t deviceIndex, std::uint8_t featureIndex, std::uint8_t function,
                   Bytes parameters, Duration timeout, std::stop_token stop);
  // A HID++ 1.0 register read from the receiver (device index 0xFF); the register's value bytes.
  Task<Bytes> readRegister(std::uint8_t reg, bool longRegister, Bytes parameters, Duration timeout,
                           std::stop_token stop);

  // The ping. DriverError::invalidResponse("ping mismatch") when the echo is wrong.
  Task<ProtocolVersion> protocolVersion(std::stop_token stop);
  // The index of a feature, none when the device lacks it (the root always lives at 0).
  Task<std::optional<std::uint8_t>> featureIndex(std::uint16_t featureID, std::stop_token stop);
  // The whole feature table, root first, in index order.
  Task<std::vector<FeatureEntry>> enumerateFeatures(std::stop_token stop);

  // Reports the device sent unasked, newest 64; finishes when the client ends. One consumer.
  std::shared_ptr<AsyncChannel<HIDPP::Message>> notifications() const { return notifications_; }

  // The reader's entry for every incoming report (report id first).
  void receive(const Bytes& report);

  std::uint8_t deviceIndex() const { return deviceIndex_; }
  std::uint8_t softwareID() const { return softwareID_; }
  bool isClosed() const { return closed_; }

 private:
  using Result = std::variant<Bytes, std::exception_ptr>;
  struct Pending {
    std::uint64_t id;
    RequestKind kind;
    Continuation<Bytes> continuation;
  };

  static Task<Bytes> request(std::shared_ptr<HIDPPClient> self, Bytes report, RequestKind kind,
                             QString operation, Duration timeout, std::stop_token stop);
  static Task<Bytes> exchange(std::shared_ptr<HIDPPClient> self, Bytes report, RequestKind kind,
                              std::stop_token stop);
  static Task<void> sendReport(std::shared_ptr<HIDPPClient> self, Bytes report, std::uint64_t id);
  static Task<void> readReports(std::weak_ptr<HIDPPClient> client,
                                std::shared_ptr<AsyncChannel<HIDInputReport>> reports, std::stop_token stop);

  void begin(std::uint64_t id, RequestKind kind, Continuation<Bytes> continuation, Bytes report);
  void resolve(std::uint64_t id, Result result);
  void channelEnded();

  std::shared_ptr<AsyncChannel<HIDPP::Message>> notifications_;
  std::shared_ptr<HIDReportChannel> channel_;
  std::uint8_t deviceIndex_;
  std::uint8_t softwareID_;
  Clock& clock_;
  QPointer<QObject> context_;  // the thread the client lives on
  AsyncSerialGate gate_;
  std::optional<Pending> pending_;
  std::uint64_t nextRequestID_ = 0;
  TaskHandle readerTask_;
  bool started_ = false;
  bool closed_ = false;
};

}  // namespace zor
