#include "ZorDrivers/Sony/MDRClient.h"

#include <algorithm>

#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/ProtocolTrace.h"
#include "ZorCore/Support/Timeout.h"
#include "ZorCore/Support/ZorError.h"
#include "ZorCore/Transport/TransportError.h"

namespace zor {

namespace {

const QString traceTag = QStringLiteral("MDR");

// What the trace shows of a frame: data type, sequence number and payload, without length,
// checksum or escaping.
Bytes traceBytes(const MDR::Frame& frame) {
  Bytes bytes{frame.dataType, frame.sequence};
  bytes.insert(bytes.end(), frame.payload.begin(), frame.payload.end());
  return bytes;
}

bool startsWith(const Bytes& payload, const Bytes& prefix) {
  return payload.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), payload.begin());
}

bool isMDRMessage(std::uint8_t dataType) {
  return dataType == MDR::rawValue(MDR::DataType::dataMDR) ||
         dataType == MDR::rawValue(MDR::DataType::dataMDRNo2);
}

}  // namespace

std::shared_ptr<MDRClient> MDRClient::create(std::shared_ptr<ByteStreamChannel> channel, Clock& clock) {
  return std::make_shared<MDRClient>(Private{}, std::move(channel), clock);
}

MDRClient::MDRClient(Private, std::shared_ptr<ByteStreamChannel> channel, Clock& clock)
    : channel_(std::move(channel)), clock_(clock) {}

MDRClient::~MDRClient() {
  // Nobody can read the channel for us any more, and a notification reader must not wait for ever.
  reader_.cancel();
  notifications_->finish();
}

void MDRClient::start() {
  if (reader_.isValid() && !reader_.isFinished()) return;
  std::weak_ptr<MDRClient> weak = weak_from_this();
  auto incoming = channel_->incoming();
  reader_ = spawn([weak, incoming](std::stop_token token) { return readLoop(weak, incoming, token); });
}

Task<void> MDRClient::close(std::stop_token token) {
  return closeClient(shared_from_this(), std::move(token));
}

Task<void> MDRClient::closeClient(std::shared_ptr<MDRClient> self, std::stop_token token) {
  self->reader_.cancel();
  self->reader_ = TaskHandle();
  try {
    co_await self->channel_->close(token);
  } catch (...) {
    // Closing is best effort; the client is closed either way.
  }
  self->channelEnded();
}

Task<Bytes> MDRClient::send(Bytes payload, std::optional<Bytes> expecting, MDR::DataType dataType,
                            Duration timeout, std::stop_token token) {
  auto self = shared_from_this();
  const Bytes head(payload.begin(),
                   payload.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(payload.size(), 2)));
  QString operation = QStringLiteral("MDR command ") + hexString(head);
  // The gate admits one exchange at a time; the deadline starts once this one holds it.
  return gate_.run(token, [self, payload = std::move(payload), expecting = std::move(expecting), dataType,
                           timeout, operation = std::move(operation), token]() {
    return withTimeout(self->clock_, timeout, operation, token,
                       [self, payload, expecting, dataType](std::stop_token t) {
                         return exchange(self, payload, expecting, dataType, t);
                       });
  });
}

Task<Bytes> MDRClient::exchange(std::shared_ptr<MDRClient> self, Bytes payload,
                                std::optional<Bytes> expecting, MDR::DataType dataType,
                                std::stop_token token) {
  if (self->isClosed_) throw TransportError::channelClosed();
  const std::uint64_t id = ++self->lastID_;
  // Only acknowledgements move the sequence number on.
  const MDR::Frame frame{MDR::rawValue(dataType), self->nextSequence_, std::move(payload)};
  ProtocolTrace::log(QStringLiteral(">>"), traceTag, traceBytes(frame));
  Bytes wire = MDR::encode(frame);
  std::weak_ptr<MDRClient> weak = self;
  co_return co_await suspend<Bytes>(
      [&](Continuation<Bytes> c) {
        self->registerPending(Pending{id, std::move(expecting), false, std::nullopt, c});
        spawn([self, id, wire = std::move(wire)](std::stop_token) { return writeRequest(self, id, wire); });
      },
      token,
      [weak, id](Continuation<Bytes>& c) {
        // Withdrawn by its id, so a late stop never touches a newer request.
        if (auto s = weak.lock()) s->fail(id, std::make_exception_ptr(CancellationError()));
        c.resumeThrowing(CancellationError());
      });
}

