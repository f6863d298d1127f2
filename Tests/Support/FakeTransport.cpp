/*
 * Plays the device side of HID and byte-stream connections without hardware. A send passes through
 * ScriptedPeer::accept, which checks, records and picks replies, and the caller then pushes those
 * replies onto its own input stream. A ScriptedHIDInterface does the same for several channels at
 * once, fanning each report out to the open ones. FakeTransportProvider hands out these channels
 * after checking selector and permission, in the order a test queued them.
 */
#include "Support/FakeTransport.h"

#include <algorithm>

namespace zor::test {

void ScriptedPeer::on(Bytes prefix, std::vector<Bytes> replies) {
  rules_.emplace_back(std::move(prefix), std::move(replies));
}

std::vector<Bytes> ScriptedPeer::accept(const Bytes& bytes) {
  // Closed wins over a scripted write failure, and neither kind of failed send reaches sent_.
  if (closed_) throw TransportError::channelClosed();
  if (writeFailure_) throw TransportError::writeFailed(*writeFailure_);
  sent_.push_back(bytes);
  // Rules are tried in the order they were added, so a broad prefix hides later, longer ones:
  // after {0x11}, a rule for {0x11, 0xFF} is never reached. An empty prefix matches everything.
  // The size check keeps std::equal from reading past a short send.
  for (const auto& [prefix, replies] : rules_) {
    if (bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin()))
      return replies;
  }
  return responder_ ? responder_(bytes) : std::vector<Bytes>{};
}

Task<void> ScriptedHIDReportChannel::sendOutputReport(Bytes report, std::stop_token) {
  // An empty report on a closed channel falls through to accept, so the caller gets channelClosed
  // rather than unsupported.
  if (report.empty() && !isClosed())
    throw TransportError::unsupported(QStringLiteral("Empty output report."));
  for (auto& reply : accept(report)) deliver(std::move(reply));
  co_return;
}

Task<void> ScriptedHIDReportChannel::close(std::stop_token) {
  markClosed();
  reports_->finish();
  co_return;
}

void ScriptedHIDReportChannel::deliver(Bytes report) {
  reports_->send(HIDInputReport{std::move(report), reportTime.value_or(QDateTime::currentDateTimeUtc())});
}

void ScriptedHIDReportChannel::disconnect() {
  // Goes through markClosed too, so closeCount rises for a disconnect as well as for a close.
  markClosed();
  reports_->finish();
}

// One open channel of a ScriptedHIDInterface.
class ScriptedHIDInterface::Channel final : public HIDReportChannel {
 public:
  // The channel owns the interface while the interface holds the channel weakly, so there is no
  // ownership cycle and dropping a session's channel really frees it.
  explicit Channel(std::shared_ptr<ScriptedHIDInterface> interface) : interface_(std::move(interface)) {}

  std::shared_ptr<AsyncChannel<HIDInputReport>> inputReports() const override { return reports_; }

  Task<void> sendOutputReport(Bytes report, std::stop_token) override {
    // The channel has its own closed state beside the interface's: one session can close and fail
    // its sends while the others carry on.
    if (closed_) throw TransportError::channelClosed();
    if (report.empty() && !interface_->isClosed())
      throw TransportError::unsupported(QStringLiteral("Empty output report."));
    for (auto& reply : interface_->accept(report)) interface_->deliver(std::move(reply));
    co_return;
  }

  Task<void> close(std::stop_token) override {
    // Ends just this channel; the interface is not marked closed and its closeCount stays as it
    // was.
    end();
    co_return;
  }

  void end() {
    closed_ = true;
    reports_->finish();
  }
  bool isOpen() const { return !closed_; }
  void receive(const HIDInputReport& report) {
    if (!closed_) reports_->send(report);
  }

 private:
  std::shared_ptr<ScriptedHIDInterface> interface_;
  std::shared_ptr<AsyncChannel<HIDInputReport>> reports_ =
      AsyncChannel<HIDInputReport>::create(Buffering::unbounded());
  bool closed_ = false;
};

std::shared_ptr<HIDReportChannel> ScriptedHIDInterface::openChannel() {
  // shared_from_this needs the interface to be owned by a shared_ptr already, which create()
  // ensures.
  auto channel = std::make_shared<Channel>(shared_from_this());
  // After a disconnect the caller still gets a channel, but one whose stream is finished and whose
  // sends throw. It is not listed, since nothing will be delivered to it.
  if (isClosed()) {
    channel->end();
  } else {
    channels_.push_back(channel);
  }
  return channel;
}

void ScriptedHIDInterface::deliver(Bytes report) {
  // Stamped once, before the loop, so every channel sees the same time for the same report.
  const HIDInputReport input{std::move(report), reportTime.value_or(QDateTime::currentDateTimeUtc())};
  // A copy: a channel may close, and another open, while reports are handed out.
  const auto channels = channels_;
  for (const auto& weak : channels) {
    if (auto channel = weak.lock()) channel->receive(input);
  }
  // Dead and closed channels are dropped here, after the hand-out; until the next delivery they
  // may linger in the list.
  std::erase_if(channels_, [](const std::weak_ptr<Channel>& weak) {
    auto channel = weak.lock();
    return !channel || !channel->isOpen();
  });
}

void ScriptedHIDInterface::disconnect() {
  markClosed();
  // The list is emptied before any channel ends, so code that runs as a stream finishes cannot
  // disturb the loop.
  const auto channels = std::exchange(channels_, {});
  for (const auto& weak : channels) {
    if (auto channel = weak.lock()) channel->end();
  }
}

