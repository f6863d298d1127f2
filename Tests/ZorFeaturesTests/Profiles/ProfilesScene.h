/*
 * Wires fake drivers, a manager harness, a profile store and an app model together, so that page
 * code and tests work on the same state. The constructor scripts what the drivers offer, hands the
 * store to the manager and starts the harness; the destructor stops it. The scene's devices appear
 * once connectAll lists them, and add writes to the store that the model was given.
 */
#pragma once

// A root model over a device manager with three fake devices and a profile store over a recording
// repository, on virtual time, for the profiles page's tests and renders.
//
//   test::ProfilesScene scene;
//   scene.connectAll();                                     // mouse, headset, buttons-only mouse ready
//   auto desk = scene.add("Desk", {{test::ProfilesScene::mouseID, {.dpi = 800}}});
//   ProfilesView page(scene.model);

#include <QString>
#include <map>
#include <memory>

#include "Support/Async.h"
#include "Support/FakeSystemEqualizerEngine.h"
#include "Support/ManagerHarness.h"
#include "Support/RecordingProfileRepository.h"
#include "Support/ZorFeatures/FakeAppServices.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor::test {

struct ProfilesScene {
  inline static const DeviceID mouseID{QStringLiteral("usb:1-mouse")};
  inline static const DeviceID headsetID{QStringLiteral("usb:2-headset")};
  inline static const DeviceID buttonsID{QStringLiteral("usb:3-buttons")};
  inline static const DeviceID awayID{QStringLiteral("usb:4-away")};  // known, not connected

  ProfilesScene() {
    // What a driver offers is scripted before the harness starts and before a device is listed, so
    // it is in place when sessions open.
    mouse->script().offered = {DeviceCapability::dpiConfiguration};
    headset->script().offered = {DeviceCapability::dpiConfiguration, DeviceCapability::noiseCancellation,
                                 DeviceCapability::speakToChat};
    buttons->script().offered = {DeviceCapability::buttonMapping};
    devices.manager->setProfileStore(&profiles);
    devices.start();
  }
  ~ProfilesScene() { devices.stop(); }

  void connectAll() {
    // The product ids 0x0A01 and 0xC001 repeat those given to the headset and buttons drivers
    // below, so change both sides together. The final false lists Travel Mouse as not connected.
    devices.listHID({usbDevice(mouseID.rawValue(), QStringLiteral("MX Vertical")),
                     usbDevice(headsetID.rawValue(), QStringLiteral("Studio Headset"), 0x0A01),
                     usbDevice(buttonsID.rawValue(), QStringLiteral("Button Mouse"), 0xC001),
                     usbDevice(awayID.rawValue(), QStringLiteral("Travel Mouse"), 0xB020, false)});
  }
  // Stores a profile as the page would, and returns the stored value.
  DeviceProfile add(const char* name, std::map<DeviceID, DeviceSettingsSnapshot> settings = {},
                    const char* symbol = "briefcase") {
    // Creating gives the profile its identifier; the settings need a second write through save.
    // The result is read back from the store, so it shows what was kept and not the local copy.
    auto profile = await(profiles.create(QString::fromUtf8(name), QString::fromUtf8(symbol)));
    profile.settings = std::move(settings);
    await(profiles.save(profile));
    return stored(profile.id);
  }
  DeviceProfile stored(const QUuid& id) const {
    for (const auto& p : profiles.profiles()) {
      if (p.id == id) return p;
    }
    // An unknown identifier gives a default-constructed profile, not an error.
    return {};
  }
  std::shared_ptr<FakeSession> session(const std::shared_ptr<FakeDriver>& driver) const {
    return devices.lastSession(driver);
  }
  void settle() const { devices.settle(); }

  // Members are built in this order and destroyed in reverse. The drivers must exist before the
  // harness that receives them, the harness before the stores that use its clock, bus and
  // defaults, and the model comes last because it is built from nearly everything above. Moving a
  // member up can hand out something not yet constructed.
  std::shared_ptr<FakeDriver> mouse = fakeDriver(QStringLiteral("fake.mouse"), {0xB020});
  std::shared_ptr<FakeDriver> headset = fakeDriver(QStringLiteral("fake.headset"), {0x0A01});
  std::shared_ptr<FakeDriver> buttons = fakeDriver(QStringLiteral("fake.buttons"), {0xC001});
  ManagerHarness devices{{mouse, headset, buttons}};
  std::shared_ptr<RecordingProfileRepository> repository = std::make_shared<RecordingProfileRepository>();
  ProfileStore profiles{repository, devices.clock};
  ActivityLog activity{*devices.bus, 500};
  AudioOutputStore audio;
  std::shared_ptr<FakeSystemEqualizerEngine> engine = std::make_shared<FakeSystemEqualizerEngine>();
  SystemEqualizerStore equalizer{engine, devices.defaults};
  FakeAppServices services;
  AppModel model{*devices.manager, profiles, activity, devices.settings, audio, equalizer, services, false};
};

}  // namespace zor::test
