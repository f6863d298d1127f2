/*
 * Plays the Bluetooth side of a connection one step at a time. A lookup gives a device, whose
 * service query and open request only record what was asked; completeSDP() and the channel's
 * completeOpen() later call back with the result. From then on deliver() and peerClose() reach the
 * delegate directly. Delegates are held weakly, so events after the delegate is gone are dropped.
 */
#include "Support/ZorConnectivity/FakeBluetoothPlatform.h"

#include <utility>

namespace zor::test {

std::int32_t FakeBluetoothChannel::writeSync(const std::uint8_t* data, std::uint16_t length) {
  std::int32_t result = 0;
  // With results 5 and 0 queued, the first write returns 5 and is not recorded; the second returns
  // 0 and is.
  if (!writeResults.empty()) {
    result = writeResults.front();
    writeResults.pop_front();
  }
  if (result == 0) writes.emplace_back(data, data + length);
  return result;
}

// The delegate is not told here, unlike in peerClose().
void FakeBluetoothChannel::closeChannel() {
  ++closeCount;
  open = false;
}

void FakeBluetoothChannel::completeOpen(std::int32_t status) {
  // Set before the delegate is called, so that isOpen() already gives the new state inside the
  // callback.
  open = status == 0;
  if (auto d = delegate.lock()) d->rfcommChannelOpenComplete(status);
}

void FakeBluetoothChannel::deliver(const Bytes& bytes) {
  deliverRaw(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void FakeBluetoothChannel::deliverRaw(const std::uint8_t* data, std::int64_t length) {
  if (auto d = delegate.lock()) d->rfcommChannelData(data, length);
}

void FakeBluetoothChannel::peerClose() {
  open = false;
  if (auto d = delegate.lock()) d->rfcommChannelClosed();
}

namespace {
class FakeRecord final : public BluetoothServiceRecord {
 public:
  explicit FakeRecord(FakeBluetoothDevice::Record r) : record_(r) {}
  std::int32_t rfcommChannelID(std::uint8_t& channelID) const override {
    // On a failing status the caller's channelID stays untouched.
    if (record_.channelStatus == 0) channelID = record_.channelID;
    return record_.channelStatus;
  }

 private:
  FakeBluetoothDevice::Record record_;
};
}  // namespace

std::shared_ptr<BluetoothServiceRecord> FakeBluetoothDevice::serviceRecord(const QUuid&) const {
  if (!record) return nullptr;
  return std::make_shared<FakeRecord>(*record);
}

std::int32_t FakeBluetoothDevice::performSDPQuery(const QUuid&, std::function<void(std::int32_t)> complete) {
  ++sdpQueries;
  // A query that fails to start keeps no callback; the returned code is its only answer.
  if (sdpStartResult == 0) pendingSDP = std::move(complete);
  return sdpStartResult;
}

void FakeBluetoothDevice::completeSDP(std::int32_t status, std::optional<Record> found) {
  record = found;
  // The record is already replaced, so the callback can read it. The stored callback is cleared
  // before it runs, so it may start another query without that one being lost.
  if (auto complete = std::exchange(pendingSDP, nullptr)) complete(status);
}

std::int32_t FakeBluetoothDevice::openRFCOMMChannelAsync(
    std::uint8_t channelID, const QUuid& service, std::weak_ptr<BluetoothRFCOMMChannelDelegate> delegate,
    std::shared_ptr<BluetoothRFCOMMChannel>& out) {
  ++openRequests;
  requestedChannelID = channelID;
  requestedService = service;
  // A refused request is still counted, but leaves `out` and the last accepted channel as they
  // were.
  if (openResult != 0) return openResult;
  channel = std::make_shared<FakeBluetoothChannel>();
  channel->delegate = std::move(delegate);
  out = channel;
  return 0;
}

std::shared_ptr<FakeBluetoothDevice> FakeBluetoothPlatform::addDevice(const QString& address) {
  auto device = std::make_shared<FakeBluetoothDevice>();
  // Upper case here and in the lookup makes addresses match whatever their case. Adding an address
  // again replaces its device.
  devices_[address.toUpper()] = device;
  return device;
}

std::shared_ptr<BluetoothDevice> FakeBluetoothPlatform::deviceWithAddress(const QString& address) {
  ++lookups;
  auto it = devices_.find(address.toUpper());
  return it == devices_.end() ? nullptr : it->second;
}

class FakeBluetoothPlatform::Watch final : public BluetoothAuthorizationWatch {
 public:
  Watch(std::weak_ptr<std::map<int, std::function<void()>>> watchers, int id)
      : watchers_(std::move(watchers)), id_(id) {}
  ~Watch() override {
    if (auto w = watchers_.lock()) w->erase(id_);
  }

 private:
  std::weak_ptr<std::map<int, std::function<void()>>> watchers_;
  int id_;
};

std::unique_ptr<BluetoothAuthorizationWatch> FakeBluetoothPlatform::watchAuthorization(
    std::function<void()> changed) {
  ++watchesMade;
  const int id = nextWatch_++;
  (*watchers_)[id] = std::move(changed);
  return std::make_unique<Watch>(watchers_, id);
}

void FakeBluetoothPlatform::authorizationChanged() {
  // A callback may add or drop watches, so the loop runs over a copy.
  auto copy = *watchers_;
  for (auto& [id, fn] : copy) fn();
}

}  // namespace zor::test
