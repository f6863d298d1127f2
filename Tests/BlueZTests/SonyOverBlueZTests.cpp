// The Sony MDR session over an RFCOMM stream that the mocked BlueZ hands over, with the headset
// model on the socket's far end.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>

#include "SocketHeadset.h"
#include "Support/Async.h"
#include "Support/ZorDrivers/MDRHeadsetModel.h"
#include "ZorConnectivity/Bluetooth/BlueZ/BlueZPlatform.h"
#include "ZorConnectivity/HID/Linux/LinuxHidPlatform.h"
#include "ZorConnectivity/System/BluetoothAuthorizer.h"
#include "ZorConnectivity/System/HidrawAccess.h"
#include "ZorConnectivity/System/SystemTransportProvider.h"
#include "ZorDrivers/Sony/SonyMDRSession.h"

namespace zor {
namespace {

using namespace std::chrono_literals;

const QString headphonesAddress = QStringLiteral("AC:80:0A:01:02:03");
const QString headphonesPath = QStringLiteral("/org/bluez/hci0/dev_AC_80_0A_01_02_03");

using test::SocketHeadset;

TEST(SonyOverBlueZ, SessionProbesTheHeadphonesOnTheHandedOverSocket) {
  const QString dir = QProcessEnvironment::systemEnvironment().value(QStringLiteral("ZOR_BLUEZ_BUS_DIR"));
  QFile file(dir + QStringLiteral("/address"));
  // Without the fixture the test fails rather than skips, so a missing mock cannot pass for
  // success.
  ASSERT_TRUE(!dir.isEmpty() && file.open(QIODevice::ReadOnly))
      << "No BlueZ mock: run these tests through ctest (fixture BlueZBus)";
  auto bus = QDBusConnection::connectToBus(QString::fromUtf8(file.readLine().trimmed()),
                                           QStringLiteral("sony-test"));
  ASSERT_TRUE(bus.isConnected());

  int link[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, link), 0);
  {
    // The socket must be staged before the session connects, since the mock hands it over in
    // answer to ConnectProfile. The block ends the life of the message as well, which holds a
    // duplicate of link[0]: with that copy still open, the headset would never see the hang-up
    // checked at the end.
    auto stage =
        QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"),
                                       QStringLiteral("org.bluez.Mock"), QStringLiteral("StageConnection"));
    stage << headphonesPath << headphonesPath << QVariant::fromValue(QDBusUnixFileDescriptor(link[0]));
    const auto reply = bus.call(stage, QDBus::Block, 5000);
    ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    ::close(link[0]);
  }
  // Answers only while the event loop runs, which the awaits below see to.
  SocketHeadset headphones(link[1]);
  headphones.model.state.batteryLevel = 42;

  auto bluetooth = std::make_shared<bluez::BlueZPlatform>(bus);
  // An authorizer of the test's own: the process's shared one would keep this platform, and with it
  // its profile object on this connection, alive into the next test.
  auto transports = std::make_shared<SystemTransportProvider>(
      std::make_shared<linuxhid::LinuxHidPlatform>(), std::make_shared<hidraw::HidrawAccess>(), bluetooth,
      SystemClock::shared(), std::make_shared<BluetoothAuthorizerState>(bluetooth));
  // Asked through the transports, so the answer comes from the authorizer passed in above.
  EXPECT_EQ(test::await(transports->status(ConnectionRequirement::bluetooth, {})), PermissionStatus::granted);

  const DiscoveredDevice record{.id = DeviceID::bluetooth(headphonesAddress),
                                .name = QStringLiteral("WH-1000XM5"),
                                .transport = TransportKind::bluetoothClassic,
                                .deviceClass = DeviceClass::headphones,
                                .isConnected = true,
                                .bluetoothAddress = headphonesAddress,
                                .sources = {DiscoverySourceKind::systemBluetooth}};
  auto session = std::make_shared<SonyMDRSession>(record, transports, QStringLiteral("sony.wh-1000xm5"),
                                                  QStringLiteral("WH-1000XM5"));
  // Connecting opens the stream over BlueZ and probes the headset. The handles that come back show
  // what the probe found, here at least battery and device information.
  const auto handles = test::await(session->connect({}), 20000);
  ASSERT_TRUE(handles.battery);
  ASSERT_TRUE(handles.deviceInformation);
  // 42 is the level set in the model, so the value has crossed the socket and been decoded from
  // the headset's own answer.
  EXPECT_EQ(test::await(handles.battery->readBattery({})).percent, 42);
  // The model must have received requests, and each frame must have been well formed: a session
  // that sent garbage and recovered would still fail here.
  EXPECT_FALSE(headphones.model.requests().empty());
  EXPECT_EQ(headphones.model.badFrames(), 0);

  test::await(session->disconnect({}));
  // Disconnecting must really close the host's end. Once hungUp is set the notifier is off, so the
  // descriptor can be closed without the notifier still watching it.
  EXPECT_TRUE(test::runUntil([&] { return headphones.hungUp; }));
  ::close(link[1]);
}

}  // namespace
}  // namespace zor
