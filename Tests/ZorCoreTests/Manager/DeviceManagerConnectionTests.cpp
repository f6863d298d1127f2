// Connection attempts, the session token, session events, closing and failures.

#include <gtest/gtest.h>

#include "Support/Async.h"
#include "Support/ManagerHarness.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Transport/TransportError.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::ManagerHarness;

// Runs a real device manager against fake drivers, sessions and transports and a clock moved by
// hand, then compares the device's state, the session's channel and the published events. A test
// scripts the driver first, starts an attempt through the fixture, and settles so the attempt runs
// until it ends or reaches a held call. Held calls are then released or failed, or time is
// advanced, and the manager settles again. Events gather until they are taken, so a test takes
// them right before the step whose events it wants to check.
const QDateTime readingTime(QDate(2026, 1, 1), QTime(11, 59), Qt::UTC);

// Everything but the percentage is fixed, the time included, so two readings with the same
// percentage are equal and a test can compare a device's whole battery value in one check.
BatteryReading vendorReading(int percent) {
  return BatteryReading(percent, std::nullopt, BatteryReading::ChargingState::discharging,
                        BatteryReading::Source::vendorProtocol(QStringLiteral("fake.mouse")),
                        BatteryReading::Precision::percentage, readingTime);
}

// Wraps the error in an exception_ptr, the form that the scripted failures and the session's
// fail() take.
std::exception_ptr busy() {
  return std::make_exception_ptr(TransportError::channelBusy());
}

// Turns events into words by the index of the alternative each one holds, so the words must stand
// in the order of those alternatives, with one word for each. Index 3 followed by 4 gives "status
// battery"; no events give an empty string.
std::string kinds(const std::vector<ZorEvent>& events) {
  static const char* const words[] = {"discovered", "connected", "disconnected", "status",
                                      "battery",    "low",       "applied",      "failure"};
  std::string result;
  for (const auto& e : events) result += (result.empty() ? "" : " ") + std::string(words[e.value().index()]);
  return result;
}

// A harness with one mouse driver whose sessions offer what is given, automatic connection off so
// that each test connects by hand, and the mouse listed.
struct Fixture {
  explicit Fixture(std::set<DeviceCapability> offered = {})
      : driver(test::fakeDriver("fake.mouse", {0xB020})) {
    driver->script().offered = std::move(offered);
    h = std::make_unique<ManagerHarness>(std::vector{driver});
    // Has to come before the mouse is listed: with automatic connection on, the merge itself would
    // open a session and the tests would count one too many.
    h->settings.setAutoConnect(false);
    h->start();
    h->listHID({test::usbDevice("usb:1", "Mouse")});
    device = h->device("usb:1");
    // Drops the events of the listing, so a test that expects no events can compare with an empty
    // string.
    h->takeEvents();
  }
  // Starts an attempt and lets it run as far as it goes without time passing.
  void connect() {
    attempts.push_back(std::make_unique<test::Started<void>>(h->manager->connect(device)));
    h->settle();
  }
  // Returns the newest session. A test that still needs an earlier one must keep it before it
  // connects again.
  std::shared_ptr<test::FakeSession> session() const { return h->lastSession(driver); }

  std::shared_ptr<test::FakeDriver> driver;
  std::unique_ptr<ManagerHarness> h;
  std::shared_ptr<ManagedDevice> device;
  // Keeps each started attempt alive while its session is held. Declared last, so it is destroyed
  // first, before the harness whose manager the attempts run in.
  std::vector<std::unique_ptr<test::Started<void>>> attempts;
};

