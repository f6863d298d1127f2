#pragma once

#include <QString>

#include "ZorCore/Drivers/PeripheralDriver.h"

namespace zor {

// AULA F75 keyboards, identified only: the ids come from the vendor's configuration and are not
// confirmed on hardware, so the claims score below a model driver's; the wired variant's id is a
// shared Sinowealth one and scores lower still.
class AULAF75Driver final : public PeripheralDriver {
 public:
  static inline const QString identifier = QStringLiteral("aula.f75");
  static constexpr std::int64_t listedScore = 70;
  static constexpr std::int64_t sharedIDScore = 30;
  static constexpr std::uint16_t sinowealthVendorID = 0x258A;
  static inline const QString note = QStringLiteral("AULA F75 configuration protocol not implemented");

  AULAF75Driver();

  const DriverDescriptor& descriptor() const override { return descriptor_; }
  std::optional<DriverMatch> match(const DiscoveredDevice& device) const override;
  // An identification-only session; the transport provider is not used.
  std::shared_ptr<DriverSession> makeSession(const DiscoveredDevice& device,
                                             std::shared_ptr<TransportProvider> transports) const override;

 private:
  DriverDescriptor descriptor_;
};

}  // namespace zor
