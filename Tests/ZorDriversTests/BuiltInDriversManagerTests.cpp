// The real device manager with the built-in drivers over simulated devices: a receiver and the devices
// paired to it, an MX Vertical over Bluetooth LE and headphones over a byte stream.

#include <gtest/gtest.h>

#include <chrono>

#include "Support/Async.h"
#include "Support/HIDPPSimulator.h"
#include "Support/LogitechReceiverSimulator.h"
#include "Support/ManagerHarness.h"
#include "Support/ZorDrivers/MDRHeadsetSimulator.h"
#include "ZorDrivers/BuiltInDrivers.h"

namespace zor {
namespace {

using namespace std::chrono_literals;

// These registry IDs tie a record's interface descriptors to the simulated interfaces registered
// with the transports. A mismatch would leave the record listed but impossible to open.
constexpr std::uint64_t receiverShort = 7, receiverLong = 8, mxCollection = 5;
const QString headphonesAddress = QStringLiteral("AC:80:0A:00:00:01");

// The short and long report collections are separate descriptors of 7 and 20 bytes, as a receiver
// exposes them, although the fixture serves both from one simulated interface.
DiscoveredDevice receiverRecord() {
  return DiscoveredDevice{
      .id = DeviceID(QStringLiteral("hid:receiver")),
      .name = QStringLiteral("Unifying Receiver"),
      .vendorID = 0x046D,
      .productID = 0xC52B,
      .transport = TransportKind::usb,
      .deviceClass = DeviceClass::receiver,
      .isConnected = true,
      .hidInterfaces = {HIDInterfaceDescriptor{receiverShort, {{0xFF00, 0x0001}}, 7, 7, 0},
                        HIDInterfaceDescriptor{receiverLong, {{0xFF00, 0x0002}}, 20, 20, 0}},
      .sources = {DiscoverySourceKind::hid}};
}

// The single collection on page 0xFF43 together with Bluetooth LE is what lets the model-specific
// driver claim this record.
DiscoveredDevice mxVerticalRecord() {
  return DiscoveredDevice{
      .id = DeviceID(QStringLiteral("hid:mx")),
      .name = QStringLiteral("MX Vertical"),
      .vendorID = 0x046D,
      .productID = 0xB020,
      .transport = TransportKind::bluetoothLE,
      .deviceClass = DeviceClass::mouse,
      .isConnected = true,
      .bluetoothAddress = QStringLiteral("D2:11:22:33:44:55"),
      .hidInterfaces = {HIDInterfaceDescriptor{mxCollection, {{0xFF43, 0x0202}}, 20, 20, 0}},
      .sources = {DiscoverySourceKind::hid}};
}

// No HID interfaces are listed, so the headphones can be reached only through a byte stream to
// their address. The ID is derived from the same address and reads "bt:AC:80:0A:00:00:01" in the
// tests below.
DiscoveredDevice headphonesRecord() {
  return DiscoveredDevice{.id = DeviceID::bluetooth(headphonesAddress),
                          .name = QStringLiteral("WH-1000XM5"),
                          .vendorID = 0x054C,
                          .productID = 0x0DF0,
                          .transport = TransportKind::bluetoothClassic,
                          .deviceClass = DeviceClass::headphones,
                          .isConnected = true,
                          .bluetoothAddress = headphonesAddress,
                          .sources = {DiscoverySourceKind::systemBluetooth}};
}

// Joins a manager harness, with the built-in drivers registered, to a simulated receiver that has
// no paired devices yet. A test adds its pairings and further devices, calls `h.start()`, and then
// lists records to make the manager discover them.
class BuiltInDriversManagerTest : public ::testing::Test {
 protected:
  // Both registry IDs lead to the same interface, so a report written through either collection
  // reaches the one receiver simulator. The members declared further down are already constructed
  // when this body runs.
  BuiltInDriversManagerTest() {
    test::attach(receiver, receiverInterface);
    h.transports->addHIDInterface(receiverShort, receiverInterface);
    h.transports->addHIDInterface(receiverLong, receiverInterface);
  }

