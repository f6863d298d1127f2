// The device manager's life cycle, its maintenance loop and the retry schedule.

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Support/Async.h"
#include "Support/ManagerHarness.h"
#include "ZorCore/Drivers/DriverError.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::ManagerHarness;

// Returns an exception_ptr because that is what the fake driver's failures table holds. The text
// "no answer" comes back in lastError() as "Device identification failed: no answer".
std::exception_ptr identificationFailed() {
  return std::make_exception_ptr(DriverError::identificationFailed(QStringLiteral("no answer")));
}

// A device without a planned retry gives -1, which cannot be mistaken for one of the positive
// delays the retry test expects.
std::int64_t secondsUntil(const QDateTime& from, const std::optional<QDateTime>& to) {
  return to ? from.secsTo(*to) : -1;
}

TEST(DeviceManagerLifeCycle, StartRunsOnceInItsOrder) {
  ManagerHarness h;
  h.repository->seed({KnownDevice{
      .id = DeviceID("usb:known"), .name = "Known", .firstSeen = h.clock.now(), .lastSeen = h.clock.now()}});
  // Denied before the start, so the permission map read later must come from the start itself. The
  // denial does not keep the Bluetooth source from being started: its start count is still 1.
  h.transports->statuses[ConnectionRequirement::bluetooth] = PermissionStatus::denied;
  QSignalSpy listChanges(h.manager.get(), &DeviceManager::devicesChanged);

  h.start();
  // The second call must change nothing. All the counts below are those of a single start, so a
  // repeated load, source start or task would show up as a higher number.
  h.start();

  EXPECT_TRUE(h.manager->isRunning());
  // The whole call list is compared, which fixes both the order (load first, then prune) and that
  // neither call is repeated by the second start.
  EXPECT_EQ(h.repository->calls, (QStringList{"knownDevices", "prune"}));
  EXPECT_EQ(h.manager->permissions(),
            (DeviceManager::Permissions{{ConnectionRequirement::inputMonitoring, PermissionStatus::granted},
                                        {ConnectionRequirement::bluetooth, PermissionStatus::denied}}));
  // The known device is listed, absent, before any source delivered.
  ASSERT_EQ(h.manager->devices().size(), 1u);
  EXPECT_FALSE(h.manager->devices()[0]->isPresent());
  EXPECT_EQ(listChanges.count(), 1);
  EXPECT_EQ(h.hid->startCount(), 1);
  EXPECT_EQ(h.bluetooth->startCount(), 1);
  // One task per source and the maintenance loop.
  EXPECT_EQ(h.manager->runningTaskCount(), 3u);
}

TEST(DeviceManagerLifeCycle, StopWithoutStartStillStopsSourcesAndClosesSessions) {
  auto mouse = test::fakeDriver("fake.mouse", {0xB020});
  ManagerHarness h({mouse});
  // A device connected by hand, without the manager running.
  h.start();
  h.listHID({test::usbDevice("usb:1", "Mouse")});
  // Ends the real run and accounts for the first of the two stops counted below. From here on the
  // manager is not running, which is the state the test is about.
  h.stop();
  h.settings.setAutoConnect(false);
  h.listHID({});
  auto device = h.device("usb:1");
  ASSERT_TRUE(device);
  // Created after the first stop, so it sees the second one alone. That stop finds isRunning()
  // already false and has no property to change, hence no notification.
  QSignalSpy managerChanges(h.manager.get(), &DeviceManager::changed);

  h.stop();

  EXPECT_FALSE(h.manager->isRunning());
  EXPECT_EQ(managerChanges.count(), 0);
  // One stop came from ending the run and one from the call made while nothing was running. A stop
  // that returned early when not running would leave both counts at 1.
  EXPECT_EQ(h.hid->stopCount(), 2);
  EXPECT_EQ(h.bluetooth->stopCount(), 2);
  EXPECT_EQ(device->status(), DriverStatus::idle());
}

TEST(DeviceManagerLifeCycle, RestartRepeatsEveryStepAndKeepsTheDevices) {
  auto mouse = test::fakeDriver("fake.mouse", {0xB020});
  ManagerHarness h({mouse});
  h.start();
  h.listHID({test::usbDevice("usb:1", "Mouse")});
  const auto before = h.device("usb:1");
  ASSERT_TRUE(before && before->status().isReady());

  h.stop();
  // Stopping turns a ready device idle and releases its session, but keeps the device object in
  // the list.
  EXPECT_EQ(before->status(), DriverStatus::idle());
  EXPECT_FALSE(before->session);
  EXPECT_EQ(h.manager->runningTaskCount(), 0u);
  h.start();

  // The second start reads the repository again instead of relying on what the first run had
  // loaded.
  EXPECT_EQ(h.repository->calls.count("knownDevices"), 2);
  EXPECT_EQ(h.hid->startCount(), 2);
  EXPECT_EQ(h.manager->runningTaskCount(), 3u);
  // Compares pointers: the restart has to keep the same object, not build another one with the
  // same ID, or anyone holding the old pointer would watch a dead device.
  EXPECT_EQ(h.device("usb:1"), before);
}

