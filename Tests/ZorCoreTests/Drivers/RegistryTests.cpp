/*
 * Pins how a discovered device finds its driver, from the bottom up: a DeviceModel accepts or
 * refuses the device, a driver turns its first accepting model into a scored DriverMatch, and the
 * DriverRegistry asks its drivers and keeps the best match. The registry tests use drivers with a
 * fixed answer, so they do not depend on how models match. Registration order matters, because it
 * settles ties, and identifiers have to be unique within a registry.
 */
#include <gtest/gtest.h>

#include "Support/FakeDriver.h"
#include "ZorCore/Drivers/DriverRegistry.h"

namespace zor {
namespace {

using test::fakeDevice;
using test::FakeDriver;

// The ids stay fixed and the transports alone vary, so a case in the table below is decided by the
// one thing it changes.
DeviceModel mxVertical(std::set<TransportKind> transports = {TransportKind::bluetoothLE}) {
  return DeviceModel{"MX Vertical", 0x046D, {0xB020}, std::move(transports), DeviceClass::mouse};
}

std::shared_ptr<FakeDriver> driverScoring(QString identifier, std::optional<std::int64_t> score) {
  auto d = std::make_shared<FakeDriver>(FakeDriver::descriptorFor(identifier));
  // Replaces the driver's own model matching, so the score holds whatever device is asked about.
  // An absent score means that the driver makes no claim, which differs from a low or negative
  // score.
  d->setMatch([score, identifier](const DiscoveredDevice&) -> std::optional<DriverMatch> {
    if (!score) return std::nullopt;
    return DriverMatch{*score, identifier};
  });
  return d;
}

TEST(DeviceModel, Matches) {
  // An unknown transport is taken for Bluetooth when an address is present at all, whatever it
  // contains. That is why the table has a filled, an empty and a missing address.
  const auto bt = QStringLiteral("a4:c1:38:0b:22:ff");
  const struct {
    DeviceModel model;
    DiscoveredDevice device;
    bool expected;
    const char* why;
  } cases[] = {
      {mxVertical(), fakeDevice(0x046D, 0xB020, TransportKind::bluetoothLE), true, "ids and transport"},
      {mxVertical(), fakeDevice(0x046D, 0xB020, TransportKind::usb), false, "other transport"},
      {mxVertical(), fakeDevice(0x046D, 0xB020, TransportKind::unknown, bt), true, "unknown with an address"},
      {mxVertical(), fakeDevice(0x046D, 0xB020, TransportKind::unknown, QString()), true,
       "an empty address counts"},
      {mxVertical(), fakeDevice(0x046D, 0xB020, TransportKind::unknown), false, "unknown without an address"},
      {mxVertical({TransportKind::bluetoothClassic}), fakeDevice(0x046D, 0xB020, TransportKind::unknown, bt),
       true, "classic counts as Bluetooth too"},
      {mxVertical({TransportKind::usb}), fakeDevice(0x046D, 0xB020, TransportKind::unknown, bt), false,
       "a USB model never takes an unknown transport"},
      {mxVertical(), fakeDevice(0x046E, 0xB020, TransportKind::bluetoothLE), false, "other vendor"},
      {mxVertical(), fakeDevice(std::nullopt, 0xB020, TransportKind::bluetoothLE), false, "no vendor"},
      {mxVertical(), fakeDevice(0x046D, std::nullopt, TransportKind::bluetoothLE), false, "no product"},
      {DeviceModel{"Empty", 0x046D, {}, {TransportKind::bluetoothLE}, DeviceClass::mouse},
       fakeDevice(0x046D, 0xB020, TransportKind::bluetoothLE), false, "no product ids"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.model.matches(c.device), c.expected) << c.why;
}

TEST(PeripheralDriver, DefaultMatchNamesTheFirstMatchingModel) {
  auto other = mxVertical();
  other.name = "Second";
  // Both models accept the device, so the name in the reason is what shows that the first one was
  // taken.
  const FakeDriver driver(FakeDriver::descriptorFor("fake.mouse", {mxVertical(), other}));

  EXPECT_EQ(driver.match(fakeDevice(0x046D, 0xB020, TransportKind::bluetoothLE)),
            (DriverMatch{100, "MX Vertical: VID/PID 046D:B020 over Bluetooth LE"}));
  EXPECT_EQ(driver.match(fakeDevice(0x046D, 0xB020, TransportKind::usb)), std::nullopt);

  // Zero-padded, upper-case ids; a model name that looks like a placeholder stays as it is.
  const FakeDriver small(FakeDriver::descriptorFor(
      "fake.small",
      {DeviceModel{"Odd %2 name", 0x00AB, {0x000C}, {TransportKind::usb}, DeviceClass::mouse}}));
  // Filling a pattern one argument at a time would put the next value into the %2 of the name, so
  // this name shows that the parts are joined without touching each other.
  EXPECT_EQ(small.match(fakeDevice(0x00AB, 0x000C, TransportKind::usb))->reason,
            "Odd %2 name: VID/PID 00AB:000C over USB");
}

TEST(DriverMatch, OrderedByScoreEqualByBoth) {
  const DriverMatch a{60, "a"}, b{60, "b"};
  // Ordering looks at the score and equality at the reason too, so two matches can be unequal
  // while neither is less. Code that needs a tie must compare with <, not with ==.
  EXPECT_NE(a, b);
  EXPECT_FALSE(a < b);
  EXPECT_FALSE(b < a);
  EXPECT_LT((DriverMatch{30, "z"}), (DriverMatch{70, "a"}));
}

TEST(DriverRegistry, BestMatchPrefersStrictlyHigherScores) {
  const struct {
    std::vector<std::optional<std::int64_t>> scores;
    std::optional<std::size_t> winner;
  } cases[] = {
      {{100, 100}, 0},          // a tie keeps the earlier driver
      {{100, 101}, 1},          // every driver is asked, even after 100
      {{std::nullopt, 30}, 1},  // a driver without a claim is skipped
      {{70, std::nullopt, 100, 70}, 2},
      {{-5}, 0},
      // The score to beat starts at the smallest integer, and only a greater score beats it.
      {{std::numeric_limits<std::int64_t>::min()}, std::nullopt},
      {{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min() + 1}, 1},
      {{std::nullopt, std::nullopt}, std::nullopt},
      {{}, std::nullopt},
  };
  // Traced for {70, none, 100, 70}: 70 leads, the second driver is skipped, 100 takes over, and
  // the last 70 does not beat it, so index 2 wins.
  for (const auto& c : cases) {
    DriverRegistry registry;
    for (std::size_t i = 0; i < c.scores.size(); ++i) {
      registry.registerDriver(driverScoring(QStringLiteral("fake.%1").arg(i), c.scores[i]));
    }
    const auto best = registry.bestMatch(fakeDevice());
    ASSERT_EQ(best.has_value(), c.winner.has_value());
    if (!best) continue;
    // drivers() keeps the order of registration, so the index of a score is also the index of its
    // driver.
    EXPECT_EQ(best->driver, registry.drivers()[*c.winner]);
    EXPECT_EQ(best->match.score, *c.scores[*c.winner]);
  }
}

TEST(DriverRegistry, LooksUpIdentifiersExactly) {
  const DriverRegistry registry(
      {driverScoring("logitech.mx-vertical", 100), driverScoring("sony.wh-1000xm5", 100)});
  ASSERT_EQ(registry.drivers().size(), 2u);
  EXPECT_EQ(registry.drivers()[0]->descriptor().identifier, "logitech.mx-vertical");
  EXPECT_EQ(registry.driver("sony.wh-1000xm5"), registry.drivers()[1]);
  // The lookup does not fold case, and an identifier that is not registered gives null, not an
  // error.
  EXPECT_EQ(registry.driver("Sony.WH-1000XM5"), nullptr);
  EXPECT_EQ(registry.driver(""), nullptr);
}

TEST(DriverRegistryDeathTest, SecondDriverWithTheSameIdentifierStops) {
  DriverRegistry registry({driverScoring("fake.one", 100)});
  // A duplicate ends the process, so callers cannot catch it. The death test runs the statement in
  // a child process and looks for the identifier in its error output, so the message has to name
  // the culprit.
  EXPECT_DEATH(registry.registerDriver(driverScoring("fake.one", 50)), "fake.one");
}

}  // namespace
}  // namespace zor
