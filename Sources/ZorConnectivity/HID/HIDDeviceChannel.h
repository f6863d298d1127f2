#pragma once

// The system's HID report channel: one opened HID interface, found by the registry ID that HID
// discovery put into its HIDInterfaceDescriptor.
//
//   auto channel = HIDDeviceChannel::open(platform, interface.registryID);   // throws TransportError
//   co_await channel->sendOutputReport({0x10, 0xFF, 0x00, 0x1A, 0, 0, 0}, token);
//   while (auto report = co_await channel->inputReports()->next(token)) { ... }
//   co_await channel->close(token);
//
// Each channel has a worker thread of its own ("app.zorvane.hid-channel.<registry ID>"): input
// reports are read there, output reports are written there one at a time in the order they were
// sent, and the channel closes there. Input reports go to a stream that keeps the newest 128. When
// the interface goes away (unplugged) the channel closes by itself and the stream ends. Releasing the
// last reference closes it too, and waits for a write still under way to return.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stop_token>

#include "ZorConnectivity/HID/HidPlatform.h"
#include "ZorCore/Support/WorkerThread.h"
#include "ZorCore/Transport/HIDReportChannel.h"

namespace zor {

class HIDDeviceChannel final : public HIDReportChannel {
 public:
  static constexpr std::size_t keptInputReports = 128;
  static constexpr std::size_t minimumBufferSize = 64;

  // Opens the interface on the calling thread and starts its worker. TransportError:
  // deviceNotFound, notPermitted(inputMonitoring), openFailed(code), as the platform raises them.
  static std::shared_ptr<HIDDeviceChannel> open(HidPlatform& platform, std::uint64_t registryID);
  ~HIDDeviceChannel() override;
  HIDDeviceChannel(const HIDDeviceChannel&) = delete;
  HIDDeviceChannel& operator=(const HIDDeviceChannel&) = delete;

  std::shared_ptr<AsyncChannel<HIDInputReport>> inputReports() const override;
  // Report ID first (0 for a device without numbered reports). TransportError: unsupported("Empty
  // HID report") for an empty report, whatever the state; channelClosed once closed;
  // writeFailed(code) when the system refuses. No time limit: it returns when the system has taken
  // the report. A report whose token is stopped before its turn comes is not written, and the call
  // ends with CancellationError.
  Task<void> sendOutputReport(Bytes report, std::stop_token token) override;
  // Closes once; later calls do nothing. Returns when the worker has closed the interface.
  Task<void> close(std::stop_token token) override;

  std::uint64_t registryID() const;

  struct State;

 private:
  HIDDeviceChannel(std::shared_ptr<State> state, std::unique_ptr<WorkerThread> worker);
  std::shared_ptr<State> state_;
  std::unique_ptr<WorkerThread> worker_;
};

}  // namespace zor
