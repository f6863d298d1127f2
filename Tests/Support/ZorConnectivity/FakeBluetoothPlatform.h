#pragma once

// A Bluetooth platform that tests drive by hand: devices by address with a service record or none,
// service queries and open requests that wait until the test completes them, channels that record
// every write and deliver what the test sends.
//
//   FakeBluetoothPlatform platform;
//   auto device = platform.addDevice("AC:80:0A:01:02:03");
//   device->record = FakeBluetoothDevice::Record{.channelID = 9};
//   ... open a connection ...
//   device->channel->completeOpen(0);          // the open request succeeds
//   device->channel->deliver({0x3E, 0x0C});    // bytes arrive
//   device->channel->peerClose();
//
// Every callback runs inside the test's call, on the test's thread (the main thread).

#include <QString>
#include <QUuid>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ZorConnectivity/Bluetooth/BluetoothPlatform.h"
#include "ZorCore/Support/Bytes.h"

namespace zor::test {

class FakeBluetoothChannel final : public BluetoothRFCOMMChannel {
 public:
  bool isOpen() const override { return open; }
  std::uint16_t mtu() const override { return mtuValue; }
  std::int32_t writeSync(const std::uint8_t* data, std::uint16_t length) override;
  void setDelegate(std::weak_ptr<BluetoothRFCOMMChannelDelegate> d) override { delegate = std::move(d); }
  void closeChannel() override;

  // The open request finishes with status (the channel is open when it is 0).
  void completeOpen(std::int32_t status);
  void deliver(const Bytes& bytes);
  void deliverRaw(const std::uint8_t* data, std::int64_t length);
  void peerClose();
  bool attached() const { return !delegate.expired(); }

  bool open = false;
  std::uint16_t mtuValue = 127;
  std::vector<Bytes> writes;
  // Results of the next writes, in order; 0 once they are used up.
  std::deque<std::int32_t> writeResults;
  int closeCount = 0;
  std::weak_ptr<BluetoothRFCOMMChannelDelegate> delegate;
};

class FakeBluetoothDevice final : public BluetoothDevice {
 public:
  struct Record {
    std::int32_t channelStatus = 0;  // what reading the channel number returns
    std::uint8_t channelID = 1;
  };

  bool isConnected() const override { return connected; }
  std::shared_ptr<BluetoothServiceRecord> serviceRecord(const QUuid& service) const override;
  std::int32_t performSDPQuery(const QUuid& service, std::function<void(std::int32_t)> complete) override;
  std::int32_t openRFCOMMChannelAsync(std::uint8_t channelID, const QUuid& service,
                                      std::weak_ptr<BluetoothRFCOMMChannelDelegate> delegate,
                                      std::shared_ptr<BluetoothRFCOMMChannel>& channel) override;

  // Finishes the outstanding service query; `found` becomes the record from then on.
  void completeSDP(std::int32_t status, std::optional<Record> found = std::nullopt);

  bool connected = true;
  std::optional<Record> record;
  std::int32_t sdpStartResult = 0;
  int sdpQueries = 0;
  std::function<void(std::int32_t)> pendingSDP;
  std::int32_t openResult = 0;
  int openRequests = 0;
  std::optional<std::uint8_t> requestedChannelID;
  std::optional<QUuid> requestedService;
  std::shared_ptr<FakeBluetoothChannel> channel;  // of the last accepted open request
};

class FakeBluetoothPlatform final : public BluetoothPlatform {
 public:
  std::shared_ptr<FakeBluetoothDevice> addDevice(const QString& address);

  Task<void> refresh(std::stop_token) override {
    ++refreshes;
    co_return;
  }
  std::shared_ptr<BluetoothDevice> deviceWithAddress(const QString& address) override;
  Task<BluetoothAuthorization> authorization(std::stop_token) override {
    ++authorizationReads;
    co_return authorizationValue;
  }
  std::unique_ptr<BluetoothAuthorizationWatch> watchAuthorization(std::function<void()> changed) override;

  // Calls every watch's callback, as the system does when its state changes.
  void authorizationChanged();

  BluetoothAuthorization authorizationValue = BluetoothAuthorization::allowedAlways;
  int watchesMade = 0;
  int lookups = 0;
  int refreshes = 0;
  int authorizationReads = 0;

 private:
  class Watch;
  std::map<QString, std::shared_ptr<FakeBluetoothDevice>> devices_;
  std::shared_ptr<std::map<int, std::function<void()>>> watchers_ =
      std::make_shared<std::map<int, std::function<void()>>>();
  int nextWatch_ = 0;
};

}  // namespace zor::test
