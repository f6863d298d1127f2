#pragma once

#include <memory>
#include <stop_token>

#include "ZorCore/Support/AsyncChannel.h"
#include "ZorCore/Support/Bytes.h"
#include "ZorCore/Support/Task.h"
#include "ZorCore/Transport/HIDInputReport.h"

namespace zor {

// An open HID interface. Failures are TransportError.
class HIDReportChannel {
 public:
  virtual ~HIDReportChannel() = default;

  // One element per report, in arrival order, report ID first; finishes when the channel closes or
  // the device goes away. One consumer.
  virtual std::shared_ptr<AsyncChannel<HIDInputReport>> inputReports() const = 0;
  // One output report, report ID first. channelClosed after close, writeFailed(code) when the system
  // refuses, unsupported for an empty report.
  virtual Task<void> sendOutputReport(Bytes report, std::stop_token token) = 0;
  // Closes the interface and finishes inputReports; closing twice is harmless.
  virtual Task<void> close(std::stop_token token) = 0;
};

}  // namespace zor
