/*
 * Checks how a transport provider opens HID and RFCOMM channels, and how it reports and requests
 * the permissions they need. The order of steps matters and is tested: a HID open finds the
 * interface, then checks access, then opens, while an RFCOMM open checks authorization before it
 * looks up the device. Operations that wait for an outside event are held in Started and moved on
 * with TestClock::settle(), since awaiting them directly would not return. The last test leaves
 * the provider aside and runs the hidraw check on files in a temporary directory.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/ZorConnectivity/FakeBluetoothPlatform.h"
#include "Support/ZorConnectivity/FakeHidPlatform.h"
#include "ZorConnectivity/System/HidrawAccess.h"
#include "ZorConnectivity/System/SystemTransportProvider.h"
#include "ZorCore/Support/ZorError.h"

namespace zor {
namespace {

using test::Started;

// The counters let a test see whether the provider asked at all, not just what it answered. The
// members are atomic, so the provider may call from a thread other than the test's.
class FakeInputMonitoring final : public InputMonitoringAccess {
 public:
  HidAccess check() override {
    ++checks;
    return access.load();
  }
  // Only counts and leaves access as it is, so the status after a request is the one the test set
  // before it.
  void request() override { ++requests; }

  std::atomic<HidAccess> access{HidAccess::granted};
  std::atomic<int> checks{0};
  std::atomic<int> requests{0};
};

const QString address = QStringLiteral("AC:80:0A:01:02:03");
const QUuid service(QStringLiteral("{956C7B26-D49A-4BA8-B03F-B17D393CB6E2}"));

class SystemTransportProviderTest : public ::testing::Test {
 protected:
  // Tests have to add a fake HID interface with the same registryID, 7, for an open on this device
  // to reach it.
  DiscoveredDevice mouse() const {
    return DiscoveredDevice{
        .id = DeviceID(QStringLiteral("usb:046D:B020:sn-1")),
        .hidInterfaces = {HIDInterfaceDescriptor{.registryID = 7, .usages = {{0xFF43, 0x0202}}}}};
  }

  TestClock clock;
  std::shared_ptr<test::FakeHidPlatform> hid = std::make_shared<test::FakeHidPlatform>();
  std::shared_ptr<FakeInputMonitoring> inputMonitoring = std::make_shared<FakeInputMonitoring>();
  std::shared_ptr<test::FakeBluetoothPlatform> bluetooth = std::make_shared<test::FakeBluetoothPlatform>();
  // The provider gets this same object, so tests can look at its waiters and its watch from
  // outside.
  std::shared_ptr<BluetoothAuthorizerState> authorizer =
      std::make_shared<BluetoothAuthorizerState>(bluetooth);
  SystemTransportProvider provider{hid, inputMonitoring, bluetooth, clock, authorizer};
};

TEST_F(SystemTransportProviderTest, HIDChannelOfTheSelectedInterface) {
  auto interface = hid->add({.registryID = 7, .vendorID = 0x046D, .productID = 0xB020});
  auto channel = test::await(provider.openHIDChannel(mouse(), {0xFF43, 0x0202}, {}));
  ASSERT_TRUE(channel);
  EXPECT_EQ(interface->openCount(), 1);
  test::await(channel->close({}));
}

TEST_F(SystemTransportProviderTest, HIDChannelFailures) {
  hid->add({.registryID = 7});
  // The interface is looked for before anything is asked of the system.
  inputMonitoring->access = HidAccess::denied;
  const auto missing = test::expectError<TransportError>([&] {
    test::await(provider.openHIDChannel(mouse(), {0x0001, 0x0002}, {}));
  });
  EXPECT_EQ(missing, TransportError::interfaceNotFound({0x0001, 0x0002}));
  EXPECT_EQ(missing->message(), "HID interface 0x0001 not found on this device.");
  EXPECT_EQ(inputMonitoring->checks, 0);

  // {0xFF43} alone still matches the interface with usage {0xFF43, 0x0202}, so the error here
  // comes from the permission and not from the search.
  EXPECT_EQ(
      test::expectError<TransportError>([&] { test::await(provider.openHIDChannel(mouse(), {0xFF43}, {})); }),
      TransportError::notPermitted(ConnectionRequirement::inputMonitoring));
  // A denied check ends the attempt before the interface is touched.
  EXPECT_EQ(hid->interface(7)->openCount(), 0);

  // Never asked: the open goes ahead, and the system's refusal is what the caller sees.
  inputMonitoring->access = HidAccess::unknown;
  hid->openError = TransportError::notPermitted(ConnectionRequirement::inputMonitoring);
  EXPECT_EQ(
      test::expectError<TransportError>([&] { test::await(provider.openHIDChannel(mouse(), {0xFF43}, {})); }),
      TransportError::notPermitted(ConnectionRequirement::inputMonitoring));
}

TEST_F(SystemTransportProviderTest, RFCOMMChannel) {
  auto device = bluetooth->addDevice(address);
  device->record = test::FakeBluetoothDevice::Record{.channelID = 4};
  struct Case {
    BluetoothAuthorization authorization;
    bool opens;
  };
  // An undecided authorization does not block the open; only denied and restricted do.
  for (const auto& c :
       {Case{BluetoothAuthorization::allowedAlways, true}, Case{BluetoothAuthorization::notDetermined, true},
        Case{BluetoothAuthorization::denied, false}, Case{BluetoothAuthorization::restricted, false}}) {
    SCOPED_TRACE(int(c.authorization));
    bluetooth->authorizationValue = c.authorization;
    // Taken before the attempt: a refused open must leave this count unchanged, which shows that
    // it ended before any device lookup.
    const int lookups = bluetooth->lookups;
    // The open can't finish until the test completes it on the fake channel, so it is started here
    // and not awaited.
    Started<std::shared_ptr<ByteStreamChannel>> opening(provider.openRFCOMMChannel(address, service, {}));
    TestClock::settle();
    if (c.opens) {
      ASSERT_TRUE(device->channel);
      // The fake channel is there only once settle() has let the open begin. Status 0 reports
      // success, and the next settle() carries it back to the caller.
      device->channel->completeOpen(0);
      TestClock::settle();
      ASSERT_TRUE(opening.done());
      ASSERT_FALSE(opening.error());
      EXPECT_TRUE(*opening.value());
    } else {
      ASSERT_TRUE(opening.done());
      EXPECT_EQ(test::expectError<TransportError>(opening.error()),
                TransportError::notPermitted(ConnectionRequirement::bluetooth));
      EXPECT_EQ(bluetooth->lookups, lookups);
    }
  }
  // The loop ends on restricted; without this reset the call below would fail with notPermitted
  // before reaching the unknown address.
  bluetooth->authorizationValue = BluetoothAuthorization::allowedAlways;
  EXPECT_EQ(test::expectError<TransportError>([&] {
              test::await(provider.openRFCOMMChannel(QStringLiteral("00:00:00:00:00:09"), service, {}));
            }),
            TransportError::deviceNotFound());
}

TEST_F(SystemTransportProviderTest, StatusOfEachRequirement) {
  const std::vector<std::pair<HidAccess, PermissionStatus>> hidCases = {
      {HidAccess::granted, PermissionStatus::granted},
      {HidAccess::denied, PermissionStatus::denied},
      {HidAccess::unknown, PermissionStatus::notDetermined},
  };
  for (const auto& [access, expected] : hidCases) {
    inputMonitoring->access = access;
    EXPECT_EQ(test::await(provider.status(ConnectionRequirement::inputMonitoring, {})), expected);
    // There is no prompt: a request reads the state again.
    EXPECT_EQ(test::await(provider.requestAccess(ConnectionRequirement::inputMonitoring, {})), expected);
  }
  // Three cases with one request each, so the status() calls in the loop added none.
  EXPECT_EQ(inputMonitoring->requests, 3);

  // Restricted is reported as denied, and a value outside the named ones, such as 7, counts as not
  // determined.
  const std::vector<std::pair<BluetoothAuthorization, PermissionStatus>> bluetoothCases = {
      {BluetoothAuthorization::allowedAlways, PermissionStatus::granted},
      {BluetoothAuthorization::denied, PermissionStatus::denied},
      {BluetoothAuthorization::restricted, PermissionStatus::denied},
      {BluetoothAuthorization::notDetermined, PermissionStatus::notDetermined},
      {BluetoothAuthorization(7), PermissionStatus::notDetermined},
  };
  for (const auto& [authorization, expected] : bluetoothCases) {
    bluetooth->authorizationValue = authorization;
    EXPECT_EQ(test::await(provider.status(ConnectionRequirement::bluetooth, {})), expected);
  }

  // deviceConnected is no permission, so it must be answered without reading either source; the
  // counts are noted here and compared afterwards.
  const int reads = bluetooth->authorizationReads, checks = inputMonitoring->checks;
  EXPECT_EQ(test::await(provider.status(ConnectionRequirement::deviceConnected, {})),
            PermissionStatus::notApplicable);
  EXPECT_EQ(test::await(provider.requestAccess(ConnectionRequirement::deviceConnected, {})),
            PermissionStatus::notApplicable);
  EXPECT_EQ(bluetooth->authorizationReads, reads);
  EXPECT_EQ(inputMonitoring->checks, checks);
}

// Requests made before the decision share one watch and are released together by it.
TEST_F(SystemTransportProviderTest, BluetoothRequestsWaitForTheDecision) {
  // The undecided state is what makes requestAccess() wait; with a decision in place it answers at
  // once, as the last request of this test does.
  bluetooth->authorizationValue = BluetoothAuthorization::notDetermined;
  Started<PermissionStatus> first(provider.requestAccess(ConnectionRequirement::bluetooth, {}));
  Started<PermissionStatus> second(provider.requestAccess(ConnectionRequirement::bluetooth, {}));
  TestClock::settle();
  EXPECT_EQ(authorizer->waiterCount(), 2u);
  EXPECT_EQ(bluetooth->watchesMade, 1);

  // The notification carries no decision. The state is read again, and as it is still undecided
  // neither request may finish.
  bluetooth->authorizationChanged();  // still undecided: both keep waiting
  TestClock::settle();
  EXPECT_FALSE(first.done());
  EXPECT_FALSE(second.done());

  bluetooth->authorizationValue = BluetoothAuthorization::allowedAlways;
  bluetooth->authorizationChanged();
  TestClock::settle();
  // Checked with ASSERT because value() is dereferenced next and holds nothing until the request
  // is done.
  ASSERT_TRUE(first.done() && second.done());
  EXPECT_EQ(*first.value(), PermissionStatus::granted);
  EXPECT_EQ(*second.value(), PermissionStatus::granted);
  EXPECT_EQ(authorizer->waiterCount(), 0u);

  EXPECT_EQ(test::await(provider.requestAccess(ConnectionRequirement::bluetooth, {})),
            PermissionStatus::granted);
  // The earlier watch is still in place although its waiters have gone, and the answered request
  // did not make another.
  EXPECT_EQ(bluetooth->watchesMade, 1);
  EXPECT_TRUE(authorizer->isWatching());
}

TEST_F(SystemTransportProviderTest, ABluetoothRequestCanBeCancelled) {
  bluetooth->authorizationValue = BluetoothAuthorization::notDetermined;
  std::stop_source stop;
  Started<PermissionStatus> request(
      provider.requestAccess(ConnectionRequirement::bluetooth, stop.get_token()));
  // Lets the request join the waiters first, so the stop reaches a wait in progress and not a
  // request that has yet to begin.
  TestClock::settle();
  stop.request_stop();
  TestClock::settle();
  ASSERT_TRUE(request.done());
  EXPECT_TRUE(test::expectError<CancellationError>(request.error()));
  // A cancelled request must also leave the list, or a later decision would be delivered to a wait
  // that has ended.
  EXPECT_EQ(authorizer->waiterCount(), 0u);
}

TEST(HidrawAccess, OpensTheNodesItFinds) {
  QTemporaryDir dir;
  // A directory without nodes gives unknown rather than denied, because nothing was there to
  // refuse access.
  EXPECT_EQ(hidraw::HidrawAccess(dir.path()).check(), HidAccess::unknown);  // no node
  QFile node(dir.path() + QStringLiteral("/hidraw3"));
  // Opening for writing creates the file. An empty ordinary file is enough for granted: the check
  // needs a node of this name that it can open, not a real device.
  ASSERT_TRUE(node.open(QIODevice::WriteOnly));
  node.close();
  EXPECT_EQ(hidraw::HidrawAccess(dir.path()).check(), HidAccess::granted);
}

}  // namespace
}  // namespace zor
