/*
 * Drives the real home page widget against a scene and checks what it shows and what it changes in
 * the model. Changes to a device reach the page through a deferred refresh, so the tests change
 * something, let the event loop settle and then look. Cards, rows and banners are kept for as long
 * as their subject stays, and many checks compare widget pointers for that reason. The permission
 * tests also move a virtual clock, which paces the banners' retries.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "Support/Async.h"
#include "Support/TestClock.h"
#include "ZorFeatures/Overview/DevicesHomeView.h"
#include "ZorFeaturesTests/Overview/HomeScene.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test::Kind;
using R = ConnectionRequirement;

// Needed between a change made directly on a device and a check of the page; publish() already
// settles by itself.
void settle() {
  TestClock::settle();
}

void click(QAbstractButton* button) {
  // Guards the call below against a missing button. ASSERT leaves this helper only, so the calling
  // test goes on after the failure.
  ASSERT_NE(button, nullptr);
  button->click();
  settle();
}

// A page on screen (off screen, for the tests), as the banners' loops need.
std::unique_ptr<DevicesHomeView> shownPage(test::HomeScene& scene) {
  // With this attribute show() makes the page count as visible without putting a window on the
  // screen, so isVisible() can be true for its children. Tests that build the page without showing
  // it have to ask isVisibleTo() instead.
  auto page = std::make_unique<DevicesHomeView>(scene.model(), scene.clock());
  page->setAttribute(Qt::WA_DontShowOnScreen);
  page->resize(960, 1400);
  page->show();
  settle();
  return page;
}

// Several schedule() calls before the event loop runs end in one refresh, and none runs inside
// schedule() itself. A refresh still pending when its owner is destroyed is dropped; otherwise it
// would call into an object that is gone.
TEST(DeferredRefresh, OneRefreshPerBurstAndNoneAfterItsOwner) {
  int refreshes = 0;
  auto owner = std::make_unique<QObject>();
  auto* deferred = new DeferredRefresh(owner.get(), [&] { ++refreshes; });
  deferred->schedule();
  deferred->schedule();
  deferred->schedule();
  EXPECT_EQ(refreshes, 0);
  settle();
  EXPECT_EQ(refreshes, 1);

  // Pending at the moment the owner goes, so a count of 2 after settling would mean it still ran.
  deferred->schedule();
  owner.reset();
  settle();
  EXPECT_EQ(refreshes, 1);
}

// The title tells two empty states apart: no discovery result yet, and a result with nothing in
// it.
TEST(DevicesHomeView, PlaceholderUntilDevicesAndTitleAfterTheFirstResult) {
  test::HomeScene scene;
  DevicesHomeView page(scene.model(), scene.clock());
  EXPECT_EQ(page.placeholderTitle()->text(), u"Looking for devices…"_s);
  EXPECT_EQ(page.scaffold()->subtitleView()->text(), u"0 of 0 connected"_s);

  scene.publish();  // empty lists: a result all the same
  EXPECT_EQ(page.placeholderTitle()->text(), u"No devices yet"_s);
  EXPECT_TRUE(page.cards().empty());

  scene.add({.name = "MX Master 3S"});
  scene.publish();
  // The page is never shown in this test, so this asks whether the placeholder would be visible if
  // the page were.
  EXPECT_FALSE(page.placeholder()->isVisibleTo(&page));
  EXPECT_EQ(page.cards().size(), 1u);
  EXPECT_EQ(page.scaffold()->subtitleView()->text(), u"1 of 1 connected"_s);
}

// A refresh must update the existing widgets rather than build new ones, or hover, animations and
// open notes would be lost with them. The second half moves a device between the grid and the
// list, where the remaining card and row must still be the same objects.
TEST(DevicesHomeView, CardsAndRowsAreKeptByIdentityAndFollowTheOrder) {
  test::HomeScene scene;
  scene.add({.name = "Anywhere", .kind = Kind::mouse});
  // No driver claims this one; it gets a card through its discovered class while it is connected,
  // and moves to the other devices when it is not.
  scene.add({.name = "Basic mouse", .kind = Kind::unknown, .discoveredClass = DeviceClass::mouse});
  scene.add({.name = "Receiver", .kind = Kind::receiver});
  scene.publish();
  DevicesHomeView page(scene.model(), scene.clock());
  page.setShowsOthers(true);
  ASSERT_EQ(page.cards().size(), 2u);
  DeviceCard* anywhere = page.cards()[0];
  DeviceCard* basic = page.cards()[1];
  OtherDeviceRow* receiver = page.otherRows().at(0);
  // Serves as a mark on the widget: a newly built card would not have it.
  anywhere->setHovering(true);

  // A burst of changes: one refresh, the same widgets, the card's hover kept.
  scene.device("Anywhere")->setStatus(DriverStatus::ready());
  scene.device("Anywhere")->setBattery(test::reading(61));
  scene.device("Receiver")->setBattery(test::reading(90));
  EXPECT_EQ(anywhere->statusView()->text(), u"Inactive"_s) << "refreshes wait for the event loop";
  settle();
  EXPECT_EQ(page.cards(), (std::vector<DeviceCard*>{anywhere, basic}));
  EXPECT_EQ(page.otherRows(), (std::vector<OtherDeviceRow*>{receiver}));
  EXPECT_TRUE(anywhere->isHovering());
  EXPECT_EQ(anywhere->statusView()->text(), u"Ready"_s);
  EXPECT_EQ(anywhere->batteryView()->valueView()->text(), u"61%"_s);
  EXPECT_EQ(receiver->gaugeView()->look().text, u"90%"_s);

  // The mouse without a driver, no longer connected, moves from the grid to the other devices.
  scene.harness().devices.listHID({test::usbDevice(u"hid:Anywhere"_s, u"Anywhere"_s, 0x1001),
                                   test::usbDevice(u"hid:Basic mouse"_s, u"Basic mouse"_s, 0x3000, false),
                                   test::usbDevice(u"hid:Receiver"_s, u"Receiver"_s, 0x1005)});
  // The list handed over above uses the identifiers that add() makes, "hid:" plus the name, so the
  // manager sees the same three devices with one of them now disconnected.
  settle();
  EXPECT_EQ(page.cards(), (std::vector<DeviceCard*>{anywhere}));
  ASSERT_EQ(page.otherRows().size(), 2u);
  EXPECT_EQ(page.otherRows()[0], receiver) << "connected devices first";
  EXPECT_EQ(page.otherRows()[1]->device()->displayName(), u"Basic mouse"_s);
  EXPECT_EQ(page.otherRows()[1]->detailView()->text(), u"Logitech · 046D:3000 · Not connected"_s);
  // The divider belongs to the row above it, so the last row has none.
  EXPECT_TRUE(page.rowDivider(scene.device("Receiver")->id())->isVisibleTo(&page));
  EXPECT_FALSE(page.rowDivider(scene.device("Basic mouse")->id())->isVisibleTo(&page));
}

// Checks the start, the end and the absence of the animation. The target is set at once, with the
// new text and a level of 85, while the drawn state begins at the old value and catches up. The
// earbuds follow the same rule for each part.
TEST(DevicesHomeView, ACardsNewBatteryValueRollsInAndItsBarSpringsToTheLevel) {
  test::HomeScene scene;
  scene.add({.name = "Anywhere"});
  scene.add({.name = "Buds",
             .kind = Kind::earbuds,
             .transport = TransportKind::bluetoothClassic,
             .vendorID = 0x054C,
             .parts = BatteryParts(60, 55, 90)});
  scene.publish();
  scene.device("Anywhere")->setBattery(test::reading(80));
  // The page has to be shown, because the choice of the parts view below depends on isVisible().
  auto page = shownPage(scene);
  ASSERT_EQ(page->cards().size(), 2u);
  const auto cardOf = [&](const char* name) {
    // The list is kept in a local, since an iterator into a temporary would be left dangling.
    const auto cards = page->cards();
    // Looked up by device so that the test does not depend on the cards' order. The result is
    // dereferenced unchecked, so the card must exist; the count above sees to that.
    return *std::ranges::find(cards, scene.device(name), &DeviceCard::device);
  };
  DeviceCard* mouse = cardOf("Anywhere");
  DeviceCard* buds = cardOf("Buds");
  CardBatteryRow* battery = mouse->batteryView();
  ASSERT_EQ(battery->valueView()->text(), u"80%"_s);
  // The row has two views for the parts; the test follows whichever one is on show.
  BatteryPartsRow* parts = buds->batteryView()->partsView()->isVisible()
                               ? buds->batteryView()->partsView()
                               : buds->batteryView()->compactPartsView();
  ASSERT_TRUE(parts->isVisible());
  // A copy of the item pointers, compared after the refresh to see that the items themselves were
  // kept.
  const auto partLevels = parts->levelViews();

  // A static switch shared by everything in the process, so it is turned back on once the animated
  // part is done.
  Motion::setInstant(false);
  scene.device("Anywhere")->setBattery(test::reading(85));
  DiscoveredDevice record = scene.device("Buds")->snapshot();
  // Only the first part changes, from 60 to 59, and it is the first item that is checked for
  // rolling.
  record.osBatteryParts = BatteryParts(59, 55, 90);
  scene.device("Buds")->setSnapshot(record);
  settle();
  EXPECT_EQ(battery->valueView()->text(), u"85%"_s);
  EXPECT_TRUE(battery->valueView()->isRolling());
  EXPECT_EQ(battery->valueView()->rolledFrom(), u"80%"_s);
  EXPECT_EQ(battery->barView()->level(), 85);
  // Right after the refresh the bar has not arrived yet; a bar that jumped would already have the
  // full width for 85.
  EXPECT_LT(battery->barView()->fillWidth(), CardBattery::fillWidth(85, battery->barView()->width()))
      << "the bar springs from the old level";
  EXPECT_EQ(parts->levelViews(), partLevels) << "the earbud items are kept";
  EXPECT_EQ(partLevels[0]->rolledFrom(), u"60%"_s);
  EXPECT_EQ(partLevels[0]->text(), u"59%"_s);
  // These waits run the event loop for up to three seconds of real time and go on as soon as the
  // condition holds.
  QTRY_VERIFY_WITH_TIMEOUT(!battery->valueView()->isRolling() && !partLevels[0]->isRolling(), 3000);
  QTRY_COMPARE_WITH_TIMEOUT(battery->barView()->fillWidth(),
                            CardBattery::fillWidth(85, battery->barView()->width()), 3000);
  Motion::setInstant(true);

  scene.device("Anywhere")->setBattery(test::reading(40));
  settle();
  EXPECT_FALSE(battery->valueView()->isRolling()) << "without motion the value jumps";
  // The bar must be at its final width straight after one settle, with no wait.
  EXPECT_EQ(battery->barView()->fillWidth(), CardBattery::fillWidth(40, battery->barView()->width()));
}

// A click on a card or a row sets the model's path to exactly that device.
TEST(DevicesHomeView, CardsAndRowsOpenTheirDevice) {
  test::HomeScene scene;
  scene.add({.name = "Anywhere"});
  scene.add({.name = "Receiver", .kind = Kind::receiver});
  scene.publish();
  DevicesHomeView page(scene.model(), scene.clock());

  click(page.cardLink(scene.device("Anywhere")->id()));
  EXPECT_EQ(scene.model().devicePath(), (std::vector<DeviceID>{scene.device("Anywhere")->id()}));

  // Cleared so that the check below cannot be met by what the card's click left behind.
  scene.model().setDevicePath({});
  // A closed list has no rows, so there would be no link to click.
  page.setShowsOthers(true);
  click(page.rowLink(scene.device("Receiver")->id()));
  EXPECT_EQ(scene.model().devicePath(), (std::vector<DeviceID>{scene.device("Receiver")->id()}));
}

// The section appears with the first other device but stays closed, and its rows are only built
// when it is opened and go again when it is closed. The count is readable in both states, also as
// the button's accessible description.
TEST(DevicesHomeView, OtherDevicesListStartsClosedAndShowsItsCount) {
  test::HomeScene scene;
  scene.add({.name = "Anywhere"});
  scene.publish();
  DevicesHomeView page(scene.model(), scene.clock());
  EXPECT_FALSE(page.otherDevicesSection()->isVisibleTo(&page)) << "no other devices, no section";

  scene.add({.name = "Receiver", .kind = Kind::receiver});
  scene.publish();
  EXPECT_TRUE(page.otherDevicesSection()->isVisibleTo(&page));
  EXPECT_EQ(page.presentation().otherCount, u"1"_s);
  EXPECT_EQ(page.otherDevicesButton()->accessibleDescription(), u"1"_s);
  EXPECT_FALSE(page.showsOthers());
  EXPECT_TRUE(page.otherRows().empty());

  click(page.otherDevicesButton());
  EXPECT_TRUE(page.showsOthers());
  ASSERT_EQ(page.otherRows().size(), 1u);
  EXPECT_FALSE(page.rowDivider(scene.device("Receiver")->id())->isVisibleTo(&page)) << "one row, no divider";
  click(page.otherDevicesButton());
  EXPECT_TRUE(page.otherRows().empty());
}

// Follows one disconnected pair through the jack: plugged in with nobody named, named through the
// menu, then unplugged. Naming it removes the jack card and turns the pair's own card into the one
// for the jack.
TEST(DevicesHomeView, HeadphoneJackCardAndAssignment) {
  test::HomeScene scene;
  scene.add({.name = "WH-1000XM5",
             .kind = Kind::headphones,
             .connected = false,
             .transport = TransportKind::bluetoothClassic,
             .vendorID = 0x054C});
  scene.publish();
  scene.setJack(u"Headphones"_s);
  DevicesHomeView page(scene.model(), scene.clock());
  const auto pair = scene.device("WH-1000XM5");

  // Plugged in, nobody named: the jack card comes after the device cards.
  ASSERT_NE(page.jackCard(), nullptr);
  EXPECT_EQ(page.jackCard()->outputNameView()->text(), u"Headphones"_s);
  // The menu belongs to the jack card, which goes once a pair is chosen, so this pointer is not
  // used after that.
  AnalogHeadphonesMenu* menu = page.jackCard()->menu();
  EXPECT_EQ(menu->presentation().label, u"Which headphones?"_s);
  EXPECT_TRUE(menu->dropdown()->isEnabled());
  ASSERT_EQ(menu->presentation().items.size(), 1u) << "a disconnected pair is offered too";
  EXPECT_FALSE(menu->presentation().offersClear);

  menu->choose(pair->id());
  settle();
  EXPECT_EQ(scene.model().settings().analogHeadphonesID(), pair->id().rawValue());
  EXPECT_EQ(page.jackCard(), nullptr);
  ASSERT_EQ(page.cards().size(), 1u);
  // The same card is checked again after unplugging, which works because cards are kept for as
  // long as their device is on the page.
  const DeviceCard* card = page.cards()[0];
  EXPECT_EQ(card->subtitleView()->text(), u"Headphone jack · audio only"_s);
  EXPECT_EQ(card->statusView()->text(), u"Controls need Bluetooth"_s);
  EXPECT_EQ(card->batteryView()->noteView()->text(), u"Battery is read over Bluetooth"_s);
  EXPECT_TRUE(card->dotView()->isConnected());
  EXPECT_TRUE(card->artworkView()->isConnected()) << "in colour on the jack";
  // The dot and the artwork show the pair as connected on the jack, but the count does not include
  // it, as it has no connection of its own.
  EXPECT_EQ(page.scaffold()->subtitleView()->text(), u"0 of 1 connected"_s);

  // Unplugged: the card is an ordinary disconnected one, the name is kept for next time.
  scene.setJack(std::nullopt);
  settle();
  EXPECT_EQ(card->subtitleView()->text(), u"Sony · Not connected"_s);
  EXPECT_FALSE(card->dotView()->isConnected());
  EXPECT_FALSE(card->artworkView()->isConnected());
  // Unplugging changes what the card shows and leaves the stored choice alone.
  EXPECT_EQ(scene.model().settings().analogHeadphonesID(), pair->id().rawValue());
}

// The stored identifier matches no device, so the page behaves as if no headphones were named and
// shows the jack card. With no audio device to offer, the dropdown is disabled, yet clearing must
// remain possible or the old name could never be removed.
TEST(DevicesHomeView, AStaleJackNameCanStillBeCleared) {
  test::HomeScene scene;
  scene.publish();
  scene.setJack(u"Headphones"_s);
  scene.model().settings().setAnalogHeadphonesID(u"bt:forgotten"_s);
  DevicesHomeView page(scene.model(), scene.clock());

  ASSERT_NE(page.jackCard(), nullptr) << "a name nobody knows is no name";
  AnalogHeadphonesMenu* menu = page.jackCard()->menu();
  EXPECT_EQ(menu->presentation().label, u"Which headphones?"_s);
  EXPECT_FALSE(menu->dropdown()->isEnabled()) << "no headphones to offer";
  EXPECT_TRUE(menu->presentation().offersClear);
  menu->choose(std::nullopt);
  // Read without settling, because the setting changes at once and only the page's refresh is
  // deferred.
  EXPECT_EQ(scene.model().settings().analogHeadphonesID(), std::nullopt);

  click(page.jackCard()->equalizerButton());
  EXPECT_EQ(scene.model().tab(), AppTab::sound);
}

// ---- Permission banners -------------------------------------------------------------------------

TEST(PermissionBannersView, RetriesUntilThePermissionIsGrantedThenGoes) {
  // Sessions are on, so the driver itself asks the fake transport for the permission and ends up
  // waiting; the other kind of test sets that status by hand.
  test::HomeScene scene(true);
  // Set before publish(), because the device is already waiting by the time that call returns.
  scene.transports().statuses[R::bluetooth] = PermissionStatus::denied;
  scene.add({.name = "WH-1000XM5",
             .kind = Kind::headphones,
             .transport = TransportKind::bluetoothClassic,
             .vendorID = 0x054C});
  scene.publish();
  const auto pair = scene.device("WH-1000XM5");
  ASSERT_EQ(pair->status(), DriverStatus::waitingForPermission(R::bluetooth));
  auto page = shownPage(scene);
  ASSERT_EQ(page->banners()->banners().size(), 1u);
  PermissionBanner* banner = page->banners()->banners()[0];
  EXPECT_TRUE(banner->isRetrying());
  EXPECT_EQ(page->cards()[0]->statusView()->text(), u"Needs permission"_s);

  // One retry interval passes with the permission still denied, so the device must go on waiting.
  scene.clock().advance(2s);
  EXPECT_EQ(pair->status(), DriverStatus::waitingForPermission(R::bluetooth)) << "still denied";

  // The user switches it on in the settings; the next retry finds it.
  scene.transports().statuses[R::bluetooth] = PermissionStatus::granted;
  scene.clock().advance(1s);
  // Granting alone changes nothing. Retries come two seconds apart, so one second after the last
  // one the device is still waiting, and the next second brings the retry that succeeds.
  EXPECT_FALSE(pair->status().isReady());
  scene.clock().advance(1s);
  settle();
  EXPECT_TRUE(pair->status().isReady());
  EXPECT_TRUE(page->banners()->banners().empty());
  // With no banner left the whole banner area is hidden, not just emptied.
  EXPECT_FALSE(page->banners()->isVisibleTo(page.get()));
  scene.clock().advance(10s);  // nothing runs through the banner that went
}

// When a request ends in a refusal, the banner opens the settings and explains this in a note. The
// note lives in the banner, so it survives another device joining only if the banner itself is
// kept.
TEST(PermissionBannersView, AskingAgainAfterADeclineOpensTheSettingsAndKeepsTheNote) {
  test::HomeScene scene(true);
  scene.transports().statuses[R::bluetooth] = PermissionStatus::denied;
  // The status the fake reports once access has been requested; here the request changes nothing.
  scene.transports().afterRequest[R::bluetooth] = PermissionStatus::denied;
  scene.add({.name = "WH-1000XM5",
             .kind = Kind::headphones,
             .transport = TransportKind::bluetoothClassic,
             .vendorID = 0x054C});
  scene.publish();
  auto page = shownPage(scene);
  PermissionBanner* banner = page->banners()->banners().at(0);
  EXPECT_EQ(banner->titleView()->text(), u"Allow Bluetooth to control WH-1000XM5"_s);
  EXPECT_FALSE(banner->feedbackView()->isVisibleTo(banner));

  click(banner->button(PermissionBanner::Button::askAgain));
  // Comparing the whole list also checks that one click makes one request, and the next line that
  // it opens the settings once.
  EXPECT_EQ(scene.transports().accessRequests, std::vector<R>{R::bluetooth});
  EXPECT_EQ(scene.services().settingsOpened, std::vector<R>{R::bluetooth});
  EXPECT_TRUE(banner->feedbackView()->isVisibleTo(banner));
  EXPECT_EQ(banner->feedbackView()->textView()->text(),
            u"Linux does not ask for this. The Bluetooth settings are open: switch it on."_s);

  // A second pair starts waiting: the same banner names both and keeps its note.
  scene.add({.name = "WF-1000XM5",
             .kind = Kind::earbuds,
             .transport = TransportKind::bluetoothClassic,
             .vendorID = 0x054C});
  scene.publish();
  settle();
  // The same pointer, so the banner was updated in place rather than replaced by one for two
  // devices.
  ASSERT_EQ(page->banners()->banners(), std::vector<PermissionBanner*>{banner});
  // The names are sorted, so the pair added last comes first in the title.
  EXPECT_EQ(banner->titleView()->text(), u"Allow Bluetooth to control WF-1000XM5, WH-1000XM5"_s);
  EXPECT_TRUE(banner->feedback().has_value());
}

TEST(PermissionBannersView, AGrantedRequestLeavesNoNote) {
  test::HomeScene scene(true);
  // Not yet decided, unlike the denied state of the tests above, and the request below ends in a
  // grant.
  scene.transports().statuses[R::bluetooth] = PermissionStatus::notDetermined;
  scene.add({.name = "WH-1000XM5",
             .kind = Kind::headphones,
             .transport = TransportKind::bluetoothClassic,
             .vendorID = 0x054C});
  scene.publish();
  auto page = shownPage(scene);
  PermissionBanner* banner = page->banners()->banners().at(0);
  // The request is awaited directly instead of clicked, so that it has finished before the results
  // are checked.
  test::await(banner->request());
  settle();
  // A grant needs no detour, so the settings stay closed.
  EXPECT_TRUE(scene.services().settingsOpened.empty());
  EXPECT_TRUE(scene.device("WH-1000XM5")->status().isReady());
  EXPECT_TRUE(page->banners()->banners().empty());
}

// Sessions are off and both statuses are set by hand, which allows a state with two different
// requirements at once. Each requirement gets its own banner.
TEST(PermissionBannersView, InputMonitoringButtonsAndADeviceThatMustBeConnected) {
  test::HomeScene scene;
  scene.add({.name = "MX Vertical"});
  scene.add({.name = "MX Keys Mini",
             .kind = Kind::keyboard,
             .connected = false,
             .transport = TransportKind::bluetoothLE});
  scene.publish();
  scene.device("MX Vertical")->setStatus(DriverStatus::waitingForPermission(R::inputMonitoring));
  scene.device("MX Keys Mini")->setStatus(DriverStatus::waitingForPermission(R::deviceConnected));
  auto page = shownPage(scene);
  const auto banners = page->banners()->banners();
  ASSERT_EQ(banners.size(), 2u);

  // Being connected is no permission: the explanation alone, nothing to ask for, no note.
  PermissionBanner* connect = banners[0];
  EXPECT_EQ(connect->titleView()->text(), u"Connect MX Keys Mini"_s);
  for (auto b : {PermissionBanner::Button::openSystemSettings, PermissionBanner::Button::askAgain}) {
    EXPECT_EQ(connect->button(b), nullptr);
  }
  EXPECT_FALSE(connect->feedbackView()->isVisibleTo(connect));
  EXPECT_EQ(page->cards()[1]->statusView()->text(), u"Not connected"_s);
  // Waiting for a connection shows no lock on the card, unlike waiting for a permission.
  EXPECT_FALSE(page->cards()[1]->statusSymbolView()->isVisibleTo(page.get()));

  PermissionBanner* input = banners[1];
  EXPECT_EQ(input->stepsView()->layout()->count(), 2);
  EXPECT_EQ(input->button(PermissionBanner::Button::showInFinder), nullptr) << "a signed build";
  click(input->button(PermissionBanner::Button::openSystemSettings));
  click(input->button(PermissionBanner::Button::quitAndReopen));
  // Holds one entry after two clicks: the first button opens the settings, while the second asks
  // the services for a relaunch and opens nothing.
  EXPECT_EQ(scene.services().settingsOpened, std::vector<R>{R::inputMonitoring});
  EXPECT_TRUE(scene.services().calls.contains(u"relaunch"_s));
}

}  // namespace
}  // namespace zor
