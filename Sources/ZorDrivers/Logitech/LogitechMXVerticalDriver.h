#pragma once

#include "ZorCore/Drivers/PeripheralDriver.h"
#include "ZorCore/Support/Clock.h"

namespace zor {

// The driver made for the MX Vertical mouse over Bluetooth LE: the default model-table match (score
// 100) and a HID++ session that checks the device's name.
class LogitechMXVerticalDriver final : public PeripheralDriver {
 public:
  static constexpr const char* identifier = "logitech.mx-vertical";
  static constexpr HIDInterfaceSelector hidppInterface{0xFF43, 0x0202};
  static constexpr const char* expectedName = "MX Vertical";

  // Sessions run their time limits on `clock`.
  explicit LogitechMXVerticalDriver(Clock& clock = SystemClock::shared());

  const DriverDescriptor& descriptor() const override { return descriptor_; }
  std::shared_ptr<DriverSession> makeSession(const DiscoveredDevice& device,
                                             std::shared_ptr<TransportProvider> transports) const override;

 private:
  DriverDescriptor descriptor_;
  Clock* clock_;
};

}  // namespace zor
