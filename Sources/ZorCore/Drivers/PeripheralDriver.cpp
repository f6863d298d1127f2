/*
 * Claims a device for a driver by walking the descriptor's model table in order; the first
 * matching entry supplies the claim's reason text.
 */
#include "ZorCore/Drivers/PeripheralDriver.h"

namespace zor {

namespace {
// Pads to at least four digits: 0x2F becomes "002F".
QString hex4(std::uint16_t v) {
  return QString::number(v, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}
}  // namespace

std::optional<DriverMatch> PeripheralDriver::match(const DiscoveredDevice& device) const {
  for (const auto& model : descriptor().supportedModels) {
    if (!model.matches(device)) continue;
    // One-pass arg(): a model name holding "%2" stays as it is.
    const QString reason =
        QStringLiteral("%1: VID/PID %2:%3 over %4")
            .arg(model.name, hex4(model.vendorID), hex4(*device.productID), displayName(device.transport));
    return DriverMatch{modelTableScore, reason};
  }
  return std::nullopt;
}

}  // namespace zor
