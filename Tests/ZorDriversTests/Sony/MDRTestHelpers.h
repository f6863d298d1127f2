/*
 * Prints driver and transport errors readably in test failures and turns frames into wire bytes
 * and back, so tests can compare decoded frames and not raw streams.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <type_traits>

#include "Support/Async.h"
#include "Support/TestClock.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Transport/TransportError.h"
#include "ZorDrivers/Sony/MDR.h"

namespace zor {
// GoogleTest finds PrintTo by argument-dependent lookup, so it must live in the namespace of the
// type it prints.
inline void PrintTo(const DriverError& e, std::ostream* os) {
  *os << "DriverError(" << e.message().toStdString() << ")";
}
inline void PrintTo(const TransportError& e, std::ostream* os) {
  *os << "TransportError(" << e.message().toStdString() << ")";
}
namespace MDR {
void PrintTo(const Frame& f, std::ostream* os);  // in MDRTests.cpp
}  // namespace MDR
}  // namespace zor

namespace zor::test {

using namespace std::chrono_literals;

// The frames in a byte sequence the host wrote.
inline std::vector<MDR::Frame> framesIn(const std::vector<Bytes>& writes) {
  // One decoder serves all writes, so a frame spread over several of them is joined.
  MDR::StreamDecoder decoder;
  std::vector<MDR::Frame> frames;
  for (const auto& w : writes) {
    for (auto& r : decoder.feed(w)) {
      // Decode errors are skipped, so a malformed write shows up as a missing frame.
      if (auto* f = std::get_if<MDR::Frame>(&r)) frames.push_back(*f);
    }
  }
  return frames;
}

inline Bytes wire(std::uint8_t dataType, std::uint8_t sequence, Bytes payload) {
  return MDR::encode(MDR::Frame{dataType, sequence, std::move(payload)});
}

}  // namespace zor::test