// Watches the attempt from two places, the device's changed signal and the repository's write, and
// appends a label from both to one list. Comparing the joined list checks the order of the steps
// and the state at each of them together.
TEST(DeviceManagerConnect, ASuccessfulConnectionRunsItsStepsInOrder) {
  Fixture f({DeviceCapability::batteryMonitoring, DeviceCapability::deviceInformation,
             DeviceCapability::firmwareInformation});
  f.driver->script().battery = vendorReading(64);
  f.driver->script().deviceInformation.modelName = QStringLiteral("MX Fake");
  f.driver->script().firmware = {
      FirmwareComponent{.kind = QStringLiteral("Main"), .version = QStringLiteral("1.2")}};
  // Two earlier failures and a due retry are set so the labels show when they are cleared: the
  // count is still 2 when the device turns ready, and 0 with no retry once lastUpdated is set.
  f.device->consecutiveFailures = 2;
  f.device->nextRetry = f.h->clock.now();
  auto& device = *f.device;

  // Each change of the device, and the forced write, labelled with what stood at that moment.
  QStringList steps;
  // The signal can fire many times, so each flag lets its label in only once, at the first signal
  // where the value is there.
  struct Seen {
    bool handles = false, ready = false, updated = false, information = false, firmware = false,
         battery = false;
  } seen;
  // Counts events published but not yet taken. The fixture has taken its own, so the count starts
  // at 0.
  const auto published = [&] { return QString::number(f.h->events->bufferedCount()); };
  QObject::connect(&device, &ManagedDevice::changed, [&] {
    if (!seen.handles && device.handles().battery) {
      seen.handles = true;
      steps << "handles while connecting=" + QString::number(device.status() == DriverStatus::connecting());
    }
    if (!seen.ready && device.status().isReady()) {
      seen.ready = true;
      steps << "ready failures=" + QString::number(device.consecutiveFailures);
    }
    if (!seen.updated && device.lastUpdated()) {
      seen.updated = true;
      steps << "lastUpdated failures=" + QString::number(device.consecutiveFailures) +
                   " retry=" + QString::number(device.nextRetry.has_value()) + " events=" + published();
    }
    if (!seen.information && device.deviceInformation()) {
      seen.information = true;
      steps << "information events=" + published();
    }
    if (!seen.firmware && !device.firmware().empty()) {
      seen.firmware = true;
      steps << "firmware";
    }
    if (!seen.battery && device.battery()) {
      seen.battery = true;
      steps << "battery events=" + published();
    }
  });
  f.h->repository->onUpsert = [&](const KnownDevice& record) {
    // The session's calls are copied in at the moment of the write, which shows that all three
    // reads came before the device was stored.
    steps << "persist calls=" + f.session()->calls().join(",") + " events=" + published() +
                 " lastConnected=" + QString::number(record.lastConnected == f.h->clock.now());
  };

  f.connect();

  // The event counts place the publishing between the steps: 0 at lastUpdated, 1 once the ready
  // status is out, still 1 when the battery value is set, and 2 at the write, after the battery
  // event.
  EXPECT_EQ(steps.join(" | ").toStdString(),
            "handles while connecting=1 | ready failures=2 | lastUpdated failures=0 retry=0 events=0 | "
            "information events=1 | firmware | battery events=1 | "
            "persist calls=connect,readDeviceInformation,readFirmware,readBattery events=2 lastConnected=1");
  const auto events = f.h->takeEvents();
  EXPECT_EQ(kinds(events), "status battery");
  EXPECT_EQ(events[0], ZorEvent::driverStatusChanged(DeviceID("usb:1"), "Mouse", DriverStatus::ready()));
  EXPECT_EQ(device.deviceInformation()->modelName, QStringLiteral("MX Fake"));
  EXPECT_EQ(device.battery(), vendorReading(64));
  EXPECT_EQ(device.lastVendorBatteryRead, f.h->clock.now());
  // The task that listens to the session has to outlive the attempt, or later session events would
  // reach nobody.
  EXPECT_TRUE(device.eventsTask && !device.eventsTask->isFinished());
}

