#pragma once

#include <QString>

#include "ZorCore/Drivers/PeripheralDriver.h"
#include "ZorCore/Support/Clock.h"

namespace zor {

// The validated driver of the Sony WH-1000XM5: claims it through its model table and checks the
// model name the headphones report when connecting.
class SonyWH1000XM5Driver final : public PeripheralDriver {
 public:
  static inline const QString identifier = QStringLiteral("sony.wh-1000xm5");
  static inline const QString expectedModel = QStringLiteral("WH-1000XM5");

  // The clock times every request of the sessions it makes and must outlive them.
  explicit SonyWH1000XM5Driver(Clock& clock = SystemClock::shared()) : clock_(&clock) {}

  const DriverDescriptor& descriptor() const override;
  std::shared_ptr<DriverSession> makeSession(const DiscoveredDevice& device,
                                             std::shared_ptr<TransportProvider> transports) const override;

 private:
  Clock* clock_;
};

}  // namespace zor
