#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "ZorCore/Drivers/PeripheralDriver.h"

namespace zor {

// The ordered list of drivers the device manager picks from. Built once at start.
class DriverRegistry {
 public:
  struct Choice {
    std::shared_ptr<const PeripheralDriver> driver;
    DriverMatch match;
  };

  DriverRegistry() = default;
  explicit DriverRegistry(std::vector<std::shared_ptr<const PeripheralDriver>> drivers);

  // Appends the driver. A second driver with an identifier already present is a programming
  // error (a broken invariant: Debug builds stop, release builds log it and keep the first).
  void registerDriver(std::shared_ptr<const PeripheralDriver> driver);

  const std::vector<std::shared_ptr<const PeripheralDriver>>& drivers() const { return drivers_; }
  // Exact, case-sensitive lookup.
  std::shared_ptr<const PeripheralDriver> driver(const QString& identifier) const;
  // The highest score wins; on equal scores the driver registered first keeps the place.
  std::optional<Choice> bestMatch(const DiscoveredDevice& device) const;

 private:
  std::vector<std::shared_ptr<const PeripheralDriver>> drivers_;
};

}  // namespace zor
