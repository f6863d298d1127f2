#pragma once

// A root model over a device manager among fakes, on virtual time, with recording services.
//
//   test::ModelHarness h({driver});
//   h.devices.start();
//   h.devices.listHID({test::usbDevice("usb:1", "Mouse")});
//   EXPECT_EQ(h.model.homeDevices().size(), 1u);
//   h.model.applyMouseScrolling();   // h.services records the call

#include <memory>
#include <vector>

#include "Support/FakeSystemEqualizerEngine.h"
#include "Support/ManagerHarness.h"
#include "Support/ZorFeatures/FakeAppServices.h"
#include "ZorCore/Persistence/InMemoryRepository.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor::test {

struct ModelHarness {
  explicit ModelHarness(std::vector<std::shared_ptr<FakeDriver>> drivers = {})
      : devices(std::move(drivers)) {}

  ManagerHarness devices;
  ProfileStore profiles{std::make_shared<InMemoryRepository>(), devices.clock};
  ActivityLog activity{*devices.bus, 500};
  AudioOutputStore audio;
  std::shared_ptr<FakeSystemEqualizerEngine> engine = std::make_shared<FakeSystemEqualizerEngine>();
  SystemEqualizerStore equalizer{engine, devices.defaults};
  FakeAppServices services;
  AppModel model{*devices.manager, profiles, activity, devices.settings, audio, equalizer, services, false};
};

}  // namespace zor::test
