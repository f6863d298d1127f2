#pragma once

#include <memory>
#include <stop_token>

#include "ZorCore/Capabilities/CapabilityHandles.h"
#include "ZorCore/Drivers/DriverEvent.h"
#include "ZorCore/Support/AsyncChannel.h"
#include "ZorCore/Support/Task.h"

namespace zor {

// The control channel of one connected device, confined to the main thread. A session lives
// for one connection attempt and is never reused after disconnect().
class DriverSession {
 public:
  virtual ~DriverSession() = default;

  // Opens the channel, identifies the device, starts listening and returns what it offers.
  // Throws DriverError or TransportError.
  virtual Task<CapabilityHandles> connect(std::stop_token stop) = 0;
  // Undoes the session's own changes on the device, closes the channel and finishes events().
  // Never throws; a stop request only cuts its waits short.
  virtual Task<void> disconnect(std::stop_token stop) = 0;
  // A light exchange that proves or renews the link. Throws DriverError::notConnected without
  // an open channel.
  virtual Task<void> refresh(std::stop_token stop) = 0;
  // Created with the session; one consumer. Bounded to the newest events so the session never
  // waits for its reader; finishes at disconnect.
  virtual std::shared_ptr<AsyncChannel<DriverEvent>> events() const = 0;
};

}  // namespace zor
