// BlueZ going away and coming back, on a private bus and mock of this test's own (the shared
// fixture's mock stays up for the other tests): an opening under way fails at once, an open
// session ends, the inventory keeps what it listed, and once BlueZ is back the device opens again.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QProcess>
#include <chrono>

#include "SocketHeadset.h"
#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/LogCapture.h"
#include "Support/PrivateService.h"
#include "Support/ScriptedDiscoverySource.h"
#include "Support/TestClock.h"
#include "Support/ZorPersistence/KeptFiles.h"
#include "ZorConnectivity/Bluetooth/BlueZ/BlueZInventoryReport.h"
#include "ZorConnectivity/Bluetooth/BlueZ/BlueZPlatform.h"
#include "ZorConnectivity/Bluetooth/RFCOMMConnection.h"
#include "ZorConnectivity/Bluetooth/SystemBluetoothInventory.h"
#include "ZorConnectivity/HID/Linux/LinuxHidPlatform.h"
#include "ZorConnectivity/System/HidrawAccess.h"
#include "ZorConnectivity/System/SystemTransportProvider.h"
#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Manager/ZorSettings.h"
#include "ZorCore/Persistence/InMemoryRepository.h"
#include "ZorDrivers/BuiltInDrivers.h"
#include "ZorDrivers/Sony/MDR.h"
#include "ZorDrivers/Sony/SonyMDRSession.h"