int ScriptedHIDInterface::openChannelCount() const {
  return static_cast<int>(
      std::count_if(channels_.begin(), channels_.end(), [](const std::weak_ptr<Channel>& weak) {
        auto channel = weak.lock();
        // Closed channels can still be listed until the next deliver, so the list's size alone
        // would count too many.
        return channel && channel->isOpen();
      }));
}

Task<void> FakeByteStream::write(Bytes bytes, std::stop_token) {
  for (auto& reply : accept(bytes)) deliver(std::move(reply));
  co_return;
}

Task<void> FakeByteStream::close(std::stop_token) {
  markClosed();
  incoming_->finish();
  co_return;
}

void FakeByteStream::deliver(Bytes chunk) {
  incoming_->send(std::move(chunk));
}

void FakeByteStream::disconnect() {
  markClosed();
  incoming_->finish();
}

void FakeTransportProvider::addHIDChannel(const DeviceID& device, std::shared_ptr<HIDReportChannel> channel) {
  hidChannels_[device].push_back(std::move(channel));
}

void FakeTransportProvider::addByteStream(const QString& bluetoothAddress, const QUuid& service,
                                          std::shared_ptr<ByteStreamChannel> stream) {
  // The key uses the UUID's text form; openRFCOMMChannel builds the same key, so the two must
  // change together.
  streams_[{bluetoothAddress, service.toString()}].push_back(std::move(stream));
}

void FakeTransportProvider::addHIDInterface(std::uint64_t registryID,
                                            std::shared_ptr<ScriptedHIDInterface> interface) {
  hidInterfaces_[registryID] = std::move(interface);
}

PermissionStatus FakeTransportProvider::statusOf(ConnectionRequirement requirement) const {
  if (requirement == ConnectionRequirement::deviceConnected) return PermissionStatus::notApplicable;
  const auto it = statuses.find(requirement);
  // A requirement with no entry counts as notDetermined, which makes the opens throw notPermitted
  // just as a denial would.
  return it == statuses.end() ? PermissionStatus::notDetermined : it->second;
}

Task<std::shared_ptr<HIDReportChannel>> FakeTransportProvider::openHIDChannel(DiscoveredDevice device,
                                                                              HIDInterfaceSelector interface,
                                                                              std::stop_token) {
  const auto selected = interface.select(device);
  if (!selected) throw TransportError::interfaceNotFound(interface);
  if (statusOf(ConnectionRequirement::inputMonitoring) != PermissionStatus::granted) {
    throw TransportError::notPermitted(ConnectionRequirement::inputMonitoring);
  }
  // Recorded after the selector and permission checks but before the scripted error, so hidOpens
  // includes opens that fail from here on and leaves out those refused earlier.
  hidOpens.emplace_back(device.id, *selected);
  if (hidOpenError) throw *hidOpenError;
  if (const auto it = hidInterfaces_.find(selected->registryID); it != hidInterfaces_.end()) {
    if (it->second->isClosed()) throw TransportError::deviceNotFound();
    co_return it->second->openChannel();
  }
  // operator[] makes an empty queue for an unknown device, so never added and used up both end in
  // deviceNotFound.
  auto& queue = hidChannels_[device.id];
  if (queue.empty()) throw TransportError::deviceNotFound();
  auto channel = std::move(queue.front());
  queue.pop_front();
  co_return channel;
}

Task<std::shared_ptr<ByteStreamChannel>> FakeTransportProvider::openRFCOMMChannel(QString bluetoothAddress,
                                                                                  QUuid serviceUUID,
                                                                                  std::stop_token) {
  if (statusOf(ConnectionRequirement::bluetooth) != PermissionStatus::granted) {
    throw TransportError::notPermitted(ConnectionRequirement::bluetooth);
  }
  rfcommOpens.emplace_back(bluetoothAddress, serviceUUID);
  if (rfcommOpenError) throw *rfcommOpenError;
  auto& queue = streams_[{bluetoothAddress, serviceUUID.toString()}];
  if (queue.empty()) throw TransportError::deviceNotFound();
  auto stream = std::move(queue.front());
  queue.pop_front();
  co_return stream;
}

Task<PermissionStatus> FakeTransportProvider::status(ConnectionRequirement requirement,
                                                     std::stop_token token) {
  if (holdStatusQueries) {
    auto gate = AsyncChannel<bool>::create(Buffering::newest(1));
    heldStatusQueries_.push_back(gate);
    // No value from the gate means the wait ended without a release, which is reported as
    // cancellation instead of a status.
    if (!co_await gate->next(token)) throw CancellationError();
  }
  // Looked up after the wait, so a held query answers with the state at release, not at the time
  // of the call.
  co_return statusOf(requirement);
}

void FakeTransportProvider::releaseStatusQueries() {
  // The gates are moved out first, so a query that starts while these resume is held for the next
  // release.
  const auto gates = std::move(heldStatusQueries_);
  heldStatusQueries_.clear();
  for (const auto& gate : gates) gate->send(true);
}

Task<PermissionStatus> FakeTransportProvider::requestAccess(ConnectionRequirement requirement,
                                                            std::stop_token) {
  accessRequests.push_back(requirement);
  // Without an entry in afterRequest the request is still recorded but the status stays as it was.
  if (const auto it = afterRequest.find(requirement); it != afterRequest.end())
    statuses[requirement] = it->second;
  co_return statusOf(requirement);
}

}  // namespace zor::test
