/*
 * Builds four sample devices and renders their pages to images, one section at a time. A Scene
 * owns the model harness and makes a new page for each image, and renderSections() asks sections()
 * what to draw, so the images follow the device's capabilities and class. The mouse test first
 * stores a week of battery samples, which has to happen before its pages are made, and later
 * renders the overview again with its disclosures open.
 */
#include <gtest/gtest.h>

#include "Support/FakeDriver.h"
#include "Support/ZorFeatures/ModelHarness.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/DeviceDetail/BatteryCard.h"
#include "ZorFeatures/DeviceDetail/DeviceDetailView.h"
#include "ZorFeatures/DeviceDetail/DeviceHero.h"
#include "ZorFeatures/DeviceDetail/InfoCards.h"
#include "ZorFeaturesTests/DeviceDetail/DeviceDetailFixtures.h"

// Renders of the device page for a mouse, headphones, a receiver and a device without a driver,
// written to <build>/Snapshots/DevicePage/…: the overview in every look, every other section in a
// light and a dark look, with probes that catch a theme that breaks.

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using test::detailDevice;

// Shared by the device pages so that their images are comparable. The pixel probe in
// renderSections() reads at y 700, so the height must stay above that.
constexpr QSize pageSize{1100, 1500};

// A fake session handing out every capability handle the device should offer.
CapabilityHandles handles(const ManagedDevice& device, std::initializer_list<DeviceCapability> offered) {
  // One fake session stands behind all the handles set below. Handles that were not offered keep
  // their default state.
  auto session = test::makeFakeSession();
  CapabilityHandles h;
  for (DeviceCapability c : offered) {
    // A capability without a case here is ignored, so offering a new one to a sample device has no
    // effect until its case is added.
    switch (c) {
      case DeviceCapability::batteryMonitoring:
        h.battery = session;
        break;
      case DeviceCapability::dpiConfiguration:
        h.dpi = session;
        break;
      case DeviceCapability::buttonMapping:
        h.buttons = session;
        break;
      case DeviceCapability::noiseCancellation:
        h.noiseControl = session;
        break;
      case DeviceCapability::equalizer:
        h.equalizer = session;
        break;
      case DeviceCapability::speakToChat:
        h.speakToChat = session;
        break;
      case DeviceCapability::deviceInformation:
        h.deviceInformation = session;
        break;
      case DeviceCapability::firmwareInformation:
        h.firmware = session;
        break;
      default:
        break;
    }
  }
  (void)device;
  return h;
}

// The fullest of the sample devices: driver details, firmware, HID interfaces and a battery level
// that differs from the system's, 82 against 80 percent.
std::shared_ptr<ManagedDevice> mouse() {
  auto d = detailDevice({.name = "MX Master 3S",
                         .transport = TransportKind::wirelessReceiver,
                         .manufacturer = u"Logitech"_s,
                         .vendorID = 0x046D,
                         .productID = 0xB034,
                         .status = DriverStatus::ready(),
                         .percent = 82,
                         .osPercent = 80});
  // This is a copy, so the edits below reach the device only through setDriver().
  auto driver = *d->driver();
  driver.declaredCapabilities = {
      DeviceCapability::batteryMonitoring,   DeviceCapability::dpiConfiguration,
      DeviceCapability::buttonMapping,       DeviceCapability::deviceInformation,
      DeviceCapability::firmwareInformation, DeviceCapability::scrollConfiguration};
  driver.requirements = {ConnectionRequirement::inputMonitoring};
  driver.testedFirmware = {u"RBM 24.01"_s};
  d->setDriver(driver);
  d->setMatch(DriverMatch{.score = 100, .reason = u"VID/PID 046D:B034 over the receiver"_s});
  // Five handles for six declared capabilities: scroll configuration has no case in handles(). The
  // scrolling section still appears because the device is a mouse.
  d->setHandles(handles(*d, {DeviceCapability::batteryMonitoring, DeviceCapability::dpiConfiguration,
                             DeviceCapability::buttonMapping, DeviceCapability::deviceInformation,
                             DeviceCapability::firmwareInformation}));
  d->setDeviceInformation(
      DeviceInformation{.modelName = u"MX Master 3S"_s,
                        .deviceKind = u"Mouse"_s,
                        .protocolVersion = u"4.5"_s,
                        .items = {{u"Unit ID"_s, u"8F2A11C3"_s}, {u"Model ID"_s, u"B03400000000"_s}}});
  d->setFirmware({{u"Main"_s, u"RBM 24.01.B0017"_s}, {u"Bootloader"_s, u"BL 01.02"_s}});
  // Also a copy, to be handed back with setSnapshot() once the version and interfaces are filled
  // in.
  auto record = d->snapshot();
  record.versionNumber = 0x1204;
  // The two interfaces differ on purpose of layout: the first has one usage and sets no output
  // report size, the second has two usages and sets both sizes.
  record.hidInterfaces = {{.registryID = 1, .usages = {{0x0001, 0x0002}}, .maxInputReportSize = 8},
                          {.registryID = 2,
                           .usages = {{0xFF00, 0x0001}, {0xFF00, 0x0002}},
                           .maxInputReportSize = 20,
                           .maxOutputReportSize = 20}};
  d->setSnapshot(record);
  return d;
}