TEST(DeviceManagerLifeCycle, RescanAsksEverySourceAndTheListsArriveAsUsual) {
  ManagerHarness h;
  h.start();
  h.listHID({test::usbDevice("usb:1", "Mouse")});
  // Makes the mouse absent first, so that its presence at the end can only come from the list
  // delivered afterwards.
  h.listHID({});
  h.hid->deliver({test::usbDevice("usb:1", "Mouse")});  // the source's current list, not yet taken in

  test::await(h.manager->rescan());
  h.settle();

  EXPECT_EQ(h.hid->rescanCount(), 1);
  EXPECT_EQ(h.bluetooth->rescanCount(), 1);
  EXPECT_TRUE(h.device("usb:1") && h.device("usb:1")->isPresent());
}

TEST(DeviceManagerLifeCycle, EachSourceKeepsItsOwnLastList) {
  ManagerHarness h;
  h.start();
  auto headset = test::usbDevice("bt:AA:BB:CC:DD:EE:FF", "Headset");
  // usbDevice() builds a USB record, so transport and source are replaced to make it look like an
  // entry of the Bluetooth source.
  headset.transport = TransportKind::bluetoothClassic;
  headset.sources = {DiscoverySourceKind::systemBluetooth};
  h.listHID({test::usbDevice("usb:1", "Mouse")});
  h.listBluetooth({headset});
  // A source whose stream ends keeps taking part with its last list.
  h.hid->finish();
  h.settle();

  // This Bluetooth delivery makes the manager combine the sources again after the HID stream has
  // ended. If the ended stream's list were dropped, the mouse would turn absent together with the
  // headset.
  h.listBluetooth({});

  EXPECT_TRUE(h.device("usb:1")->isPresent());
  EXPECT_FALSE(h.device("bt:AA:BB:CC:DD:EE:FF")->isPresent());
}

TEST(DeviceManagerObservation, TheListNotifiesAlwaysOtherPropertiesOnChange) {
  ManagerHarness h;
  h.start();
  QSignalSpy listChanges(h.manager.get(), &DeviceManager::devicesChanged);
  QSignalSpy changes(h.manager.get(), &DeviceManager::changed);

  h.listHID({test::usbDevice("usb:1", "Mouse")});
  const auto firstUpdate = h.manager->lastDiscoveryUpdate();
  EXPECT_EQ(listChanges.count(), 1);
  EXPECT_EQ(changes.count(), 2);  // the update time and the list

  // Same list, same moment: the time is unchanged and stays silent, the list notifies again.
  h.listHID({test::usbDevice("usb:1", "Mouse")});
  EXPECT_EQ(h.manager->lastDiscoveryUpdate(), firstUpdate);
  EXPECT_EQ(listChanges.count(), 2);
  EXPECT_EQ(changes.count(), 3);

  // The statuses are the ones read at the start, so the count stays at 3. The refresh after the
  // next line finds one status changed and adds exactly one notification.
  test::await(h.manager->refreshPermissions());
  EXPECT_EQ(changes.count(), 3);
  h.transports->statuses[ConnectionRequirement::inputMonitoring] = PermissionStatus::denied;
  test::await(h.manager->refreshPermissions());
  EXPECT_EQ(changes.count(), 4);
  EXPECT_EQ(h.manager->device(DeviceID("usb:never")), nullptr);
}

TEST(DeviceManagerLifeCycle, DestroyingTheManagerAsksItsTasksToStop) {
  auto mouse = test::fakeDriver("fake.mouse", {0xB020});
  // A held call does not return by itself, so the connection attempt is still open when the
  // manager is destroyed.
  mouse->script().held = {"connect"};
  ManagerHarness h({mouse});
  h.start();
  h.listHID({test::usbDevice("usb:1", "Mouse")});
  // The test keeps its own pointer to the session so that it can still be examined once the
  // manager is gone.
  const auto session = h.lastSession(mouse);
  ASSERT_EQ(session->waiting("connect"), 1);

  // There is no stop() before this, so the destructor alone has to end the tasks. They wind up
  // asynchronously, which is why the harness settles before anything is checked.
  h.manager.reset();
  h.settle();

  // The hanging attempt was stopped and its session closed; the maintenance loop sleeps no more.
  EXPECT_EQ(session->waiting("connect"), 0);
  EXPECT_FALSE(session->isChannelOpen());
  EXPECT_EQ(session->disconnectCount(), 1);
  EXPECT_EQ(h.clock.pendingSleepers(), 0);
  h.advance(1h);
  // An hour covers many 30 s intervals, so a maintenance loop that had survived would have had
  // ample chance to open a second session.
  EXPECT_EQ(mouse->sessions().size(), 1u);
}

