/*
 * Checks what a ManagedDevice shows, derived from the values set on it: capabilities, names,
 * status text, class and transport. The helpers build a discovery record, a driver descriptor with
 * models and battery readings that fit together; a test feeds them in through the setters and
 * reads the derived getters. No manager takes part, and a fake driver appears just where
 * capability handles from a session are needed. One table test also pins down which writes emit
 * changed().
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Support/Async.h"
#include "Support/FakeDriver.h"
#include "ZorCore/Manager/ManagedDevice.h"

namespace zor {
namespace {

// A fixed moment in UTC, shared by records and readings, so that two built separately compare
// equal. The steps that expect no notification for an equal value depend on this.
const QDateTime t0(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);

DiscoveredDevice record(TransportKind transport = TransportKind::usb, bool connected = true) {
  DiscoveredDevice r;
  // The ID stays the same whatever the transport or connection state, so a second record can be
  // set as a newer snapshot of the same device.
  r.id = DeviceID("hid:046D:B034");
  r.name = "USB Receiver Mouse";
  r.vendorID = 0x046D;
  r.productID = 0xB034;
  r.transport = transport;
  // Deliberately unspecific: when a test sees mouse or keyboard, the class must have come from the
  // driver's model.
  r.deviceClass = DeviceClass::other;
  r.isConnected = connected;
  r.lastSeen = t0;
  return r;
}

DeviceInformation reportedModel(QString name) {
  DeviceInformation info;
  info.modelName = std::move(name);
  return info;
}

// Vendor and product ID are those of record(), so whether a model fits the device is decided by
// the transports passed in.
DeviceModel model(QString name, std::set<TransportKind> transports, DeviceClass deviceClass = DeviceClass::mouse) {
  return DeviceModel{.name = std::move(name), .vendorID = 0x046D, .productIDs = {0xB034},
                     .transports = std::move(transports), .deviceClass = deviceClass};
}

// Two calls with the same arguments give equal descriptors, which the "same driver" step relies on
// to expect silence.
DriverDescriptor driver(DriverMaturity maturity, std::vector<DeviceModel> models) {
  DriverDescriptor d;
  d.identifier = "test.driver";
  d.displayName = "Test";
  d.maturity = maturity;
  d.supportedModels = std::move(models);
  return d;
}

// Everything but level and time is fixed, so two readings differ in nothing else.
BatteryReading reading(int percent, QDateTime at = t0) {
  return BatteryReading(percent, std::nullopt, BatteryReading::ChargingState::discharging,
                        BatteryReading::Source::operatingSystem(), BatteryReading::Precision::percentage, at);
}

using Caps = std::set<DeviceCapability>;

TEST(ManagedDeviceTest, FreshDeviceWithoutDriver) {
  // The second argument says that the device is present, the third when it was first seen.
  ManagedDevice device(record(), true, t0);
  EXPECT_EQ(device.id(), DeviceID("hid:046D:B034"));
  EXPECT_EQ(device.status(), DriverStatus::noDriver());
  EXPECT_EQ(device.statusText(), "No driver");
  EXPECT_EQ(device.displayName(), "USB Receiver Mouse");
  EXPECT_EQ(device.modelName(), "USB Receiver Mouse");
  EXPECT_FALSE(device.hasDriver());
  EXPECT_FALSE(device.isControllable());
  EXPECT_TRUE(device.autoConnect());
  EXPECT_TRUE(device.isConnected());
  EXPECT_EQ(device.firstSeen(), t0);
  EXPECT_FALSE(device.session);
  EXPECT_EQ(device.consecutiveFailures, 0);
  // A connected device has connectionStatus even without a driver or session. A battery reading
  // alone adds batteryMonitoring, whoever supplied it.
  EXPECT_EQ(device.capabilities(), Caps{DeviceCapability::connectionStatus});
  device.setBattery(reading(40));
  EXPECT_EQ(device.capabilities(), (Caps{DeviceCapability::connectionStatus, DeviceCapability::batteryMonitoring}));
}

TEST(ManagedDeviceTest, DisconnectedOrAbsentDevicesKeepOnlyTheBattery) {
  struct Case {
    const char* name;
    bool present;
    bool snapshotConnected;
  };
  // isConnected() needs both the device's presence and a snapshot that says connected. Each case
  // takes away one of the two, and the result is the same.
  for (const auto& c : {Case{"not connected", true, false}, Case{"away", false, true}}) {
    ManagedDevice device(record(TransportKind::usb, c.snapshotConnected), c.present, t0);
    EXPECT_FALSE(device.isConnected()) << c.name;
    EXPECT_EQ(device.capabilities(), Caps{}) << c.name;
    device.setBattery(reading(40));
    EXPECT_EQ(device.capabilities(), Caps{DeviceCapability::batteryMonitoring}) << c.name;
  }
}

TEST(ManagedDeviceTest, CapabilitiesComeFromTheSessionWhileConnected) {
  test::FakeDriver fake(test::FakeDriver::descriptorFor("fake.mouse"));
  fake.script().offered = {DeviceCapability::dpiConfiguration, DeviceCapability::buttonMapping};
  ManagedDevice device(record(), true, t0);
  // Connecting a fake session directly yields handles for the capabilities in offered, without a
  // manager or a real channel.
  device.setHandles(test::await(fake.makeSession(record(), nullptr)->connect({})));
  EXPECT_EQ(device.capabilities(), (Caps{DeviceCapability::connectionStatus, DeviceCapability::dpiConfiguration,
                                         DeviceCapability::buttonMapping}));
  // The session does not offer battery monitoring, so here the capability comes from the reading.
  device.setBattery(reading(10));
  EXPECT_TRUE(device.capabilities().contains(DeviceCapability::batteryMonitoring));

  device.setSnapshot(record(TransportKind::usb, false));  // handles left behind by a lost connection
  EXPECT_EQ(device.capabilities(), Caps{DeviceCapability::batteryMonitoring});
  // With the reading gone nothing is left, although the handles are still set: they count for
  // nothing while the device is disconnected.
  device.setBattery(std::nullopt);
  EXPECT_EQ(device.capabilities(), Caps{});
}

TEST(ManagedDeviceTest, ABatteryHandleWithoutAReadingShowsNothingWhileDisconnected) {
  test::FakeDriver fake(test::FakeDriver::descriptorFor("fake.mouse"));
  fake.script().offered = {DeviceCapability::batteryMonitoring};
  ManagedDevice device(record(), true, t0);
  device.setHandles(test::await(fake.makeSession(record(), nullptr)->connect({})));
  // While connected, the handle alone is enough to show battery monitoring; no reading has arrived
  // yet.
  EXPECT_EQ(device.capabilities(), (Caps{DeviceCapability::connectionStatus, DeviceCapability::batteryMonitoring}));

  device.setSnapshot(record(TransportKind::usb, false));
  EXPECT_EQ(device.capabilities(), Caps{});
  // Once disconnected, the reading decides: a last known level is still worth showing, a handle
  // that cannot be used is not.
  device.setBattery(reading(30));
  EXPECT_EQ(device.capabilities(), Caps{DeviceCapability::batteryMonitoring});
}

TEST(ManagedDeviceTest, ObservedFieldsNotifyOnlyOnChange) {
  ManagedDevice device(record(), true, t0);
  QSignalSpy spy(&device, &ManagedDevice::changed);
  const auto im = ConnectionRequirement::inputMonitoring;
  const auto bt = ConnectionRequirement::bluetooth;
  // Differs from record() in lastSeen alone, which is enough to make the snapshot a changed one.
  DiscoveredDevice seenLater = record();
  seenLater.lastSeen = t0.addSecs(1);

  struct Step {
    const char* name;
    std::function<void()> write;
    int notifications;
  };
  // Each step starts from the state the previous one left, so the order matters: "same alias" is
  // silent only because "alias" came before it. Values are compared in full, so 50 % read a minute
  // later still notifies. Handles are the exception and notify on every write, even when none()
  // replaces none().
  const Step steps[] = {
      {"failed", [&] { device.setStatus(DriverStatus::failed("Timed out")); }, 1},
      {"failed, same message", [&] { device.setStatus(DriverStatus::failed("Timed out")); }, 0},
      {"failed, other message", [&] { device.setStatus(DriverStatus::failed("Gone")); }, 1},
      {"waiting for input monitoring", [&] { device.setStatus(DriverStatus::waitingForPermission(im)); }, 1},
      {"waiting for bluetooth", [&] { device.setStatus(DriverStatus::waitingForPermission(bt)); }, 1},
      {"handles", [&] { device.setHandles(CapabilityHandles::none()); }, 1},
      {"same handles again", [&] { device.setHandles(CapabilityHandles::none()); }, 1},
      {"battery", [&] { device.setBattery(reading(50)); }, 1},
      {"equal battery", [&] { device.setBattery(reading(50)); }, 0},
      {"same level, later time", [&] { device.setBattery(reading(50, t0.addSecs(60))); }, 1},
      {"no battery", [&] { device.setBattery(std::nullopt); }, 1},
      {"no battery again", [&] { device.setBattery(std::nullopt); }, 0},
      {"same snapshot", [&] { device.setSnapshot(record()); }, 0},
      {"snapshot seen later", [&] { device.setSnapshot(seenLater); }, 1},
      {"still present", [&] { device.setIsPresent(true); }, 0},
      {"alias", [&] { device.setAlias("Desk"); }, 1},
      {"same alias", [&] { device.setAlias("Desk"); }, 0},
      {"auto connect unchanged", [&] { device.setAutoConnect(true); }, 0},
      {"auto connect off", [&] { device.setAutoConnect(false); }, 1},
      {"same firmware", [&] { device.setFirmware({}); }, 0},
      {"firmware", [&] { device.setFirmware({FirmwareComponent{.kind = "main", .version = "1.0"}}); }, 1},
      {"error", [&] { device.setLastError("x"); }, 1},
      {"driver", [&] { device.setDriver(driver(DriverMaturity::validated, {})); }, 1},
      {"same driver", [&] { device.setDriver(driver(DriverMaturity::validated, {})); }, 0},
      {"match", [&] { device.setMatch(DriverMatch{100, "model"}); }, 1},
      {"same match", [&] { device.setMatch(DriverMatch{100, "model"}); }, 0},
      {"bookkeeping", [&] {
         // These are plain public fields, written without a setter, so changing them emits
         // nothing. Code that wants observers to learn of them has to notify in some other way.
         device.consecutiveFailures = 3;
         device.userDisconnected = true;
         device.lowBatteryNotified = true;
         device.nextRetry = t0;
         device.sessionToken = QUuid::createUuid();
       }, 0},
  };
  for (const auto& step : steps) {
    // Clears the count so that it covers this step's write alone.
    spy.clear();
    step.write();
    EXPECT_EQ(spy.count(), step.notifications) << step.name;
  }
  EXPECT_EQ(device.status(), DriverStatus::waitingForPermission(bt));
  EXPECT_EQ(device.alias(), "Desk");
}

TEST(ManagedDeviceTest, DisplayNameTakesANonEmptyAliasAsStored) {
  ManagedDevice device(record(), true, t0);
  // An empty alias counts as no alias and the listed name shows through.
  device.setAlias("");
  EXPECT_EQ(device.displayName(), "USB Receiver Mouse");
  // Spaces are neither trimmed nor taken as empty; the alias is shown exactly as stored.
  device.setAlias("  my mouse ");
  EXPECT_EQ(device.displayName(), "  my mouse ");
}

TEST(ManagedDeviceTest, IdentificationOnlyDriverShowsTheModel) {
  ManagedDevice device(record(), true, t0);
  // The Bluetooth LE model comes first but does not fit the USB record, so name and class have to
  // be taken from the second one.
  device.setDriver(driver(DriverMaturity::identificationOnly,
                          {model("Other", {TransportKind::bluetoothLE}), model("F75 Keyboard", {TransportKind::usb},
                                                                               DeviceClass::keyboard)}));
  // A driver that can only identify the device hides the status behind "Identified", even for a
  // failure.
  for (const auto& status : {DriverStatus::idle(), DriverStatus::ready(), DriverStatus::failed("x")}) {
    device.setStatus(status);
    EXPECT_EQ(device.statusText(), "Identified");
  }
  EXPECT_EQ(device.displayName(), "F75 Keyboard");
  EXPECT_EQ(device.deviceClass(), DeviceClass::keyboard);
  EXPECT_TRUE(device.hasDriver());
  EXPECT_FALSE(device.isControllable());

  // A name the device reports wins, even an empty one; an alias wins over both.
  device.setDeviceInformation(reportedModel(""));
  // The reported name is used as soon as it is present, empty or not. This differs from the alias,
  // where an empty value is passed over.
  EXPECT_EQ(device.displayName(), "");
  device.setDeviceInformation(reportedModel("F75 Pro"));
  EXPECT_EQ(device.displayName(), "F75 Pro");
  device.setAlias("Keys");
  EXPECT_EQ(device.displayName(), "Keys");
}

TEST(ManagedDeviceTest, ControllableDriverKeepsTheStatusText) {
  ManagedDevice device(record(), true, t0);
  device.setDriver(driver(DriverMaturity::experimental, {model("MX Vertical", {TransportKind::usb})}));
  device.setStatus(DriverStatus::connecting());
  EXPECT_TRUE(device.isControllable());
  EXPECT_EQ(device.statusText(), QString::fromUtf8("Connecting\u2026"));
  // With a controllable driver the display name stays the one the device was listed under, and the
  // model's name appears in modelName() only. An identification-only driver puts the model's name
  // in both roles.
  EXPECT_EQ(device.displayName(), "USB Receiver Mouse");
  EXPECT_EQ(device.modelName(), "MX Vertical");
}

TEST(ManagedDeviceTest, DisplayTransport) {
  const QString address = "AA:BB:CC:DD:EE:FF";
  struct Case {
    const char* name;
    TransportKind transport;
    std::optional<QString> address;
    std::optional<std::set<TransportKind>> modelTransports;  // absent: no driver
    TransportKind expected;
  };
  // A known transport is shown as it is. An unknown one with a Bluetooth address becomes Bluetooth
  // Classic, unless the driver's model supports LE alone; a model with USB and LE does not settle
  // it, so Classic remains. Without an address, unknown stays unknown.
  const Case cases[] = {
      {"known transport", TransportKind::wirelessReceiver, std::nullopt, std::nullopt, TransportKind::wirelessReceiver},
      {"unknown with address, no driver", TransportKind::unknown, address, std::nullopt, TransportKind::bluetoothClassic},
      {"unknown without address", TransportKind::unknown, std::nullopt, std::nullopt, TransportKind::unknown},
      {"model with only LE", TransportKind::unknown, address, std::set{TransportKind::bluetoothLE},
       TransportKind::bluetoothLE},
      {"model with USB and LE", TransportKind::unknown, address,
       std::set{TransportKind::usb, TransportKind::bluetoothLE}, TransportKind::bluetoothClassic},
      {"model that does not match", TransportKind::unknown, std::nullopt, std::set{TransportKind::usb},
       TransportKind::unknown},
  };
  for (const auto& c : cases) {
    DiscoveredDevice r = record(c.transport);
    r.bluetoothAddress = c.address;
    ManagedDevice device(r, true, t0);
    if (c.modelTransports) device.setDriver(driver(DriverMaturity::validated, {model("M", *c.modelTransports)}));
    EXPECT_EQ(device.displayTransport(), c.expected) << c.name;
  }
}

TEST(ManagedDeviceTest, DeviceClassNeedsAModelThatMatchesTheTransport) {
  // The record arrives over Bluetooth Classic while the model lists USB alone, so the model is
  // ignored and class and name come from the record.
  ManagedDevice device(record(TransportKind::bluetoothClassic), true, t0);
  device.setDriver(driver(DriverMaturity::validated, {model("MX Vertical", {TransportKind::usb}, DeviceClass::mouse)}));
  EXPECT_EQ(device.deviceClass(), DeviceClass::other);
  EXPECT_EQ(device.modelName(), "USB Receiver Mouse");
  // The driver is not set again: the model is matched against the current snapshot, so a new
  // transport is enough to make it fit.
  device.setSnapshot(record(TransportKind::usb));
  EXPECT_EQ(device.deviceClass(), DeviceClass::mouse);
}

TEST(ManagedDeviceTest, PreviewIsAPresentDeviceWithTheGivenBattery) {
  // Taken before the call because preview() stamps firstSeen itself; the test can give a lower
  // bound but no exact value.
  const QDateTime before = QDateTime::currentDateTimeUtc();
  const auto device = ManagedDevice::preview(record(), reading(77));
  EXPECT_TRUE(device->isPresent());
  EXPECT_EQ(device->battery(), reading(77));
  EXPECT_GE(device->firstSeen(), before);
  EXPECT_FALSE(ManagedDevice::preview(record(), std::nullopt)->battery());
}

}  // namespace
}  // namespace zor
