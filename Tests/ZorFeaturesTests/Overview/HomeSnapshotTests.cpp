/*
 * Renders the home page in each look from scenes built beforehand, and checks a few texts and
 * pixels in every render. forEveryLook() gets a name, a function that makes a new page, and a
 * function that probes the finished image. The scene is set up once and must outlive the pages,
 * which read its model. Devices have to be published before their status and battery are set,
 * because device() finds nothing until then.
 */
#include <gtest/gtest.h>

#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Overview/DevicesHomeView.h"
#include "ZorFeaturesTests/Overview/HomeScene.h"

// Renders of the devices home page in every look, written to <build>/Snapshots/DevicesHome/…, with
// a few pixel probes that catch a theme that breaks.

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using test::Kind;
using Charging = BatteryReading::ChargingState;

constexpr QSize pageSize{960, 1180};

// The page refers to the scene's model and clock, so it must not outlive the scene. Opening the
// other devices is needed for their rows to exist at all.
std::unique_ptr<DevicesHomeView> page(test::HomeScene& scene, bool othersOpen = false) {
  auto view = std::make_unique<DevicesHomeView>(scene.model(), scene.clock());
  view->setShowsOthers(othersOpen);
  view->resize(pageSize);
  return view;
}

// The centre of `widget` in the page's coordinates.
QPointF centreIn(const QWidget& page, const QWidget& widget) {
  return QRectF(widget.mapTo(&page, QPoint(0, 0)), QSizeF(widget.size())).center();
}

// Nothing is published, so the page has no discovery result yet and the title still says it is
// looking.
TEST(DevicesHomeSnapshot, LookingForDevices) {
  test::HomeScene scene;
  test::forEveryLook(
      u"DevicesHome/empty"_s, [&] { return page(scene); },
      [](const test::Look& look, QWidget& widget, const QImage& image) {
        // The cast is unchecked and relies on the factory above returning a DevicesHomeView.
        auto& home = static_cast<DevicesHomeView&>(widget);
        EXPECT_EQ(home.placeholderTitle()->text(), u"Looking for devices…"_s);
        EXPECT_TRUE(home.placeholder()->isVisible());
        // The page's canvas behind the placeholder.
        EXPECT_TRUE(test::near(test::pixel(image, {20, 600}), look.color(Zor::canvas)));
      });
}

// Six devices give four cards and two other rows: the receiver and the phone go to the list below.
// Three of the four cards are connected, as "Lift" is not; it keeps its card because a driver
// claims it.
TEST(DevicesHomeSnapshot, FourDevicesOfDifferentKindsAndStates) {
  test::HomeScene scene;
  scene.add({.name = "MX Master 3S", .kind = Kind::mouse, .transport = TransportKind::wirelessReceiver});
  scene.add({.name = "MX Keys", .kind = Kind::keyboard, .transport = TransportKind::bluetoothLE});
  scene.add({.name = "WF-1000XM5",
             .kind = Kind::earbuds,
             .transport = TransportKind::bluetoothClassic,
             .vendorID = 0x054C,
             .parts = BatteryParts(60, 55, 15)});
  scene.add(
      {.name = "Lift", .kind = Kind::mouse, .connected = false, .transport = TransportKind::bluetoothLE});
  scene.add({.name = "Unifying Receiver", .kind = Kind::receiver});
  scene.add({.name = "iPhone",
             .kind = Kind::unknown,
             .transport = TransportKind::bluetoothClassic,
             .vendorID = 0x004C,
             .discoveredClass = DeviceClass::phone});
  scene.publish();
  scene.device("MX Master 3S")->setStatus(DriverStatus::ready());
  scene.device("MX Master 3S")->setBattery(test::reading(82));
  scene.device("MX Keys")->setStatus(DriverStatus::connecting());
  scene.device("MX Keys")->setBattery(test::reading(45, Charging::charging));
  // The reason given here does not reach the card, which shows a fixed sentence instead.
  scene.device("WF-1000XM5")->setStatus(DriverStatus::failed(u"The device did not answer."_s));
  // A reading with a level but no percentage, the case where the card shows "Good" and half a bar.
  scene.device("Lift")->setBattery(
      test::reading(std::nullopt, Charging::discharging, BatteryReading::CoarseLevel::good));
  scene.device("iPhone")->setBattery(test::reading(64));

  test::forEveryLook(
      u"DevicesHome/four-devices"_s, [&] { return page(scene, true); },
      [](const test::Look& look, QWidget& widget, const QImage& image) {
        auto& home = static_cast<DevicesHomeView&>(widget);
        // Leaves only this probe function, so the other looks are still checked; the index used
        // further down needs at least three cards.
        ASSERT_EQ(home.cards().size(), 4u);
        EXPECT_EQ(home.scaffold()->subtitleView()->text(), u"3 of 4 connected"_s);
        EXPECT_EQ(home.otherRows().size(), 2u);
        // Each card shows its own surface, in every look.
        for (DeviceCard* card : home.cards()) {
          // A spot near the card's left edge, given in the card's own coordinates and mapped to
          // the page, because the image covers the whole page.
          const QPointF corner = QPointF(card->mapTo(&home, QPoint(6, 170)));
          EXPECT_TRUE(test::near(test::pixel(image, corner), look.color(Zor::surface), 3))
              << card->device()->displayName().toStdString();
        }
        // The failed card's status in the danger colour.
        const DeviceCard* failed = home.cards()[2];
        // The third card is "WF-1000XM5", the one set to failed above.
        EXPECT_EQ(failed->statusView()->text(), u"Could not talk to the device"_s);
        EXPECT_EQ(failed->statusView()->color(), Zor::danger);
        (void)centreIn;
      });
}