// --- maintenance loop and retries -------------------------------------------------------------------

TEST(DeviceManagerMaintenance, FirstTickOneIntervalAfterStartThenIntervalFromTheEndOfTheLastTick) {
  auto mouse = test::fakeDriver("fake.mouse", {0xB020});
  mouse->script().failures["connect"] = identificationFailed();
  DeviceManager::Timing timing;
  // One second is far shorter than the tick interval, so the device is due long before each tick
  // and the moment of a retry shows the rhythm of the loop, not the delay.
  timing.retryDelays = {1s};
  ManagerHarness h({mouse}, timing);
  h.start();
  h.listHID({test::usbDevice("usb:1", "Mouse")});
  ASSERT_EQ(mouse->sessions().size(), 1u);
  ASSERT_TRUE(h.device("usb:1")->status().as<DriverStatus::Failed>());
  // The retries hang until the connect timeout.
  mouse->script().failures.clear();
  mouse->script().held = {"connect"};

  // One millisecond short of the interval. The device has been due since 1 s, yet it waits for the
  // tick.
  h.advance(29'999ms);
  EXPECT_EQ(mouse->sessions().size(), 1u);
  h.advance(1ms);  // 30 s: the first tick retries
  EXPECT_EQ(mouse->sessions().size(), 2u);

  // That tick waits 20 s for the attempt; the next one comes 30 s after it ended, at 80 s, although
  // the device is due again at 51 s.
  h.advance(20s);
  // At 50 s the connect timeout ends the hanging attempt that began at 30 s, and the device gets
  // an ordinary failure with its own message.
  EXPECT_EQ(h.device("usb:1")->status(),
            DriverStatus::failed(QStringLiteral("The device did not answer in time (connection).")));
  h.advance(29'999ms);
  // The clock stands at 79.999 s. Were the interval counted from the beginning of the last tick, a
  // tick at 60 s would already have opened the third session.
  EXPECT_EQ(mouse->sessions().size(), 2u);
  h.advance(1ms);
  EXPECT_EQ(mouse->sessions().size(), 3u);
}

TEST(DeviceManagerMaintenance, TheKthFailureWaitsTheKthDelayAndTheLastOneAfterThat) {
  auto mouse = test::fakeDriver("fake.mouse", {0xB020});
  mouse->script().failures["connect"] = identificationFailed();
  ManagerHarness h({mouse});
  // With automatic connection off, the attempts counted here are just those the loop makes by
  // hand.
  h.settings.setAutoConnect(false);
  h.start();
  h.listHID({test::usbDevice("usb:1", "Mouse")});
  const auto device = h.device("usb:1");

  // Seconds to wait after the first, second, third failure and so on. From the fourth failure the
  // wait stays at 300 s, so the fifth and sixth entries check that running past the end of the
  // schedule repeats its last delay.
  const std::vector<std::int64_t> expected{5, 15, 60, 300, 300, 300};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(k + 1);
    // The clock does not move between the rounds: a connection asked for by hand goes ahead
    // although nextRetry still lies in the future.
    test::await(h.manager->connect(device));
    EXPECT_EQ(device->consecutiveFailures, static_cast<std::int64_t>(k + 1));
    EXPECT_EQ(secondsUntil(h.clock.now(), device->nextRetry), expected[k]);
    EXPECT_EQ(device->lastError(), QStringLiteral("Device identification failed: no answer"));
  }
}

TEST(DeviceManagerMaintenance, RetryRuleAtTheTick) {
  struct Case {
    const char* name;
    std::chrono::seconds delay;
    // Applied after the first attempt has failed and before the tick, so it changes the conditions
    // of the retry and not those of the first connection.
    std::function<void(ManagerHarness&)> change;
    bool retried;
  };
  // The attempt fails at 0 s and the tick comes at 30 s, so a delay of 30 s is just due and one of
  // 31 s is not. The other cases use 5 s and are due well before the tick, which leaves the
  // changed condition as the sole reason for their result. The last one shows that
  // userDisconnected does not hold back a retry.
  const std::vector<Case> cases{
      {"due exactly at the tick", 30s, [](ManagerHarness&) {}, true},
      {"due after the tick", 31s, [](ManagerHarness&) {}, false},
      {"not connected to the computer", 5s,
       [](ManagerHarness& h) { h.listHID({test::usbDevice("usb:1", "Mouse", 0xB020, false)}); }, false},
      {"own automatic connection off", 5s,
       [](ManagerHarness& h) { h.device("usb:1")->setAutoConnect(false); }, false},
      {"automatic connection off in the settings", 5s,
       [](ManagerHarness& h) { h.settings.setAutoConnect(false); }, false},
      {"disconnected by the user", 5s, [](ManagerHarness& h) { h.device("usb:1")->userDisconnected = true; },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto mouse = test::fakeDriver("fake.mouse", {0xB020});
    mouse->script().failures["connect"] = identificationFailed();
    DeviceManager::Timing timing;
    timing.retryDelays = {c.delay};
    ManagerHarness h({mouse}, timing);
    h.start();
    h.listHID({test::usbDevice("usb:1", "Mouse")});
    ASSERT_EQ(mouse->sessions().size(), 1u);
    c.change(h);

    h.advance(30s);
    // The first session belongs to the attempt made when the device was listed; a second one means
    // that the tick retried.
    EXPECT_EQ(mouse->sessions().size(), c.retried ? 2u : 1u);
  }
}

TEST(DeviceManagerMaintenance, AFailedDeviceSwitchedOffAndOnStartsAfreshAndIsTriedAtTheNextTick) {
  auto mouse = test::fakeDriver("fake.mouse", {0xB020});
  mouse->script().failures["connect"] = identificationFailed();
  ManagerHarness h({mouse});
  h.start();
  h.listHID({test::usbDevice("usb:1", "Mouse")});
  const auto device = h.device("usb:1");
  // A second failure, by hand, brings the count to 2, so the reset below is visible as a reset of
  // more than one failure.
  test::await(h.manager->connect(device));
  ASSERT_EQ(device->consecutiveFailures, 2);
  mouse->script().failures.clear();

  // The same device listed as not connected and then as connected again, which is what switching
  // it off and on looks like to the manager.
  h.listHID({test::usbDevice("usb:1", "Mouse", 0xB020, false)});
  h.listHID({test::usbDevice("usb:1", "Mouse")});
  EXPECT_EQ(device->consecutiveFailures, 0);
  // Still failed: a failed device is connected by the retry rule, at the next tick.
  EXPECT_TRUE(device->status().as<DriverStatus::Failed>());
  h.advance(30s);
  EXPECT_TRUE(device->status().isReady());
  // The three sessions are the automatic attempt, the one by hand and the tick's. Listing the
  // device again opened none.
  EXPECT_EQ(mouse->sessions().size(), 3u);
}

TEST(DeviceManagerMaintenance, TheTickAfterStopConnectsNothing) {
  auto mouse = test::fakeDriver("fake.mouse", {0xB020});
  mouse->script().failures["connect"] = identificationFailed();
  ManagerHarness h({mouse});
  h.start();
  h.listHID({test::usbDevice("usb:1", "Mouse")});
  h.advance(29s);  // the retry is due; the tick is one second away
  // From now on an attempt would succeed, so a tick that still ran after the stop would leave a
  // new session and a ready device behind.
  mouse->script().failures.clear();
  const auto sessionsBefore = mouse->sessions().size();

  h.stop();
  h.advance(10min);

  EXPECT_EQ(mouse->sessions().size(), sessionsBefore);
  EXPECT_FALSE(h.device("usb:1")->session);
  // Stopping sets ready and connecting devices to idle, but a failed device keeps its failure.
  EXPECT_TRUE(h.device("usb:1")->status().as<DriverStatus::Failed>());
  EXPECT_EQ(h.manager->runningTaskCount(), 0u);
}

TEST(DeviceManagerMaintenance, StopEndsAttemptsAndSessionsAndWaitsForThem) {
  auto mouse = test::fakeDriver("fake.mouse", {0xB020, 0xB021});
  ManagerHarness h({mouse});
  h.start();
  h.listHID({test::usbDevice("usb:1", "Ready mouse")});
  // Set once the first mouse is ready, so that only the second one hangs in its attempt.
  mouse->script().held = {"connect"};
  // A list is complete, so the first mouse has to be repeated; left out, it would count as gone.
  h.listHID({test::usbDevice("usb:1", "Ready mouse"), test::usbDevice("usb:2", "Hanging mouse", 0xB021)});
  ASSERT_EQ(h.device("usb:2")->status(), DriverStatus::connecting());

  h.stop();

  for (const auto& session : mouse->sessions()) EXPECT_FALSE(session->isChannelOpen());
  EXPECT_EQ(h.device("usb:1")->status(), DriverStatus::idle());
  EXPECT_EQ(h.device("usb:2")->status(), DriverStatus::idle());
  // An attempt ended by the stop is not a failure of the device and must not be logged as one.
  for (const auto& event : h.takeEvents()) EXPECT_FALSE(event.as<ZorEvent::Failure>());
  EXPECT_EQ(h.manager->runningTaskCount(), 0u);
}

}  // namespace
}  // namespace zor
