#pragma once

// One RFCOMM channel to one service of one Bluetooth device, opened through the platform and
// offered to a protocol client as a ByteStreamChannel (RFCOMMByteStream).
//
//   auto connection = RFCOMMConnection::create(platform, "AC:80:0A:01:02:03", MDR::serviceUUID);
//   std::shared_ptr<ByteStreamChannel> stream = co_await connection->openStream(token);
//
// Opening finds the service's channel number (from the record the system knows, or after a service
// query), asks for the channel and waits for it: at most 8 s from the open request (then
// channelBusy), with no limit of its own for the query. A stop of the caller's token ends the
// opening with CancellationError. Each step is a note in the protocol trace.
//
// Received chunks wait in `incoming` for the reader, never split, joined or dropped: when 256 are
// waiting and another arrives, the channel fails instead (the chunk is traced with "!!", the channel
// closes and the stream ends after the 256), since losing bytes would corrupt the framing above.
//
// A main-thread object: it is created, opened, written and closed there, and the platform calls
// it back there.

#include <QString>
#include <QUuid>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>

#include "ZorConnectivity/Bluetooth/BluetoothPlatform.h"
#include "ZorCore/Support/AsyncChannel.h"
#include "ZorCore/Support/Bytes.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorCore/Transport/ByteStreamChannel.h"

namespace zor {

class RFCOMMConnection final : public BluetoothRFCOMMChannelDelegate,
                               public std::enable_shared_from_this<RFCOMMConnection> {
  struct Private {};

 public:
  static constexpr Duration openWatchdog = std::chrono::seconds(8);
  static constexpr std::size_t keptChunks = 256;

  // TransportError::deviceNotFound when the platform knows no device by that address.
  static std::shared_ptr<RFCOMMConnection> create(BluetoothPlatform& platform, const QString& address,
                                                  QUuid serviceUUID, Clock& clock = SystemClock::shared());
  RFCOMMConnection(Private, std::shared_ptr<BluetoothDevice> device, QUuid serviceUUID, Clock& clock);
  RFCOMMConnection(const RFCOMMConnection&) = delete;
  RFCOMMConnection& operator=(const RFCOMMConnection&) = delete;

  // Opens the channel and returns the stream over it; called once. TransportError:
  // serviceNotFound(uuid) when the device has no channel for the service, openFailed(code) when the
  // query or the open request fails, notPermitted(bluetooth) when the system refuses the open,
  // channelBusy when the channel does not open within 8 s; CancellationError on a stop of token.
  Task<std::shared_ptr<ByteStreamChannel>> openStream(std::stop_token token);
  Task<void> open(std::stop_token token);

  // Sends the bytes in pieces of at most the channel's MTU (one byte when it reports 0).
  // TransportError: channelClosed without an open channel (also for no bytes), writeFailed(code)
  // when a piece is refused; the pieces before it have gone out, those after it are not sent.
  void write(const Bytes& bytes);
  // Detaches from the channel, closes it and finishes `incoming`; harmless when closed already.
  void close();

  std::shared_ptr<AsyncChannel<Bytes>> incoming() const { return incoming_; }
  const QUuid& serviceUUID() const { return serviceUUID_; }

  void rfcommChannelOpenComplete(std::int32_t status) override;
  void rfcommChannelData(const std::uint8_t* data, std::int64_t length) override;
  void rfcommChannelClosed() override;

 private:
  using Self = std::shared_ptr<RFCOMMConnection>;

  static Task<void> openUncancellable(Self self, std::stop_token token);
  static Task<void> runWatchdog(std::weak_ptr<RFCOMMConnection> weak, Clock& clock, std::stop_token token);
  void sdpQueryComplete(std::int32_t status);
  // Ends a pending opening with `error`; called by the watchdog and on cancellation.
  void failPendingOpen(std::exception_ptr error);
  void detachAndCloseChannel();

  std::shared_ptr<BluetoothDevice> device_;
  QUuid serviceUUID_;
  Clock& clock_;
  std::shared_ptr<BluetoothRFCOMMChannel> channel_;
  std::optional<Continuation<void>> sdpContinuation_;
  std::optional<Continuation<void>> openContinuation_;
  std::shared_ptr<AsyncChannel<Bytes>> incoming_ = AsyncChannel<Bytes>::create(Buffering::unbounded());
  TaskHandle watchdog_;
};

// The ByteStreamChannel handed to the caller: the connection's stream, and writes and closing on the
// main thread. It holds the connection; releasing it without close() lets the channel go too.
class RFCOMMByteStream final : public ByteStreamChannel {
 public:
  explicit RFCOMMByteStream(std::shared_ptr<RFCOMMConnection> connection);

  std::shared_ptr<AsyncChannel<Bytes>> incoming() const override { return incoming_; }
  Task<void> write(Bytes bytes, std::stop_token token) override;
  Task<void> close(std::stop_token token) override;

 private:
  std::shared_ptr<AsyncChannel<Bytes>> incoming_;
  std::shared_ptr<RFCOMMConnection> connection_;
};

}  // namespace zor
