// The BlueZ backend against a mocked BlueZ on a private bus (Tests/Services/bluez-bus, started by
// the CTest fixture BlueZBus; its folder comes in ZOR_BLUEZ_BUS_DIR).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/ZorDrivers/MDRHeadsetModel.h"
#include "ZorConnectivity/Bluetooth/BlueZ/BlueZInventoryReport.h"
#include "ZorConnectivity/Bluetooth/BlueZ/BlueZPlatform.h"
#include "ZorConnectivity/Bluetooth/RFCOMMConnection.h"
#include "ZorConnectivity/Bluetooth/SystemBluetoothInventory.h"
#include "ZorDrivers/Sony/MDR.h"
#include "ZorDrivers/Sony/SonyMDRSession.h"

namespace zor {
namespace {

using namespace std::chrono_literals;

const QString headphonesAddress = QStringLiteral("AC:80:0A:01:02:03");
const QString headphonesPath = QStringLiteral("/org/bluez/hci0/dev_AC_80_0A_01_02_03");
const QString mousePath = QStringLiteral("/org/bluez/hci0/dev_F0_00_00_00_00_01");

// The mock's bus; the test fails (never skips) when the fixture did not start it.
QDBusConnection mockBus(const QString& name) {
  const QString dir = QProcessEnvironment::systemEnvironment().value(QStringLiteral("ZOR_BLUEZ_BUS_DIR"));
  QFile file(dir + QStringLiteral("/address"));
  if (dir.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "No BlueZ mock: run these tests through ctest (fixture BlueZBus), ZOR_BLUEZ_BUS_DIR="
                  << dir.toStdString();
    return QDBusConnection(name);
  }
  auto bus = QDBusConnection::connectToBus(QString::fromUtf8(file.readLine().trimmed()), name);
  EXPECT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();
  return bus;
}

struct SocketPair {
  SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0); }
  ~SocketPair() {
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
  }
  // Gives up this end (it is handed over, or closed).
  QDBusUnixFileDescriptor handOver(int i) {
    QDBusUnixFileDescriptor d(fds[i]);
    ::close(fds[i]);
    fds[i] = -1;
    return d;
  }
  // Whether the far end has closed every copy of its end.
  bool peerClosed(int i) const {
    char c;
    return ::recv(fds[i], &c, 1, MSG_DONTWAIT) == 0;
  }
  int fds[2] = {-1, -1};
};

class BlueZPlatformTest : public ::testing::Test {
 protected:
  // The mock outlives the test: what an earlier test connected or staged would still be there.
  void SetUp() override { mock(QStringLiteral("Reset")); }

  QDBusMessage mock(const QString& method, const QVariantList& args = {}) {
    auto call = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"),
                                               QStringLiteral("org.bluez.Mock"), method);
    call.setArguments(args);
    const auto reply = bus.call(call, QDBus::Block, 5000);
    EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    return reply;
  }
  int connectProfileCalls() {
    return mock(QStringLiteral("ConnectProfileCalls")).arguments().value(0).toInt();
  }
  QStringList results() {
    return mock(QStringLiteral("NewConnectionResults")).arguments().value(0).toStringList();
  }

  QDBusConnection bus = mockBus(QStringLiteral("zorvane-test"));
  std::shared_ptr<bluez::BlueZPlatform> platform = std::make_shared<bluez::BlueZPlatform>(bus);
};

TEST_F(BlueZPlatformTest, InventoryListsPairedDevicesWithBattery) {
  const QByteArray report = test::await(bluez::BlueZInventoryReport(bus).runner()({}));
  const auto devices = SystemBluetoothInventory::parse(report, QDateTime::currentDateTimeUtc());
  ASSERT_EQ(devices.size(), 2u) << report.toStdString();

  const auto& headphones = devices[0];
  EXPECT_EQ(headphones.id.rawValue(), "bt:AC:80:0A:01:02:03");
  EXPECT_EQ(headphones.name, "WH-1000XM5");
  EXPECT_TRUE(headphones.isConnected);
  EXPECT_EQ(headphones.deviceClass, DeviceClass::headphones);
  EXPECT_EQ(headphones.transport, TransportKind::bluetoothClassic);
  EXPECT_EQ(headphones.vendorID, 0x054C);
  EXPECT_EQ(headphones.productID, 0x0DF5);
  EXPECT_EQ(headphones.osBatteryPercent, 80);

  const auto& mouse = devices[1];
  EXPECT_EQ(mouse.id.rawValue(), "bt:F0:00:00:00:00:01");
  EXPECT_EQ(mouse.name, "MX Vertical");
  EXPECT_FALSE(mouse.isConnected);
  EXPECT_EQ(mouse.deviceClass, DeviceClass::mouse);
  EXPECT_EQ(mouse.vendorID, 0x046D);
  EXPECT_EQ(mouse.productID, 0xB020);
  EXPECT_EQ(mouse.osBatteryPercent, 65);
}