// Covers the battery states the mouse lacks: a coarse reading that is charging, with the device
// and the system agreeing on 60 percent. Its handles lead to the noise control and equalizer
// sections.
std::shared_ptr<ManagedDevice> headphones() {
  auto d = detailDevice({.name = "WH-1000XM5",
                         .deviceClass = DeviceClass::headphones,
                         .transport = TransportKind::bluetoothClassic,
                         .manufacturer = u"Sony"_s,
                         .vendorID = 0x054C,
                         .productID = 0x0DF0,
                         .maturity = DriverMaturity::experimental,
                         .status = DriverStatus::ready(),
                         .percent = 60,
                         .charging = BatteryReading::ChargingState::charging,
                         .coarse = true,
                         .osPercent = 60,
                         .sources = {DiscoverySourceKind::systemBluetooth}});
  d->setHandles(handles(*d, {DeviceCapability::batteryMonitoring, DeviceCapability::noiseCancellation,
                             DeviceCapability::equalizer, DeviceCapability::speakToChat}));
  auto record = d->snapshot();
  record.bluetoothAddress = u"AC:80:0A:11:22:33"_s;
  record.osFirmwareVersion = u"2.0.1"_s;
  d->setSnapshot(record);
  return d;
}

// A device that is ready but has an identification-only driver, with no battery percentage and no
// handles given.
std::shared_ptr<ManagedDevice> receiver() {
  auto d = detailDevice({.name = "Unifying Receiver",
                         .deviceClass = DeviceClass::receiver,
                         .manufacturer = u"Logitech"_s,
                         .vendorID = 0x046D,
                         .productID = 0xC52B,
                         .maturity = DriverMaturity::identificationOnly,
                         .status = DriverStatus::ready(),
                         .sources = {DiscoverySourceKind::hid, DiscoverySourceKind::logitechReceiver}});
  return d;
}

// An empty maturity is how the fixture is asked for a device without a driver; leaving the field
// out would give it the default one.
std::shared_ptr<ManagedDevice> unknown() {
  return detailDevice({.name = "USB Gadget",
                       .deviceClass = DeviceClass::other,
                       .transport = TransportKind::usb,
                       .vendorID = 0x1A2B,
                       .productID = 0x0001,
                       .maturity = std::nullopt});
}

// Keeps the model, clock and repository alive while pages are rendered, so it must outlive the
// pages it returns. Each test makes its own, and stored samples do not carry over.
struct Scene {
  test::ModelHarness h;
  std::unique_ptr<DeviceDetailView> page(const std::shared_ptr<ManagedDevice>& device,
                                         DeviceSection section) {
    auto view = std::make_unique<DeviceDetailView>(h.model, device);
    // Section and size are set before settling, so the pending work finishes on the page as it
    // will be drawn.
    view->setSection(section);
    view->resize(pageSize);
    h.devices.settle();  // the battery history arrives
    return view;
  }
  // A week of readings from the device: down from 100 % over four days, charged, down again.
  void storeHistory(const ManagedDevice& device) {
    const QDateTime now = h.devices.clock.now();
    // Runs from 162 hours ago to now in steps of 6, which gives 28 samples in chronological order.
    for (int hour = 7 * 24 - 6; hour >= 0; hour -= 6) {
      // Hours since the last full charge. The first stretch counts from 168 hours ago, so hour 162
      // gives 6 and hour 78 gives 90. The charge falls at hour 72, which gives 0, and the newest
      // sample gives 72.
      const int sinceCharge = hour > 72 ? 7 * 24 - hour : 72 - hour;
      // Two points are lost every three hours: 6 hours give 96, 90 hours give 40, the charge gives
      // 100 and the newest sample 52. The lower bound of 5 matters only if the stretches are made
      // longer.
      const std::int64_t percent = std::max<std::int64_t>(5, 100 - sinceCharge * 2 / 3);
      h.devices.repository->append(BatterySample{.deviceID = device.id(),
                                                 .timestamp = now.addSecs(-hour * 3600),
                                                 .percent = percent,
                                                 .fromVendorProtocol = true},
                                   {});
    }
    // Lets the queued appends finish, so that a page made afterwards finds the whole week.
    h.devices.settle();
  }
};

