#pragma once

#include <memory>
#include <optional>

#include "ZorCore/Drivers/DriverDescriptor.h"
#include "ZorCore/Drivers/DriverMatch.h"
#include "ZorCore/Drivers/DriverSession.h"
#include "ZorCore/Model/DiscoveredDevice.h"
#include "ZorCore/Transport/TransportProvider.h"

namespace zor {

// A driver: an immutable description plus a session factory, shared between tasks.
class PeripheralDriver {
 public:
  virtual ~PeripheralDriver() = default;

  virtual const DriverDescriptor& descriptor() const = 0;
  // Nothing when the driver does not serve the device. By default the first model of the
  // descriptor's table that matches claims it with score 100.
  virtual std::optional<DriverMatch> match(const DiscoveredDevice& device) const;
  // Creates a session without any input or output; it opens its channel in connect().
  virtual std::shared_ptr<DriverSession> makeSession(const DiscoveredDevice& device,
                                                     std::shared_ptr<TransportProvider> transports) const = 0;

  // The score of a claim through the model table.
  static constexpr std::int64_t modelTableScore = 100;
};

}  // namespace zor
