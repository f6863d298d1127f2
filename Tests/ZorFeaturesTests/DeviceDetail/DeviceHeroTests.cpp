/*
 * Tests the hero at the top of the device page in two layers. The plain functions that choose its
 * eyebrow, pills, actions and trimmed name run over tables of fixture devices. The widget itself
 * is then clicked, renamed and given new readings, partly on a real manager with a fake driver
 * where an action has to reach the device. The last tests also cover the battery card and the
 * other-device row, because they show the same readings and must animate them alike.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "Support/ZorFeatures/ModelHarness.h"
#include "ZorFeatures/DeviceDetail/BatteryCard.h"
#include "ZorFeatures/DeviceDetail/DeviceHero.h"
#include "ZorFeatures/Overview/OtherDeviceRow.h"
#include "ZorFeaturesTests/DeviceDetail/DeviceDetailFixtures.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using test::detailDevice;
using A = HeroActions;

// The first occurrence stays in its place and later ones are dropped: 3, 1, 3, 2, 1 becomes 3, 1,
// 2. The result is not sorted.
TEST(HeroPresentation, Uniqued) {
  EXPECT_EQ(uniqued(std::vector<int>{}), std::vector<int>{});
  EXPECT_EQ(uniqued(std::vector{3, 1, 3, 2, 1}), (std::vector{3, 1, 2}));
  EXPECT_EQ(uniqued(std::vector<QString>{u"Sony"_s, u"Sony"_s}), std::vector<QString>{u"Sony"_s});
}

// The parts are joined with a dot, and missing ones leave no separator behind. An empty
// manufacturer whose vendor ID gives no name falls away, and a manufacturer equal to the class
// name is shown once, as for the receiver.
TEST(HeroPresentation, Eyebrow) {
  struct Case {
    test::DetailSetup content;
    const char* expected;
  };
  const Case cases[] = {
      {{.manufacturer = u"Logitech"_s}, "Logitech · Mouse"},
      {{.deviceClass = DeviceClass::other}, "Device"},
      {{.manufacturer = u""_s, .vendorID = 0x7FFE}, "Mouse"},
      {{.deviceClass = DeviceClass::receiver, .manufacturer = u"Receiver"_s}, "Receiver"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(heroEyebrow(*detailDevice(c.content)), QString::fromUtf8(c.expected));
  }
}

// The connection pill comes first and shows the transport, or "Not connected" whatever the
// transport is. The driver's state follows. An identification-only driver says "Identified" even
// when its status is ready, and a generic or experimental driver that is not connected gets pills
// for those traits instead of a status.
TEST(HeroPresentation, PillsByConnectionDriverAndMaturity) {
  const auto waiting = DriverStatus::waitingForPermission(ConnectionRequirement::inputMonitoring);
  const QString generic =
      u"A family driver: features come from what this device reports, not from a model table."_s;
  const QString experimental = u"This driver has not been validated on real hardware for every feature."_s;
  struct Case {
    const char* name;
    test::DetailSetup content;
    std::vector<HeroPill> expected;
  };
  const Case cases[] = {
      {"ready over a receiver",
       {.transport = TransportKind::wirelessReceiver, .status = DriverStatus::ready()},
       {{u"2.4 GHz receiver"_s, Zor::success, u"antenna.radiowaves.left.and.right"_s, {}},
        {u"Ready"_s, Zor::success, std::nullopt, {}}}},
      {"waiting over Bluetooth",
       {.transport = TransportKind::bluetoothLE, .status = waiting},
       {{u"Bluetooth LE"_s, Zor::success, u"dot.radiowaves.left.and.right"_s, {}},
        {u"Needs Input Monitoring"_s, Zor::warning, std::nullopt, {}}}},
      {"failed over USB",
       {.status = DriverStatus::failed(u"Timed out"_s)},
       {{u"USB"_s, Zor::success, u"cable.connector"_s, {}}, {u"Error"_s, Zor::danger, std::nullopt, {}}}},
      {"connecting",
       {.status = DriverStatus::connecting()},
       {{u"USB"_s, Zor::success, u"cable.connector"_s, {}},
        {u"Connecting…"_s, Zor::secondary, std::nullopt, {}}}},
      {"no driver",
       {.maturity = std::nullopt},
       {{u"USB"_s, Zor::success, u"cable.connector"_s, {}},
        {u"No driver"_s, Zor::secondary, u"puzzlepiece"_s, {}}}},
      {"no driver, not connected",
       {.connected = false, .maturity = std::nullopt},
       {{u"Not connected"_s, Zor::secondary, std::nullopt, {}},
        {u"No driver"_s, Zor::secondary, u"puzzlepiece"_s, {}}}},
      {"identification only",
       {.maturity = DriverMaturity::identificationOnly, .status = DriverStatus::ready()},
       {{u"USB"_s, Zor::success, u"cable.connector"_s, {}},
        {u"Identified"_s, Zor::secondary, std::nullopt, {}}}},
      {"generic, experimental, not connected",
       {.connected = false, .maturity = DriverMaturity::experimental, .generic = true},
       {{u"Not connected"_s, Zor::secondary, std::nullopt, {}},
        {u"Generic driver"_s, Zor::secondary, u"square.stack.3d.up"_s, generic},
        {u"Experimental"_s, Zor::warning, u"flask"_s, experimental}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pills = heroPills(*detailDevice(c.content));
    // Stops this test when the counts differ, because the loop indexes both lists with the same i.
    ASSERT_EQ(pills.size(), c.expected.size());
    for (std::size_t i = 0; i < pills.size(); ++i) {
      // Compares field by field, so that a failure names the pill and the field that differ.
      EXPECT_EQ(pills[i].text, c.expected[i].text) << i;
      EXPECT_EQ(pills[i].color, c.expected[i].color) << i;
      EXPECT_EQ(pills[i].symbol, c.expected[i].symbol) << i;
      EXPECT_EQ(pills[i].toolTip, c.expected[i].toolTip) << i;
    }
  }
}

// Connection and driver are decided before the status: a device that is not connected, has no
// driver or is identification-only offers no action even when its status is ready. For the rest
// the status picks the action, and failed, idle and noDriver all lead to connect.
TEST(HeroPresentation, ActionsByStatus) {
  struct Case {
    const char* name;
    test::DetailSetup content;
    HeroActions expected;
  };
  const Case cases[] = {
      {"waiting",
       {.status = DriverStatus::waitingForPermission(ConnectionRequirement::bluetooth)},
       A::openSystemSettings},
      {"failed", {.status = DriverStatus::failed(u"x"_s)}, A::connect},
      {"idle", {.status = DriverStatus::idle()}, A::connect},
      {"no driver status with a driver", {.status = DriverStatus::noDriver()}, A::connect},
      {"connecting", {.status = DriverStatus::connecting()}, A::spinner},
      {"ready", {.status = DriverStatus::ready()}, A::refreshAndDisconnect},
      {"not connected", {.connected = false, .status = DriverStatus::ready()}, A::none},
      {"no driver", {.maturity = std::nullopt}, A::none},
      {"identification only",
       {.maturity = DriverMaturity::identificationOnly, .status = DriverStatus::ready()},
       A::none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(heroActions(*detailDevice(c.content)), c.expected);
  }
}

TEST(HeroPresentation, RenameTextTrimsSpacesAndTabsOnly) {
  // Inner spaces stay, and so do line breaks: "\nName\n" comes back unchanged. QString::trimmed()
  // would remove those too, so it cannot stand in for this function.
  const std::pair<const char*, const char*> cases[] = {{"  Desk mouse \t", "Desk mouse"},
                                                       {"   ", ""},
                                                       {"", ""},
                                                       {"Mid  dle", "Mid  dle"},
                                                       {"\nName\n", "\nName\n"}};
  for (const auto& [draft, expected] : cases) {
    EXPECT_EQ(renameText(QString::fromUtf8(draft)), QString::fromUtf8(expected)) << draft;
  }
}

// Over a real manager, with a device it knows.
struct HeroOnManager : ::testing::Test {
  // Must stay above the harness, which takes the driver while it is being constructed.
  std::shared_ptr<test::FakeDriver> driver = test::fakeDriver(u"fake.mouse"_s, {0xB020});
  test::ModelHarness h{{driver}};

  void SetUp() override {
    h.devices.start();
    h.devices.listHID({test::usbDevice(u"usb:1"_s, u"MX Master"_s)});
  }
  std::shared_ptr<ManagedDevice> mouse() const { return h.devices.device(u"usb:1"_s); }
};

TEST_F(HeroOnManager, RenameSavesTheTrimmedNameAndEmptyClearsIt) {
  DeviceHero hero(h.model, mouse());
  hero.openRename();
  ASSERT_TRUE(hero.renamePopover());
  auto* popover = static_cast<RenamePopover*>(hero.renamePopover()->content());
  // With no alias yet the field is empty, and the device's own name appears as the placeholder.
  // That way the user can tell a chosen name from the built-in one.
  EXPECT_EQ(popover->field()->placeholderText(), u"MX Master"_s);
  EXPECT_EQ(popover->field()->text(), u""_s);
  popover->field()->setText(u"  Desk mouse\t"_s);
  // Saving has to reach both places: the alias in the manager and the name shown on the hero,
  // which updates without a refresh call.
  popover->saveButton()->click();
  EXPECT_EQ(mouse()->alias(), u"Desk mouse"_s);
  EXPECT_EQ(hero.nameView()->text(), u"Desk mouse"_s);

  // Every opening starts from the alias, and Cancel saves nothing.
  hero.openRename();
  popover = static_cast<RenamePopover*>(hero.renamePopover()->content());
  EXPECT_EQ(popover->field()->text(), u"Desk mouse"_s);
  popover->field()->setText(u"Other"_s);
  // The draft follows the typing even though nothing is saved yet, so the Cancel below has a
  // change to throw away.
  EXPECT_EQ(hero.draftName(), u"Other"_s);
  popover->cancelButton()->click();
  EXPECT_EQ(mouse()->alias(), u"Desk mouse"_s);

  hero.openRename();
  popover = static_cast<RenamePopover*>(hero.renamePopover()->content());
  // Blanks trim to an empty text, and that removes the alias instead of storing an empty one. The
  // hero then shows the device's own name again.
  popover->field()->setText(u"  "_s);
  popover->save();
  EXPECT_EQ(mouse()->alias(), std::nullopt);
  EXPECT_EQ(hero.nameView()->text(), u"MX Master"_s);
}

TEST_F(HeroOnManager, ReadyShowsRefreshAndDisconnectThenConnectAfterDisconnect) {
  ASSERT_TRUE(mouse()->status().isReady());
  DeviceHero hero(h.model, mouse());
  ASSERT_EQ(hero.actions(), A::refreshAndDisconnect);
  auto buttons = hero.actionButtons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->text(), u"Refresh"_s);
  // The second button is Disconnect. The driver's work finishes later, so settle() has to run
  // before the status is checked.
  buttons[1]->click();
  h.devices.settle();
  EXPECT_EQ(mouse()->status(), DriverStatus::idle());
  EXPECT_EQ(hero.actions(), A::connect);
  // The buttons are fetched again because the list read earlier belongs to the former status.
  // Connect stands alone now.
  buttons = hero.actionButtons();
  ASSERT_EQ(buttons.size(), 1u);
  buttons[0]->click();
  h.devices.settle();
  EXPECT_TRUE(mouse()->status().isReady());
}

TEST_F(HeroOnManager, OpenSystemSettingsAsksForTheRequirementStillAwaited) {
  // Set before the hero is built, so the hero starts out with the waiting state and its one
  // button. The click must pass on this very requirement and not a general one.
  mouse()->setStatus(DriverStatus::waitingForPermission(ConnectionRequirement::inputMonitoring));
  DeviceHero hero(h.model, mouse());
  auto buttons = hero.actionButtons();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]->text(), u"Open System Settings"_s);
  buttons[0]->click();
  EXPECT_EQ(h.services.settingsOpened, std::vector{ConnectionRequirement::inputMonitoring});
}

// The size shrinks in proportion to the room: at 80 % of the full width it is 34 * 0.8 = 27.2. At
// 30 % it stops at the floor of 34 * 0.7 = 23.8, and the text has to be cut instead.
TEST(DeviceHeroView, ALongNameShrinksToSeventyPercentBeforeItIsCut) {
  EXPECT_EQ(DeviceHero::nameSize(u"Mouse"_s, 600), 34);
  const QString longName = u"A very long device name that does not fit"_s;
  const qreal full = QFontMetricsF(Zor::system(34, QFont::DemiBold)).horizontalAdvance(longName);
  // int() drops the fraction of the width, which moves the result a little, so this check has a
  // tolerance. The floor in the next one does not depend on the width and is compared exactly.
  EXPECT_NEAR(DeviceHero::nameSize(longName, int(full * 0.8)), 34 * 0.8, 0.1);
  EXPECT_EQ(DeviceHero::nameSize(longName, int(full * 0.3)), 34 * 0.7);
}

TEST(DeviceHeroView, ThePictureOpensThePickerWhichClosesOnAChoice) {
  test::ModelHarness h;
  auto device = detailDevice({.name = "MX Master"});
  DeviceHero hero(h.model, device);
  hero.artButton()->click();
  ASSERT_TRUE(hero.pickerPopover());
  auto* picker = qobject_cast<DeviceArtPicker*>(hero.pickerPopover()->content());
  ASSERT_TRUE(picker);
  ASSERT_FALSE(picker->tiles().isEmpty());
  picker->tiles().front()->click();
  // Lets posted events run, as the popover may finish closing only in the event loop.
  QCoreApplication::processEvents();
  // Both outcomes count as closed: the popover is already gone, or it still exists but is hidden.
  EXPECT_TRUE(!hero.pickerPopover() || hero.pickerPopover()->isHidden());
  // The choice is stored in the settings under the device's ID, so it can be found without the
  // hero.
  EXPECT_TRUE(DeviceArtPicker::current(h.devices.settings, device->id()).has_value());
}

// All positions are compared in global coordinates, because the popover and the button have
// different parents. The hero gets a size and is shown first, so that its buttons have real
// places.
TEST(DeviceHeroView, EachPopoverPointsItsArrowAtItsButton) {
  test::ModelHarness h;
  auto device = detailDevice({.name = "MX Master"});
  DeviceHero hero(h.model, device);
  hero.resize(900, 260);
  hero.move(40, 40);
  hero.show();
  hero.openRename();
  Popover* rename = hero.renamePopover();
  ASSERT_TRUE(rename);
  QWidget* pencil = hero.renameButton();
  // Below the button, the arrow up at its middle.
  const QPointF below = pencil->mapToGlobal(QPointF(pencil->width() / 2.0, pencil->height()));
  const QPointF renameTip = rename->mapToGlobal(rename->arrowTip());
  EXPECT_NEAR(renameTip.x(), below.x(), 1);
  // The tip sits 2 points below the button's bottom edge, so the arrow does not touch it.
  EXPECT_NEAR(renameTip.y(), below.y() + 2, 1);
  // The arrow takes its depth from the popover's top, so the content has to begin below it.
  EXPECT_GE(rename->content()->y(), Popover::arrowDepth);
  rename->close();

  hero.openPicker();
  Popover* picker = hero.pickerPopover();
  ASSERT_TRUE(picker);
  QWidget* art = hero.artButton();
  // On the trailing side, the arrow at the picture's middle.
  const QPointF beside = art->mapToGlobal(QPointF(art->width(), art->height() / 2.0));
  const QPointF pickerTip = picker->mapToGlobal(picker->arrowTip());
  EXPECT_NEAR(pickerTip.x(), beside.x() + 2, 1);
  EXPECT_NEAR(pickerTip.y(), beside.y(), 1);
  // This arrow points sideways, so here the content has to leave room at the left instead of at
  // the top.
  EXPECT_GE(picker->content()->x(), Popover::arrowDepth);
  picker->close();
}

TEST(DeviceHeroView, BatteryRowAndPartsRow) {
  test::ModelHarness h;
  // A percentage marked as coarse is shown as an approximation, "≈50%", although the number itself
  // is known. An unknown charging state shows no charging text.
  auto coarse = detailDevice({.status = DriverStatus::ready(),
                              .percent = 50,
                              .level = BatteryReading::CoarseLevel::good,
                              .charging = BatteryReading::ChargingState::unknown,
                              .coarse = true});
  DeviceHero hero(h.model, coarse);
  EXPECT_FALSE(hero.batteryValue()->parentWidget()->isHidden());
  EXPECT_EQ(hero.batteryValue()->text(), u"≈50%"_s);
  EXPECT_TRUE(hero.chargingView()->isHidden());
  EXPECT_EQ(hero.partsRow(), nullptr);

  // Earbuds that are not connected keep their last battery value and charging text, but the row
  // for the single parts is not built, even though part levels are present.
  auto earbuds = detailDevice({.deviceClass = DeviceClass::headphones,
                               .connected = false,
                               .percent = 40,
                               .charging = BatteryReading::ChargingState::charging,
                               .parts = BatteryParts(40, 60, 90)});
  DeviceHero away(h.model, earbuds);
  EXPECT_EQ(away.batteryValue()->text(), u"40%"_s);
  EXPECT_EQ(away.chargingView()->text(), u"Charging"_s);
  EXPECT_EQ(away.partsRow(), nullptr);

  auto none = detailDevice({});
  DeviceHero empty(h.model, none);
  // The hidden widget is the parent, so the whole battery row goes and not just its number.
  // isHidden() works here although the hero was never shown.
  EXPECT_TRUE(empty.batteryValue()->parentWidget()->isHidden());
}

TEST(DeviceHeroView, ANewReadingRollsInOnTheHeroAndTheBatteryCard) {
  test::ModelHarness h;
  auto device = detailDevice({.status = DriverStatus::ready(), .percent = 80});
  DeviceHero hero(h.model, device);
  BatteryCard card(h.model, device, h.devices.clock);
  for (QWidget* w : {static_cast<QWidget*>(&hero), static_cast<QWidget*>(&card)}) {
    // Makes the widgets count as shown without a window appearing on the screen.
    w->setAttribute(Qt::WA_DontShowOnScreen);
    w->show();
  }
  // Motion is switched on after the first values are in place, so the one roll to be seen is the
  // change from 80 to 85.
  Motion::setInstant(false);
  BatteryReading reading = *device->battery();
  reading.percent = 85;
  // Setting the reading on the device is enough: the hero and the card pick it up themselves. The
  // new text counts at once, while the old one is kept as the start of the roll.
  device->setBattery(reading);
  for (RollingText* value : {hero.batteryValue(), card.value()}) {
    EXPECT_EQ(value->text(), u"85%"_s);
    EXPECT_TRUE(value->isRolling());
    EXPECT_EQ(value->rolledFrom(), u"80%"_s);
  }
  // Runs the event loop until both animations have ended, for 3 seconds at the most, before motion
  // is made instant again.
  QTRY_VERIFY_WITH_TIMEOUT(!hero.batteryValue()->isRolling() && !card.value()->isRolling(), 3000);
  Motion::setInstant(true);
}

// Earbud levels: the hero, the battery card and the other-device row keep their parts rows, so a new
// level rolls in, and a new threshold recolours the kept row.
TEST(DeviceHeroView, NewEarbudLevelsRollInWhereverThePartsRowIsShown) {
  test::ModelHarness h;
  auto earbuds = detailDevice({.deviceClass = DeviceClass::headphones, .parts = BatteryParts(60, 55, 90)});
  DeviceHero hero(h.model, earbuds);
  BatteryCard card(h.model, earbuds, h.devices.clock);
  OtherDeviceRow other(earbuds, h.model.settings());
  for (QWidget* w :
       {static_cast<QWidget*>(&hero), static_cast<QWidget*>(&card), static_cast<QWidget*>(&other)}) {
    w->setAttribute(Qt::WA_DontShowOnScreen);
    w->show();
  }
  // These pointers are kept to compare with later. A row that was rebuilt would lose its old level
  // and could not roll from it.
  const std::vector<BatteryPartsRow*> rows{hero.partsRow(), card.partsRow(), other.partsView()};
  for (BatteryPartsRow* row : rows) ASSERT_NE(row, nullptr);

  Motion::setInstant(false);
  DiscoveredDevice record = earbuds->snapshot();
  // Changes one number, the second level from 55 to 54, and leaves the other two as they were.
  record.osBatteryParts = BatteryParts(60, 54, 90);
  earbuds->setSnapshot(record);
  // The other-device row has to be told to refresh, while the hero and the card follow the device
  // on their own. The check below therefore waits for the hero.
  other.refresh();
  QTRY_COMPARE_WITH_TIMEOUT(hero.partsRow(), rows[0], 1000);
  EXPECT_EQ(card.partsRow(), rows[1]);
  EXPECT_EQ(other.partsView(), rows[2]);
  for (BatteryPartsRow* row : rows) {
    // Index 1 is the part whose level changed. It has to show 54% and remember 55% as the text it
    // rolled from.
    RollingText* right = row->levelViews().at(1);
    EXPECT_EQ(right->text(), u"54%"_s);
    EXPECT_EQ(right->rolledFrom(), u"55%"_s);
  }
  QTRY_VERIFY_WITH_TIMEOUT(
      std::ranges::none_of(rows, [](BatteryPartsRow* row) { return row->levelViews().at(1)->isRolling(); }),
      3000);
  Motion::setInstant(true);

  // With the threshold at 60, both 60 and 54 are at or under it and 90 is above. The rows must
  // take on the new look although no level has changed.
  h.model.settings().setLowBatteryThreshold(60);
  other.refresh();
  for (BatteryPartsRow* row : rows) {
    // The last argument is true just for the third row, the one in the other-device row, which is
    // expected to have its own variant of the look.
    EXPECT_EQ(row->look(), BatteryPartsRow::partsRowLook(BatteryParts(60, 54, 90), 60, row == rows[2]));
  }
}

}  // namespace
}  // namespace zor
