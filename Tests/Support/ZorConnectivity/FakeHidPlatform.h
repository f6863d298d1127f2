#pragma once

// A HID platform for tests of HID discovery and the HID report channel.
//
//   auto platform = std::make_shared<test::FakeHidPlatform>();
//   auto receiver = platform->add({.registryID = 7, .vendorID = 0x046D, .productID = 0xC52B,
//                                  .transport = TransportKind::usb, .reportDescriptor = ...});
//   platform->remove(7);               // reported to a running watch
//   auto channel = HIDDeviceChannel::open(*platform, 7);
//   receiver->deliver(0x11, {0x11, 0xFF, ...});   // an input report, on the channel's worker
//   receiver->unplug();                // the opened interface goes away
//   receiver->writes();                // every output report the channel sent, in order
//
// The platform is used on the test's thread; an interface's device side may be driven from any
// thread, and its connection runs on the thread that activated it, as a real one does.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "ZorConnectivity/HID/HidPlatform.h"
#include "ZorCore/Transport/TransportError.h"

class QObject;

namespace zor::test {

class FakeHidInterface : public std::enable_shared_from_this<FakeHidInterface> {
 public:
  explicit FakeHidInterface(HidDeviceProperties properties) : properties_(std::move(properties)) {}
  ~FakeHidInterface();

  const HidDeviceProperties& properties() const { return properties_; }
  // What an opened connection gives as its largest input report.
  std::optional<int> maxInputReportSize;

  // ---- The device side
  // An input report, handed to the connection on its own thread; dropped while none is active.
  void deliver(std::uint8_t reportID, Bytes data);
  // The opened interface goes away: the connection reports its removal.
  void unplug();
  // Every later output report fails with this code (0: they succeed again).
  void failWrites(std::int32_t code);
  // Output reports wait until release() while held.
  void holdWrites();
  void releaseWrites();

  // ---- What the connection did
  std::vector<Bytes> writes() const;
  std::vector<std::thread::id> writeThreads() const;
  std::optional<std::size_t> bufferSize() const;
  bool isActive() const;
  int cancelCount() const;
  int openCount() const;

  std::unique_ptr<HidDeviceConnection> connect();

 private:
  class Connection;
  friend class Connection;

  HidDeviceProperties properties_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool held_ = false;
  std::int32_t writeResult_ = 0;
  std::vector<Bytes> writes_;
  std::vector<std::thread::id> writeThreads_;
  std::optional<std::size_t> bufferSize_;
  HidDeviceEvents events_;
  QObject* context_ = nullptr;  // lives on the activating thread while active
  bool active_ = false;
  int cancels_ = 0;
  int opens_ = 0;
};

class FakeHidPlatform final : public HidPlatform {
 public:
  // A present interface, reported to a running watch at once.
  std::shared_ptr<FakeHidInterface> add(HidDeviceProperties properties);
  // The interface is gone from the system: reported to a running watch, later opens fail.
  void remove(std::uint64_t registryID);
  std::shared_ptr<FakeHidInterface> interface(std::uint64_t registryID) const;

  bool isWatching() const { return watching_ != nullptr; }
  // Thrown by every open while set.
  std::optional<TransportError> openError;

  std::unique_ptr<HidDeviceWatch> watch(HidWatchHandlers handlers) override;
  std::unique_ptr<HidDeviceConnection> open(std::uint64_t registryID) override;

 private:
  class Watch;
  std::map<std::uint64_t, std::shared_ptr<FakeHidInterface>> interfaces_;
  std::shared_ptr<HidWatchHandlers> watching_;
};

}  // namespace zor::test