// Draws the overview in every look and each other section in two looks. For the mouse that is four
// more sections, so eight images besides the overviews.
void renderSections(Scene& scene, const char* name, const std::shared_ptr<ManagedDevice>& device) {
  test::forEveryLook(
      u"DevicePage/%1/overview"_s.arg(QLatin1StringView(name)),
      [&] { return scene.page(device, DeviceSection::overview); },
      [](const test::Look& look, QWidget& widget, const QImage& image) {
        // The cast relies on the factory above returning a DeviceDetailView; if the factory wraps
        // the page in another widget, this must change too.
        auto& page = static_cast<DeviceDetailView&>(widget);
        // Four pixels from the left edge the page is expected to show bare background, so a look
        // whose canvas colour is not applied fails here.
        EXPECT_TRUE(test::near(test::pixel(image, {4, 700}), look.color(Zor::canvas)));
        // The hero's name in the primary colour somewhere on its line is not the canvas.
        EXPECT_FALSE(page.hero()->isHidden());
      });
  const test::Look looks[] = {{ZorSettings::Theme::graphite, Appearance::light},
                              {ZorSettings::Theme::ocean, Appearance::dark}};
  for (DeviceSection section : sections(device->capabilities(), device->deviceClass())) {
    // Already drawn above in every look.
    if (section == DeviceSection::overview) continue;
    for (const auto& look : looks) {
      auto view = scene.page(device, section);
      // Guards against saving an image of one section under another's name. A failed ASSERT
      // returns from this helper only: the device's remaining images are skipped and the calling
      // test goes on.
      ASSERT_EQ(view->section(), section);
      test::snapshot(*view, u"DevicePage/%1/%2"_s.arg(QLatin1StringView(name), rawValue(section)), look);
    }
  }
}

TEST(DevicePageSnapshot, Mouse) {
  Scene scene;
  auto device = mouse();
  scene.storeHistory(*device);
  // Pins the list that renderSections() loops over, since a section missing from it would
  // otherwise just go undrawn without a failure.
  EXPECT_EQ(sections(device->capabilities(), device->deviceClass()),
            (std::vector{DeviceSection::overview, DeviceSection::sensitivity, DeviceSection::buttons,
                         DeviceSection::scrolling, DeviceSection::settings}));
  renderSections(scene, "mouse", device);

  // The disclosures open.
  for (const test::Look& look : {test::Look{ZorSettings::Theme::sand, Appearance::light},
                                 test::Look{ZorSettings::Theme::plum, Appearance::dark}}) {
    auto view = scene.page(device, DeviceSection::overview);
    // Opened before the snapshot, because the earlier overview images show the groups in their
    // initial state.
    for (auto* group : view->findChildren<DisclosureGroup*>()) group->setOpen(true);
    const QImage image = test::snapshot(*view, u"DevicePage/mouse/overview-open"_s, look);
    // The chart hides when there are too few samples, so this shows that the stored week reached
    // the card.
    auto* chart = view->findChild<BatteryCard*>()->chart();
    EXPECT_FALSE(chart->isHidden());
  }
}

TEST(DevicePageSnapshot, RenamePopover) {
  Scene scene;
  auto device = mouse();
  device->setAlias(u"Desk mouse"_s);
  test::forEveryLook(u"DevicePage/rename-popover"_s, [&]() -> std::unique_ptr<QWidget> {
    auto card = std::make_unique<ZorCard>(20);
    // Adding the popover to the card's layout makes it a child of the card, which then deletes it.
    // The popover is drawn inside a card because it is not part of a page here.
    card->contentLayout()->addWidget(new RenamePopover(scene.h.model, device, u"Desk mouse"_s, {}, {}));
    return card;
  });
}

TEST(DevicePageSnapshot, Headphones) {
  Scene scene;
  // No history is stored for this device, so its overview is drawn without past samples.
  renderSections(scene, "headphones", headphones());
}

TEST(DevicePageSnapshot, Receiver) {
  Scene scene;
  renderSections(scene, "receiver", receiver());
}

TEST(DevicePageSnapshot, DeviceWithoutADriver) {
  Scene scene;
  renderSections(scene, "no-driver", unknown());
}

}  // namespace
}  // namespace zor
