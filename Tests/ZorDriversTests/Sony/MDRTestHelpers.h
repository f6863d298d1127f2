#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <type_traits>

#include "Support/Async.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Transport/TransportError.h"
#include "ZorDrivers/Sony/MDR.h"

namespace zor {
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

namespace detail {
template <typename T>
Task<T> recordFinish(TestClock& clock, Task<T> task, std::shared_ptr<std::optional<Duration>> at) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
      *at = clock.uptime();
    } else {
      T value = co_await task;
      *at = clock.uptime();
      co_return value;
    }
  } catch (...) {
    *at = clock.uptime();
    throw;
  }
}
}  // namespace detail

// Runs the task on virtual time, a second at a time, until it ends (at most `limit`); returns its
// value or rethrows its error. `finishedAt` receives the uptime at which it ended.
template <typename T>
T runVirtual(TestClock& clock, Task<T> task, Duration* finishedAt = nullptr, Duration limit = 120s) {
  auto at = std::make_shared<std::optional<Duration>>();
  Started<T> started(detail::recordFinish<T>(clock, std::move(task), at));
  TestClock::settle();
  for (Duration passed{}; !started.done() && passed < limit; passed += 1s) clock.advance(1s);
  if (!started.done()) throw std::runtime_error("task did not end within its virtual time");
  if (finishedAt) *finishedAt = **at;
  if (started.error()) std::rethrow_exception(started.error());
  if constexpr (!std::is_void_v<T>) return std::move(*started.value());
}

// The frames in a byte sequence the host wrote.
inline std::vector<MDR::Frame> framesIn(const std::vector<Bytes>& writes) {
  MDR::StreamDecoder decoder;
  std::vector<MDR::Frame> frames;
  for (const auto& w : writes) {
    for (auto& r : decoder.feed(w)) {
      if (auto* f = std::get_if<MDR::Frame>(&r)) frames.push_back(*f);
    }
  }
  return frames;
}

inline Bytes wire(std::uint8_t dataType, std::uint8_t sequence, Bytes payload) {
  return MDR::encode(MDR::Frame{dataType, sequence, std::move(payload)});
}

}  // namespace zor::test
