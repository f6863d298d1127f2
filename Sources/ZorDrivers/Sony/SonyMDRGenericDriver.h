#pragma once

#include <QString>

#include "ZorCore/Drivers/PeripheralDriver.h"
#include "ZorCore/Support/Clock.h"

namespace zor {

// Any Sony Bluetooth audio device: the same session as the WH-1000XM5 driver, without the model
// check. Whether the headphones speak MDR v2 shows only when connecting.
class SonyMDRGenericDriver final : public PeripheralDriver {
 public:
  static inline const QString identifier = QStringLiteral("sony.mdr-v2");
  static constexpr std::int64_t matchScore = 50;

  // The clock times every request of the sessions it makes and must outlive them.
  explicit SonyMDRGenericDriver(Clock& clock = SystemClock::shared()) : clock_(&clock) {}

  const DriverDescriptor& descriptor() const override;
  std::optional<DriverMatch> match(const DiscoveredDevice& device) const override;
  std::shared_ptr<DriverSession> makeSession(const DiscoveredDevice& device,
                                             std::shared_ptr<TransportProvider> transports) const override;

 private:
  Clock* clock_;
};

}  // namespace zor
