#pragma once

// Reads what HID discovery needs from the properties the platform reports for one interface, with
// the checks discovery relies on: identifiers in the 16-bit range, texts that are not empty, usages
// and report sizes from the report descriptor.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "ZorConnectivity/HID/HIDReportDescriptor.h"
#include "ZorConnectivity/HID/HidPlatform.h"
#include "ZorCore/Model/HIDInterfaceDescriptor.h"
#include "ZorCore/Model/HIDUsage.h"
#include "ZorCore/Model/TransportKind.h"

namespace zor {

class HIDProperties {
 public:
  explicit HIDProperties(HidDeviceProperties properties);

  const HidDeviceProperties& raw() const { return properties_; }
  std::uint64_t registryID() const { return properties_.registryID; }

  // In 0…65535, else none.
  std::optional<std::uint16_t> vendorID() const;
  std::optional<std::uint16_t> productID() const;
  std::optional<TransportKind> transportKind() const { return properties_.transport; }
  // None when empty.
  std::optional<QString> product() const;
  std::optional<QString> manufacturer() const;
  std::optional<QString> serialNumber() const;

  // The usages of the descriptor's top-level application collections when it reads completely (also
  // when there are none); of a broken descriptor the first collection read before the break; else
  // none at all.
  std::vector<HIDUsage> usages() const;
  // Registry ID, usages and the largest report of each kind (0 when unknown).
  HIDInterfaceDescriptor interfaceDescriptor() const;

  // "usb" or "hid", vendor and product as four upper-case hexadecimal digits, then "sn-" and the
  // serial number, or "loc-" and the location as eight such digits, or "reg-" and the registry ID in
  // decimal: "usb:046D:C52B:loc-1A2B3C4D". None without vendor, product or transport.
  std::optional<QString> identityKey() const;

 private:
  HidDeviceProperties properties_;
  std::optional<HIDReportDescriptor> descriptor_;
};

}  // namespace zor
