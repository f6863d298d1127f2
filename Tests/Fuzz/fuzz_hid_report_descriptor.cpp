#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "ZorConnectivity/HID/HIDReportDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using zor::HIDReportDescriptor;
  const auto d = HIDReportDescriptor::parse(std::span(data, size));
  // Sizes stay within what the kernel hands over, so a buffer made from them stays small.
  for (int bytes : {d.maxInputReportSize, d.maxOutputReportSize, d.maxFeatureReportSize}) {
    if (bytes < 0 || bytes > HIDReportDescriptor::maxReportBytes + 1) std::abort();
  }
  if (!d.isComplete() && d.problemOffset > size) std::abort();
  if (d.applicationUsages.size() > size / 2) std::abort();
  return 0;
}
