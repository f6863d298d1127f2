/*
 * Exercises the report button, the battery card and the overview and settings tabs through their
 * child widgets. Tests that rename, forget or auto-connect use the OnManager fixture, where a
 * started manager lists two fake mice; the others build a device directly. Time moves only through
 * the harness clock, and queued work needs settle() before its result can be checked. The forget
 * tests also hold a repository call to look at the state in between.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "Support/ZorFeatures/ModelHarness.h"
#include "ZorFeatures/DeviceDetail/BatteryCard.h"
#include "ZorFeatures/DeviceDetail/CopyReportButton.h"
#include "ZorFeatures/DeviceDetail/DeviceOverviewTab.h"
#include "ZorFeatures/DeviceDetail/DeviceSettingsTab.h"
#include "ZorFeatures/DeviceDetail/InfoCards.h"
#include "ZorFeaturesTests/DeviceDetail/DeviceDetailFixtures.h"

// The overview and settings tabs and the report button, over a real manager where they call it.

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test::detailDevice;

// Starts the manager and lists two mice, so that a test can act on one while the other stays. The
// tests look devices up by identifier.
struct OnManager : ::testing::Test {
  // Declared before the harness because the harness is initialised with it, and members are
  // initialised in declaration order.
  std::shared_ptr<test::FakeDriver> driver = test::fakeDriver(u"fake.mouse"_s, {0xB020});
  test::ModelHarness h{{driver}};

  void SetUp() override {
    h.devices.start();
    auto record = test::usbDevice(u"usb:1"_s, u"MX Master"_s);
    // The serial number and address exist to be searched for in the copied report, where they must
    // not appear.
    record.serialNumber = u"SERIAL-4711"_s;
    record.bluetoothAddress = u"AA:BB:CC:DD:EE:FF"_s;
    h.devices.listHID({record, test::usbDevice(u"usb:2"_s, u"Other mouse"_s)});
  }
  std::shared_ptr<ManagedDevice> mouse() const { return h.devices.device(u"usb:1"_s); }
  // Makes a sample dated before the harness clock's present. It takes its identifier from mouse(),
  // so it can be used only after SetUp() has listed the device.
  BatterySample sample(Duration ago, std::int64_t percent, bool vendor) const {
    return BatterySample{.deviceID = mouse()->id(),
                         .timestamp = h.devices.clock.now().addMSecs(
                             -std::chrono::duration_cast<std::chrono::milliseconds>(ago).count()),
                         .percent = percent,
                         .fromVendorProtocol = vendor};
  }
};

TEST_F(OnManager, CopyReportLeavesIdentifiersOutAndReadsCopiedForTwoSeconds) {
  CopyReportButton button(mouse(), h.devices.clock);
  EXPECT_EQ(button.button()->text(), u"Copy device report"_s);
  button.button()->click();
  // The clipboard belongs to the whole application, so it is read straight after the click.
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_EQ(copied, CopyReportButton::reportText(*mouse()));
  EXPECT_TRUE(copied.contains(u"MX Master"_s));
  EXPECT_FALSE(copied.contains(u"SERIAL-4711"_s));
  EXPECT_FALSE(copied.contains(u"AA:BB:CC:DD:EE:FF"_s));
  EXPECT_EQ(button.button()->text(), u"Copied"_s);

  // A second press does not extend the 2 s.
  h.devices.advance(1500ms);
  // At 1.5 s of the 2 s. If this press restarted the timer, the label would stay until 3.5 s and
  // the check 500 ms later would fail.
  button.button()->click();
  EXPECT_EQ(button.button()->text(), u"Copied"_s);
  h.devices.advance(500ms);
  EXPECT_EQ(button.button()->text(), u"Copy device report"_s);
  EXPECT_FALSE(button.copied());
}

TEST_F(OnManager, BatteryHistoryLoadsTheReadingsKindForSevenDaysAndReloadsOnEveryReading) {
  // Of these four, the first falls outside the seven days and the 70 percent one is the system's.
  // That leaves 90 and 85, oldest first, for a device whose reading comes from the vendor
  // protocol.
  for (const auto& s : {sample(8 * 24h, 95, true),  // older than a week
                        sample(3h, 90, true), sample(2h, 70, false), sample(1h, 85, true)}) {
    h.devices.repository->append(s, {});
  }
  h.devices.settle();
  // The fixture device is a throwaway, used only to build a battery value. It is set before the
  // card exists because the reading's kind decides which samples are loaded.
  mouse()->setBattery(test::detailDevice({.percent = 85})->battery());
  BatteryCard card(h.model, mouse(), h.devices.clock);
  h.devices.settle();
  ASSERT_EQ(card.history().size(), 2u);
  EXPECT_EQ(card.history()[0].percent, 90);
  EXPECT_FALSE(card.chart()->isHidden());

  // A reading from the system switches to the system's samples: one is too few for a chart.
  mouse()->setBattery(test::detailDevice({.percent = 70, .fromSystem = true})->battery());
  auto reading = *mouse()->battery();
  // Moves the reading a minute ahead so that it differs from the one just set, which makes it a
  // new reading even though the percentage is still 70.
  reading.timestamp = h.devices.clock.now().addSecs(60);
  mouse()->setBattery(reading);
  h.devices.settle();
  // Only the 70 percent sample is the system's; the two vendor samples must be gone, not merged
  // with it.
  ASSERT_EQ(card.history().size(), 1u);
  EXPECT_TRUE(card.chart()->isHidden());
}

TEST(BatteryCardView, ReadingFormPartsAndNoReading) {
  test::ModelHarness h;
  // The device says 40 and the system 55, and this disagreement is what the system note reports.
  // With both a reading and parts present, the caption is expected too.
  auto buds = detailDevice({.deviceClass = DeviceClass::headphones,
                            .percent = 40,
                            .osPercent = 55,
                            .parts = BatteryParts(40, 60, 90)});
  BatteryCard card(h.model, buds, h.devices.clock);
  EXPECT_EQ(card.value()->text(), u"40%"_s);
  EXPECT_EQ(card.chargingLine()->text(), u"On battery"_s);
  EXPECT_EQ(card.updatedLine()->text().left(8), u"Updated "_s);
  EXPECT_TRUE(card.noReading()->isHidden());
  ASSERT_TRUE(card.partsRow());
  EXPECT_FALSE(card.partsCaption()->isHidden());
  EXPECT_FALSE(card.systemNote()->isHidden());
  EXPECT_TRUE(card.systemNote()->textView()->text().startsWith(u"macOS reports 55% for this device."_s));

  // Connected earbuds without a reading: the parts alone, without the caption.
  auto bare = detailDevice({.deviceClass = DeviceClass::headphones, .parts = BatteryParts(40, 60, 90)});
  BatteryCard partsOnly(h.model, bare, h.devices.clock);
  EXPECT_TRUE(partsOnly.readingForm()->isHidden());
  ASSERT_TRUE(partsOnly.partsRow());
  EXPECT_FALSE(partsOnly.partsRow()->isHidden());
  EXPECT_TRUE(partsOnly.noReading()->isHidden());

  // Disconnected: parts are not shown.
  auto away = detailDevice(
      {.deviceClass = DeviceClass::headphones, .connected = false, .parts = BatteryParts(4, 6, 9)});
  BatteryCard none(h.model, away, h.devices.clock);
  EXPECT_FALSE(none.noReading()->isHidden());
  // Either form is accepted: the row may never have been built, or it may exist and be hidden.
  EXPECT_TRUE(!none.partsRow() || none.partsRow()->isHidden());
}

TEST(OverviewTabView, CardsByWhatTheDeviceHas) {
  test::ModelHarness h;
  auto plain = detailDevice({.maturity = std::nullopt});
  DeviceOverviewTab bare(h.model, plain, nullptr, h.devices.clock);
  EXPECT_TRUE(bare.errorMessage()->isHidden());
  // Cards that do not apply are null, whereas the error message always exists and is merely
  // hidden, hence the two kinds of check.
  EXPECT_EQ(bare.batteryCard(), nullptr);
  EXPECT_EQ(bare.driverCard(), nullptr);
  EXPECT_EQ(bare.hidCard(), nullptr);
  ASSERT_TRUE(bare.capabilitiesCard());
  EXPECT_TRUE(bare.capabilitiesCard()->reportButton());

  auto failing =
      detailDevice({.status = DriverStatus::failed(u"The device did not answer."_s), .percent = 50});
  DeviceOverviewTab tab(h.model, failing, nullptr, h.devices.clock);
  EXPECT_FALSE(tab.errorMessage()->isHidden());
  EXPECT_EQ(tab.errorMessage()->textView()->text(), u"The device did not answer."_s);
  EXPECT_TRUE(tab.batteryCard());

  // Cards follow the device, and one whose content did not change is kept (its disclosure stays open).
  auto record = failing->snapshot();
  // One interface is enough to bring in the HID card, which the bare device above does not have.
  record.hidInterfaces = {{.registryID = 7, .usages = {{0xFF00, 1}}}};
  failing->setSnapshot(record);
  tab.refresh();
  ASSERT_TRUE(tab.hidCard());
  tab.hidCard()->group()->setOpen(true);
  // Changes something outside the HID card, so refresh() has new data while that card's content
  // stays equal. A rebuilt card would come back closed.
  failing->setFirmware({{u"Main"_s, u"1.0"_s}});
  tab.refresh();
  EXPECT_TRUE(tab.driverCard());
  EXPECT_TRUE(tab.hidCard()->group()->isOpen());
}

TEST(SettingsTabView, DriverRows) {
  auto device = detailDevice({.maturity = DriverMaturity::identificationOnly});
  // Empty values still get a row with wording of its own, such as "Nothing" for no requirements,
  // so this driver yields seven rows.
  auto rows = DeviceSettingsTab::driverRows(*device);
  std::vector<std::pair<QString, QString>> pairs;
  for (const auto& r : rows) pairs.emplace_back(r.label, r.value);
  EXPECT_EQ(pairs, (std::vector<std::pair<QString, QString>>{
                       {u"Driver"_s, u"Test driver"_s},
                       {u"Identifier"_s, u"test.driver"_s},
                       {u"Protocol"_s, u"HID++ 2.0"_s},
                       {u"Maturity"_s, u"Identification only"_s},
                       {u"Requires"_s, u"Nothing"_s},
                       {u"Tested firmware"_s, u"Not validated on hardware yet"_s},
                       {u"Sources"_s, u"Written from the protocol notes."_s}}));
  EXPECT_TRUE(rows[1].monospaced);

  auto driver = *device->driver();
  driver.requirements = {ConnectionRequirement::inputMonitoring, ConnectionRequirement::bluetooth};
  driver.testedFirmware = {u"RBM 24"_s, u"RBM 12"_s};
  device->setDriver(driver);
  device->setMatch(DriverMatch{.score = 100, .reason = u"VID/PID 046D:B034"_s});
  device->setLastError(u"Timed out"_s);
  pairs.clear();
  for (const auto& r : DeviceSettingsTab::driverRows(*device)) pairs.emplace_back(r.label, r.value);
  // Seven rows plus two that appear only when set: the match reason goes in before "Requires",
  // moving the later rows down by one, and the last error goes at the end.
  ASSERT_EQ(pairs.size(), 9u);
  EXPECT_EQ(pairs[4], std::pair(u"Matched because"_s, u"VID/PID 046D:B034"_s));
  // The requirements come out in a different order from the one they were written in above, while
  // the firmware versions keep theirs.
  EXPECT_EQ(pairs[5], std::pair(u"Requires"_s, u"Bluetooth, Input Monitoring"_s));
  EXPECT_EQ(pairs[6], std::pair(u"Tested firmware"_s, u"RBM 24, RBM 12"_s));
  EXPECT_EQ(pairs[8], std::pair(u"Last error"_s, u"Timed out"_s));

  // Without a driver there are no rows at all, not rows with placeholder text.
  EXPECT_TRUE(DeviceSettingsTab::driverRows(*detailDevice({.maturity = std::nullopt})).empty());
}

TEST(SettingsTabView, WithoutADriverNoSwitchAndNoDriverCard) {
  test::ModelHarness h;
  DeviceSettingsTab tab(h.model, detailDevice({.maturity = std::nullopt}), nullptr, h.devices.clock);
  EXPECT_EQ(tab.autoConnectSwitch(), nullptr);
  EXPECT_EQ(tab.driverCard(), nullptr);
  EXPECT_TRUE(tab.reportButton());
}

TEST_F(OnManager, NameFieldRenamesOnReturnOnly) {
  DeviceSettingsTab tab(h.model, mouse(), nullptr, h.devices.clock);
  EXPECT_EQ(tab.nameField()->placeholderText(), u"MX Master"_s);
  tab.nameField()->setText(u"  Desk  "_s);
  // Typing alone changes nothing; the name is taken when the return signal is emitted.
  EXPECT_EQ(mouse()->alias(), std::nullopt);
  emit tab.nameField()->returnPressed();
  EXPECT_EQ(mouse()->alias(), u"Desk"_s);
  // Blank text is trimmed to nothing and removes the alias, so the display name falls back to the
  // device's own.
  tab.nameField()->setText(u"   "_s);
  emit tab.nameField()->returnPressed();
  EXPECT_EQ(mouse()->alias(), std::nullopt);
  EXPECT_EQ(mouse()->displayName(), u"MX Master"_s);
}

TEST_F(OnManager, AutoConnectSwitchFollowsAndSetsTheDevice) {
  DeviceSettingsTab tab(h.model, mouse(), nullptr, h.devices.clock);
  ASSERT_TRUE(tab.autoConnectSwitch());
  EXPECT_TRUE(tab.autoConnectSwitch()->isChecked());
  tab.autoConnectSwitch()->click();
  EXPECT_FALSE(mouse()->autoConnect());
  EXPECT_TRUE(mouse()->status().isReady());  // it neither connects nor disconnects
  // The other direction: a change made on the device must show in a switch that is already built.
  mouse()->setAutoConnect(true);
  EXPECT_TRUE(tab.autoConnectSwitch()->isChecked());
}

TEST_F(OnManager, ForgetAsksFirstAndClosesThePageOnceDone) {
  // Opens the device's page in the model, so that the test can see whether it is closed.
  h.model.setDevicePath({mouse()->id()});
  DeviceSettingsTab tab(h.model, mouse(), nullptr, h.devices.clock);
  tab.forgetButton()->click();
  ASSERT_TRUE(tab.confirmation());
  EXPECT_EQ(tab.confirmation()->text(), u"Forget MX Master?"_s);
  // Cancelling must leave both the device and its page in place, even after pending work has run.
  tab.confirmation()->button(QMessageBox::Cancel)->click();
  h.devices.settle();
  EXPECT_TRUE(h.devices.device(u"usb:1"_s));
  EXPECT_EQ(h.model.devicePath().size(), 1u);

  // Set before confirming, so that the repository call made by forgetting stays pending until
  // releaseHeld() and the state in between can be checked.
  h.devices.repository->holdCalls = 1;
  tab.forgetButton()->click();
  ASSERT_TRUE(tab.confirmation());
  tab.confirmation()->buttons().back()->click();  // "Forget"
  h.devices.settle();
  // The page stays until the manager is done.
  EXPECT_EQ(h.model.devicePath().size(), 1u);
  h.devices.repository->releaseHeld();
  h.devices.settle();
  EXPECT_TRUE(h.model.devicePath().empty());
}

TEST_F(OnManager, ForgetKeepsAnotherDevicesPageOpenedMeanwhile) {
  const auto first = mouse();
  h.model.setDevicePath({first->id()});
  {
    // The tab is destroyed at the end of this block while the forget is still held, so its
    // completion has to work without the tab.
    DeviceSettingsTab tab(h.model, first, nullptr, h.devices.clock);
    h.devices.repository->holdCalls = 1;
    // Called directly, which skips the confirmation box.
    tab.forget();
  }
  // The user went back and opened the other mouse while the forget ran.
  h.model.setDevicePath({h.devices.device(u"usb:2"_s)->id()});
  h.devices.repository->releaseHeld();
  h.devices.settle();
  // Completion may close the page only if it still shows the forgotten device; clearing the path
  // regardless would close the second mouse's page.
  ASSERT_EQ(h.model.devicePath().size(), 1u);
  EXPECT_EQ(h.model.devicePath().back(), DeviceID(u"usb:2"_s));
}

}  // namespace
}  // namespace zor
