#pragma once

// The discovery source of kind hid: keeps a table of the HID interfaces the platform reports and
// delivers the current list of HID peripherals, one record per physical device with every interface
// of it, 250 ms after the last change of the table.
//
//   auto source = std::make_shared<HIDDiscoverySource>(platform);
//   auto lists = source->start();
//   while (auto list = co_await lists->next(token)) { ... }
//
// Interfaces are admitted when they are not built in, have a vendor ID other than 0 and come over
// USB, Bluetooth or Bluetooth LE. Interfaces of one device share vendor, product, transport and serial
// number (or, without one, the USB location) and are grouped under that identity.
//
// The source lives on the thread that starts it (the main thread): the platform reports there, the
// debounced emit runs there, and rescan() and stop() are called there.

#include <QDateTime>
#include <chrono>
#include <memory>
#include <stop_token>
#include <vector>

#include "ZorConnectivity/HID/HIDProperties.h"
#include "ZorConnectivity/HID/HidPlatform.h"
#include "ZorCore/Discovery/DiscoverySource.h"
#include "ZorCore/Support/Clock.h"

namespace zor {

class HIDDiscoverySource final : public DiscoverySource {
 public:
  static constexpr std::chrono::milliseconds debounce{250};

  explicit HIDDiscoverySource(std::shared_ptr<HidPlatform> platform, Clock& clock = SystemClock::shared());
  // Stops the watch and finishes the stream.
  ~HIDDiscoverySource() override;
  HIDDiscoverySource(const HIDDiscoverySource&) = delete;
  HIDDiscoverySource& operator=(const HIDDiscoverySource&) = delete;

  DiscoverySourceKind kind() const override { return DiscoverySourceKind::hid; }
  // The stream keeps only the newest list. A second start() without stop() ends the first stream and
  // starts over.
  std::shared_ptr<AsyncChannel<DeviceList>> start() override;
  // Delivers the current table at once; a debounced delivery still pending stays as it is.
  Task<void> rescan(std::stop_token token) override;
  // Ends the watch, empties the table and finishes the stream; later rescans deliver nothing.
  Task<void> stop(std::stop_token token) override;

  // One record per identity, sorted by identity; interfaces without a usable identity are left out.
  static DeviceList group(const std::vector<HIDProperties>& interfaces, const QDateTime& now);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace zor
