#pragma once

#include <QString>
#include <optional>

#include "ZorCore/Drivers/PeripheralDriver.h"
#include "ZorCore/Support/Clock.h"

namespace zor {

// Any Logitech device with a HID++ 2.0 interface that no model driver claims: directly over
// Bluetooth LE or USB, or paired to a receiver and reached through it by slot. The same session as
// the MX Vertical driver without the name check, so what it offers comes from the device's own
// feature table. Scores below the model drivers and never claims a receiver itself.
class LogitechHIDPPGenericDriver final : public PeripheralDriver {
 public:
  static inline const QString identifier = QStringLiteral("logitech.hidpp");
  static constexpr std::int64_t matchScore = 60;
  static constexpr std::uint16_t vendorID = 0x046D;
  // A receiver's long-report collection: only a device whose output reports take a long HID++
  // report (more than 18 bytes) speaks HID++ 2.0 on it.
  static constexpr HIDInterfaceSelector receiverInterface{0xFF00, 0x0002};
  // The collection devices connected over Bluetooth LE show.
  static constexpr HIDInterfaceSelector directInterface{0xFF43, 0x0202};
  static constexpr int minimumLongOutputReport = 19;

  // Sessions run their time limits on `clock`, which must outlive them.
  explicit LogitechHIDPPGenericDriver(Clock& clock = SystemClock::shared());

  // The interface that carries HID++ for the record, or none when this driver does not take it.
  static std::optional<HIDInterfaceSelector> interface(const DiscoveredDevice& device);

  const DriverDescriptor& descriptor() const override { return descriptor_; }
  std::optional<DriverMatch> match(const DiscoveredDevice& device) const override;
  // Never fails; the session addresses the device by its receiver slot when it has one.
  std::shared_ptr<DriverSession> makeSession(const DiscoveredDevice& device,
                                             std::shared_ptr<TransportProvider> transports) const override;

 private:
  DriverDescriptor descriptor_;
  Clock* clock_;
};

}  // namespace zor
