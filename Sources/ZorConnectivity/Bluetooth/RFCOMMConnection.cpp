/*
 * Opens an RFCOMM channel to a Bluetooth device and serves it as a byte stream whose calls may
 * come from other threads. Opening looks up the service's channel number, querying the device when
 * no record is known, then asks for the channel and waits for the delegate callback. Each wait
 * parks a continuation in a member, which a callback, a cancellation or the watchdog takes out and
 * resumes. This shared state has no lock, so it must be touched on the main thread alone. Received
 * pieces go into incoming_, which ends when the channel closes.
 */
#include "ZorConnectivity/Bluetooth/RFCOMMConnection.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <functional>

#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/ProtocolTrace.h"
#include "ZorCore/Support/RunOn.h"
#include "ZorCore/Support/ZorError.h"
#include "ZorCore/Transport/TransportError.h"

namespace zor {

namespace {

// Shows a status as its 32-bit pattern, so -1 reads 0xFFFFFFFF and 0 reads 0x00000000.
QString code(std::int32_t status) {
  return QString::asprintf("0x%08X", static_cast<std::uint32_t>(status));
}

const char* truth(bool value) {
  return value ? "true" : "false";
}

void note(const QString& text) {
  if (ProtocolTrace::isEnabled()) ProtocolTrace::note(text);
}

// The call is queued even when made on the main thread, so fn runs from the event loop and never
// inside the caller.
void runOnMainThread(std::function<void()> fn) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

}  // namespace

// Consults only what the platform already knows, so a stale view is brought up to date with the
// platform's refresh beforehand. An unknown address throws instead of returning null.
std::shared_ptr<RFCOMMConnection> RFCOMMConnection::create(BluetoothPlatform& platform,
                                                           const QString& address, QUuid serviceUUID,
                                                           Clock& clock) {
  auto device = platform.deviceWithAddress(address);
  if (!device) throw TransportError::deviceNotFound();
  return std::make_shared<RFCOMMConnection>(Private{}, std::move(device), serviceUUID, clock);
}

RFCOMMConnection::RFCOMMConnection(Private, std::shared_ptr<BluetoothDevice> device, QUuid serviceUUID,
                                   Clock& clock)
    : device_(std::move(device)), serviceUUID_(serviceUUID), clock_(clock) {}

// The returned stream holds the connection strongly, so the connection lives at least as long as
// the stream.
Task<std::shared_ptr<ByteStreamChannel>> RFCOMMConnection::openStream(std::stop_token token) {
  auto self = shared_from_this();
  co_await self->open(std::move(token));
  co_return std::make_shared<RFCOMMByteStream>(self);
}

Task<void> RFCOMMConnection::open(std::stop_token token) {
  auto self = shared_from_this();
  // The handler may run on any thread; the opening is failed on the main thread.
  std::stop_callback<std::function<void()>> onCancel(
      token, std::function<void()>([self] {
        // With a token already stopped, the callback runs inside its constructor, before anything
        // waits. Queuing lets the opening reach its first suspension, so there is a continuation
        // to fail. A cancellation that arrives after the opening has finished finds none and
        // leaves the open channel alone.
        runOnMainThread([self] { self->failPendingOpen(std::make_exception_ptr(CancellationError())); });
      }));
  co_await openUncancellable(self, token);
}

Task<void> RFCOMMConnection::openUncancellable(Self self, std::stop_token token) {
  const QUuid service = self->serviceUUID_;
  auto record = self->device_->serviceRecord(service);
  note(QStringLiteral("RFCOMM: device connected=%1 cachedSDP=%2")
           .arg(QLatin1String(truth(self->device_->isConnected())), QLatin1String(truth(record != nullptr))));

  std::uint8_t channelID = 0;
  if (record) {
    if (token.stop_requested()) throw CancellationError();
    if (record->rfcommChannelID(channelID) != 0) throw TransportError::serviceNotFound(service);
  } else {
    // The query may outlive the connection, so its completion holds a weak reference and does
    // nothing once the connection is gone.
    std::weak_ptr<RFCOMMConnection> weak = self;
    co_await suspend<void>([&](Continuation<void> c) {
      self->sdpContinuation_ = c;
      const std::int32_t result = self->device_->performSDPQuery(service, [weak](std::int32_t status) {
        if (auto connection = weak.lock()) connection->sdpQueryComplete(status);
      });
      note(QStringLiteral("RFCOMM: performSDPQuery -> %1").arg(code(result)));
      // A refused query never calls back, so the waiter has to be resumed here or it would hang.
      if (result != 0 && self->sdpContinuation_) {
        auto pending = std::move(*self->sdpContinuation_);
        self->sdpContinuation_.reset();
        pending.resumeThrowing(TransportError::openFailed(result));
      }
    });
    record = self->device_->serviceRecord(service);
    // A stop that arrives just after the query completed finds no continuation to fail, so it is
    // caught here, before a channel is requested. Checking it first also reports cancellation in
    // preference to a missing service.
    if (token.stop_requested()) throw CancellationError();
    if (!record || record->rfcommChannelID(channelID) != 0) throw TransportError::serviceNotFound(service);
  }

  // Started after the service query, so it limits the channel opening alone. The weak reference
  // keeps a sleeping watchdog from holding the connection alive.
  self->watchdog_ = spawn([weak = std::weak_ptr<RFCOMMConnection>(self), clock = &self->clock_](
                              std::stop_token t) { return runWatchdog(weak, *clock, t); });
  try {
    co_await suspend<void>([&](Continuation<void> c) {
      self->openContinuation_ = c;
      std::shared_ptr<BluetoothRFCOMMChannel> channel;
      const std::int32_t result = self->device_->openRFCOMMChannelAsync(channelID, service, self, channel);
      note(QStringLiteral("RFCOMM: openRFCOMMChannelAsync(channel %1) -> %2")
               .arg(channelID)
               .arg(code(result)));
      if (result == 0) {
        // Kept while the opening is still pending, so that a timeout or cancellation has a channel
        // to close.
        self->channel_ = std::move(channel);
      } else if (self->openContinuation_) {
        auto pending = std::move(*self->openContinuation_);
        self->openContinuation_.reset();
        if (result == BluetoothPlatform::notPermittedStatus)
          pending.resumeThrowing(TransportError::notPermitted(ConnectionRequirement::bluetooth));
        else
          pending.resumeThrowing(TransportError::openFailed(result));
      }
    });
  } catch (...) {
    self->watchdog_.cancel();
    throw;
  }
  qCInfo(Log::transport(), "RFCOMM channel %hhu open", channelID);
  self->watchdog_.cancel();
}

Task<void> RFCOMMConnection::runWatchdog(std::weak_ptr<RFCOMMConnection> weak, Clock& clock,
                                         std::stop_token token) {
  co_await clock.sleep(openWatchdog, token);
  // A cancelled sleep may also return normally, and must not fail an opening that has already
  // ended.
  if (token.stop_requested()) co_return;
  if (auto self = weak.lock()) self->failPendingOpen(std::make_exception_ptr(TransportError::channelBusy()));
}

void RFCOMMConnection::sdpQueryComplete(std::int32_t status) {
  note(QStringLiteral("RFCOMM: SDP complete -> %1").arg(code(status)));
  if (!sdpContinuation_) return;
  // Taken out and cleared before resuming, so a later cancellation or callback cannot resume the
  // same waiter twice.
  auto pending = std::move(*sdpContinuation_);
  sdpContinuation_.reset();
  if (status != 0)
    pending.resumeThrowing(TransportError::openFailed(status));
  else
    pending.resume();
}

void RFCOMMConnection::rfcommChannelOpenComplete(std::int32_t status) {
  note(QStringLiteral("RFCOMM: open complete -> %1").arg(code(status)));
  if (!openContinuation_) return;
  auto pending = std::move(*openContinuation_);
  openContinuation_.reset();
  if (status != 0) {
    channel_.reset();
    pending.resumeThrowing(TransportError::openFailed(status));
  } else {
    pending.resume();
  }
}

// Shared by cancellation and the watchdog. The query wait ends before the opening wait begins, so
// the error goes to whichever stage is pending. With neither pending, nothing happens and an
// established channel stays open.
void RFCOMMConnection::failPendingOpen(std::exception_ptr error) {
  if (sdpContinuation_) {
    auto pending = std::move(*sdpContinuation_);
    sdpContinuation_.reset();
    pending.resumeThrowing(error);
  }
  if (!openContinuation_) return;
  auto pending = std::move(*openContinuation_);
  openContinuation_.reset();
  pending.resumeThrowing(error);
  detachAndCloseChannel();
}

// The member is emptied first, so a nested call finds nothing to close, while the local reference
// keeps the channel alive. Detaching before closing stops further callbacks from this channel.
void RFCOMMConnection::detachAndCloseChannel() {
  if (auto channel = std::move(channel_)) {
    channel_.reset();
    channel->setDelegate({});
    channel->closeChannel();
  }
}

// Splits the bytes into pieces of at most the channel's MTU: with an MTU of 127, 300 bytes go out
// as 127, 127 and 46. If a piece fails, the earlier ones have already been handed over. Empty
// input sends nothing but still throws on a closed channel.
void RFCOMMConnection::write(const Bytes& bytes) {
  auto channel = channel_;
  if (!channel || !channel->isOpen()) throw TransportError::channelClosed();
  const std::uint16_t mtu = channel->mtu();
  // A reported MTU of 0 would make the loop spin without advancing, so it counts as 1.
  const std::size_t piece = mtu == 0 ? 1 : mtu;
  for (std::size_t offset = 0; offset < bytes.size();) {
    const std::size_t length = std::min(piece, bytes.size() - offset);
    const std::int32_t result = channel->writeSync(bytes.data() + offset, static_cast<std::uint16_t>(length));
    if (result != 0) throw TransportError::writeFailed(result);
    offset += length;
  }
}

void RFCOMMConnection::close() {
  detachAndCloseChannel();
  incoming_->finish();
}

void RFCOMMConnection::rfcommChannelData(const std::uint8_t* data, std::int64_t length) {
  // Platforms may report empty pieces; they carry nothing and do not mean the stream has ended.
  if (!data || length <= 0) return;
  Bytes chunk(data, data + length);
  if (incoming_->bufferedCount() >= keptChunks) {
    // Dropping a chunk would corrupt the stream's framing: end the stream after what is buffered.
    if (ProtocolTrace::isEnabled()) ProtocolTrace::log(QStringLiteral("!!"), QStringLiteral("RFCOMM"), chunk);
    qCWarning(Log::transport(), "RFCOMM channel closed: %zu received chunks were not read", keptChunks);
    close();
    return;
  }
  incoming_->send(std::move(chunk));
}

void RFCOMMConnection::rfcommChannelClosed() {
  qCInfo(Log::transport(), "RFCOMM channel closed by peer");
  channel_.reset();
  incoming_->finish();
}

// --- RFCOMMByteStream

namespace {

bool onMainThread() {
  return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The connection and bytes are taken by value, so the coroutine owns them while it waits for the
// main thread, even if the stream object is gone by then.
Task<void> writeOnMain(std::shared_ptr<RFCOMMConnection> connection, Bytes bytes, std::stop_token token) {
  if (onMainThread()) {
    connection->write(bytes);
    co_return;
  }
  co_await runOn(QCoreApplication::instance(), std::move(token),
                 [connection, bytes = std::move(bytes)](std::stop_token) { connection->write(bytes); });
}

Task<void> closeOnMain(std::shared_ptr<RFCOMMConnection> connection, std::stop_token token) {
  if (onMainThread()) {
    connection->close();
    co_return;
  }
  try {
    co_await runOn(QCoreApplication::instance(), std::move(token),
                   [connection](std::stop_token) { connection->close(); });
  } catch (const ThreadEndedError&) {
  }
}

}  // namespace

// Needs incoming_ declared before connection_: members initialise in declaration order, and the
// move empties the parameter.
RFCOMMByteStream::RFCOMMByteStream(std::shared_ptr<RFCOMMConnection> connection)
    : incoming_(connection->incoming()), connection_(std::move(connection)) {}

Task<void> RFCOMMByteStream::write(Bytes bytes, std::stop_token token) {
  return writeOnMain(connection_, std::move(bytes), std::move(token));
}

Task<void> RFCOMMByteStream::close(std::stop_token token) {
  return closeOnMain(connection_, std::move(token));
}

}  // namespace zor
