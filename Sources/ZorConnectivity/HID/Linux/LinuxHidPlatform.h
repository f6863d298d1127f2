#pragma once

// The HID platform of Linux: hidraw interfaces enumerated and watched through libudev on the
// calling thread's event loop, their properties read from sysfs (the HID parent's HID_ID, HID_NAME,
// HID_UNIQ and report_descriptor; the USB device's strings, release and port), and opened through
// their /dev/hidrawN node, non-blocking.
//
//   auto platform = std::make_shared<linuxhid::LinuxHidPlatform>();
//   auto source = std::make_shared<HIDDiscoverySource>(platform);
//   auto channel = HIDDeviceChannel::open(*platform, registryID);
//
// The transport of an interface is its HID bus: USB, or Bluetooth; Bluetooth interfaces created
// through uhid (as BlueZ does for LE devices) are Bluetooth LE. Interfaces on other buses (I2C, SPI,
// virtual) are reported without a transport, and the devices a receiver's driver creates for what
// is paired to it are not reported at all: the receiver's own session lists those. A USB device on
// a port the firmware marks as fixed counts as built in.
//
// Registry IDs count up from 1 for each "add" the platform sees; a device plugged in again gets a
// new one. Without udev (no monitor can be had) present devices are still enumerated.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "ZorConnectivity/HID/HidPlatform.h"
#include "ZorCore/Transport/TransportError.h"

namespace zor::linuxhid {

class LinuxHidPlatform final : public HidPlatform {
 public:
  LinuxHidPlatform();
  ~LinuxHidPlatform() override;

  std::unique_ptr<HidDeviceWatch> watch(HidWatchHandlers handlers) override;
  // Safe to call from any thread.
  std::unique_ptr<HidDeviceConnection> open(std::uint64_t registryID) override;

  // The error for an open(2) that failed with this errno: notPermitted(inputMonitoring) for EACCES
  // and EPERM, deviceNotFound for a node or device that is gone, openFailed(-errno) otherwise.
  static TransportError openError(int error);
  // The bus number in the top byte, then one hexadecimal digit per port of the path ("2.3" is port
  // 3 of the hub on port 2); none when the path has more than six ports or a port above 15.
  static std::optional<std::uint32_t> locationID(std::string_view busNumber, std::string_view portPath);

  struct Registry;

 private:
  std::shared_ptr<Registry> registry_;
};

}  // namespace zor::linuxhid
