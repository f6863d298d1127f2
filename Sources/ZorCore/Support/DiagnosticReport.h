#pragma once

// The plain-text report of one device that a user pastes into a support request. It holds what
// discovery knows of the device; identifying values (serial number, Bluetooth address) only when
// asked for.

#include <QString>
#include <optional>

#include "ZorCore/Drivers/DriverDescriptor.h"
#include "ZorCore/Model/DiscoveredDevice.h"

namespace zor {

struct DiagnosticReport {
  DiagnosticReport(const DiscoveredDevice& device, const std::optional<DriverDescriptor>& driver,
                   const QString& status, bool includeIdentifiers);

  // Lines joined by line feeds, none after the last.
  QString text;

  // The running system's version as "major.minor.patch" (the kernel's release numbers).
  static QString systemVersion();
};

}  // namespace zor
