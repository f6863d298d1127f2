/*
 * Tests the root model against a real device manager with fake drivers, transports and services.
 * Helpers encode a device class and a kind of driver in the product id, so that listing a device
 * is enough to bind it as a test needs. The device lists are derived from the manager, while
 * navigation and the other observed fields are written on the model and checked through signal
 * spies. Several tests carry state from one step to the next, so the order of their steps matters.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Support/ZorFeatures/ModelHarness.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {
namespace {

// driverFor() makes one model for each class here. A class missing from this list would leave its
// devices without a driver, even where a test asks for one.
constexpr DeviceClass allClasses[] = {DeviceClass::mouse,   DeviceClass::keyboard, DeviceClass::headphones,
                                      DeviceClass::headset, DeviceClass::speaker,  DeviceClass::receiver,
                                      DeviceClass::gamepad, DeviceClass::tablet,   DeviceClass::phone,
                                      DeviceClass::other};

// The kind of driver a test device ends up with, which the home list depends on as much as on
// class and connection.
enum class Driver { none, identificationOnly, full };

// The product id that, with the drivers below, makes a device of `c` bound to `driver`.
std::uint16_t productFor(DeviceClass c, Driver driver) {
  // The two kinds of driver use separate ranges with the class value added: a class with the value
  // 2 gets 0x1002 with a full driver and 0x2002 with an identification-only one. The ranges stay
  // apart as long as class values are below 0x1000.
  const auto index = std::uint16_t(c);
  switch (driver) {
    case Driver::full:
      return std::uint16_t(0x1000 + index);
    case Driver::identificationOnly:
      return std::uint16_t(0x2000 + index);
    case Driver::none:
      break;
  }
  // One id shared by all classes without a driver. No driver built in these tests lists it, so
  // such a device stays unbound.
  return 0x3000;
}

// Builds a single driver that covers every class through the ids of productFor(). Both functions
// must be given the same kind, or the devices will not match the models.
std::shared_ptr<test::FakeDriver> driverFor(Driver kind) {
  std::vector<DeviceModel> models;
  for (DeviceClass c : allClasses) {
    models.push_back({.name = rawValue(c) + " model",
                      .vendorID = 0x046D,
                      .productIDs = {productFor(c, kind)},
                      .transports = {TransportKind::usb},
                      .deviceClass = c});
  }
  auto descriptor =
      test::FakeDriver::descriptorFor(kind == Driver::full ? "fake.full" : "fake.ident", models);
  // Changed on the descriptor before the driver is built from it.
  if (kind == Driver::identificationOnly) descriptor.maturity = DriverMaturity::identificationOnly;
  return std::make_shared<test::FakeDriver>(descriptor);
}

// The id doubles as the name. The class is set on the discovered device itself, because one
// without a driver has no model to take it from.
DiscoveredDevice device(const QString& id, DeviceClass c, Driver driver, bool connected) {
  DiscoveredDevice d = test::usbDevice(id, id, productFor(c, driver), connected);
  d.deviceClass = c;
  return d;
}

QStringList ids(const AppModel::Devices& devices) {
  QStringList result;
  for (const auto& d : devices) result << d->id().rawValue();
  return result;
}

TEST(AppModel, DerivedDeviceLists) {
  struct Case {
    const char* id;
    DeviceClass deviceClass;
    Driver driver;
    bool connected;
    bool home;
  };
  // Together the rows spell out the home rule. A receiver stays off the home list even with a full
  // driver. A phone needs a full driver, and the rows of class other are not home either. The
  // remaining classes are home while connected, with or without a driver, and when away only if
  // they have a full one.
  const Case cases[] = {
      {"receiver-full", DeviceClass::receiver, Driver::full, true, false},
      {"receiver-ident", DeviceClass::receiver, Driver::identificationOnly, true, false},
      {"phone-bare", DeviceClass::phone, Driver::none, true, false},
      {"phone-full", DeviceClass::phone, Driver::full, true, true},
      {"other-bare", DeviceClass::other, Driver::none, true, false},
      {"other-ident", DeviceClass::other, Driver::identificationOnly, true, false},
      {"mouse-away-bare", DeviceClass::mouse, Driver::none, false, false},
      {"mouse-away-full", DeviceClass::mouse, Driver::full, false, true},
      {"mouse-bare", DeviceClass::mouse, Driver::none, true, true},
      {"keyboard-ident", DeviceClass::keyboard, Driver::identificationOnly, true, true},
      {"keyboard-away-ident", DeviceClass::keyboard, Driver::identificationOnly, false, false},
      {"headset-away-bare", DeviceClass::headset, Driver::none, false, false},
      {"headphones-full", DeviceClass::headphones, Driver::full, true, true},
      {"speaker-bare", DeviceClass::speaker, Driver::none, true, true},
      {"gamepad-bare", DeviceClass::gamepad, Driver::none, true, true},
      {"tablet-bare", DeviceClass::tablet, Driver::none, true, true},
  };
  test::ModelHarness h({driverFor(Driver::full), driverFor(Driver::identificationOnly)});
  h.devices.start();
  std::vector<DiscoveredDevice> list;
  // Holds pointers into the table above, which must stay in place while the map is used.
  std::map<QString, const Case*> byID;
  for (const Case& c : cases) {
    list.push_back(device(c.id, c.deviceClass, c.driver, c.connected));
    byID[c.id] = &c;
  }
  h.devices.listHID(list);
  // Confirms that each row became a device of its own; a repeated id or a dropped device would
  // make the lists below misleading.
  ASSERT_EQ(h.devices.manager->devices().size(), std::size(cases));

  // In the manager's order.
  QStringList home, other, audio;
  // The expected lists are built in the manager's order, so the comparison checks both which
  // devices are chosen and that the model keeps that order.
  for (const auto& d : h.devices.manager->devices()) {
    const Case& c = *byID.at(d->id().rawValue());
    SCOPED_TRACE(c.id);
    EXPECT_EQ(d->deviceClass(), c.deviceClass);
    (c.home ? home : other) << c.id;
    if (isAudio(c.deviceClass)) audio << c.id;
  }
  EXPECT_EQ(ids(h.model.homeDevices()), home);
  EXPECT_EQ(ids(h.model.otherDevices()), other);
  // Written out by hand because the next check uses isAudio() and could agree with a wrong answer.
  // The speaker is not part of this list, while a headset that is away and has no driver is.
  EXPECT_EQ(ids(h.model.audioDevices()), (QStringList{"headphones-full", "headset-away-bare"}));
  EXPECT_EQ(ids(h.model.audioDevices()), audio);
  // None of these drivers was given a requirement, so nothing can be blocked.
  EXPECT_TRUE(h.model.blockedRequirements().empty());
}

TEST(AppModel, BlockedRequirementsListTheDevicesWaitingForEachPermission) {
  auto needsInput = test::fakeDriver("fake.input", {0xB001, 0xB002});
  auto descriptor = needsInput->descriptor();
  // The requirement is added to a copy of the descriptor, so the driver has to be built again from
  // that copy to carry it.
  descriptor.requirements = {ConnectionRequirement::inputMonitoring};
  needsInput = std::make_shared<test::FakeDriver>(descriptor);
  auto needsBluetooth = test::fakeDriver("fake.bt", {0xB003});
  descriptor = needsBluetooth->descriptor();
  descriptor.requirements = {ConnectionRequirement::bluetooth};
  needsBluetooth = std::make_shared<test::FakeDriver>(descriptor);

  test::ModelHarness h({needsInput, needsBluetooth});
  // Denied before the manager starts, so the devices are held back from their first connection
  // attempt.
  h.devices.transports->statuses[ConnectionRequirement::inputMonitoring] = PermissionStatus::denied;
  h.devices.transports->statuses[ConnectionRequirement::bluetooth] = PermissionStatus::denied;
  h.devices.start();
  // B is listed before A, yet A is expected first below, so the result does not follow the order
  // of arrival. D matches no driver and therefore waits for no permission.
  h.devices.listHID({test::usbDevice("usb:b", "B", 0xB002), test::usbDevice("usb:a", "A", 0xB001),
                     test::usbDevice("usb:c", "C", 0xB003), test::usbDevice("usb:d", "D", 0x0001)});

  const auto blocked = h.model.blockedRequirements();
  // Stops the test here if a requirement is missing, since at() would throw below.
  ASSERT_EQ(blocked.size(), 2u);
  EXPECT_EQ(ids(blocked.at(ConnectionRequirement::inputMonitoring)), (QStringList{"usb:a", "usb:b"}));
  EXPECT_EQ(ids(blocked.at(ConnectionRequirement::bluetooth)), QStringList{"usb:c"});
}

TEST(AppModel, AnalogHeadphonesOnlyWhileSomethingIsInTheJack) {
  test::ModelHarness h({driverFor(Driver::full)});
  h.devices.start();
  // Listed as not connected: headphones on a cable can be the chosen device without a connection
  // of their own.
  h.devices.listHID({device("usb:phones", DeviceClass::headphones, Driver::full, false)});
  AudioOutputDevice speakers;
  speakers.id = "speakers";
  speakers.name = "Speakers";
  speakers.isDefault = true;
  AudioOutputDevice jack;
  jack.id = "jack";
  jack.name = "Headphones";
  jack.isHeadphoneJack = true;

  h.devices.settings.setAnalogHeadphonesID(QStringLiteral("usb:phones"));
  h.audio.setOutputs({speakers});
  // A device is chosen, but the one output is not a headphone jack, so there is no answer yet.
  EXPECT_EQ(h.model.analogHeadphonesDevice(), nullptr);
  // The speakers remain the default output. The presence of a jack is enough.
  h.audio.setOutputs({speakers, jack});
  ASSERT_NE(h.model.analogHeadphonesDevice(), nullptr);
  EXPECT_EQ(h.model.analogHeadphonesDevice()->id().rawValue(), "usb:phones");
  // An id that matches no listed device gives null, even with the jack in use.
  h.devices.settings.setAnalogHeadphonesID(QStringLiteral("usb:forgotten"));
  EXPECT_EQ(h.model.analogHeadphonesDevice(), nullptr);
  h.devices.settings.setAnalogHeadphonesID(std::nullopt);
  EXPECT_EQ(h.model.analogHeadphonesDevice(), nullptr);
}

TEST(AppModel, NavigationBetweenTabsAndDevicePages) {
  test::ModelHarness h({driverFor(Driver::full)});
  h.devices.start();
  h.devices.listHID({device("usb:1", DeviceClass::mouse, Driver::full, true),
                     device("usb:2", DeviceClass::keyboard, Driver::full, true)});
  AppModel& m = h.model;
  // Both spies count from here to the end of the test, so the totals below cover all earlier
  // steps.
  QSignalSpy tabs(&m, &AppModel::tabChanged);
  QSignalSpy paths(&m, &AppModel::devicePathChanged);

  EXPECT_EQ(m.tab(), AppTab::devices);
  m.setTab(AppTab::sound);
  // Opening a device page has to bring up the devices tab too, as the page belongs to it.
  m.show(*h.devices.device("usb:1"));
  EXPECT_EQ(m.tab(), AppTab::devices);
  EXPECT_EQ(m.devicePath(), std::vector{DeviceID("usb:1")});
  // Whatever path was open, show() leaves exactly one page.
  m.setDevicePath({DeviceID("usb:1"), DeviceID("usb:2")});
  m.show(*h.devices.device("usb:2"));
  EXPECT_EQ(m.devicePath(), std::vector{DeviceID("usb:2")});
  m.setTab(AppTab::devices);  // keeps the page
  EXPECT_EQ(m.devicePath(), std::vector{DeviceID("usb:2")});
  // Leaving the devices tab closes its pages, so coming back starts at the home list.
  m.setTab(AppTab::profiles);
  EXPECT_TRUE(m.devicePath().empty());
  // The setTab() call for the tab already shown adds nothing, and neither does switching to sound
  // while the path was still empty.
  EXPECT_EQ(tabs.count(), 3);   // sound, devices, profiles
  EXPECT_EQ(paths.count(), 4);  // [1], [1, 2], [2], []

  // A path written while another tab is up goes at the next tab write, also of the same tab.
  m.setDevicePath({DeviceID("usb:1")});
  // The path is cleared although the tab stays the same, so setTab() must not return early for an
  // equal tab. The tab signal stays silent, and its count remains 3.
  m.setTab(AppTab::profiles);
  EXPECT_TRUE(m.devicePath().empty());
  EXPECT_EQ(tabs.count(), 3);

  m.setTab(AppTab::devices);
  m.show(*h.devices.device("usb:1"));
  m.showHome();
  EXPECT_TRUE(m.devicePath().empty());

  EXPECT_EQ(fromRaw<AppTab>(u"sound"), AppTab::sound);
  // Settings is not one of the tabs, so a stored or passed text with that name gives no value
  // instead of some default.
  EXPECT_EQ(fromRaw<AppTab>(u"settings"), std::nullopt);
  EXPECT_EQ(allCases<AppTab>(), (std::vector{AppTab::devices, AppTab::sound, AppTab::profiles}));
}

// Every observed field: a different value notifies once, an equal one is stored silently.
TEST(AppModel, ObservedFieldsNotifyOnlyOnChange) {
  test::ModelHarness h;
  AppModel& m = h.model;
  QSignalSpy changed(&m, &AppModel::changed);
  QSignalSpy settingsTabs(&m, &AppModel::settingsTabChanged);
  struct Case {
    const char* field;
    std::function<void()> sameValue;
    std::function<void()> newValue;
  };
  const auto links = CommunityLinks::make(std::nullopt, QStringLiteral("https://example.org/donate"));
  // The rows run in order on one model and build on each other. The first writes a path with one
  // entry, the second writes that same path silently and then clears it. Moving or removing a row
  // can turn a new value into an equal one.
  const Case cases[] = {
      {"devicePath", [&] { m.setDevicePath({}); }, [&] { m.setDevicePath({DeviceID("x")}); }},
      {"devicePath (same list)", [&] { m.setDevicePath({DeviceID("x")}); }, [&] { m.setDevicePath({}); }},
      {"isPersistenceVolatile", [&] { m.setIsPersistenceVolatile(false); },
       [&] { m.setIsPersistenceVolatile(true); }},
      {"hotKeyFailures", [&] { m.setHotKeyFailures({}); },
       [&] {
         m.setHotKeyFailures({ZorAction::openZorvane, ZorAction::toggleMicrophone});
       }},
      {"hotKeyFailures (same set)",
       [&] {
         // The same two actions in the other order. They are held as a set, so this counts as
         // equal.
         m.setHotKeyFailures({ZorAction::toggleMicrophone, ZorAction::openZorvane});
       },
       [&] { m.setHotKeyFailures({ZorAction::openZorvane}); }},
      {"mouseScrollStatus", [&] { m.setMouseScrollStatus(MouseScrollStatus::off); },
       [&] { m.setMouseScrollStatus(MouseScrollStatus::active); }},
      {"mouseScrollingAllowed", [&] { m.setMouseScrollingAllowed(true); },
       [&] { m.setMouseScrollingAllowed(false); }},
      {"settingsTab", [&] { m.setSettingsTab(SettingsTab::general); },
       [&] { m.setSettingsTab(SettingsTab::feedback); }},
      {"community", [&] { m.setCommunity(m.community()); }, [&] { m.setCommunity(links); }},
      {"community (equal links)",
       [&] {
         // Built afresh, so equality has to come from the contents and not from sharing the same
         // object.
         m.setCommunity(CommunityLinks::make(std::nullopt, QStringLiteral("https://example.org/donate")));
       },
       [&] { m.setCommunity({}); }},
      {"onboardingAllowed", [&] { m.setOnboardingAllowed(true); }, [&] { m.setOnboardingAllowed(false); }},
      {"tab", [&] { m.setTab(AppTab::devices); }, [&] { m.setTab(AppTab::sound); }},
  };
  // Without a donation address the links could equal the empty ones, and the last community row
  // would then have no change to report.
  ASSERT_TRUE(links.donationURL);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Cleared for each row, so that a count of 1 belongs to that row alone.
    changed.clear();
    c.sameValue();
    EXPECT_EQ(changed.count(), 0);
    c.newValue();
    EXPECT_EQ(changed.count(), 1);
  }
  // This spy is not cleared in the loop, so a count of 1 also shows that the other fields do not
  // send the settings tab signal.
  EXPECT_EQ(settingsTabs.count(), 1);
  EXPECT_EQ(m.settingsTab(), SettingsTab::feedback);
}

TEST(AppModel, MouseScrollingIsAppliedOnlyWhenAllowed) {
  test::ModelHarness h;
  MouseScrollSettings settings;
  settings.speed = 2.0;
  h.devices.settings.setMouseScrolling(settings);
  // The answer the fake services give when settings are applied; the model has to take it over as
  // its own status.
  h.services.scrollStatus = MouseScrollStatus::needsAccessibility;

  h.model.setMouseScrollingAllowed(false);
  h.model.applyMouseScrolling();
  EXPECT_EQ(h.model.mouseScrollStatus(), MouseScrollStatus::off);
  // While scrolling is not allowed the services are not called at all, not even to switch it off.
  EXPECT_TRUE(h.services.calls.isEmpty());

  h.model.setMouseScrollingAllowed(true);
  h.model.applyMouseScrolling();
  EXPECT_EQ(h.model.mouseScrollStatus(), MouseScrollStatus::needsAccessibility);
  // Exactly one entry: the call made while not allowed left none behind, and the later one passed
  // on the stored settings.
  EXPECT_EQ(h.services.scrollSettings, std::vector{h.devices.settings.mouseScrolling()});
}

TEST(AppModel, OnboardingShowsWhenAllowedAndNotCompleted) {
  test::ModelHarness h;
  ZorSettings& settings = h.devices.settings;
  EXPECT_TRUE(h.model.showsOnboarding());
  // Writes the opposite value to the stored flag, so dismissing the sheet marks onboarding as
  // completed and showing it again clears that mark.
  h.model.setShowsOnboarding(false);  // the sheet was dismissed
  EXPECT_TRUE(settings.onboardingCompleted());
  EXPECT_FALSE(h.model.showsOnboarding());
  h.model.setShowsOnboarding(true);
  EXPECT_FALSE(settings.onboardingCompleted());

  h.model.setOnboardingAllowed(false);
  // Not being allowed wins over the stored flag in both of its states.
  for (bool completed : {false, true}) {
    settings.setOnboardingCompleted(completed);
    EXPECT_FALSE(h.model.showsOnboarding());
  }
}

TEST(AppModel, DevicesChangedFollowsTheListAndEveryDeviceInIt) {
  test::ModelHarness h;
  h.devices.start();
  QSignalSpy devices(&h.model, &AppModel::devicesChanged);
  h.devices.listHID({test::usbDevice("usb:1", "Mouse", 0x0001)});
  // Listing may signal more than once while the device is added and set up, so only a lower bound
  // is checked.
  EXPECT_GE(devices.count(), 1);
  // Drops the signals from listing, so that the exact count below belongs to the alias alone.
  devices.clear();
  // The list itself does not change here. The signal has to come from the model following the
  // device inside it.
  h.devices.device("usb:1")->setAlias(QStringLiteral("Desk mouse"));
  EXPECT_EQ(devices.count(), 1);
}

}  // namespace
}  // namespace zor
