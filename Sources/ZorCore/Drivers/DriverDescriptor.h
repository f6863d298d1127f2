#pragma once

#include <QString>
#include <QStringList>
#include <set>
#include <vector>

#include "ZorCore/Capabilities/DeviceCapability.h"
#include "ZorCore/Drivers/DeviceModel.h"
#include "ZorCore/Drivers/DriverMaturity.h"
#include "ZorCore/Transport/ConnectionRequirement.h"
#include "ZorCore/Transport/HIDInputReport.h"

namespace zor {

// What a driver says about itself.
struct DriverDescriptor {
  QString identifier;  // lower case with dots and hyphens; unique within a registry
  QString manufacturer;
  QString displayName;
  std::vector<DeviceModel> supportedModels;  // order of the default match
  std::set<TransportKind> transports;
  std::set<DeviceCapability> declaredCapabilities;
  std::set<ConnectionRequirement> requirements;
  std::vector<HIDInterfaceSelector> requiredHIDInterfaces;
  QStringList testedFirmware;
  DriverMaturity maturity = DriverMaturity::experimental;
  QString protocolName;
  QString sourceNotes;
  bool isGeneric = false;

  bool operator==(const DriverDescriptor&) const = default;
};

}  // namespace zor
