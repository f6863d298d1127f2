#pragma once

// What discovery and the report channel need from a HID report descriptor: the usage of every
// top-level application collection and the largest input, output and feature report.
//
//   const auto descriptor = HIDReportDescriptor::parse(bytes);
//   if (descriptor.isComplete()) use(descriptor.applicationUsages);
//
// Descriptors come from devices, so the parser takes any bytes: it never reads past the end, bounds
// every size it adds up, and stops at the first item that breaks the format, keeping what it had read
// until then and saying what went wrong.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ZorCore/Model/HIDUsage.h"

namespace zor {

struct HIDReportDescriptor {
  enum class Problem {
    none,
    truncatedItem,       // an item's data runs past the end
    unbalancedEnd,       // an End Collection without an open collection
    unclosedCollection,  // the descriptor ends inside a collection
    nestedTooDeep,       // collections or pushed global states nested beyond the limit
    popWithoutPush,      // a Pop without an earlier Push
    invalidReportID,     // report ID 0 or above 255
    invalidReportSize,   // a Report Size above 256 bits or a Report Count above 12288
    reportTooLarge,      // a report longer than the kernel's 16384-byte limit
  };

  // Largest report the kernel delivers or accepts, and its limits for single fields.
  static constexpr int maxReportBytes = 16384;
  static constexpr std::uint32_t maxReportSizeBits = 256;
  static constexpr std::uint32_t maxReportCount = 12288;
  static constexpr int maxNesting = 32;

  // The usage of each top-level application collection, in descriptor order.
  std::vector<HIDUsage> applicationUsages;
  // Bytes of the largest report of each kind, its report ID byte included; 0 when there is none.
  int maxInputReportSize = 0;
  int maxOutputReportSize = 0;
  int maxFeatureReportSize = 0;
  // Whether reports are numbered (their first byte is the report ID).
  bool usesReportIDs = false;
  Problem problem = Problem::none;
  // Where the item that broke the format starts.
  std::size_t problemOffset = 0;

  bool isComplete() const { return problem == Problem::none; }

  static HIDReportDescriptor parse(std::span<const std::uint8_t> bytes);
};

}  // namespace zor
