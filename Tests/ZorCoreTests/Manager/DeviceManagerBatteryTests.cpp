// Battery readings: the low-battery alert and its re-arming, history samples, the operating system's
// percent, the poll period, a late outcome of a closed session's read, and the history query.

#include <gtest/gtest.h>

#include <limits>

#include "Support/Async.h"
#include "Support/ManagerHarness.h"
#include "ZorCore/Transport/TransportError.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::ManagerHarness;
using Charging = BatteryReading::ChargingState;
using Level = BatteryReading::CoarseLevel;

// The readings' timestamps count from here, apart from the harness clock. The history test needs
// this moment to lie less than a day before that clock, or the connection's sample would fall out
// of its one-day window.
const QDateTime base(QDate(2026, 1, 1), QTime(11, 0), Qt::UTC);

// The timestamp comes from base and not from the current time, so two calls with the same
// arguments give equal readings. The tests depend on that when they compare whole readings.
BatteryReading reading(int percent, qint64 seconds = 0, Charging charging = Charging::discharging) {
  return BatteryReading(percent, std::nullopt, charging,
                        BatteryReading::Source::vendorProtocol(QStringLiteral("fake.mouse")),
                        BatteryReading::Precision::percentage, base.addSecs(seconds));
}

// There is no percent here, so the rules for alerts and samples have to work from the level alone.
BatteryReading coarse(Level level, qint64 seconds = 0) {
  return BatteryReading(std::nullopt, level, Charging::discharging,
                        BatteryReading::Source::vendorProtocol(QStringLiteral("fake.mouse")),
                        BatteryReading::Precision::coarseLevel, base.addSecs(seconds));
}

// A mouse whose sessions offer a battery, connected; its first reading is `first`.
struct Fixture {
  // The script has to be complete before the mouse is listed, because listing connects it and the
  // first battery read happens on the way.
  explicit Fixture(std::optional<BatteryReading> first = reading(50))
      : driver(test::fakeDriver("fake.mouse", {0xB020})) {
    driver->script().offered = {DeviceCapability::batteryMonitoring};
    driver->script().battery = std::move(first);
    h = std::make_unique<ManagerHarness>(std::vector{driver});
    h->start();
    h->listHID({test::usbDevice("usb:1", "Mouse")});
    device = h->device("usb:1");
  }
  // A reading the session reports by itself.
  void report(const BatteryReading& r) {
    // Settling before returning lets the manager handle the reading, so callers can look at the
    // device and the events at once.
    session()->emitEvent(DriverEvent::battery(r));
    h->settle();
  }
  // Looked up anew on each call, because a reconnected device has another session.
  std::shared_ptr<test::FakeSession> session() const { return h->lastSession(driver); }
  // Counts the calls of the latest session, including the read made as it connected.
  int batteryReads() const {
    return static_cast<int>(session()->calls().count(QStringLiteral("readBattery")));
  }

  std::shared_ptr<test::FakeDriver> driver;
  std::unique_ptr<ManagerHarness> h;
  std::shared_ptr<ManagedDevice> device;
};