// Four waiting devices make three banners, since the two mice wait for the same requirement and
// share one. Its title lists them by name, so "MX Anywhere 3" comes first although it was added
// second.
TEST(DevicesHomeSnapshot, BannersJackAndWarning) {
  test::HomeScene scene;
  scene.add({.name = "MX Vertical", .kind = Kind::mouse});
  scene.add({.name = "MX Anywhere 3", .kind = Kind::mouse});
  scene.add({.name = "WH-1000XM5",
             .kind = Kind::headphones,
             .transport = TransportKind::bluetoothClassic,
             .vendorID = 0x054C});
  scene.add({.name = "MX Keys Mini",
             .kind = Kind::keyboard,
             .connected = false,
             .transport = TransportKind::bluetoothLE});
  scene.publish();
  scene.model().setIsPersistenceVolatile(true);
  // No headphones have been assigned, which is why the jack card shows, even with a pair among the
  // devices.
  scene.setJack(u"Headphones"_s);
  for (const char* name : {"MX Vertical", "MX Anywhere 3"}) {
    scene.device(name)->setStatus(DriverStatus::waitingForPermission(ConnectionRequirement::inputMonitoring));
  }
  scene.device("WH-1000XM5")->setStatus(DriverStatus::waitingForPermission(ConnectionRequirement::bluetooth));
  scene.device("WH-1000XM5")->setBattery(test::reading(30));
  scene.device("MX Keys Mini")
      ->setStatus(DriverStatus::waitingForPermission(ConnectionRequirement::deviceConnected));

  test::forEveryLook(
      u"DevicesHome/banners"_s,
      [&] {
        auto view = page(scene);
        // Replaces the size that page() set with a taller one.
        view->resize(pageSize.width(), 1900);
        return view;
      },
      [](const test::Look& look, QWidget& widget, const QImage& image) {
        auto& home = static_cast<DevicesHomeView&>(widget);
        const auto banners = home.banners()->banners();
        ASSERT_EQ(banners.size(), 3u);
        EXPECT_EQ(banners[0]->requirement(), ConnectionRequirement::bluetooth);
        EXPECT_EQ(banners[2]->titleView()->text(),
                  u"Allow Input Monitoring to control MX Anywhere 3, MX Vertical"_s);
        ASSERT_NE(home.jackCard(), nullptr);
        EXPECT_TRUE(home.persistenceWarning()->isVisible());
        // The banner's warning border, over the card's surface.
        const PermissionBanner* banner = banners[0];
        // The middle of the banner's top edge, half a point down, so the probe lands on the border
        // line.
        const QPointF edge = QPointF(banner->mapTo(&home, QPoint(banner->width() / 2, 0))) + QPointF(0, 0.5);
        // Only a difference from the plain surface is asked for; a border that was not drawn would
        // match the surface and fail.
        EXPECT_FALSE(test::near(test::pixel(image, edge), look.color(Zor::surface), 3));
      });
}

}  // namespace
}  // namespace zor