Task<void> MDRClient::writeRequest(std::shared_ptr<MDRClient> self, std::uint64_t id, Bytes wire) {
  try {
    co_await self->channel_->write(std::move(wire), {});
  } catch (...) {
    self->fail(id, std::current_exception());
  }
}

Task<void> MDRClient::receive(Bytes bytes) {
  return receiveBytes(shared_from_this(), std::move(bytes));
}

Task<void> MDRClient::receiveBytes(std::shared_ptr<MDRClient> self, Bytes bytes) {
  const auto results = self->decoder_.feed(bytes);
  for (const auto& result : results) {
    if (const auto* frame = std::get_if<MDR::Frame>(&result)) {
      co_await handle(self, *frame);
    } else {
      const auto error = std::get<MDR::DecodeError>(result);
      // The whole chunk goes to the trace: the bad frame may have started in an earlier one.
      ProtocolTrace::log(QStringLiteral("!!"), traceTag, bytes);
      qCCritical(Log::drivers(), "MDR frame dropped: %s", qUtf8Printable(rawValue(error)));
    }
  }
}

Task<void> MDRClient::handle(std::shared_ptr<MDRClient> self, MDR::Frame frame) {
  ProtocolTrace::log(QStringLiteral("<<"), traceTag, traceBytes(frame));
  if (frame.dataType == MDR::rawValue(MDR::DataType::ack)) {
    self->nextSequence_ = frame.sequence;
    if (self->pending_) {
      self->pending_->acknowledged = true;
      self->completeIfReady();
    }
    co_return;
  }
  if (!isMDRMessage(frame.dataType)) co_return;  // plain data frames are neither acknowledged nor delivered

  try {
    co_await self->channel_->write(MDR::encode(MDR::Frame::ack(frame.sequence)), {});
  } catch (...) {
    // A lost acknowledgement only makes the headphones send again.
  }
  // Looked at after the write: the request may have ended meanwhile.
  auto& pending = self->pending_;
  if (pending && pending->expecting && !pending->response && startsWith(frame.payload, *pending->expecting)) {
    pending->response = std::move(frame.payload);
    self->completeIfReady();
  } else {
    self->notifications_->send(std::move(frame.payload));
  }
}

void MDRClient::registerPending(Pending pending) {
  // A timed-out request whose withdrawal has not run yet still gets its answer.
  if (pending_) pending_->continuation.resumeThrowing(CancellationError());
  pending_ = std::move(pending);
}

void MDRClient::fail(std::uint64_t id, std::exception_ptr error) {
  if (!pending_ || pending_->id != id) return;
  auto continuation = pending_->continuation;
  pending_.reset();
  continuation.resumeThrowing(std::move(error));
}

void MDRClient::completeIfReady() {
  if (!pending_ || !pending_->acknowledged) return;
  if (pending_->expecting && !pending_->response) return;
  Pending done = std::move(*pending_);
  pending_.reset();
  done.continuation.resume(done.response.value_or(Bytes{}));
}

void MDRClient::channelEnded() {
  if (isClosed_) return;
  isClosed_ = true;
  if (pending_) fail(pending_->id, std::make_exception_ptr(TransportError::channelClosed()));
  notifications_->finish();
}

Task<void> MDRClient::readLoop(std::weak_ptr<MDRClient> weak, std::shared_ptr<AsyncChannel<Bytes>> incoming,
                               std::stop_token token) {
  while (auto chunk = co_await incoming->next(token)) {
    // Once the client is gone the loop only drains the stream.
    if (auto self = weak.lock()) co_await self->receive(std::move(*chunk));
  }
  if (auto self = weak.lock()) self->channelEnded();
}

}  // namespace zor
