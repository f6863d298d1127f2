#pragma once

// The operating system replaced by fakes, for a composition that touches nothing of the machine:
// no device, bus, sound server, display input or notification server.
//
//   test::FakeSystem system(2);                            // two USB mice present from the start
//   Composition composition(system.adapters(), options);
//   system.hotKeys->log                                    // what the shortcuts did

#include <memory>

#include "Support/ZorConnectivity/FakeHidPlatform.h"
#include "Support/ZorConnectivity/FakeHotKeyPlatform.h"
#include "Support/ZorConnectivity/FakeWheelPlatform.h"
#include "Support/Zorvane/FakeDesktop.h"
#include "Zorvane/Composition.h"

namespace zor::test {

struct FakeSystem {
  explicit FakeSystem(int mice = 0);

  std::shared_ptr<FakeHidPlatform> hid;
  std::shared_ptr<FakeHotKeyPlatform> hotKeys;
  std::shared_ptr<FakeWheelPlatform> wheel;
  std::shared_ptr<FakeNotificationCenter> notifications;

  // A fresh set of adapters over the fakes above (and fresh fakes for the rest).
  SystemAdapters adapters() const;
};

}  // namespace zor::test
