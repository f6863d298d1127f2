/*
 * Creates the drivers and hands them to a registry. Every call builds new driver objects, so two
 * registries share none of them, though they may share a clock.
 */
#include "ZorDrivers/BuiltInDrivers.h"

#include "ZorDrivers/AULA/AULAF75Driver.h"
#include "ZorDrivers/Logitech/LogitechHIDPPGenericDriver.h"
#include "ZorDrivers/Logitech/LogitechMXVerticalDriver.h"
#include "ZorDrivers/Logitech/LogitechReceiverDriver.h"
#include "ZorDrivers/Shinetek/ShinetekReceiverDriver.h"
#include "ZorDrivers/Sony/SonyMDRGenericDriver.h"
#include "ZorDrivers/Sony/SonyWH1000XM5Driver.h"

namespace zor::BuiltInDrivers {

std::vector<std::shared_ptr<const PeripheralDriver>> all(Clock& clock) {
  // Position matters: a new model driver belongs above the generic driver that could claim the
  // same device. The last two drivers take no clock.
  return {
      std::make_shared<LogitechMXVerticalDriver>(clock),
      std::make_shared<SonyWH1000XM5Driver>(clock),
      std::make_shared<LogitechHIDPPGenericDriver>(clock),
      std::make_shared<SonyMDRGenericDriver>(clock),
      std::make_shared<LogitechReceiverDriver>(clock),
      std::make_shared<ShinetekReceiverDriver>(),
      std::make_shared<AULAF75Driver>(),
  };
}

DriverRegistry registry(Clock& clock) {
  return DriverRegistry(all(clock));
}

}  // namespace zor::BuiltInDrivers
