#pragma once

// Speaks MDR v2 frames over one byte stream to one pair of headphones: one request at a time,
// each complete once the headphones have acknowledged it and, when a reply is expected, once the
// reply has arrived (in either order). Every MDR frame the headphones send is acknowledged first;
// payloads that answer no request come out of notifications().
//
//   auto client = MDRClient::create(channel, clock);
//   client->start();
//   Bytes reply = co_await client->send({0x06, 0x00}, Bytes{0x07, 0x00}, MDR::DataType::dataMDR, 3s, token);
//   co_await client->close(token);
//
// A main-thread object. The client has no timeout of its own and never repeats a request: the
// caller passes the timeout of each request and sends again when it wants another try.

#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>

#include "ZorCore/Support/AsyncChannel.h"
#include "ZorCore/Support/AsyncSerialGate.h"
#include "ZorCore/Support/Bytes.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorCore/Transport/ByteStreamChannel.h"
#include "ZorDrivers/Sony/MDR.h"

namespace zor {

class MDRClient : public std::enable_shared_from_this<MDRClient> {
  struct Private {};

 public:
  // Unread notifications beyond this many drop the oldest.
  static constexpr std::size_t notificationBuffer = 64;

  // Opens nothing and starts nothing. The clock times every request and must outlive the client.
  static std::shared_ptr<MDRClient> create(std::shared_ptr<ByteStreamChannel> channel,
                                           Clock& clock = SystemClock::shared());
  MDRClient(Private, std::shared_ptr<ByteStreamChannel> channel, Clock& clock);
  ~MDRClient();
  MDRClient(const MDRClient&) = delete;
  MDRClient& operator=(const MDRClient&) = delete;

  // Starts reading the channel; a second call does nothing.
  void start();
  // Stops reading, closes the channel and fails the request in flight with channelClosed.
  Task<void> close(std::stop_token token);

  // The reply payload when `expecting` is given (the first MDR payload that begins with it), else
  // empty bytes once the request is acknowledged. Time spent waiting for earlier requests does not
  // count against `timeout`. Throws TransportError::channelClosed when the client is or becomes
  // closed, the channel's error when the write fails, DriverError::timeout("MDR command " + the first
  // two payload bytes) at the deadline, CancellationError when token is stopped.
  Task<Bytes> send(Bytes payload, std::optional<Bytes> expecting, MDR::DataType dataType, Duration timeout,
                   std::stop_token token);

  // Feeds received bytes in; the reader calls it for every chunk in order.
  Task<void> receive(Bytes bytes);

  // MDR payloads that answer no request. Ends when the client is closed or the channel ends.
  std::shared_ptr<AsyncChannel<Bytes>> notifications() const { return notifications_; }
  bool isClosed() const { return isClosed_; }

 private:
  struct Pending {
    std::uint64_t id = 0;
    std::optional<Bytes> expecting;
    bool acknowledged = false;
    std::optional<Bytes> response;
    Continuation<Bytes> continuation;
  };

  static Task<Bytes> exchange(std::shared_ptr<MDRClient> self, Bytes payload, std::optional<Bytes> expecting,
                              MDR::DataType dataType, std::stop_token token);
  static Task<void> writeRequest(std::shared_ptr<MDRClient> self, std::uint64_t id, Bytes wire);
  static Task<void> receiveBytes(std::shared_ptr<MDRClient> self, Bytes bytes);
  static Task<void> handle(std::shared_ptr<MDRClient> self, MDR::Frame frame);
  static Task<void> closeClient(std::shared_ptr<MDRClient> self, std::stop_token token);
  static Task<void> readLoop(std::weak_ptr<MDRClient> weak, std::shared_ptr<AsyncChannel<Bytes>> incoming,
                             std::stop_token token);

  void registerPending(Pending pending);
  void fail(std::uint64_t id, std::exception_ptr error);
  void completeIfReady();
  void channelEnded();

  std::shared_ptr<AsyncChannel<Bytes>> notifications_ =
      AsyncChannel<Bytes>::create(Buffering::newest(notificationBuffer));
  std::shared_ptr<ByteStreamChannel> channel_;
  Clock& clock_;
  AsyncSerialGate gate_;
  MDR::StreamDecoder decoder_;
  std::uint8_t nextSequence_ = 0;
  std::uint64_t lastID_ = 0;
  std::optional<Pending> pending_;
  TaskHandle reader_;
  bool isClosed_ = false;
};

}  // namespace zor
