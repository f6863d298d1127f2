#pragma once

#include <QString>

#include "ZorCore/Drivers/PeripheralDriver.h"

namespace zor {

// 2.4 GHz receivers of the Shinetek platform, sold under several keyboard brands, identified only:
// the receiver does not tell which keyboard it serves, and its protocol has not been captured yet.
class ShinetekReceiverDriver final : public PeripheralDriver {
 public:
  static inline const QString identifier = QStringLiteral("shinetek.receiver");
  static constexpr std::int64_t matchScore = 70;

  ShinetekReceiverDriver();

  const DriverDescriptor& descriptor() const override { return descriptor_; }
  std::optional<DriverMatch> match(const DiscoveredDevice& device) const override;
  // An identification-only session; the transport provider is not used.
  std::shared_ptr<DriverSession> makeSession(const DiscoveredDevice& device,
                                             std::shared_ptr<TransportProvider> transports) const override;

 private:
  DriverDescriptor descriptor_;
};

}  // namespace zor