namespace zor {
namespace {

using namespace std::chrono_literals;

const QString headphonesAddress = QStringLiteral("AC:80:0A:01:02:03");
const QString headphonesPath = QStringLiteral("/org/bluez/hci0/dev_AC_80_0A_01_02_03");

// Each test gets a bus, a connection and a platform of its own. The tests kill only the mock, so
// the bus and the connection on it last through the outage, and the same platform has to cope with
// BlueZ going and returning.
class PeerLossBlueZ : public ::testing::Test {
 protected:
  // The service writes the bus address as the first line of its "address" file. A failed assertion
  // here keeps the test body from running, but TearDown still runs, so it has to cope with an
  // empty platform or service.
  void SetUp() override {
    service = test::PrivateService::start("bluez-bus", "bluez-bus", {"start"}, {"stop"});
    ASSERT_TRUE(service);
    QFile file(service->file("address"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    bus = QDBusConnection::connectToBus(QString::fromUtf8(file.readLine().trimmed()), "peer-loss-bluez");
    ASSERT_TRUE(bus.isConnected());
    platform = std::make_shared<bluez::BlueZPlatform>(bus);
  }
  void TearDown() override {
    // The platform goes first, while its bus still exists, and the bus is stopped last. The
    // connection's name has to be released in between: connectToBus returns an existing connection
    // for a name already in use, so the next test would otherwise get the one to this stopped bus.
    platform.reset();
    QDBusConnection::disconnectFromBus("peer-loss-bluez");
    service.reset();
  }

  // Blocks for up to 5 s without running the event loop. An error reply is recorded as a test
  // failure but still returned, so the caller carries on.
  QDBusMessage mock(const QString& method, const QVariantList& args = {}) {
    auto call = QDBusMessage::createMethodCall("org.bluez", "/", "org.bluez.Mock", method);
    call.setArguments(args);
    const auto reply = bus.call(call, QDBus::Block, 5000);
    EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    return reply;
  }
  int connectProfileCalls() { return mock("ConnectProfileCalls").arguments().value(0).toInt(); }
  // A socket for the next ConnectProfile; the far end is returned.
  int stageHeadphones() {
    int link[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, link), 0);
    // QDBusUnixFileDescriptor duplicates the descriptor it is given, so the local copy can be
    // closed after the call. It must be, or the far end would never see the host hang up.
    mock("StageConnection",
         {headphonesPath, headphonesPath, QVariant::fromValue(QDBusUnixFileDescriptor(link[0]))});
    ::close(link[0]);
    return link[1];
  }
  // Starts only the mock again, in the directory of the running service, so `bus` needs no
  // reconnecting. Returns false when the script does not start, takes more than 10 s or exits with
  // an error.
  bool bringBlueZBack() {
    QProcess script;
    script.start(qEnvironmentVariable("ZOR_SERVICES") + "/bluez-bus", {"mock", service->dir()});
    return script.waitForFinished(10000) && script.exitCode() == 0;
  }

  std::unique_ptr<test::PrivateService> service;
  // QDBusConnection has no default constructor; this is an unconnected placeholder until SetUp
  // assigns the real one.
  QDBusConnection bus{QStringLiteral("none")};
  std::shared_ptr<bluez::BlueZPlatform> platform;
  // Moves only when a test advances it, so inventory polls and watchdogs run out only on request.
  // The limits given to await and runUntil are real time in milliseconds.
  TestClock clock;
  test::KeptFiles kept;
};

TEST_F(PeerLossBlueZ, AnOpeningFailsASessionEndsAndTheInventoryKeepsItsListUntilBlueZIsBack) {
  SystemBluetoothInventory inventory(20s, bluez::BlueZInventoryReport(bus).runner(), clock);
  // The first list comes without the clock moving; later ones need an advance of 20 s.
  auto lists = inventory.start();
  const auto first = test::await(lists->next({}));
  ASSERT_TRUE(first);
  ASSERT_EQ(first->size(), 2u);

  // A session on the headphones.
  test::SocketHeadset headphones(stageHeadphones());
  headphones.model.state.batteryLevel = 42;
  auto transports = std::make_shared<SystemTransportProvider>(
      std::make_shared<linuxhid::LinuxHidPlatform>(), std::make_shared<hidraw::HidrawAccess>(), platform);
  const DiscoveredDevice record{.id = DeviceID::bluetooth(headphonesAddress),
                                .name = QStringLiteral("WH-1000XM5"),
                                .transport = TransportKind::bluetoothClassic,
                                .deviceClass = DeviceClass::headphones,
                                .isConnected = true,
                                .bluetoothAddress = headphonesAddress,
                                .sources = {DiscoverySourceKind::systemBluetooth}};
  auto session = std::make_shared<SonyMDRSession>(record, transports, QStringLiteral("sony.wh-1000xm5"),
                                                  QStringLiteral("WH-1000XM5"));
  // The staged socket is used up by this connect, so the second opening below finds nothing staged
  // and stays pending.
  ASSERT_TRUE(test::await(session->connect({}), 20000).battery);

  // A second opening waits for BlueZ's answer; the watchdog's clock does not move.
  auto connection = RFCOMMConnection::create(*platform, headphonesAddress, MDR::serviceUUIDv2, clock);
  test::Started<std::shared_ptr<ByteStreamChannel>> opening(connection->openStream({}));
  // The session is already connected, so a rise in this count can only come from the second
  // opening: its ConnectProfile has reached the mock and is waiting there.
  const int calls = connectProfileCalls();
  ASSERT_TRUE(test::runUntil([&] { return connectProfileCalls() > calls; }));
  ASSERT_FALSE(opening.done());

  // Capturing starts before BlueZ goes, so that the failed poll's message cannot be missed.
  test::LogCapture failures("app.zorvane.discovery", QtCriticalMsg);
  ASSERT_TRUE(service->kill("mock"));
  // The clock has stood still since the opening began, so it is the loss of BlueZ that ends it and
  // not the watchdog.
  ASSERT_TRUE(test::runUntil([&] { return opening.done(); }, 3000));
  ASSERT_TRUE(opening.error());
  EXPECT_EQ(test::expectError<TransportError>([&] { std::rethrow_exception(opening.error()); }),
            TransportError::openFailed(-EHOSTDOWN));
  bool closed = false;
  // Reads on until the event stream itself ends, letting other events pass: the session must both
  // report the closed transport and finish its stream.
  while (auto event = test::await(session->events()->next({}), 3000))
    if (event->as<DriverEvent::TransportClosed>()) closed = true;
  EXPECT_TRUE(closed);
  EXPECT_TRUE(test::runUntil([&] { return headphones.hungUp; }, 3000));

  // The next poll finds no BlueZ: it says so and the last list stands.
  clock.advance(20s);
  ASSERT_TRUE(test::runUntil([&] { return !failures.lines().isEmpty(); }, 3000));
  EXPECT_TRUE(failures.lines().front().startsWith("Bluetooth inventory failed:"));
  // Lets anything still queued arrive first; otherwise an empty list sent by the failed poll could
  // turn up after the check and go unnoticed.
  test::drainEvents();
  EXPECT_EQ(lists->bufferedCount(), 0u);

  // BlueZ is back: the next poll lists both devices again and the headphones open once more.
  ASSERT_TRUE(bringBlueZBack());
  // A failed poll must not stop the polling: the next one is due a full interval after it.
  clock.advance(20s);
  const auto again = test::await(lists->next({}), 3000);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->size(), 2u);
  // A new socket and a new model, since the first pair has hung up. The level 41 differs from the
  // earlier 42, so the reading below must come over the new link.
  test::SocketHeadset back(stageHeadphones());
  back.model.state.batteryLevel = 41;
  // The ended session is not reused, but the transports and the platform under them are, which
  // shows that they recovered.
  auto reconnected = std::make_shared<SonyMDRSession>(record, transports, QStringLiteral("sony.wh-1000xm5"),
                                                      QStringLiteral("WH-1000XM5"));
  const auto handles = test::await(reconnected->connect({}), 20000);
  ASSERT_TRUE(handles.battery);
  EXPECT_EQ(test::await(handles.battery->readBattery({})).percent, 41);
  test::await(reconnected->disconnect({}));
  // The first session lost its link long ago; disconnecting it must still complete.
  test::await(session->disconnect({}));
  kept.expectIntact();
}

// The device manager over the whole stack: the headphones drop with BlueZ and come back once it is.
TEST_F(PeerLossBlueZ, TheManagerConnectsTheHeadphonesAgainAtTheNextPollOnceBlueZIsBack) {
  // Staged before the manager starts, because the manager connects by itself once the inventory
  // lists the headphones. The pointer lets a second headset take this one's place after the
  // outage.
  auto headphones = std::make_unique<test::SocketHeadset>(stageHeadphones());
  headphones->model.state.batteryLevel = 42;
  auto transports = std::make_shared<SystemTransportProvider>(
      std::make_shared<linuxhid::LinuxHidPlatform>(), std::make_shared<hidraw::HidrawAccess>(), platform);
  auto inventory =
      std::make_shared<SystemBluetoothInventory>(20s, bluez::BlueZInventoryReport(bus).runner(), clock);
  InMemoryDefaults defaults;
  ZorSettings settings(defaults);
  DeviceManager manager(
      BuiltInDrivers::registry(clock), transports,
      {std::make_shared<test::ScriptedDiscoverySource>(DiscoverySourceKind::hid), inventory},
      std::make_shared<InMemoryRepository>(), EventBus::create(), settings, {}, clock);
  const DeviceID id = DeviceID::bluetooth(headphonesAddress);
  // Until the manager knows the device this reads as noDriver, so the waits below simply keep
  // trying.
  const auto status = [&] {
    const auto device = manager.device(id);
    return device ? device->status() : DriverStatus::noDriver();
  };
  test::await(manager.start());
  ASSERT_TRUE(test::runUntil([&] { return status().isReady(); }, 10000))
      << status().displayName().toStdString();

  ASSERT_TRUE(service->kill("mock"));
  // No poll can happen here, as the clock stands still; the drop is noticed from the lost link
  // alone.
  ASSERT_TRUE(test::runUntil([&] { return !status().isReady(); }, 3000));
  ASSERT_TRUE(bringBlueZBack());
  // Staged only now because the restarted mock is a new process and knows nothing of what the old
  // one was given.
  headphones = std::make_unique<test::SocketHeadset>(stageHeadphones());
  headphones->model.state.batteryLevel = 40;
  // Dropped, the device is idle rather than failed: it connects again as soon as the inventory's
  // next poll, 20 s after the last, lists it connected with BlueZ back.
  EXPECT_EQ(status(), DriverStatus::idle()) << status().displayName().toStdString();
  // One second short of the interval: the status must not change before the poll at 19 + 1 = 20 s.
  clock.advance(19s);
  test::drainEvents();
  EXPECT_EQ(status(), DriverStatus::idle()) << status().displayName().toStdString();
  clock.advance(1s);
  // Kept in a variable and checked without aborting, so that the manager is stopped even when the
  // headphones do not come back.
  const bool ready = test::runUntil([&] { return status().isReady(); }, 5000);
  EXPECT_TRUE(ready) << status().displayName().toStdString();
  test::await(manager.stop());
  kept.expectIntact();
}

}  // namespace
}  // namespace zor
