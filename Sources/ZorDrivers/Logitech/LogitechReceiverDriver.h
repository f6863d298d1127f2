#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <map>
#include <set>

#include "ZorCore/Drivers/PeripheralDriver.h"
#include "ZorCore/Support/Clock.h"

namespace zor {

// Logitech USB wireless receivers (Unifying, Nano, Lightspeed, Bolt), claimed through the model
// table. A receiver with a HID++ vendor interface gets a session that reads its pairing table and
// publishes the paired devices; a Bolt receiver, or one without that interface, is identified only.
class LogitechReceiverDriver final : public PeripheralDriver {
 public:
  static inline const QString identifier = QStringLiteral("logitech.receiver");
  static constexpr std::uint16_t vendorID = 0x046D;
  static inline const std::map<std::uint16_t, QString> receiverNames{
      {0xC52B, QStringLiteral("Unifying Receiver")},   {0xC534, QStringLiteral("Nano Receiver")},
      {0xC548, QStringLiteral("Bolt Receiver")},       {0xC539, QStringLiteral("Lightspeed Receiver")},
      {0xC53F, QStringLiteral("Lightspeed Receiver")},
  };
  static inline const std::set<std::uint16_t> boltProductIDs{0xC548};
  // Time between two online checks of the paired slots.
  static constexpr Duration pollInterval = std::chrono::seconds(15);

  // Sessions time their requests and polls on `clock`, which must outlive them.
  explicit LogitechReceiverDriver(Clock& clock = SystemClock::shared());

  const DriverDescriptor& descriptor() const override { return descriptor_; }
  // Never fails; see the class comment for which session it makes.
  std::shared_ptr<DriverSession> makeSession(const DiscoveredDevice& device,
                                             std::shared_ptr<TransportProvider> transports) const override;

 private:
  DriverDescriptor descriptor_;
  Clock* clock_;
};

}  // namespace zor
