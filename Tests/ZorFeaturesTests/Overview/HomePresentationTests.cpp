/*
 * Checks the values that the home page shows, worked out from devices alone with no widget in
 * play: a card's status, subtitle and battery, the line for an other device, the page's content
 * and counts, the jack menu and the grid columns. All but two short tests walk a table, where each
 * row sets up an input and lists the results expected from it. Devices come from homeDevice(), and
 * a row names just the fields that matter to it. A device counts as being on the headphone jack
 * when it is handed to CardPresentation::make() as the assigned one while it is not connected.
 */
#include <gtest/gtest.h>

#include "ZorFeatures/Overview/HomePresentation.h"
#include "ZorFeaturesTests/Overview/OverviewFixtures.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using test::DeviceSetup;
using test::Driver;
using test::homeDevice;
using Level = BatteryReading::CoarseLevel;
using Charging = BatteryReading::ChargingState;
using Indicator = CardStatus::Indicator;

// The rows fix which state wins when several apply. Waiting for a permission and a failure both
// beat the jack, so a disconnected pair on the jack that waits for Bluetooth still shows the lock;
// the jack text in turn beats the driver's own idle text. A device with no driver, or one that is
// only identified, gets the same "no controls yet" text even when its status is ready.
TEST(CardPresentation, StatusRow) {
  struct Case {
    const char* what;
    DeviceSetup device;
    // True hands the device to make() as the assigned headphones; false hands over no assigned
    // device.
    bool onJack;
    Indicator indicator;
    // Empty in the rows whose indicator is a spinner or nothing, which also checks that no symbol
    // name is left behind there.
    const char* symbol;
    const char* text;
    DynamicColor color;
  };
  const Case cases[] = {
      {"waiting for Input Monitoring",
       {.status = DriverStatus::waitingForPermission(ConnectionRequirement::inputMonitoring)},
       false,
       Indicator::symbol,
       "lock.fill",
       "Needs permission",
       Zor::warning},
      {"waiting for Bluetooth",
       {.status = DriverStatus::waitingForPermission(ConnectionRequirement::bluetooth)},
       false,
       Indicator::symbol,
       "lock.fill",
       "Needs permission",
       Zor::warning},
      // Being connected is not a permission: no lock, and the card says what is missing.
      {"waiting to be connected",
       {.connected = false,
        .status = DriverStatus::waitingForPermission(ConnectionRequirement::deviceConnected)},
       false,
       Indicator::none,
       "",
       "Not connected",
       Zor::secondary},
      {"failed",
       {.status = DriverStatus::failed(u"HID++ timeout"_s)},
       false,
       Indicator::symbol,
       "exclamationmark.triangle.fill",
       "Could not talk to the device",
       Zor::danger},
      {"connecting",
       {.status = DriverStatus::connecting()},
       false,
       Indicator::spinner,
       "",
       "Connecting…",
       Zor::secondary},
      {"on the jack",
       {.connected = false, .status = DriverStatus::idle()},
       true,
       Indicator::none,
       "",
       "Controls need Bluetooth",
       Zor::secondary},
      {"on the jack but waiting: waiting wins",
       {.connected = false, .status = DriverStatus::waitingForPermission(ConnectionRequirement::bluetooth)},
       true,
       Indicator::symbol,
       "lock.fill",
       "Needs permission",
       Zor::warning},
      {"on the jack and failed",
       {.connected = false, .status = DriverStatus::failed(u"x"_s)},
       true,
       Indicator::symbol,
       "exclamationmark.triangle.fill",
       "Could not talk to the device",
       Zor::danger},
      {"ready", {.status = DriverStatus::ready()}, false, Indicator::none, "", "Ready", Zor::secondary},
      {"idle with a driver: its status text",
       {.status = DriverStatus::idle()},
       false,
       Indicator::none,
       "",
       "Inactive",
       Zor::secondary},
      {"no driver",
       {.driver = Driver::none},
       false,
       Indicator::none,
       "",
       "Connected · no controls yet",
       Zor::secondary},
      {"identification only",
       {.driver = Driver::identificationOnly, .status = DriverStatus::ready()},
       false,
       Indicator::none,
       "",
       "Connected · no controls yet",
       Zor::secondary},
  };
  for (const Case& c : cases) {
    // The row's description is added to each failure below, which is the only way to tell which
    // row of the loop failed.
    SCOPED_TRACE(c.what);
    const auto device = homeDevice(c.device);
    const auto card = CardPresentation::make(*device, c.onJack ? device.get() : nullptr, 20);
    // ASSERT leaves the whole test, so a row with the wrong jack state also ends the rows after
    // it; the EXPECT lines report and go on.
    ASSERT_EQ(card.isOnJack, c.onJack);
    EXPECT_EQ(card.status.indicator, c.indicator);
    EXPECT_EQ(card.status.symbol, QString::fromUtf8(c.symbol));
    // The tables hold plain char literals, some with characters beyond ASCII such as the ellipsis
    // and the middle dot, so they are decoded as UTF-8 before the comparison.
    EXPECT_EQ(card.status.text, QString::fromUtf8(c.text));
    EXPECT_EQ(card.status.color, c.color);
  }
}

