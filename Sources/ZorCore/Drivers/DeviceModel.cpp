/*
 * Checks a discovered device against a known model by IDs first, then by transport.
 */
#include "ZorCore/Drivers/DeviceModel.h"

namespace zor {

bool DeviceModel::matches(const DiscoveredDevice& device) const {
  if (!device.vendorID || *device.vendorID != vendorID) return false;
  if (!device.productID || !productIDs.contains(*device.productID)) return false;
  if (transports.contains(device.transport)) return true;
  // Only the address's presence is tested, so either Bluetooth variant in the model suffices.
  return device.transport == TransportKind::unknown && device.bluetoothAddress.has_value() &&
         (transports.contains(TransportKind::bluetoothClassic) ||
          transports.contains(TransportKind::bluetoothLE));
}

}  // namespace zor
