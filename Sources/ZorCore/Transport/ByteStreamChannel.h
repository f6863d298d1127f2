#pragma once

#include <memory>
#include <stop_token>

#include "ZorCore/Support/AsyncChannel.h"
#include "ZorCore/Support/Bytes.h"
#include "ZorCore/Support/Task.h"

namespace zor {

// An open byte stream (an RFCOMM channel). Failures are TransportError.
class ByteStreamChannel {
 public:
  virtual ~ByteStreamChannel() = default;

  // Byte chunks in arrival order; chunk boundaries mean nothing. Finishes when the channel closes.
  virtual std::shared_ptr<AsyncChannel<Bytes>> incoming() const = 0;
  // Writes all bytes in order. channelClosed without an open channel, writeFailed(code) when refused.
  virtual Task<void> write(Bytes bytes, std::stop_token token) = 0;
  // Closes the channel and finishes incoming.
  virtual Task<void> close(std::stop_token token) = 0;
};

}  // namespace zor