// The jack subtitle needs two things at once: the device is the assigned one and it is not
// connected. The two pairs here differ in the second point, so the assigned pair that is connected
// by Bluetooth keeps its ordinary "Sony · Bluetooth" line. Elsewhere the line is the vendor, if
// known, then the transport, or "Not connected" in place of the transport.
TEST(CardPresentation, SubtitleAndJack) {
  // Both pairs are named locals because their rows need one and the same object as the card's
  // device and as the assigned one.
  const auto jackPair = homeDevice({.name = "WH-1000XM5",
                                    .deviceClass = DeviceClass::headphones,
                                    .transport = TransportKind::bluetoothClassic,
                                    .connected = false,
                                    .manufacturer = u"Sony"_s});
  const auto connectedPair = homeDevice({.name = "WH-1000XM4",
                                         .deviceClass = DeviceClass::headphones,
                                         .transport = TransportKind::bluetoothClassic,
                                         .manufacturer = u"Sony"_s});
  struct Case {
    const char* what;
    std::shared_ptr<ManagedDevice> device;
    // A plain pointer that owns nothing; the two pairs above must outlive the table.
    const ManagedDevice* assigned;
    const char* subtitle;
    bool onJack;
    // True for a connected device and for one on the jack, though the latter is not connected.
    bool active;
  };
  // The vendor can come from two places: the first row gives the manufacturer's name, the second
  // just the identifier 0x046D, which is looked up and also reads "Logitech". With neither, the
  // vendor part and its separator are left out.
  const Case cases[] = {
      {"vendor and transport", homeDevice({.transport = TransportKind::usb, .manufacturer = u"Logitech"_s}),
       nullptr, "Logitech · USB", false, true},
      {"vendor from the directory",
       homeDevice({.transport = TransportKind::wirelessReceiver, .vendorID = 0x046D}), nullptr,
       "Logitech · 2.4 GHz receiver", false, true},
      {"unknown vendor", homeDevice({.transport = TransportKind::bluetoothLE}), nullptr, "Bluetooth LE",
       false, true},
      {"not connected", homeDevice({.connected = false, .manufacturer = u"Logitech"_s}), nullptr,
       "Logitech · Not connected", false, false},
      {"on the jack", jackPair, jackPair.get(), "Headphone jack · audio only", true, true},
      {"assigned but connected by Bluetooth: an ordinary card", connectedPair, connectedPair.get(),
       "Sony · Bluetooth", false, true},
      {"another device is on the jack", homeDevice({.connected = false}), jackPair.get(), "Not connected",
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto card = CardPresentation::make(*c.device, c.assigned, 20);
    EXPECT_EQ(card.subtitle, QString::fromUtf8(c.subtitle));
    EXPECT_EQ(card.isOnJack, c.onJack);
    EXPECT_EQ(card.isActive, c.active);
  }
}

// The battery row picks between three kinds. Connected earbuds show their parts even when a single
// reading exists as well; once disconnected they fall back to that last reading, and without one
// to a note. The note's wording depends on the jack, as "Battery is read over Bluetooth" replaces
// "No battery reading" there. A coarse level with no percentage fills half the bar, so "Good"
// gives 50.
TEST(CardPresentation, BatteryRow) {
  using Kind = CardBattery::Kind;
  // Shared by the earbud rows and by the comparison in the loop, so both sides hold the same three
  // values.
  const BatteryParts earbuds(60, 55, 15);
  struct Case {
    const char* what;
    DeviceSetup device;
    bool onJack;
    Kind kind;
    // Compared for rows of kind level alone, as are the colour and the bolt; the values in the
    // other rows just fill the columns.
    int level;
    const char* text;
    DynamicColor color;
    // Expected while charging but not when full: 30% charging has the bolt and the success colour,
    // 100% full has neither.
    bool bolt;
  };
  const Case cases[] = {
      {"a percentage", {.percent = 80}, false, Kind::level, 80, "80%", Zor::ink, false},
      {"low", {.percent = 12}, false, Kind::level, 12, "12%", Zor::danger, false},
      {"charging shows the bolt",
       {.percent = 30, .charging = Charging::charging},
       false,
       Kind::level,
       30,
       "30%",
       Zor::success,
       true},
      {"full is no bolt",
       {.percent = 100, .charging = Charging::full},
       false,
       Kind::level,
       100,
       "100%",
       Zor::ink,
       false},
      {"a coarse level without a percentage: half the bar",
       {.level = Level::good},
       false,
       Kind::level,
       50,
       "Good",
       Zor::ink,
       false},
      {"connected earbuds: the parts, even with a reading",
       {.percent = 70, .parts = earbuds},
       false,
       Kind::parts,
       0,
       "",
       Zor::tertiary,
       false},
      {"disconnected earbuds: the last reading",
       {.connected = false, .percent = 70, .parts = earbuds},
       false,
       Kind::level,
       70,
       "70%",
       Zor::ink,
       false},
      {"disconnected earbuds without a reading",
       {.connected = false, .parts = earbuds},
       false,
       Kind::note,
       0,
       "No battery reading",
       Zor::tertiary,
       false},
      {"no reading", {}, false, Kind::note, 0, "No battery reading", Zor::tertiary, false},
      {"on the jack without a reading",
       {.connected = false},
       true,
       Kind::note,
       0,
       "Battery is read over Bluetooth",
       Zor::tertiary,
       false},
      {"on the jack with its last reading",
       {.connected = false, .percent = 45},
       true,
       Kind::level,
       45,
       "45%",
       Zor::ink,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto device = homeDevice(c.device);
    const auto battery = CardPresentation::make(*device, c.onJack ? device.get() : nullptr, 20).battery;
    EXPECT_EQ(battery.kind, c.kind);
    EXPECT_EQ(battery.text, QString::fromUtf8(c.text));
    if (c.kind == Kind::parts) EXPECT_EQ(battery.parts, earbuds);
    // A note or a set of parts has no bar, so the checks below apply to level rows only.
    if (c.kind != Kind::level) continue;
    EXPECT_EQ(battery.level, c.level);
    EXPECT_EQ(battery.color, c.color);
    EXPECT_EQ(battery.charging, c.bolt);
    // The spoken name is built from the visible text, so it reads "Battery 80%" or, for a coarse
    // level, "Battery Good".
    EXPECT_EQ(battery.accessibleName, u"Battery "_s + battery.text);
  }
}

// The fill is the level's share of the width with a floor of 4. One percent of 200 would be 2 and
// is raised to 4, and an empty battery gets the same sliver; 50 percent of 218 is 109, and 100
// percent is the full width.
TEST(CardPresentation, BarFillNeverBelowFourPoints) {
  EXPECT_EQ(CardBattery::fillWidth(1, 200), 4);
  EXPECT_EQ(CardBattery::fillWidth(0, 200), 4);
  EXPECT_EQ(CardBattery::fillWidth(50, 218), 109);
  EXPECT_EQ(CardBattery::fillWidth(100, 218), 218);
}

// The line joins the parts that are known: vendor, identifiers, then the transport or "Not
// connected". The identifiers are four upper-case hexadecimal digits each, so 0x0B and 0x1 read
// "000B:0001", and they appear only when both vendor and product are known. A part that is missing
// takes its separator with it.
TEST(OtherDeviceDetail, PartsThatArePresent) {
  struct Case {
    const char* what;
    DeviceSetup device;
    const char* detail;
  };
  const Case cases[] = {
      {"everything",
       {.transport = TransportKind::usb,
        .manufacturer = u"Logitech"_s,
        .vendorID = 0x046D,
        .productID = 0xC52B},
       "Logitech · 046D:C52B · USB"},
      {"short identifiers are padded",
       {.transport = TransportKind::usb, .vendorID = 0x0B, .productID = 0x1},
       "000B:0001 · USB"},
      {"a vendor without a product identifier: no middle part",
       {.connected = false, .vendorID = 0x046D},
       "Logitech · Not connected"},
      {"nothing known and not connected", {.connected = false}, "Not connected"},
      {"a phone over Bluetooth",
       {.deviceClass = DeviceClass::phone,
        .transport = TransportKind::bluetoothClassic,
        .manufacturer = u"Apple"_s},
       "Apple · Bluetooth"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(otherDeviceDetail(*homeDevice(c.device)), QString::fromUtf8(c.detail));
  }
}

// The count in the subtitle covers home devices only: other devices and the jack card add nothing
// to either number. The jack card appears when headphones are plugged in and no device is
// assigned, and any assigned device removes it, even one that has no card of its own. A device or
// a jack card is enough for the grid, with or without a discovery result.
TEST(HomePresentation, ContentAndCounts) {
  // The devices are made once and shared by the rows, so the inputs and the expected cards refer
  // to the same identities.
  const auto mouse = homeDevice({.name = "Mouse", .status = DriverStatus::ready()});
  const auto keyboard =
      homeDevice({.name = "Keyboard", .deviceClass = DeviceClass::keyboard, .connected = false});
  const auto pair = homeDevice({.name = "Pair", .deviceClass = DeviceClass::headphones, .connected = false});
  const auto receiver = homeDevice({.name = "Receiver", .deviceClass = DeviceClass::receiver});
  const auto phone = homeDevice({.name = "Phone", .deviceClass = DeviceClass::phone, .driver = Driver::none});
  AudioOutputDevice jack;
  jack.id = u"jack"_s;
  jack.name = u"Headphones"_s;
  jack.isHeadphoneJack = true;
  using Content = HomePresentation::Content;

  struct Case {
    const char* what;
    HomePresentation::Inputs inputs;
    Content content;
    // Holds the placeholder's title in placeholder rows and the page's subtitle in grid rows; the
    // loop reads it by content.
    const char* placeholderOrSubtitle;
    // In the order the cards should have on the page.
    std::vector<std::shared_ptr<ManagedDevice>> cards;
    bool jackCard;
  };
  const Case cases[] = {
      {"nothing before the first discovery result",
       {},
       Content::placeholder,
       "Looking for devices…",
       {},
       false},
      {"nothing after it", {.hasDiscoveryResult = true}, Content::placeholder, "No devices yet", {}, false},
      {"only other devices",
       {.otherDevices = {receiver}, .hasDiscoveryResult = true},
       Content::placeholder,
       "No devices yet",
       {},
       false},
      {"headphones on the jack, none assigned: the jack card alone",
       {.jackOutput = jack},
       Content::grid,
       "0 of 0 connected",
       {},
       true},
      {"devices and the jack card last",
       {.homeDevices = {mouse, keyboard}, .jackOutput = jack},
       Content::grid,
       "1 of 2 connected",
       {mouse, keyboard},
       true},
      {"the assigned pair's card replaces the jack card; on the jack is not connected",
       {.homeDevices = {mouse, pair}, .jackOutput = jack, .analogHeadphonesDevice = pair},
       Content::grid,
       "1 of 2 connected",
       {mouse, pair},
       false},
      {"an assigned device that is no home device: no jack card either",
       {.homeDevices = {mouse}, .otherDevices = {phone}, .jackOutput = jack, .analogHeadphonesDevice = phone},
       Content::grid,
       "1 of 1 connected",
       {mouse},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto page = HomePresentation::make(c.inputs);
    EXPECT_EQ(page.content, c.content);
    if (c.content == Content::placeholder) {
      EXPECT_EQ(page.placeholderTitle, QString::fromUtf8(c.placeholderOrSubtitle));
      // No placeholder row has a home device, so the subtitle counts zero of zero, even with a
      // receiver among the other devices.
      EXPECT_EQ(page.subtitle, u"0 of 0 connected"_s);
    } else {
      EXPECT_EQ(page.subtitle, QString::fromUtf8(c.placeholderOrSubtitle));
    }
    std::vector<DeviceID> ids;
    // The page holds identities rather than devices, so the expected devices are turned into their
    // identifiers. Comparing the vectors checks the order too.
    for (const auto& d : c.cards) ids.push_back(d->id());
    EXPECT_EQ(page.cards, ids);
    EXPECT_EQ(page.jackCard.has_value(), c.jackCard);
  }
}

// The rows keep the order of the input, and the count is ready-made text. A home device adds no
// row to the other devices.
TEST(HomePresentation, OtherDevicesAndWarning) {
  const auto receiver = homeDevice({.name = "Receiver", .deviceClass = DeviceClass::receiver});
  const auto phone = homeDevice({.name = "Phone", .deviceClass = DeviceClass::phone, .driver = Driver::none});

  const auto none = HomePresentation::make({.homeDevices = {homeDevice({})}});
  EXPECT_TRUE(none.otherRows.empty());
  EXPECT_FALSE(none.showsPersistenceWarning);

  const auto two = HomePresentation::make({.otherDevices = {receiver, phone}, .isPersistenceVolatile = true});
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces, here and in the menu item check further down.
  EXPECT_EQ(two.otherRows, (std::vector<DeviceID>{receiver->id(), phone->id()}));
  EXPECT_EQ(two.otherCount, u"2"_s);
  EXPECT_TRUE(two.showsPersistenceWarning);
}

// Three results follow three different inputs. The label changes only when a device is assigned,
// the menu is enabled when there is at least one audio device to offer, and clearing is offered
// whenever a name is stored, even one that matches no device. The last row holds that case: the
// label still asks, yet the stored name can be cleared.
TEST(JackMenuPresentation, LabelEntriesAndClearing) {
  const auto pair =
      homeDevice({.name = "WH-1000XM5", .deviceClass = DeviceClass::headphones, .connected = false});
  const auto headset = homeDevice({.name = "Arctis", .deviceClass = DeviceClass::headset});
  struct Case {
    const char* what;
    DeviceList audio;
    const ManagedDevice* assigned;
    // The raw identifier that was saved, separate from the assigned device because it can outlive
    // it.
    std::optional<QString> stored;
    const char* label;
    bool enabled;
    bool clear;
  };
  const Case cases[] = {
      {"no headphones at all", {}, nullptr, std::nullopt, "Which headphones?", false, false},
      {"headphones, none named", {pair, headset}, nullptr, std::nullopt, "Which headphones?", true, false},
      {"named", {pair, headset}, pair.get(), pair->id().rawValue(), "Change headphones", true, true},
      {"a stored name nobody knows", {pair}, nullptr, u"bt:gone"_s, "Which headphones?", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto menu = JackMenuPresentation::make(c.audio, c.assigned, c.stored);
    EXPECT_EQ(menu.label, QString::fromUtf8(c.label));
    EXPECT_EQ(menu.enabled, c.enabled);
    EXPECT_EQ(menu.offersClear, c.clear);
    // Must stop the test on a mismatch, since the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(menu.items.size(), c.audio.size());
    for (std::size_t i = 0; i < c.audio.size(); ++i) {
      EXPECT_EQ(menu.items[i], (JackMenuPresentation::Item{c.audio[i]->id(), c.audio[i]->displayName()}));
    }
  }
}

// The figures follow from columns of at least 250 with 20 between them. Two columns need 2 × 250 +
// 20 = 520, so 519 still gives one; three need 3 × 250 + 2 × 20 = 790. What is left is shared out:
// at 700 each column gets (700 − 20) / 2 = 340. At 789 the share would be 384, which is held at
// 360.
TEST(GridColumns, AdaptiveColumnsBetween250And360) {
  struct Case {
    int available;
    int count;
    int width;
  };
  const Case cases[] = {
      {120, 1, 120},                  // narrower than one column: the column takes what there is
      {250, 1, 250},  {519, 1, 360},  // one column never grows past 360
      {520, 2, 250},  {700, 2, 340},  {740, 2, 360},
      {789, 2, 360},  {790, 3, 250},  {1056, 3, 338},  // the page's widest column (1120 − 2 × 32)
      {1060, 4, 250}, {1500, 5, 284},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.available);
    const auto grid = GridColumns::fit(c.available);
    EXPECT_EQ(grid.count, c.count);
    EXPECT_EQ(grid.width, c.width);
    // Widths are rounded down, so the columns and gaps fit in the space. At 1056 three columns get
    // 338 each, and 3 × 338 + 40 = 1054.
    EXPECT_LE(grid.totalWidth(), std::max(c.available, 0));
  }
}

}  // namespace
}  // namespace zor
