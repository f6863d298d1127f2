/*
 * Checks the activity log, which subscribes to an event bus, turns events into entries and keeps
 * the newest ones up to its capacity, newest first. The translation is a static function and is
 * tested alone against a table, while the other tests publish on a real bus. Delivery goes through
 * the event loop, so the tests drain it between publishing and looking at the log. The changed
 * signal is what tells listeners that the list was touched.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Support/Async.h"
#include "ZorCore/Events/ActivityLog.h"

namespace zor {
namespace {

const DeviceID mouse(QStringLiteral("hid:046d:b020"));
const QString name = QStringLiteral("MX Vertical");

BatteryReading reading(int percent) {
  return BatteryReading(percent, std::nullopt, BatteryReading::ChargingState::discharging,
                        BatteryReading::Source::operatingSystem(), BatteryReading::Precision::percentage,
                        QDateTime::currentDateTimeUtc());
}

TEST(ActivityLog, EntriesForEachEvent) {
  using Kind = ActivityEntry::Kind;
  struct Case {
    ZorEvent event;
    Kind kind;
    const char* message;
    const char* symbol;
  };
  // A failed driver status is logged as info and loses its detail: \"Timed out\" becomes \"Driver:
  // Error\". The error kind and the full text come from the failure event.
  const Case cases[] = {
      {ZorEvent::deviceDiscovered(mouse, name), Kind::info, "Discovered", "sparkle.magnifyingglass"},
      {ZorEvent::deviceConnected(mouse, name), Kind::success, "Connected", "link"},
      {ZorEvent::deviceDisconnected(mouse, name), Kind::info, "Disconnected", "link.badge.plus"},
      {ZorEvent::driverStatusChanged(mouse, name, DriverStatus::ready()), Kind::success, "Driver: Ready",
       "puzzlepiece.extension"},
      {ZorEvent::driverStatusChanged(mouse, name, DriverStatus::failed("Timed out")), Kind::info,
       "Driver: Error", "puzzlepiece.extension"},
      {ZorEvent::driverStatusChanged(mouse, name, DriverStatus::connecting()), Kind::info,
       "Driver: Connecting…", "puzzlepiece.extension"},
      {ZorEvent::lowBattery(mouse, name, reading(15)), Kind::warning, "Low battery (15%)",
       "battery.25percent"},
      {ZorEvent::settingApplied(mouse, name, "Set DPI to 1600"), Kind::success, "Set DPI to 1600",
       "checkmark.circle"},
      {ZorEvent::failure(mouse, name, "Setting DPI: Timed out"), Kind::error, "Setting DPI: Timed out",
       "exclamationmark.triangle"},
  };
  for (const auto& c : cases) {
    const auto entry = ActivityLog::entry(c.event);
    ASSERT_TRUE(entry) << c.message;
    EXPECT_EQ(entry->kind, c.kind) << c.message;
    // Messages are decoded as UTF-8 because of the ellipsis in \"Connecting…\"; the symbol names
    // are plain ASCII, for which Latin-1 is enough.
    EXPECT_EQ(entry->message, QString::fromUtf8(c.message));
    EXPECT_EQ(entry->symbolName, QString::fromLatin1(c.symbol)) << c.message;
    EXPECT_EQ(entry->deviceName, name) << c.message;
  }

  // An ordinary reading makes no entry, or regular polling would push everything else out of the
  // log.
  EXPECT_EQ(ActivityLog::entry(ZorEvent::battery(mouse, name, reading(80))), std::nullopt);

  // A failure need not belong to a device; it still makes an entry, one without a device name.
  const auto nameless = ActivityLog::entry(ZorEvent::failure(std::nullopt, std::nullopt, "Pairing failed"));
  ASSERT_TRUE(nameless);
  EXPECT_EQ(nameless->kind, ActivityEntry::Kind::error);
  EXPECT_EQ(nameless->deviceName, std::nullopt);

  // Every call makes a fresh id, even for an equal event, so two entries made separately can be
  // told apart.
  const auto again = ActivityLog::entry(ZorEvent::deviceConnected(mouse, name));
  EXPECT_NE(again->id, ActivityLog::entry(ZorEvent::deviceConnected(mouse, name))->id);
}

ZorEvent applied(int n) {
  return ZorEvent::settingApplied(mouse, name, QString::number(n));
}

std::vector<QString> messages(const ActivityLog& log) {
  std::vector<QString> result;
  for (const auto& e : log.entries()) result.push_back(e.message);
  return result;
}

TEST(ActivityLog, KeepsTheNewestUpToItsCapacity) {
  auto bus = EventBus::create();
  bus->publish(applied(0));  // before the log existed
  ActivityLog log(*bus, 3);
  for (int n = 1; n <= 4; ++n) {
    bus->publish(applied(n));
    bus->publish(ZorEvent::battery(mouse, name, reading(50)));  // makes no entry
  }
  test::drainEvents();
  // Events 1 to 4 pass through three places, so 1 is pushed out. The battery events in between
  // take no place.
  EXPECT_EQ(messages(log), (std::vector<QString>{"4", "3", "2"}));
}

TEST(ActivityLog, FullLogPushesOutTheOldest) {
  auto bus = EventBus::create();
  ActivityLog log(*bus, 500);
  for (int n = 1; n <= 501; ++n) {
    bus->publish(applied(n));
    if (n % 100 == 0) test::drainEvents();  // stay within the subscription's buffer
  }
  // The loop last drained at 500, so this call delivers event 501, which pushes out event 1 and
  // leaves 2 as the oldest.
  test::drainEvents();
  ASSERT_EQ(log.entries().size(), 500u);
  EXPECT_EQ(log.entries().front().message, QStringLiteral("501"));
  EXPECT_EQ(log.entries().back().message, QStringLiteral("2"));
}

TEST(ActivityLog, CapacityZeroStaysEmpty) {
  auto bus = EventBus::create();
  ActivityLog log(*bus, 0);
  // Listeners are notified although the list ends as empty as it began, so a signal does not prove
  // that the contents differ.
  QSignalSpy spy(&log, &ActivityLog::changed);
  bus->publish(applied(1));
  test::drainEvents();
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(spy.count(), 2);  // inserted, then trimmed
}

TEST(ActivityLog, NotificationsOfClearAndSet) {
  auto bus = EventBus::create();
  ActivityLog log(*bus, 10);
  QSignalSpy spy(&log, &ActivityLog::changed);
  log.clear();
  EXPECT_EQ(spy.count(), 1);  // also when already empty

  // One entry is used for both calls, since a second one would have another id and count as a
  // change. The first setEntries raises the count from 1 to 2, the second finds an equal list and
  // stays silent, whereas clear signals regardless.
  const auto entry = *ActivityLog::entry(applied(1));
  log.setEntries({entry});
  log.setEntries({entry});
  EXPECT_EQ(spy.count(), 2);
}

TEST(ActivityLog, DestroyedLogLeavesTheBus) {
  auto bus = EventBus::create();
  auto log = std::make_unique<ActivityLog>(*bus, 10);
  EXPECT_EQ(bus->subscriberCount(), 1u);
  log.reset();
  test::drainEvents();
  EXPECT_EQ(bus->subscriberCount(), 0u);
  // Nothing is left to assert here: the publish must simply not reach the destroyed log.
  bus->publish(applied(1));
  test::drainEvents();
}

}  // namespace
}  // namespace zor
