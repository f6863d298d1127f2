#pragma once

// The system's HID facility as HID discovery and the HID report channel use it: a watch that reports
// every HID interface present and each later arrival and removal, the properties of an interface,
// and the opening of one interface for reports. One platform object serves the whole process; the
// Linux one is LinuxHidPlatform (udev and hidraw), tests use test::FakeHidPlatform.
//
// Every interface gets a registry ID when the system reports it: a 64-bit number, never 0 and never
// given twice, also not to the same device plugged in again. Opening goes by that ID.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "ZorCore/Model/TransportKind.h"
#include "ZorCore/Support/Bytes.h"

namespace zor {

// What the system reports of one HID interface, read when it appears. A value the system does not
// give is absent (texts: empty); ranges are checked by whoever reads them. Every field has a default,
// so designated initializers may leave any out.
struct HidDeviceProperties {
  std::uint64_t registryID = 0;
  // Part of the computer itself (an internal keyboard), not a peripheral.
  bool builtIn = false;
  std::optional<std::uint32_t> vendorID{};
  std::optional<std::uint32_t> productID{};
  // USB, Bluetooth or Bluetooth LE; absent for every other way of attachment (I2C, SPI, virtual).
  std::optional<TransportKind> transport{};
  QString product{};
  QString manufacturer{};
  QString serialNumber{};
  // Where a USB device is plugged in: the bus and the port path, packed into 32 bits.
  std::optional<std::uint32_t> locationID{};
  // The device's release number.
  std::optional<int> versionNumber{};
  // The report descriptor; absent when it could not be read.
  std::optional<Bytes> reportDescriptor{};

  bool operator==(const HidDeviceProperties&) const = default;
};

// An ongoing watch; destroying it ends the reports.
class HidDeviceWatch {
 public:
  virtual ~HidDeviceWatch() = default;
};

struct HidWatchHandlers {
  std::function<void(const HidDeviceProperties&)> added;
  // The registry ID of an interface reported through `added` that has gone.
  std::function<void(std::uint64_t registryID)> removed;
};

// What an opened interface reports, on the thread that activated it.
struct HidDeviceEvents {
  // One input report as read: `reportID` is its number (0 for a device without numbered reports),
  // `data` the bytes (on Linux the number is already the first of them).
  std::function<void(std::uint8_t reportID, const std::uint8_t* data, std::size_t length)> report;
  // The interface went away (unplugged); nothing is reported after it.
  std::function<void()> removed;
};

// One opened interface. Apart from maxInputReportSize(), it is used on one thread only, the one that
// activated it.
class HidDeviceConnection {
 public:
  virtual ~HidDeviceConnection() = default;

  // The largest input report the interface declares; absent when unknown.
  virtual std::optional<int> maxInputReportSize() const = 0;
  // Starts reporting on the calling thread's event loop, reading into a buffer of bufferSize bytes.
  virtual void activate(std::size_t bufferSize, HidDeviceEvents events) = 0;
  // Sends one output report, report ID first (0 for a device without numbered reports); returns when
  // the system has taken it. 0 on success, otherwise the system's status code.
  virtual std::int32_t setOutputReport(const Bytes& report) = 0;
  // Ends reporting and releases the interface. Called once; nothing is reported afterwards.
  virtual void cancel() = 0;
};

class HidPlatform {
 public:
  virtual ~HidPlatform() = default;

  // Reports every interface present through handlers.added, then arrivals and removals, on the
  // calling thread's event loop, until the watch is destroyed. Never fails: a system without the
  // facility reports nothing.
  virtual std::unique_ptr<HidDeviceWatch> watch(HidWatchHandlers handlers) = 0;
  // Opens the interface with this registry ID for reports, on the calling thread. Throws
  // TransportError: deviceNotFound when it is gone (or was never reported), notPermitted(
  // inputMonitoring) when the system refuses access, openFailed(code) for any other failure.
  virtual std::unique_ptr<HidDeviceConnection> open(std::uint64_t registryID) = 0;
};

}  // namespace zor
