// Known devices: loading with the pruning of old history, which devices are stored and when, rename,
// automatic connection, forget, and the order in which the repository hears of it all.

#include <gtest/gtest.h>

#include <limits>

#include "Support/Async.h"
#include "Support/ManagerHarness.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::ManagerHarness;

// Checks the manager's device records against a fake repository that logs its calls and can fail
// or hold them. Stored devices and samples are put in before the manager starts, because loading
// and pruning happen at the start. Afterwards a test lists devices or makes a user's change, and
// compares the live record with what was written. The clock moves only by hand, so age and
// interval limits can be tested to the second.
KnownDevice known(const QString& id, const QString& name, const QDateTime& seen) {
  return KnownDevice{.id = DeviceID(id),
                     .name = name,
                     .alias = QStringLiteral("Desk mouse"),
                     .vendorID = 0x046D,
                     .productID = 0xB020,
                     .transport = TransportKind::usb,
                     .deviceClass = DeviceClass::mouse,
                     .firstSeen = seen,
                     .lastSeen = seen,
                     .autoConnect = false};
}

// The percentage is fixed because pruning and forgetting look only at the device and the time.
BatterySample sampleAt(const QString& id, const QDateTime& time) {
  return BatterySample{.deviceID = DeviceID(id), .timestamp = time, .percent = 50};
}

// Picks the logged calls that start with the prefix and keeps their order; an empty prefix returns
// the whole log.
QStringList calls(const ManagerHarness& h, const QString& prefix) {
  QStringList result;
  for (const auto& c : h.repository->calls)
    if (c.startsWith(prefix)) result << c;
  return result;
}

// Joins the displayed names in list order, so one comparison covers both the sorting and whether
// the alias or the name is shown.
std::string names(const DeviceManager::Devices& devices) {
  QStringList result;
  for (const auto& d : devices) result << d->displayName();
  return result.join(QStringLiteral(", ")).toStdString();
}