  // Runs the operation on the manager's virtual time.
  template <typename T>
  T run(Task<T> task) {
    // Driver calls can wait on the harness clock, which moves only when told to. Awaiting such a
    // task without advancing that clock could block forever.
    return test::runVirtual(h.clock, std::move(task));
  }
  // An ID the manager does not know counts as not ready, so this can be polled before discovery
  // has produced the device.
  bool isReady(const QString& id) const {
    const auto device = h.device(id);
    return device && device->status().isReady();
  }

  // The drivers are built on the harness clock, which puts their waits under the test's control
  // along with the manager's.
  test::ManagerHarness h{[](Clock& clock) { return BuiltInDrivers::registry(clock); }};
  std::shared_ptr<test::LogitechReceiverSimulator> receiver =
      std::make_shared<test::LogitechReceiverSimulator>();
  std::shared_ptr<test::ScriptedHIDInterface> receiverInterface = test::ScriptedHIDInterface::create();
};

TEST_F(BuiltInDriversManagerTest, DevicesPairedToAReceiverComeAndGoWithIt) {
  // The arguments are the slot, product ID, device kind and name. Kind 1 in slot 2 is what later
  // shows up as `DeviceClass::keyboard`.
  receiver->pair(1, 0x4082, 2, "MX Anywhere 3");
  receiver->pair(2, 0x408A, 1, "MX Keys");
  // The keyboard is switched off before the start, so it is known from its pairing alone and
  // cannot be connected.
  receiver->switchOff(2);
  receiver->unreachableError = 0x09;
  h.start();
  h.listHID({receiverRecord()});

  const auto hub = h.device("hid:receiver");
  ASSERT_TRUE(hub);
  EXPECT_EQ(hub->driver()->identifier, "logitech.receiver");
  EXPECT_TRUE(hub->status().isReady());
  // Only the receiver was listed. Its paired devices appear as children whose IDs are the
  // receiver's ID, a # and the slot.
  const auto mouse = h.device("hid:receiver#1");
  const auto keyboard = h.device("hid:receiver#2");
  ASSERT_TRUE(mouse && keyboard);
  EXPECT_EQ(mouse->driver()->identifier, "logitech.hidpp");
  EXPECT_EQ(mouse->match()->reason,
            "Logitech device paired to a receiver (slot 1); model-specific support unknown");
  EXPECT_EQ(mouse->displayName(), "MX Anywhere 3");
  EXPECT_TRUE(mouse->status().isReady());
  // The device index equals the receiver slot, here 1, since that is how a report on the shared
  // interface is addressed to one paired device.
  EXPECT_EQ(mouse->deviceInformation()->items.at(1), (InfoItem{"Device index", "0x01"}));
  EXPECT_EQ(keyboard->deviceClass(), DeviceClass::keyboard);
  // A paired device that is switched off stays listed, but is idle and not connected.
  EXPECT_FALSE(keyboard->isConnected());
  EXPECT_EQ(keyboard->status(), DriverStatus::idle());

  // The next poll finds the keyboard switched on and the mouse switched off.
  receiver->switchOn(2);
  receiver->switchOff(1);
  // The change is noticed only by polling, so virtual time has to move past the interval. Settling
  // then lets the work started by that poll finish before the checks.
  h.advance(15s);
  h.settle();
  EXPECT_TRUE(keyboard->status().isReady());
  EXPECT_FALSE(mouse->isConnected());
  EXPECT_EQ(mouse->status(), DriverStatus::idle());
  EXPECT_FALSE(mouse->session);

  // Unplugged, the receiver takes its paired devices along.
  receiverInterface->disconnect();
  // The interface disconnects first and the empty listing follows, so the manager meets both the
  // broken channels and the vanished record. The paired devices were never listed themselves and
  // must go when their receiver does.
  h.listHID({});
  for (const auto& device : {hub, mouse, keyboard}) {
    // The device objects held here outlive their presence, so they can still be asked for their
    // state.
    SCOPED_TRACE(device->id().rawValue().toStdString());
    EXPECT_FALSE(device->isPresent());
    EXPECT_FALSE(device->session);
    EXPECT_EQ(device->status(), DriverStatus::idle());
  }
  // A count above zero would mean that a session was dropped without closing its channel.
  EXPECT_EQ(receiverInterface->openChannelCount(), 0);
  h.stop();
}

TEST_F(BuiltInDriversManagerTest, AReceiverMouseAnMXVerticalAndHeadphonesFromDiscoveryToStop) {
  const auto paired = receiver->pair(1, 0x4082, 2, "MX Anywhere 3");
  // The first byte is the charge in percent, read back as 65 below.
  paired->unifiedBatteryStatus = {65, 0x04, 0x00, 0x00};
  const auto mx = std::make_shared<test::HIDPPSimulator>();
  mx->unifiedBatteryStatus = {30, 0x02, 0x01, 0x00};  // charging
  const auto mxInterface = test::ScriptedHIDInterface::create();
  test::attach(mx, mxInterface);
  h.transports->addHIDInterface(mxCollection, mxInterface);
  // The headset shares the harness clock, so its timing advances together with the manager's.
  test::MDRHeadsetSimulator headphones(h.clock);
  headphones.headset().state.batteryLevel = 42;
  headphones.attach(*h.transports, headphonesAddress);

  h.start();
  h.listHID({receiverRecord(), mxVerticalRecord()});
  h.listBluetooth({headphonesRecord()});
  const QStringList ids{"hid:receiver", "hid:receiver#1", "hid:mx", "bt:AC:80:0A:00:00:01"};
  // Advances in steps of one virtual second, up to 30, and stops as soon as the four devices are
  // ready. Running out of steps is not reported here but by the assertion in the next loop.
  for (int second = 0;
       second < 30 && !std::all_of(ids.begin(), ids.end(), [&](const QString& id) { return isReady(id); });
       ++second) {
    h.advance(1s);
  }
  // Runs parallel to `ids`: entry i names the driver expected for device i.
  const QStringList drivers{"logitech.receiver", "logitech.hidpp", "logitech.mx-vertical", "sony.wh-1000xm5"};
  for (qsizetype i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(ids[i].toStdString());
    // A fatal check, because the lines below dereference batteries and handles that need a ready
    // device.
    ASSERT_TRUE(isReady(ids[i]));
    EXPECT_EQ(h.device(ids[i])->driver()->identifier, drivers[i]);
  }

  const auto mouse = h.device("hid:receiver#1");
  const auto vertical = h.device("hid:mx");
  const auto sony = h.device("bt:AC:80:0A:00:00:01");
  // The battery each read through its own protocol when it connected.
  EXPECT_EQ(mouse->battery()->percent, 65);
  EXPECT_EQ(vertical->battery()->percent, 30);
  EXPECT_EQ(vertical->battery()->charging, BatteryReading::ChargingState::charging);
  EXPECT_EQ(sony->battery()->percent, 42);
  // Asks the headset again through its session, unlike the stored reading checked just above.
  EXPECT_EQ(run(sony->handles().battery->readBattery({})).percent, 42);

  // Each setting is checked twice: in the value the driver returns and in the simulator's own
  // state, which proves that the command reached the device.
  EXPECT_EQ(run(mouse->handles().dpi->setDPI(1600, {})).current, 1600);
  EXPECT_EQ(paired->dpi, 1600);
  EXPECT_EQ(run(vertical->handles().dpi->setDPI(2400, {})).current, 2400);
  EXPECT_EQ(mx->dpi, 2400);
  const auto noise = run(sony->handles().noiseControl->setNoiseControl(
      {NoiseControlMode::ambientSound, 12, std::nullopt, true}, {}));
  EXPECT_EQ(noise.mode, NoiseControlMode::ambientSound);
  EXPECT_EQ(noise.ambientLevel, 12);
  EXPECT_TRUE(headphones.headset().state.ambientSound);

  h.stop();
  // Stopping ends the sessions but keeps the devices, so they can still be looked up by ID.
  for (const auto& id : ids) {
    SCOPED_TRACE(id.toStdString());
    EXPECT_EQ(h.device(id)->status(), DriverStatus::idle());
    EXPECT_FALSE(h.device(id)->session);
  }
  EXPECT_EQ(h.manager->runningTaskCount(), 0u);
  EXPECT_EQ(receiverInterface->openChannelCount(), 0);
  EXPECT_EQ(mxInterface->openChannelCount(), 0);
  EXPECT_TRUE(headphones.stream()->isClosed());
  // A sleeper left on the clock would be a timer or poll that survived the stop.
  EXPECT_EQ(h.clock.pendingSleepers(), 0);
}

}  // namespace
}  // namespace zor
