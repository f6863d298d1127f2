#pragma once

#include <memory>
#include <stop_token>
#include <vector>

#include "ZorCore/Model/DiscoveredDevice.h"
#include "ZorCore/Support/AsyncChannel.h"
#include "ZorCore/Support/Task.h"

namespace zor {

// A source of device lists, shared by the device manager for the life of the process.
class DiscoverySource {
 public:
  using DeviceList = std::vector<DiscoveredDevice>;

  virtual ~DiscoverySource() = default;

  // Which source this is; the manager keeps the newest list under this key.
  virtual DiscoverySourceKind kind() const = 0;
  // Called once. Every element is the complete current list, never a change set; the stream
  // finishes after stop().
  virtual std::shared_ptr<AsyncChannel<DeviceList>> start() = 0;
  // Asks for a fresh list at once; it arrives through the stream.
  virtual Task<void> rescan(std::stop_token token) = 0;
  // Ends discovery; the stream finishes.
  virtual Task<void> stop(std::stop_token token) = 0;
};

}  // namespace zor