TEST(DeviceManagerKnownDevices, LoadingShowsStoredDevicesAndPrunesOldHistory) {
  struct Case {
    std::int64_t days;
    std::vector<qint64> kept;  // seconds before the start of the samples that stay
  };
  // A number of days no history reaches keeps everything.
  const std::vector<Case> cases{
      {30, {30 * 86'400, 60, 1, 0}},
      {0, {0}},
      {std::numeric_limits<std::int64_t>::max(), {30 * 86'400 + 1, 30 * 86'400, 60, 1, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days);
    auto mouse = test::fakeDriver("fake.mouse", {0xB020});
    ManagerHarness h({mouse});
    const auto now = h.clock.now();
    h.repository->seed({known("usb:1", "Stored", now.addDays(-40))});
    for (const qint64 ago : {30 * 86'400 + 1, 30 * 86'400, 60, 1, 0})
      test::await(h.repository->append(sampleAt("usb:1", now.addSecs(-ago)), {}));
    // Has to be set before the start, which is when the history is pruned.
    h.settings.setBatteryHistoryDays(c.days);
    h.start();

    const auto device = h.device("usb:1");
    ASSERT_TRUE(device);
    EXPECT_FALSE(device->isPresent());
    EXPECT_EQ(device->alias(), QStringLiteral("Desk mouse"));
    EXPECT_FALSE(device->autoConnect());
    EXPECT_EQ(device->firstSeen(), now.addDays(-40));
    // The driver is bound from the stored record alone, as no discovery has listed the device yet.
    EXPECT_EQ(device->driver()->identifier, QStringLiteral("fake.mouse"));
    std::vector<qint64> kept;
    for (const auto& s : h.repository->storedSamples(DeviceID("usb:1")))
      kept.push_back(s.timestamp.secsTo(now));
    // Samples at or after the cut-off stay.
    EXPECT_EQ(kept, c.kept);
  }

  // A repository that cannot list: no devices, nothing pruned, start goes on.
  ManagerHarness h;
  h.repository->knownDevicesFailure = std::make_exception_ptr(std::runtime_error("locked"));
  h.start();
  EXPECT_TRUE(h.manager->devices().empty());
  EXPECT_TRUE(h.manager->isRunning());
  EXPECT_EQ(h.repository->calls, QStringList{"knownDevices"});
}

TEST(DeviceManagerKnownDevices, WhichDevicesAreStored) {
  struct Case {
    const char* id;
    TransportKind transport;
    bool stored;
  };
  // Only an identity beginning with "hid:" seen over either kind of Bluetooth is left out. The
  // same kind of identity over another transport, even an unknown one, is stored, and so is a
  // "bt:" identity over Bluetooth.
  const std::vector<Case> cases{
      {"hid:046D:B020:loc-1", TransportKind::bluetoothLE, false},
      {"hid:046D:B020:loc-2", TransportKind::bluetoothClassic, false},
      {"hid:046D:B020:loc-3", TransportKind::usb, true},
      {"hid:046D:B020:loc-4", TransportKind::wirelessReceiver, true},
      {"hid:046D:B020:loc-5", TransportKind::unknown, true},
      {"bt:AA:BB:CC:DD:EE:FF", TransportKind::bluetoothLE, true},
      {"usb:046D:B020:sn-1", TransportKind::usb, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ManagerHarness h;
    h.start();
    auto d = test::usbDevice(c.id, "Mouse");
    d.transport = c.transport;
    h.listHID({d});
    EXPECT_EQ(h.repository->stored().size(), c.stored ? 1u : 0u);
  }
}

TEST(DeviceManagerKnownDevices, MergesWriteAtMostEvery300SecondsAndUserChangesAtOnce) {
  ManagerHarness h;
  h.start();
  const auto connectedAt = h.clock.now();
  const auto mouse = test::usbDevice("usb:1", "Mouse");
  h.listHID({mouse});
  const auto device = h.device("usb:1");
  EXPECT_EQ(h.repository->upserts.back().lastConnected, connectedAt);

  // One second short of the interval, so this merge adds no write to the first. The user's change
  // right after it is written at once and starts the interval again.
  h.advance(299s);
  h.listHID({mouse});
  EXPECT_EQ(calls(h, "upsert").size(), 1);
  h.manager->setAutoConnect(false, device);
  EXPECT_EQ(calls(h, "upsert").size(), 2);
  EXPECT_FALSE(h.repository->stored()[0].autoConnect);
  EXPECT_FALSE(device->autoConnect());

  // Still connected 300 s after the last write: stored again, seen now.
  h.advance(300s);
  h.listHID({mouse});
  ASSERT_EQ(calls(h, "upsert").size(), 3);
  EXPECT_EQ(h.repository->upserts.back().lastSeen, h.clock.now());
  EXPECT_EQ(h.repository->upserts.back().lastConnected, h.clock.now());

  // Switched off: later writes keep the moment it was last seen connected.
  const auto lastConnected = h.clock.now();
  // The interval has passed again, so the merge that finds the mouse switched off makes the fourth
  // write. The empty list at the same moment adds none, and the rename makes the fifth.
  h.advance(300s);
  h.listHID({test::usbDevice("usb:1", "Mouse", 0xB020, false)});
  h.listHID({});
  h.manager->rename(device, QStringLiteral("Desk"));
  ASSERT_EQ(calls(h, "upsert").size(), 5);
  for (const auto& record : {h.repository->upserts[3], h.repository->upserts[4]})
    EXPECT_EQ(record.lastConnected, lastConnected);
}

TEST(DeviceManagerKnownDevices, RenameTrimsAndABlankNameClearsTheAlias) {
  struct Case {
    const char* name;
    std::optional<QString> given;
    std::optional<QString> alias;
    const char* list;
  };
  // The expected list shows that a rename sorts at once, without a merge: "Alpha" goes ahead of "B
  // mouse", while a cleared alias brings back "C mouse" behind it.
  const std::vector<Case> cases{
      {"trimmed", QStringLiteral("  \tAlpha \n"), QStringLiteral("Alpha"), "Alpha, B mouse"},
      {"blanks", QStringLiteral(" \n "), std::nullopt, "B mouse, C mouse"},
      {"none", std::nullopt, std::nullopt, "B mouse, C mouse"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManagerHarness h;
    h.start();
    h.listHID({test::usbDevice("usb:1", "C mouse"), test::usbDevice("usb:2", "B mouse")});
    const auto device = h.device("usb:1");
    // Gives the record an alias to lose, or clearing it could not be told from doing nothing.
    device->setAlias(QStringLiteral("Old"));
    h.manager->rename(device, c.given);
    EXPECT_EQ(device->alias(), c.alias);
    EXPECT_EQ(names(h.manager->devices()), c.list);
    EXPECT_EQ(h.repository->upserts.back().id, DeviceID("usb:1"));
    EXPECT_EQ(h.repository->upserts.back().alias, c.alias);
  }
}

TEST(DeviceManagerKnownDevices, ForgetAnAbsentDevice) {
  ManagerHarness h;
  h.repository->seed({known("usb:1", "Stored", h.clock.now().addDays(-3))});
  // Dated now, so the pruning at the start leaves it and its absence later is the work of
  // forget().
  test::await(h.repository->append(sampleAt("usb:1", h.clock.now()), {}));
  h.start();

  test::await(h.manager->forget(h.device("usb:1")));
  EXPECT_FALSE(h.device("usb:1"));
  EXPECT_TRUE(h.manager->devices().empty());
  EXPECT_TRUE(h.repository->stored().empty());
  EXPECT_TRUE(h.repository->storedSamples(DeviceID("usb:1")).empty());
}

// A forgotten device that is still there starts again as a newly seen one: its driver bound again
// (not left as unsupported, which would also keep it from ever connecting by itself), connected
// again, without what the record remembered.
TEST(DeviceManagerKnownDevicesFaults, AForgottenPresentDeviceIsLikeANewlySeenOne) {
  auto mouse = test::fakeDriver("fake.mouse", {0xB020});
  ManagerHarness h({mouse});
  auto record = known("usb:1", "Mouse", h.clock.now().addDays(-3));
  // The helper turns automatic connection off; the mouse must connect by itself, both at the merge
  // and after being forgotten.
  record.autoConnect = true;
  h.repository->seed({record});
  h.start();
  h.listHID({test::usbDevice("usb:1", "Mouse")});
  const auto device = h.device("usb:1");
  ASSERT_TRUE(device->status().isReady());
  const auto first = h.lastSession(mouse);
  // Marks the end of the log so far, so that only the calls made from the forget onwards are
  // compared.
  const auto writes = h.repository->calls.size();

  test::await(h.manager->forget(device));
  h.settle();
  // The record object stays the same and only its contents start afresh, so pointers held to it
  // remain valid.
  EXPECT_EQ(h.device("usb:1"), device);
  EXPECT_FALSE(first->isChannelOpen());
  EXPECT_EQ(device->driver()->identifier, QStringLiteral("fake.mouse"));
  EXPECT_TRUE(device->status().isReady());
  EXPECT_EQ(mouse->sessions().size(), 2u);
  EXPECT_EQ(device->alias(), std::nullopt);
  EXPECT_TRUE(device->autoConnect());
  EXPECT_EQ(device->firstSeen(), h.clock.now());
  // Stored afresh by its new connection, after the forget.
  EXPECT_EQ(calls(h, "").mid(writes), (QStringList{"forget usb:1", "upsert usb:1"}));
  ASSERT_EQ(h.repository->stored().size(), 1u);
  EXPECT_EQ(h.repository->stored()[0].alias, std::nullopt);
  EXPECT_EQ(h.repository->stored()[0].firstSeen, h.clock.now());
}

// The repository takes its time with the first write; later ones must not overtake it.
TEST(DeviceManagerKnownDevicesFaults, WritesReachTheRepositoryInTheOrderTheyWereMade) {
  struct Case {
    const char* name;
    // The system reports its battery, which the merge records before it stores the device: the
    // sample is then the write held.
    bool osBattery;
    std::function<void(ManagerHarness&, const std::shared_ptr<ManagedDevice>&)> change;
    std::function<void(const ManagerHarness&)> check;
  };
  const std::vector<Case> cases{
      {"an older write and a rename", false,
       [](ManagerHarness& h, const auto& d) { h.manager->rename(d, QStringLiteral("Desk")); },
       [](const ManagerHarness& h) {
         ASSERT_EQ(h.repository->stored().size(), 1u);
         EXPECT_EQ(h.repository->stored()[0].alias, QStringLiteral("Desk"));
       }},
      {"an older write and a change of automatic connection", false,
       [](ManagerHarness& h, const auto& d) { h.manager->setAutoConnect(false, d); },
       [](const ManagerHarness& h) {
         ASSERT_EQ(h.repository->stored().size(), 1u);
         EXPECT_FALSE(h.repository->stored()[0].autoConnect);
       }},
      {"a sample, then forget", true,
       [](ManagerHarness& h, const auto& d) { test::Started<void>(h.manager->forget(d)); },
       [](const ManagerHarness& h) {
         EXPECT_TRUE(h.repository->stored().empty());
         EXPECT_TRUE(h.repository->storedSamples(DeviceID("usb:1")).empty());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManagerHarness h;
    h.start();
    auto trackball = test::usbDevice("usb:1", "Trackball", 0x1234);
    if (c.osBattery) trackball.osBatteryPercent = 70;
    // Set after the start, so that the call held is the first write of the merge and not one made
    // while loading.
    h.repository->holdCalls = 1;
    h.listHID({trackball});
    ASSERT_EQ(h.repository->heldCount(), 1);
    c.change(h, h.device("usb:1"));
    // Gives the later change its chance to overtake while the first write is still held; an
    // unordered write would reach the repository here.
    h.settle();

    // The older write finishes only now. Had the change gone ahead of it, the old record or sample
    // would land last and undo it.
    h.repository->releaseHeld();
    h.settle();
    c.check(h);
  }
}

}  // namespace
}  // namespace zor
