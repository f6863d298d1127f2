#pragma once

// Every driver the system ships with, in the order that breaks ties between equal scores: each
// model driver stands before the generic driver of its protocol, so a device both claim goes to the
// model driver.
//
//   DeviceManager manager(BuiltInDrivers::registry(), ...);

#include <memory>
#include <vector>

#include "ZorCore/Drivers/DriverRegistry.h"
#include "ZorCore/Support/Clock.h"

namespace zor::BuiltInDrivers {

// A fresh list on every call: MX Vertical, WH-1000XM5, generic HID++ 2.0, generic MDR v2, Logitech
// receiver, Shinetek receiver, AULA F75. Their sessions time every wait on `clock`, which must
// outlive them.
std::vector<std::shared_ptr<const PeripheralDriver>> all(Clock& clock = SystemClock::shared());

// A registry of all(), in its order.
DriverRegistry registry(Clock& clock = SystemClock::shared());

}  // namespace zor::BuiltInDrivers
