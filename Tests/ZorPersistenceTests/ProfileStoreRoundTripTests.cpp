// Profiles over the real store file: captured in one lifetime, read back by a new store in the next and
// applied to the device as it connects.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "Support/Async.h"
#include "Support/ManagerHarness.h"
#include "ZorCore/Manager/ProfileStore.h"
#include "ZorPersistence/PersistentStore.h"

namespace zor {
namespace {

using test::await;

const DeviceID headsetID("usb:046D:0A01:sn-7");

// One lifetime: a manager with a headset driver and a profile store over the file at `path`.
struct Lifetime {
  explicit Lifetime(const QString& path) : store(PersistentStore::make(path), h.clock) {
    h.drivers.push_back(driver);
    DriverRegistry registry;
    registry.registerDriver(driver);
    driver->script().offered = {DeviceCapability::dpiConfiguration, DeviceCapability::noiseCancellation,
                                DeviceCapability::speakToChat};
    h.manager = std::make_unique<DeviceManager>(
        std::move(registry), h.transports, std::vector<std::shared_ptr<DiscoverySource>>{h.hid, h.bluetooth},
        h.repository, h.bus, h.settings, DeviceManager::Timing(), h.clock);
    h.manager->setProfileStore(&store);
    await(store.load());
    h.start();
  }
  ~Lifetime() { h.stop(); }
  std::shared_ptr<ManagedDevice> connect() {
    h.listHID({test::usbDevice(headsetID.rawValue(), "Headset", 0x0A01)});
    const auto device = h.manager->device(headsetID);
    EXPECT_TRUE(device && device->status().isReady());
    return device;
  }

  test::ManagerHarness h;
  std::shared_ptr<test::FakeDriver> driver = test::fakeDriver("fake.headset", {0x0A01});
  ProfileStore store;
};

TEST(ProfileStoreRoundTrip, CapturedSettingsComeBackToTheDeviceAfterARelaunch) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.path() + "/Zorvane/Zorvane.store";
  const NoiseControlState ambient{NoiseControlMode::ambientSound, 5, ClosedRange<std::int64_t>{0, 20}, true};
  DeviceSettingsSnapshot captured;

  {
    Lifetime run(path);
    run.driver->script().dpi.current = 1200;
    run.driver->script().noiseControl = ambient;
    run.driver->script().speakToChat = true;
    const auto headset = run.connect();
    auto profile = await(run.store.create(QStringLiteral("Travel"), QStringLiteral("airplane")));
    captured = await(run.store.capture(headset, *run.h.manager));
    profile.settings[headsetID] = captured;
    profile.applyOnConnect = true;
    await(run.store.save(profile));
  }
  EXPECT_EQ(captured, (DeviceSettingsSnapshot{.dpi = 1200,
                                              .noiseControl = ambient,
                                              .speakToChat = true,
                                              .deviceName = QStringLiteral("Headset")}));

  Lifetime next(path);
  ASSERT_EQ(next.store.profiles().size(), 1u);
  EXPECT_EQ(next.store.profiles()[0].settings.at(headsetID), captured);
  // The new session starts from the device's defaults; the profile brings the captured settings back.
  next.connect();
  const auto& script = next.driver->script();
  EXPECT_EQ(script.dpi.current, 1200);
  // The range is the device's own; the rest was written.
  EXPECT_EQ(script.noiseControl.mode, NoiseControlMode::ambientSound);
  EXPECT_EQ(script.noiseControl.ambientLevel, 5);
  EXPECT_EQ(script.noiseControl.focusOnVoice, true);
  EXPECT_TRUE(script.speakToChat);
  ASSERT_TRUE(next.store.lastApplyReport().has_value());
  EXPECT_EQ(next.store.lastApplyReport()->applied, QStringList{"Headset"});
}

}  // namespace
}  // namespace zor
