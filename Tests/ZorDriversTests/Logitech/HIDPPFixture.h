#pragma once

// What the client and session tests share: a simulated device on a scripted interface, virtual time,
// and error capture.

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <source_location>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/FakeTransport.h"
#include "Support/HIDPPSimulator.h"
#include "Support/TestClock.h"
#include "ZorCore/Support/Task.h"
#include "ZorCore/Support/ZorError.h"

namespace zor::test {

// Runs the task to its end and gives back the E it threw; a task that succeeds or throws anything
// else fails the test.
template <typename E, typename T>
std::optional<E> failure(Task<T> task, std::source_location where = std::source_location::current()) {
  return expectError<E>([&] { await(std::move(task)); }, where);
}

// The message of the ZorError a task threw, empty when it threw none.
template <typename T>
QString failureMessage(Task<T> task) {
  try {
    await(std::move(task));
  } catch (const ZorError& e) {
    return e.message();
  } catch (...) {
    ADD_FAILURE() << "threw no ZorError";
    return {};
  }
  ADD_FAILURE() << "did not throw";
  return {};
}

class HIDPPFixture : public ::testing::Test {
 protected:
  HIDPPFixture() { attach(device, interface); }

  // A fresh simulated device on the same interface.
  void resetDevice() {
    *device = HIDPPSimulator();
    attach(device, interface);
  }

  // Moves virtual time on and runs what it sets off.
  void advance(Duration d) {
    clock.advance(d);
    TestClock::settle();
  }

  TestClock clock;
  std::shared_ptr<HIDPPSimulator> device = std::make_shared<HIDPPSimulator>();
  std::shared_ptr<ScriptedHIDInterface> interface = ScriptedHIDInterface::create();
};

}  // namespace zor::test