TEST(DeviceManagerConnect, WhatEndsAnAttemptBeforeItOpensASession) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> prepare;
    DriverStatus status;
  };
  // The second case lists the mouse as not connected, while the third leaves it out of the list
  // altogether. Both must leave the device idle.
  const std::vector<Case> cases{
      {"sessions not allowed", [](Fixture& f) { f.h->manager->setAllowsDriverSessions(false); },
       DriverStatus::idle()},
      {"no longer connected",
       [](Fixture& f) { f.h->listHID({test::usbDevice("usb:1", "Mouse", 0xB020, false)}); },
       DriverStatus::idle()},
      {"gone", [](Fixture& f) { f.h->listHID({}); }, DriverStatus::idle()},
      {"a permission not granted",
       [](Fixture& f) {
         // The descriptor is a copy, so it has to be set back on the device to take effect. Of its
         // two requirements the connected device is met, and the status names the one that is not.
         auto d = f.device->driver().value();
         d.requirements = {ConnectionRequirement::deviceConnected, ConnectionRequirement::bluetooth};
         f.device->setDriver(d);
         f.h->transports->statuses[ConnectionRequirement::bluetooth] = PermissionStatus::notDetermined;
       },
       DriverStatus::waitingForPermission(ConnectionRequirement::bluetooth)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    c.prepare(f);
    // Preparing a case can publish events of its own, such as the mouse going away. Taking them
    // leaves only what the attempt publishes, which must be nothing.
    f.h->takeEvents();
    f.connect();
    EXPECT_TRUE(f.driver->sessions().empty());
    EXPECT_EQ(f.device->status(), c.status);
    EXPECT_EQ(kinds(f.h->takeEvents()), "");
  }
}

// Reading the permissions lets anything happen: the attempt looks at the device again before it
// opens a session.
TEST(DeviceManagerConnect, WhatHappensWhileThePermissionsAreReadIsSeenBeforeASessionOpens) {
  Fixture f;
  auto needsBluetooth = f.device->driver().value();
  needsBluetooth.requirements = {ConnectionRequirement::bluetooth};
  f.device->setDriver(needsBluetooth);
  // Stops the attempt at its permission query, which opens the gap in which the list can change.
  f.h->transports->holdStatusQueries = true;

  // The device goes away meanwhile: no session for an absent device.
  f.connect();
  f.h->listHID({});
  f.h->transports->releaseStatusQueries();
  f.h->settle();
  EXPECT_TRUE(f.driver->sessions().empty());
  EXPECT_EQ(f.device->status(), DriverStatus::idle());

  // Two attempts read the permissions together: one session.
  f.h->listHID({test::usbDevice("usb:1", "Mouse")});
  f.connect();
  // Neither attempt has a session while the query is held, so the second can only give way when it
  // looks at the device again afterwards.
  f.connect();
  f.h->transports->releaseStatusQueries();
  f.h->settle();
  EXPECT_EQ(f.driver->sessions().size(), 1u);
  EXPECT_TRUE(f.device->status().isReady());
}

TEST(DeviceManagerConnect, ABusyDeviceOnlyLosesItsUserDisconnection) {
  Fixture f;
  // Keeps the first attempt inside the session's connect call, so the device is still connecting
  // when the second one arrives.
  f.driver->script().held = {"connect"};
  f.connect();
  // The second attempt returns at once: the first is still connecting.
  f.device->userDisconnected = true;
  f.connect();
  EXPECT_FALSE(f.device->userDisconnected);
  EXPECT_EQ(f.driver->sessions().size(), 1u);
  EXPECT_EQ(f.device->status(), DriverStatus::connecting());

  // Lets the first attempt finish, so the same check can be repeated on a device that is ready
  // instead of connecting.
  f.session()->release("connect");
  f.h->settle();
  f.device->userDisconnected = true;
  f.connect();
  EXPECT_FALSE(f.device->userDisconnected);
  EXPECT_EQ(f.driver->sessions().size(), 1u);
  EXPECT_TRUE(f.device->status().isReady());
}