TEST_F(BlueZPlatformTest, KnowsDevicesAndAuthorisesBluetooth) {
  test::await(platform->refresh({}));
  EXPECT_FALSE(platform->deviceWithAddress(QStringLiteral("00:11:22:33:44:55")));
  auto device = platform->deviceWithAddress(headphonesAddress.toLower());
  ASSERT_TRUE(device);
  EXPECT_TRUE(device->isConnected());
  EXPECT_TRUE(device->serviceRecord(MDR::serviceUUIDv2));
  EXPECT_FALSE(device->serviceRecord(QUuid(QStringLiteral("{00001101-0000-1000-8000-00805f9b34fb}"))));
  EXPECT_EQ(test::await(platform->authorization({})), BluetoothAuthorization::allowedAlways);
}

// A device whose services BlueZ has not resolved is connected first; its changes arrive as signals.
TEST_F(BlueZPlatformTest, QueryConnectsADeviceWhoseServicesAreUnknown) {
  test::await(platform->refresh({}));
  auto mouse = platform->deviceWithAddress(QStringLiteral("F0:00:00:00:00:01"));
  ASSERT_TRUE(mouse);
  EXPECT_FALSE(mouse->serviceRecord(MDR::serviceUUIDv2));
  auto connection =
      RFCOMMConnection::create(*platform, QStringLiteral("F0:00:00:00:00:01"), MDR::serviceUUIDv2);
  EXPECT_EQ(test::expectError<TransportError>([&] { test::await(connection->open({})); }),
            TransportError::serviceNotFound(MDR::serviceUUIDv2));
  EXPECT_TRUE(test::runUntil([&] { return mouse->isConnected(); }));
}

// Sockets are taken only from BlueZ itself, and only for the device being opened.
TEST_F(BlueZPlatformTest, NewConnectionOnlyFromBlueZForTheDeviceBeingOpened) {
  test::await(platform->refresh({}));
  TestClock clock;  // the open watchdog does not run out meanwhile
  auto connection = RFCOMMConnection::create(*platform, headphonesAddress, MDR::serviceUUIDv2, clock);
  test::Started<std::shared_ptr<ByteStreamChannel>> opening(connection->openStream({}));
  // The profile is registered and ConnectProfile went out; with nothing staged, the opening waits.
  const int calls = connectProfileCalls();
  ASSERT_TRUE(test::runUntil([&] { return connectProfileCalls() > calls; }));
  ASSERT_FALSE(opening.done());

  SocketPair intruding;
  auto intruder = mockBus(QStringLiteral("intruder"));
  {
    QDBusPendingCall sending = [&] {
      // The message goes out of scope here, so that the intruder keeps no copy of the descriptor.
      auto forged = QDBusMessage::createMethodCall(
          bus.baseService(),
          QStringLiteral("/app/zorvane/bluez/profile_") + MDR::serviceUUIDv2.toString(QUuid::Id128),
          QStringLiteral("org.bluez.Profile1"), QStringLiteral("NewConnection"));
      forged << QVariant::fromValue(QDBusObjectPath(headphonesPath))
             << QVariant::fromValue(intruding.handOver(0)) << QVariantMap();
      return intruder.asyncCall(forged);
    }();
    ASSERT_TRUE(test::runUntil([&] { return sending.isFinished(); }));
    EXPECT_EQ(sending.reply().errorName(), "org.bluez.Error.Rejected");
  }  // the pending call keeps the message it sent, and with it a copy of the descriptor
  EXPECT_TRUE(test::runUntil([&] { return intruding.peerClosed(1); }));
  EXPECT_FALSE(opening.done());

  const QStringList before = results();
  SocketPair wrongDevice;
  mock(QStringLiteral("DeliverConnection"), {MDR::serviceUUIDv2.toString(QUuid::WithoutBraces), mousePath,
                                             QVariant::fromValue(wrongDevice.handOver(0))});
  ASSERT_TRUE(test::runUntil([&] { return results().size() == before.size() + 1; }));
  EXPECT_EQ(results().last(), "org.bluez.Error.Rejected");
  EXPECT_TRUE(test::runUntil([&] { return wrongDevice.peerClosed(1); }));
  EXPECT_FALSE(opening.done());

  SocketPair genuine;
  mock(QStringLiteral("DeliverConnection"), {MDR::serviceUUIDv2.toString(QUuid::WithoutBraces),
                                             headphonesPath, QVariant::fromValue(genuine.handOver(0))});
  ASSERT_TRUE(test::runUntil([&] { return opening.done(); }));
  ASSERT_FALSE(opening.error());
  EXPECT_EQ(results().mid(before.size()), (QStringList{"org.bluez.Error.Rejected", "ok"}));

  auto stream = *opening.value();
  test::await(stream->write({0x3E, 0x01, 0x3C}, {}));
  char received[8] = {};
  ssize_t count = 0;
  ASSERT_TRUE(test::runUntil([&] {
    if (count <= 0) count = ::recv(genuine.fds[1], received, sizeof received, MSG_DONTWAIT);
    return count == 3;
  }));
  EXPECT_EQ(QByteArray(received, 3), QByteArray("\x3E\x01\x3C", 3));
  ASSERT_EQ(::send(genuine.fds[1], "\x3E\x02\x3C", 3, 0), 3);
  auto chunk = test::await(stream->incoming()->next({}));
  EXPECT_EQ(chunk, (Bytes{0x3E, 0x02, 0x3C}));
  ::close(genuine.fds[1]);
  genuine.fds[1] = -1;
  EXPECT_EQ(test::await(stream->incoming()->next({})), std::nullopt);  // the peer hung up
}

}  // namespace
}  // namespace zor
