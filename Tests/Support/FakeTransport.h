#pragma once

// Fakes of the transport layer for driver and manager tests. All of them live on the test's thread.
//
//   auto channel = test::ScriptedHIDReportChannel::create();
//   channel->on({0x11, 0xFF, 0x00}, {{0x11, 0xFF, 0x00, 0x42}});   // reply to reports starting so
//   auto provider = std::make_shared<test::FakeTransportProvider>();
//   provider->addHIDChannel(device.id, channel);
//   auto opened = test::await(provider->openHIDChannel(device, {0xFF43, 0x0202}, {}));
//   ... channel->sent() holds every output report, channel->deliver(bytes) pushes an input report.
//
// A ScriptedHIDInterface stands for one interface that several sessions open at once (a receiver and
// the devices paired to it): provider->addHIDInterface(registryID, interface) makes every open of that
// interface a new channel on it, and every report the device sends reaches every open channel.

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ZorCore/Transport/TransportProvider.h"

namespace zor::test {

// Replies to sent bytes: the chunks or reports it returns arrive as input.
using Responder = std::function<std::vector<Bytes>(const Bytes& sent)>;

// Shared by the scripted HID channel and the fake byte stream.
class ScriptedPeer {
 public:
  // Every later send that starts with `prefix` is answered by `replies` (first matching rule wins).
  void on(Bytes prefix, std::vector<Bytes> replies);
  // Consulted when no rule matches.
  void setResponder(Responder responder) { responder_ = std::move(responder); }
  // Every later send fails with writeFailed(code); nullopt lets sends through again.
  void failWrites(std::optional<std::int32_t> code) { writeFailure_ = code; }

  const std::vector<Bytes>& sent() const { return sent_; }
  void clearSent() { sent_.clear(); }
  bool isClosed() const { return closed_; }
  int closeCount() const { return closeCount_; }

 protected:
  // Checks and records one send; returns the replies to deliver. Throws TransportError.
  std::vector<Bytes> accept(const Bytes& bytes);
  void markClosed() {
    closed_ = true;
    ++closeCount_;
  }

 private:
  std::vector<std::pair<Bytes, std::vector<Bytes>>> rules_;
  Responder responder_;
  std::optional<std::int32_t> writeFailure_;
  std::vector<Bytes> sent_;
  bool closed_ = false;
  int closeCount_ = 0;
};

class ScriptedHIDReportChannel final : public HIDReportChannel, public ScriptedPeer {
 public:
  static std::shared_ptr<ScriptedHIDReportChannel> create() {
    return std::make_shared<ScriptedHIDReportChannel>();
  }

  std::shared_ptr<AsyncChannel<HIDInputReport>> inputReports() const override { return reports_; }
  Task<void> sendOutputReport(Bytes report, std::stop_token token) override;
  Task<void> close(std::stop_token token) override;

  // An input report from the device, stamped with reportTime (now when unset).
  void deliver(Bytes report);
  // The device went away: the stream finishes and later sends fail with channelClosed.
  void disconnect();

  std::optional<QDateTime> reportTime;

 private:
  std::shared_ptr<AsyncChannel<HIDInputReport>> reports_ =
      AsyncChannel<HIDInputReport>::create(Buffering::unbounded());
};

class ScriptedHIDInterface final : public ScriptedPeer,
                                   public std::enable_shared_from_this<ScriptedHIDInterface> {
 public:
  static std::shared_ptr<ScriptedHIDInterface> create() { return std::make_shared<ScriptedHIDInterface>(); }

  // A new channel on the interface. It receives every report delivered while it is open; its output
  // reports go to the scripted device (rules, responder) like those of every other channel.
  std::shared_ptr<HIDReportChannel> openChannel();
  // An input report from the device to every open channel, stamped with reportTime (now when unset).
  void deliver(Bytes report);
  // The device went away: every channel's stream finishes and later sends fail with channelClosed.
  void disconnect();
  int openChannelCount() const;

  std::optional<QDateTime> reportTime;

 private:
  class Channel;
  std::vector<std::weak_ptr<Channel>> channels_;
};

class FakeByteStream final : public ByteStreamChannel, public ScriptedPeer {
 public:
  static std::shared_ptr<FakeByteStream> create() { return std::make_shared<FakeByteStream>(); }

  std::shared_ptr<AsyncChannel<Bytes>> incoming() const override { return incoming_; }
  Task<void> write(Bytes bytes, std::stop_token token) override;
  Task<void> close(std::stop_token token) override;

  void deliver(Bytes chunk);
  void disconnect();

 private:
  std::shared_ptr<AsyncChannel<Bytes>> incoming_ = AsyncChannel<Bytes>::create(Buffering::unbounded());
};

class FakeTransportProvider final : public TransportProvider {
 public:
  // Each open of the device (by ID) or of the address and service hands out the next channel added;
  // none left: deviceNotFound.
  void addHIDChannel(const DeviceID& device, std::shared_ptr<HIDReportChannel> channel);
  void addByteStream(const QString& bluetoothAddress, const QUuid& service,
                     std::shared_ptr<ByteStreamChannel> stream);
  // Every open of an interface with this registry ID, by any record, opens a new channel on `interface`
  // (before the channels added per device); deviceNotFound once it is disconnected.
  void addHIDInterface(std::uint64_t registryID, std::shared_ptr<ScriptedHIDInterface> interface);

  Task<std::shared_ptr<HIDReportChannel>> openHIDChannel(DiscoveredDevice device,
                                                         HIDInterfaceSelector interface,
                                                         std::stop_token token) override;
  Task<std::shared_ptr<ByteStreamChannel>> openRFCOMMChannel(QString bluetoothAddress, QUuid serviceUUID,
                                                             std::stop_token token) override;
  Task<PermissionStatus> status(ConnectionRequirement requirement, std::stop_token token) override;
  Task<PermissionStatus> requestAccess(ConnectionRequirement requirement, std::stop_token token) override;

  // Permission states (inputMonitoring and bluetooth start granted) and what a request turns them into.
  std::map<ConnectionRequirement, PermissionStatus> statuses{
      {ConnectionRequirement::inputMonitoring, PermissionStatus::granted},
      {ConnectionRequirement::bluetooth, PermissionStatus::granted}};
  std::map<ConnectionRequirement, PermissionStatus> afterRequest{
      {ConnectionRequirement::inputMonitoring, PermissionStatus::granted},
      {ConnectionRequirement::bluetooth, PermissionStatus::granted}};
  // While set, status() waits until releaseStatusQueries() or its caller's stop before it answers.
  bool holdStatusQueries = false;
  void releaseStatusQueries();
  // Thrown by every open while set (after the selector and permission checks).
  std::optional<TransportError> hidOpenError;
  std::optional<TransportError> rfcommOpenError;

  // What was asked, in order.
  std::vector<std::pair<DeviceID, HIDInterfaceDescriptor>> hidOpens;
  std::vector<std::pair<QString, QUuid>> rfcommOpens;
  std::vector<ConnectionRequirement> accessRequests;

 private:
  PermissionStatus statusOf(ConnectionRequirement requirement) const;
  std::map<DeviceID, std::deque<std::shared_ptr<HIDReportChannel>>> hidChannels_;
  std::map<std::uint64_t, std::shared_ptr<ScriptedHIDInterface>> hidInterfaces_;
  std::map<std::pair<QString, QString>, std::deque<std::shared_ptr<ByteStreamChannel>>> streams_;
  std::vector<std::shared_ptr<AsyncChannel<bool>>> heldStatusQueries_;
};

}  // namespace zor::test