TEST(DeviceManagerConnect, ASessionThatIsRefusedAPermissionWaitsForItWithoutAFailure) {
  Fixture f;
  // The error is thrown by the session's own connect call, so a session exists and has to be
  // closed, unlike a permission found missing beforehand.
  f.driver->script().failures["connect"] =
      std::make_exception_ptr(TransportError::notPermitted(ConnectionRequirement::inputMonitoring));
  f.device->setLastError(QStringLiteral("earlier"));
  f.connect();

  EXPECT_EQ(f.device->status(), DriverStatus::waitingForPermission(ConnectionRequirement::inputMonitoring));
  // The test sets no permission status, so the denial recorded here comes from the session's
  // error.
  EXPECT_EQ(f.h->manager->permissions().at(ConnectionRequirement::inputMonitoring), PermissionStatus::denied);
  EXPECT_EQ(f.device->lastError(), std::nullopt);
  EXPECT_FALSE(f.device->nextRetry);
  EXPECT_EQ(kinds(f.h->takeEvents()), "");
  EXPECT_FALSE(f.device->session);
  EXPECT_FALSE(f.session()->isChannelOpen());
}

TEST(DeviceManagerConnect, ATimeoutFailsTheDeviceAndSchedulesARetry) {
  Fixture f;
  f.driver->script().held = {"connect"};
  f.connect();
  // The limit is 20 s: at 19,999 ms the attempt is still waiting, and one more millisecond fails
  // it.
  f.h->advance(19'999ms);
  EXPECT_EQ(f.device->status(), DriverStatus::connecting());
  f.h->advance(1ms);

  const QString message = QStringLiteral("The device did not answer in time (connection).");
  EXPECT_EQ(f.device->status(), DriverStatus::failed(message));
  EXPECT_EQ(f.device->lastError(), message);
  // The 5 s count from the moment of the failure, not from the start of the attempt 20 s earlier.
  EXPECT_EQ(f.device->nextRetry, f.h->clock.now().addSecs(5));
  EXPECT_EQ(f.h->takeEvents(),
            std::vector{ZorEvent::failure(DeviceID("usb:1"), QStringLiteral("Mouse"), message)});
  EXPECT_FALSE(f.device->session);
  EXPECT_FALSE(f.device->sessionToken);
  EXPECT_EQ(f.session()->disconnectCount(), 1);
}

TEST(DeviceManagerConnect, AStaleSuccessIsDisconnectedAndChangesNothing) {
  Fixture f;
  f.driver->script().held = {"connect"};
  f.connect();
  f.h->listHID({});  // gone while connecting: its session is closed
  ASSERT_EQ(f.device->status(), DriverStatus::idle());
  f.h->takeEvents();

  // The connect call succeeds only now, after the device has gone. The attempt must see that it
  // was overtaken and close the channel without making the device ready.
  f.session()->release("connect");
  f.h->settle();

  EXPECT_EQ(f.device->status(), DriverStatus::idle());
  EXPECT_FALSE(f.device->session);
  EXPECT_FALSE(f.session()->isChannelOpen());
  EXPECT_EQ(kinds(f.h->takeEvents()), "");
}

// A session whose attempt was overtaken (here: the device went away) opens its channel late and then
// fails. Its error is dropped, but the channel must still be closed, or every later attempt finds it
// busy.
TEST(DeviceManagerConnectFaults, AStaleFailureStillDisconnectsItsSession) {
  Fixture f;
  f.driver->script().held = {"connect"};
  f.connect();
  f.h->listHID({});
  // This disconnect belongs to the device going away, while the connect call was still held. It
  // cannot stand for the one needed after the late failure.
  ASSERT_EQ(f.session()->disconnectCount(), 1);
  f.h->takeEvents();

  f.session()->fail("connect", busy());
  f.h->settle();

  EXPECT_FALSE(f.session()->isChannelOpen());
  EXPECT_EQ(f.device->status(), DriverStatus::idle());
  EXPECT_EQ(f.device->consecutiveFailures, 0);
  EXPECT_EQ(kinds(f.h->takeEvents()), "");
}

// A failure is recorded only after the failed session's disconnect(); whatever happened to the
// device while that was awaited wins over the old attempt.
TEST(DeviceManagerConnectFaults, AFailureIsDroppedWhenTheDeviceWentAwayDuringTheDisconnect) {
  Fixture f;
  // Holding both calls parks the manager between the failed connect and the recording of the
  // failure, the gap in which the device goes away.
  f.driver->script().held = {"connect", "disconnect"};
  f.connect();
  f.session()->fail("connect", busy());
  f.h->settle();
  ASSERT_EQ(f.session()->waiting("disconnect"), 1);

  f.h->listHID({});
  f.h->takeEvents();
  f.session()->release("disconnect");
  f.h->settle();

  EXPECT_EQ(f.device->status(), DriverStatus::idle());
  EXPECT_FALSE(f.device->nextRetry);
  EXPECT_EQ(f.device->consecutiveFailures, 0);
  EXPECT_EQ(kinds(f.h->takeEvents()), "");
}

TEST(DeviceManagerConnectFaults, AFailureDoesNotTakeTheSessionOfANewerAttempt) {
  Fixture f;
  f.driver->script().held = {"connect", "disconnect"};
  f.connect();
  // Kept here because session() returns the second session once the device has connected again.
  const auto first = f.session();
  first->fail("connect", busy());
  f.h->settle();
  ASSERT_EQ(first->waiting("disconnect"), 1);

  // Gone and back while the failed session disconnects; the new attempt connects.
  f.h->listHID({});
  // Going away first makes the device idle, which is what lets a new attempt start while the old
  // session is still disconnecting.
  f.h->listHID({test::usbDevice("usb:1", "Mouse")});
  f.connect();
  const auto second = f.session();
  ASSERT_NE(second, first);
  f.driver->script().held = {};
  first->release("disconnect");
  second->release("connect");
  f.h->settle();

  EXPECT_TRUE(f.device->status().isReady());
  EXPECT_EQ(f.device->session, second);
  EXPECT_TRUE(second->isChannelOpen());
  EXPECT_FALSE(first->isChannelOpen());
  // Only failures are looked for, since leaving, returning and connecting publish events of their
  // own.
  for (const auto& e : f.h->takeEvents()) EXPECT_FALSE(e.as<ZorEvent::Failure>());
}

TEST(DeviceManagerConnect, FailedInitialReadsAreOnlyLogged) {
  Fixture f({DeviceCapability::deviceInformation, DeviceCapability::firmwareInformation});
  // The two reads fail in different ways, one by an error and one by no answer, and neither may
  // cost the device its ready state.
  f.driver->script().failures["readDeviceInformation"] =
      std::make_exception_ptr(DriverError::invalidResponse(QStringLiteral("short")));
  f.driver->script().held = {"readFirmware"};
  f.connect();
  f.h->advance(10s);  // the firmware read times out

  EXPECT_TRUE(f.device->status().isReady());
  EXPECT_FALSE(f.device->deviceInformation());
  EXPECT_TRUE(f.device->firmware().empty());
  EXPECT_EQ(f.device->lastError(), std::nullopt);
  EXPECT_EQ(kinds(f.h->takeEvents()), "status");
}

TEST(DeviceManagerConnect, AFailedBatteryReadFailsTheDeviceAndClosesItsSession) {
  Fixture f({DeviceCapability::batteryMonitoring});
  // Unlike the other initial reads, this one counts as a failure of the device. The ready status
  // is already published by then, so the events are "status failure".
  f.driver->script().failures["readBattery"] = busy();
  f.connect();

  const QString message = TransportError::channelBusy().message();
  EXPECT_EQ(f.device->status(), DriverStatus::failed(message));
  EXPECT_FALSE(f.device->session);
  EXPECT_FALSE(f.session()->isChannelOpen());
  EXPECT_EQ(f.device->nextRetry, f.h->clock.now().addSecs(5));
  EXPECT_EQ(kinds(f.h->takeEvents()), "status failure");
  // The connection itself counted: the device was stored as connected.
  EXPECT_EQ(f.h->repository->upserts.back().lastConnected, f.h->clock.now());
}

TEST(DeviceManagerSession, EventsOfTheCurrentSessionAreHandledAndItsEndClosesIt) {
  Fixture f({DeviceCapability::batteryMonitoring});
  f.driver->script().battery = vendorReading(50);
  f.connect();
  const auto session = f.session();
  f.h->takeEvents();
  // Moves the clock away from the time of the connection, so a lastUpdated equal to now can only
  // come from the events that follow.
  f.h->advance(1min);

  session->emitEvent(DriverEvent::battery(vendorReading(40)));
  f.h->settle();
  EXPECT_EQ(f.device->battery(), vendorReading(40));
  // A reading sent by the session counts from its own time, while one the manager asked for counts
  // from the clock.
  EXPECT_EQ(f.device->lastVendorBatteryRead, readingTime);
  session->emitEvent(DriverEvent::noiseControl(NoiseControlState{}));
  f.h->settle();
  EXPECT_EQ(f.device->lastUpdated(), f.h->clock.now());
  // The noise control change only moves lastUpdated; the battery reading is the one event
  // published.
  EXPECT_EQ(kinds(f.h->takeEvents()), "battery");

  // The session finishes its stream: the device is idle, and a merge connects it again.
  session->events()->finish();
  f.h->settle();
  EXPECT_EQ(f.device->status(), DriverStatus::idle());
  EXPECT_FALSE(f.device->session);
  EXPECT_FALSE(f.device->eventsTask);
  f.h->settings.setAutoConnect(true);
  f.h->listHID({test::usbDevice("usb:1", "Mouse")});
  EXPECT_TRUE(f.device->status().isReady());
  EXPECT_EQ(f.driver->sessions().size(), 2u);

  f.h->advance(1min);
  f.h->takeEvents();
  // A late event of the old session is dropped; transportClosed of the new one closes it.
  session->events()->send(DriverEvent::battery(vendorReading(1)));
  // Turned off again so that a merge cannot reconnect the device after its transport closes and
  // hide the idle state.
  f.h->settings.setAutoConnect(false);
  f.session()->emitEvent(DriverEvent::transportClosed());
  f.h->settle();
  EXPECT_NE(f.device->battery(), vendorReading(1));
  EXPECT_EQ(f.device->status(), DriverStatus::idle());
  EXPECT_EQ(kinds(f.h->takeEvents()), "");
}

TEST(DeviceManagerSession, ClosingKeepsAFailureAndHandsTheBatteryBackToTheSystem) {
  Fixture f({DeviceCapability::batteryMonitoring});
  f.driver->script().battery = vendorReading(50);
  auto withOSBattery = test::usbDevice("usb:1", "Mouse");
  withOSBattery.osBatteryPercent = 45;
  // Lists the mouse again with a system battery of 45, so there is a value to fall back on when
  // the session's 50 goes.
  f.h->listHID({withOSBattery});
  f.connect();
  EXPECT_EQ(f.device->battery(), vendorReading(50)) << "the session's reading, not the system's";

  // The user's disconnection of a ready device: idle, and no automatic connection at the next merge.
  f.h->settings.setAutoConnect(true);
  test::await(f.h->manager->disconnect(f.device));
  EXPECT_EQ(f.device->status(), DriverStatus::idle());
  EXPECT_TRUE(f.device->userDisconnected);
  ASSERT_TRUE(f.device->battery());
  EXPECT_EQ(f.device->battery()->percent, 45);
  EXPECT_TRUE(f.device->battery()->source.as<BatteryReading::Source::OperatingSystem>());
  f.h->listHID({withOSBattery});
  EXPECT_EQ(f.driver->sessions().size(), 1u);

  // A failed device stays failed when the user disconnects it, and keeps its retry.
  f.driver->script().failures["connect"] = busy();
  // Connecting by hand still works after a user's disconnection. This attempt fails and leaves the
  // retry that the next disconnection must keep.
  f.connect();
  ASSERT_TRUE(f.device->status().as<DriverStatus::Failed>());
  const auto retry = f.device->nextRetry;
  test::await(f.h->manager->disconnect(f.device));
  EXPECT_TRUE(f.device->status().as<DriverStatus::Failed>());
  EXPECT_EQ(f.device->nextRetry, retry);
}

}  // namespace
}  // namespace zor
