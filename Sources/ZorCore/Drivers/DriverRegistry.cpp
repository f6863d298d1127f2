/*
 * Keeps drivers in registration order and chooses one for a device by asking each for a scored
 * match. The constructor goes through registerDriver(), so its list gets the same null and
 * duplicate checks as later additions.
 */
#include "ZorCore/Drivers/DriverRegistry.h"

#include <limits>

#include "ZorCore/Support/Assert.h"
#include "ZorCore/Support/Log.h"

namespace zor {

DriverRegistry::DriverRegistry(std::vector<std::shared_ptr<const PeripheralDriver>> drivers) {
  for (auto& d : drivers) registerDriver(std::move(d));
}

void DriverRegistry::registerDriver(std::shared_ptr<const PeripheralDriver> driver) {
  ZOR_ASSERT(driver, return );
  const QString& id = driver->descriptor().identifier;
  // The parameter hides the method of the same name, hence this->.
  const bool registered = this->driver(id) != nullptr;
  if (registered) qCCritical(Log::drivers, "Driver identifier registered twice: %s", qUtf8Printable(id));
  ZOR_ASSERT(!registered, return );
  drivers_.push_back(std::move(driver));
}

std::shared_ptr<const PeripheralDriver> DriverRegistry::driver(const QString& identifier) const {
  for (const auto& d : drivers_) {
    if (d->descriptor().identifier == identifier) return d;
  }
  return nullptr;
}

std::optional<DriverRegistry::Choice> DriverRegistry::bestMatch(const DiscoveredDevice& device) const {
  std::optional<Choice> best;
  std::int64_t scoreToBeat = std::numeric_limits<std::int64_t>::min();
  for (const auto& d : drivers_) {
    auto m = d->match(device);
    // Equal scores are skipped too: scores 50, 80, 80 choose the second driver. Negative scores
    // can win, but the lowest 64-bit value cannot.
    if (!m || m->score <= scoreToBeat) continue;
    scoreToBeat = m->score;
    best = Choice{d, std::move(*m)};
  }
  return best;
}

}  // namespace zor