TEST(DeviceManagerBattery, TheLowBatteryAlertFiresOnceAndReArms) {
  struct Case {
    const char* name;
    int threshold;
    std::vector<BatteryReading> readings;
    // Indices of the readings that raise the alert.
    std::vector<int> alerts;
  };
  // At threshold 20 the reading 20 itself raises the alert, 18, 24 and 19 stay silent, 26 arms it
  // again, and the last 19, index 6, raises it once more. Charging arms it although the percent
  // stays at 15. Of the coarse levels, low raises it, critical right after counts as the same
  // alert, and good arms it again.
  const std::vector<Case> cases{
      // 24 is above the threshold but within 5 points of it: the alert stays given.
      {"percent",
       20,
       {reading(30), reading(20), reading(18), reading(24), reading(19), reading(26), reading(19)},
       {1, 6}},
      {"charging re-arms at once",
       20,
       {reading(15), reading(15, 0, Charging::charging), reading(15)},
       {0, 2}},
      {"coarse levels at any threshold",
       0,
       {coarse(Level::low), coarse(Level::critical), coarse(Level::good), coarse(Level::critical)},
       {0, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The mouse connects at 90 percent, so the connection raises no alert of its own, and its
    // events are discarded before the counting starts.
    Fixture f(reading(90));
    f.h->settings.setLowBatteryThreshold(c.threshold);
    f.h->takeEvents();
    std::vector<int> alerts;
    for (std::size_t i = 0; i < c.readings.size(); ++i) {
      f.report(c.readings[i]);
      for (const auto& e : f.h->takeEvents()) {
        if (const auto* low = e.as<ZorEvent::LowBattery>()) {
          EXPECT_EQ(*low, (ZorEvent::LowBattery{DeviceID("usb:1"), "Mouse", c.readings[i]}));
          alerts.push_back(static_cast<int>(i));
        }
      }
    }
    EXPECT_EQ(alerts, c.alerts);
  }
}

TEST(DeviceManagerBattery, EveryReadingIsCurrentAndPublished) {
  Fixture f;
  f.h->takeEvents();
  f.report(reading(40, 60));
  EXPECT_EQ(f.device->battery(), reading(40, 60));
  // The time of the update is the reading's own timestamp, not the moment at which the manager
  // received it.
  EXPECT_EQ(f.device->lastUpdated(), base.addSecs(60));
  EXPECT_EQ(f.h->takeEvents(), std::vector{ZorEvent::battery(DeviceID("usb:1"), "Mouse", reading(40, 60))});
}

TEST(DeviceManagerBattery, HistorySamples) {
  struct Case {
    const char* name;
    std::vector<BatteryReading> readings;  // the first is the one read at connection
    std::vector<qint64> stored;            // seconds after base of the samples stored
  };
  // A reading is stored when its percent, level or charging state differs from the last stored
  // sample, or when it is more than 900 s younger; exactly 900 s is not enough. With equal
  // readings at 0, 600 and 1200 s, the one at 600 is skipped and the one at 1200 is stored, being
  // 1200 s after the sample at 0.
  const std::vector<Case> cases{
      {"equal 600 s apart", {reading(50), reading(50, 600)}, {0}},
      {"equal 900 s apart", {reading(50), reading(50, 900)}, {0}},
      {"equal 901 s apart", {reading(50), reading(50, 901)}, {0, 901}},
      // Measured from the last sample stored, not from the last reading.
      {"equal every 600 s", {reading(50), reading(50, 600), reading(50, 1200)}, {0, 1200}},
      {"percent changed", {reading(50), reading(49, 1)}, {0, 1}},
      {"charging changed", {reading(50), reading(50, 1, Charging::charging)}, {0, 1}},
      {"level changed", {coarse(Level::good), coarse(Level::low, 1)}, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first reading arrives through the read at connection and the others as session events,
    // so both paths have to follow the same storing rule.
    Fixture f(c.readings.front());
    for (std::size_t i = 1; i < c.readings.size(); ++i) f.report(c.readings[i]);
    std::vector<qint64> stored;
    for (const auto& s : f.h->repository->storedSamples(DeviceID("usb:1"))) {
      stored.push_back(base.secsTo(s.timestamp));
      EXPECT_TRUE(s.fromVendorProtocol);
    }
    EXPECT_EQ(stored, c.stored);
  }
}

TEST(DeviceManagerBattery, TheFirstReadingOfARunIsAlwaysStored) {
  auto driver = test::fakeDriver("fake.mouse", {0xB020});
  driver->script().offered = {DeviceCapability::batteryMonitoring};
  driver->script().battery = reading(50, 10);
  ManagerHarness h({driver});
  // This sample stands for an earlier run. The connection's reading is equal and just 10 s
  // younger, so it would be skipped if the manager compared it with the repository; it compares
  // with what it stored itself since it started.
  test::await(h.repository->append(BatterySample::fromReading(DeviceID("usb:1"), reading(50)), {}));
  h.start();
  h.listHID({test::usbDevice("usb:1", "Mouse")});
  EXPECT_EQ(h.repository->storedSamples(DeviceID("usb:1")).size(), 2u);
}

TEST(DeviceManagerBattery, TheOperatingSystemsPercent) {
  // A device no driver claims: no session, so the system's percent is its battery.
  ManagerHarness h;
  h.start();
  // Listing the same device again acts as an update, which is how a new percent from the system
  // reaches the manager.
  auto listed = [&](int percent) {
    auto d = test::usbDevice("usb:9", "Trackball", 0x1234);
    d.osBatteryPercent = percent;
    h.listHID({d});
    return h.takeEvents();
  };
  struct Step {
    int reported;
    std::optional<int> recorded;  // none: nothing recorded or published
  };
  // The percent is limited to 0 to 100 before it is compared with the current one. So 120 is
  // recorded as 100, a second 120 and a true 100 are then no change, and -3 is recorded as 0 once.
  const std::vector<Step> steps{{120, 100}, {120, std::nullopt}, {100, std::nullopt},
                                {-3, 0},    {-3, std::nullopt},  {42, 42}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.reported);
    const auto before = h.repository->storedSamples(DeviceID("usb:9")).size();
    int published = 0;
    for (const auto& e : listed(step.reported)) published += e.as<ZorEvent::Battery>() ? 1 : 0;
    const auto& battery = h.device("usb:9")->battery();
    // The battery must be present in the silent steps too, where it still holds the earlier
    // reading.
    ASSERT_TRUE(battery);
    EXPECT_TRUE(battery->source.as<BatteryReading::Source::OperatingSystem>());
    EXPECT_EQ(battery->charging, Charging::unknown);
    if (step.recorded) {
      EXPECT_EQ(battery->percent, step.recorded);
      EXPECT_EQ(published, 1);
      EXPECT_EQ(h.repository->storedSamples(DeviceID("usb:9")).size(), before + 1);
    } else {
      EXPECT_EQ(published, 0);
      EXPECT_EQ(h.repository->storedSamples(DeviceID("usb:9")).size(), before);
    }
  }

  // While a session offers a battery, the system's percent is not looked at.
  Fixture f(reading(50));
  auto withOS = test::usbDevice("usb:1", "Mouse");
  withOS.osBatteryPercent = 10;
  f.h->listHID({withOS});
  // The session's 50 stands against the system's 10.
  EXPECT_EQ(f.device->battery(), reading(50));
}

TEST(DeviceManagerBattery, PollPeriod) {
  struct Case {
    std::int64_t minutes;
    std::chrono::seconds period;
  };
  // Periods below one minute, zero and negative ones included, are raised to 60 s.
  const std::vector<Case> cases{{0, 60s}, {-2, 60s}, {1, 60s}, {5, 300s}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minutes);
    Fixture f;
    f.h->settings.setBatteryPollMinutes(c.minutes);
    ASSERT_EQ(f.batteryReads(), 1) << "read once as it connected";
    // Ticks come every 30 s; the first one at or after the period reads again.
    f.h->advance(c.period - 30s);
    // For 5 minutes the clock has moved 270 s so far, without a new read; the next 30 s complete
    // the 300 s and bring the second one.
    EXPECT_EQ(f.batteryReads(), 1);
    f.h->advance(30s);
    EXPECT_EQ(f.batteryReads(), 2);
  }
}

// A read begun on one session ends after that session closed and another became ready: its outcome
// speaks of a session that is gone and must not touch the healthy one.
TEST(DeviceManagerBatteryFaults, ALateOutcomeOfAClosedSessionsReadChangesNothing) {
  struct Case {
    const char* name;
    bool fails;
  };
  for (const auto& c : {Case{"failure", true}, Case{"reading", false}}) {
    SCOPED_TRACE(c.name);
    Fixture f(reading(50));
    const auto first = f.session();
    // Set after the connection, so that the connection's own read is not held. The open session
    // obeys the change, which shows that it follows the driver's script and not a snapshot of it.
    f.driver->script().held = {"readBattery"};
    test::Started<void> read(f.h->manager->refreshBattery(f.device));
    f.h->settle();
    ASSERT_EQ(first->waiting("readBattery"), 1);

    // Closing the transport makes the manager give up the session while its read is still waiting.
    // `first` keeps the session within reach, so that the test can finish the read later.
    first->emitEvent(DriverEvent::transportClosed());
    f.h->settle();
    ASSERT_EQ(f.device->status(), DriverStatus::idle());
    // The hold has to be lifted before the mouse is listed again, or the read at the second
    // connection would wait as well.
    f.driver->script().held = {};
    f.driver->script().battery = reading(60, 5);
    f.h->listHID({test::usbDevice("usb:1", "Mouse")});
    const auto second = f.session();
    ASSERT_NE(second, first);
    ASSERT_TRUE(f.device->status().isReady());
    // Clears the events of the reconnection, so that the last check sees just what the late
    // outcome causes.
    f.h->takeEvents();

    if (c.fails) {
      // Taken for an error of the current session, this would show up as a last error or cost the
      // device its healthy session.
      first->fail("readBattery", std::make_exception_ptr(TransportError::channelBusy()));
    } else {
      // The late reading is stamped 10 s and the current one 5 s, so comparing timestamps would
      // let it through. It has to be dropped because of the session it came from; otherwise the
      // battery would fall from 60 to 5.
      f.driver->script().battery = reading(5, 10);
      first->release("readBattery");
    }
    f.h->settle();
    // The refresh still has to finish, so that its caller is not left waiting for a session that
    // is gone.
    EXPECT_TRUE(read.done());
    EXPECT_TRUE(f.device->status().isReady());
    EXPECT_EQ(f.device->session, second);
    EXPECT_TRUE(second->isChannelOpen());
    EXPECT_EQ(f.device->lastError(), std::nullopt);
    EXPECT_EQ(f.device->battery(), reading(60, 5));
    EXPECT_TRUE(f.h->takeEvents().empty());
  }
}

TEST(DeviceManagerBattery, HistoryOfTheLastDays) {
  Fixture f;
  const auto now = f.h->clock.now();
  const DeviceID id("usb:1");
  // The ages sit on the edges of the windows: one second more than two days, exactly one day, one
  // second, and now.
  for (const qint64 secondsAgo : {2 * 86'400 + 1, 86'400, 1, 0}) {
    test::await(
        f.h->repository->append(BatterySample{.deviceID = id, .timestamp = now.addSecs(-secondsAgo)}, {}));
  }
  // Beside them, the sample of the connection, stamped with its reading's own time.
  const auto agesOf = [&](std::int64_t days) {
    std::vector<qint64> ages;
    for (const auto& s : test::await(f.h->manager->batteryHistory(f.device, days)))
      ages.push_back(s.timestamp.secsTo(now));
    return ages;
  };
  // A window of zero days reaches from now to now and still holds the sample stamped with this
  // very moment.
  EXPECT_EQ(agesOf(0), std::vector<qint64>{0});
  // The start of the window is included, so the sample aged exactly 86,400 s counts, and the
  // result runs from oldest to newest.
  EXPECT_EQ(agesOf(1), (std::vector<qint64>{86'400, base.secsTo(now), 1, 0}));
  EXPECT_EQ(agesOf(3).size(), 5u);
  // This many days cannot be turned into seconds in 64 bits, so the query has to limit the value.
  // It then returns all five samples: the four appended and the one from the connection.
  EXPECT_EQ(agesOf(std::numeric_limits<std::int64_t>::max()).size(), 5u);

  f.h->repository->historyFailure = std::make_exception_ptr(std::runtime_error("disk"));
  // A failing repository gives an empty history; the error does not reach the caller.
  EXPECT_TRUE(agesOf(3).empty());
}

}  // namespace
}  // namespace zor
