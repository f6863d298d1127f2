/*
 * Tests how a system Bluetooth report becomes a list of discovered devices, and how the inventory
 * polls for such reports. The parse tests need no setup: bytes and a time go in, records come out.
 * The polling tests supply a scripted runner that suspends every poll until the test answers it or
 * lets it fail, and a clock that moves when told. Lists then arrive through a channel that keeps
 * just the newest one. A test therefore starts, settles, answers the poll and then reads the next
 * list.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <chrono>
#include <deque>
#include <stdexcept>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "ZorConnectivity/Bluetooth/SystemBluetoothInventory.h"
#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/DecodingError.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using Inventory = SystemBluetoothInventory;

const QDateTime now(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);

QByteArray fixture() {
  QFile file(QStringLiteral(ZOR_FIXTURES_DIR "/Bluetooth/report.json"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

// Wraps one device, named Device, in a minimal report. arg fills the lowest marker first, so
// properties goes in last and its own text is not searched for markers.
QByteArray report(const char* properties, const char* list = "device_connected") {
  return QStringLiteral(R"({"SPBluetoothDataType": [{"%1": [{"Device": %2}]}]})")
      .arg(QLatin1String(list), QLatin1String(properties))
      .toUtf8();
}

TEST(SystemBluetoothInventoryParse, ReadsTheReport) {
  const auto devices = Inventory::parse(fixture(), now);
  ASSERT_EQ(devices.size(), 4u);

  const DiscoveredDevice headphones{
      .id = DeviceID(QStringLiteral("bt:AC:80:0A:01:02:03")),
      .name = QStringLiteral("Headphones A"),
      .vendorID = 0x054C,
      .productID = 0x0DF5,
      .transport = TransportKind::bluetoothClassic,
      .deviceClass = DeviceClass::headphones,
      .isConnected = true,
      .bluetoothAddress = QStringLiteral("AC:80:0A:01:02:03"),
      .osFirmwareVersion = QStringLiteral("2.5.1"),
      .osBatteryPercent = 80,
      .sources = {DiscoverySourceKind::systemBluetooth},
      .lastSeen = now,
  };
  EXPECT_EQ(devices[1], headphones);

  const auto& earbuds = devices[0];
  EXPECT_EQ(earbuds.id.rawValue(), "bt:10:20:30:40:50:60");
  EXPECT_EQ(earbuds.transport, TransportKind::bluetoothLE);
  EXPECT_EQ(earbuds.deviceClass, DeviceClass::headset);
  EXPECT_EQ(earbuds.osBatteryParts, BatteryParts(70, 50, 100));
  // The overall 50 is the lower of the first two parts, 70 and 50, not their average of 60, and
  // the third part's 100 does not raise it.
  EXPECT_EQ(earbuds.osBatteryPercent, 50);

  // Two entries whose addresses differ in case: one identity, both kept next to each other in
  // report order.
  const auto& mouse = devices[2];
  EXPECT_EQ(mouse.id.rawValue(), "bt:F0:00:00:00:00:01");
  EXPECT_FALSE(mouse.isConnected);
  EXPECT_EQ(mouse.deviceClass, DeviceClass::mouse);
  EXPECT_EQ(mouse.transport, TransportKind::bluetoothClassic);
  EXPECT_EQ(mouse.vendorID, std::nullopt);  // a JSON number is no text
  EXPECT_EQ(mouse.productID, 0xB034);
  EXPECT_EQ(mouse.osBatteryParts, BatteryParts(std::nullopt, std::nullopt, 40));
  EXPECT_EQ(mouse.osBatteryPercent, std::nullopt);  // the case alone gives no overall level
  EXPECT_EQ(devices[3].id, mouse.id);
  EXPECT_EQ(devices[3].name, "Same Mouse");
  EXPECT_EQ(devices[3].bluetoothAddress, "F0:00:00:00:00:01");
  EXPECT_EQ(devices[3].deviceClass, DeviceClass::other);
  for (const auto& d : devices) EXPECT_EQ(d.lastSeen, now);
}

TEST(SystemBluetoothInventoryParse, SameDeviceUnderNotConnected) {
  const auto connected = Inventory::parse(report(R"({"device_address": "ac:80:0a:01:02:03"})"), now);
  const auto away =
      Inventory::parse(report(R"({"device_address": "ac:80:0a:01:02:03"})", "device_not_connected"), now);
  ASSERT_EQ(connected.size(), 1u);
  ASSERT_EQ(away.size(), 1u);
  auto expected = connected[0];
  expected.isConnected = false;
  EXPECT_EQ(away[0], expected);
}

TEST(SystemBluetoothInventoryParse, OtherFormsGiveNoRecords) {
  // Well-formed JSON of another shape is no error but an empty result. The second loop holds the
  // input that throws, among it a bare 42, which has neither an object nor an array at the top.
  for (const char* json :
       {"[]", "{}", R"({"SPBluetoothDataType": {}})", R"({"SPBluetoothDataType": [{}, 1]})",
        R"({"SPBluetoothDataType": [{"device_connected": {}}]})"}) {
    SCOPED_TRACE(json);
    EXPECT_TRUE(Inventory::parse(json, now).empty());
  }
  for (const char* bytes : {"", "not json", "{\"SPBluetoothDataType\": [", "42"}) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(test::expectError<DecodingError>([&] { Inventory::parse(bytes, now); }),
              DecodingError::invalidJson());
  }
}

// Percent signs are dropped wherever they stand, and outer whitespace too, so "%1%0%" reads as 10,
// while the inner space makes "8 0" unreadable. The value is not limited to 0 to 100: 250 and -3
// pass. The last row is one above INT64_MAX and gives nothing instead of wrapping.
TEST(SystemBluetoothInventoryParse, Percent) {
  const std::vector<std::pair<QJsonValue, std::optional<std::int64_t>>> cases = {
      {"80 %", 80},
      {"80%", 80},
      {" \t7\t%", 7},
      {"%1%0%", 10},
      {"+5", 5},
      {"-3", -3},
      {"250", 250},
      {"", {}},
      {" % ", {}},
      {"8 0", {}},
      {"0x10", {}},
      {"1.5", {}},
      {"+", {}},
      {QJsonValue(80), {}},
      {QJsonValue(), {}},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", {}},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString());
    EXPECT_EQ(Inventory::percent(value), expected);
  }
}

// The prefix is optional, and the value, not the digit count, decides the range: 0x0000FFFF fits,
// 0x10000 is 65536 and does not. A minus sign is read, yet -1 is out of range and -0 is 0. Unlike
// in percent, a leading space is refused.
TEST(SystemBluetoothInventoryParse, Hex16) {
  const std::vector<std::pair<QJsonValue, std::optional<std::uint16_t>>> cases = {
      {"0x054C", 0x054C}, {"054C", 0x054C}, {"0X054c", 0x054C}, {"0xFFFF", 0xFFFF}, {"0x0000FFFF", 0xFFFF},
      {"+1F", 0x1F},      {"-0", 0},        {"-1", {}},         {"0x10000", {}},    {"0x", {}},
      {"", {}},           {"12G", {}},      {" 12", {}},        {"0x-0", 0},        {QJsonValue(0x54C), {}},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString());
    EXPECT_EQ(Inventory::hex16(value), expected);
  }
}

TEST(SystemBluetoothInventoryParse, TransportAndClass) {
  // The words in angle brackets matter. BLE counts in capitals, so ble falls under classic like
  // another service, and a bare number without brackets stays unknown.
  const std::vector<std::pair<std::optional<QString>, TransportKind>> transports = {
      {"0x80020 < HFP AVRCP A2DP >", TransportKind::bluetoothClassic},
      {"<BLE>", TransportKind::bluetoothLE},
      {"0x1 <ble HID>", TransportKind::bluetoothClassic},
      {"0x80020", TransportKind::unknown},
      {"A A < A >", TransportKind::unknown},
      {"", TransportKind::unknown},
      {std::nullopt, TransportKind::unknown},
  };
  for (const auto& [services, expected] : transports) {
    SCOPED_TRACE(services.value_or("none").toStdString());
    EXPECT_EQ(Inventory::transport(services), expected);
  }
  // Letter case is ignored but spaces are not: " mouse" with a leading space is other.
  const std::vector<std::pair<std::optional<QString>, DeviceClass>> classes = {
      {"Mouse", DeviceClass::mouse},         {"KEYBOARD", DeviceClass::keyboard},
      {"Headset", DeviceClass::headset},     {"Headphones", DeviceClass::headphones},
      {"hI-fI aUDIO", DeviceClass::speaker}, {"Portable Audio", DeviceClass::speaker},
      {"Joystick", DeviceClass::gamepad},    {"Cellular", DeviceClass::phone},
      {"Tablet", DeviceClass::other},        {" mouse", DeviceClass::other},
      {std::nullopt, DeviceClass::other},
  };
  for (const auto& [minor, expected] : classes) {
    SCOPED_TRACE(minor.value_or("none").toStdString());
    EXPECT_EQ(Inventory::deviceClass(minor), expected);
  }
}

// A runner whose reports the test hands out one at a time.
struct ScriptedRunner {
  struct Shared {
    std::deque<Continuation<QByteArray>> waiting;
    int runs = 0;
  };
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();

  static Task<QByteArray> run(std::shared_ptr<Shared> shared, std::stop_token token) {
    ++shared->runs;
    // The token is not looked at, so a poll that was stopped stays in waiting until the test
    // answers it.
    co_return co_await suspend<QByteArray>(
        [shared](Continuation<QByteArray> c) { shared->waiting.push_back(c); });
    (void)token;
  }
  Inventory::Runner runner() const {
    return [s = shared](std::stop_token t) { return run(s, t); };
  }
  void answer(QByteArray bytes) {
    // Oldest poll first. There has to be one waiting, as front() on an empty deque is undefined.
    // It is taken off before it is resumed, since resuming may start a poll that adds to the
    // queue.
    auto c = shared->waiting.front();
    shared->waiting.pop_front();
    c.resume(std::move(bytes));
    TestClock::settle();
  }
  void fail() {
    auto c = shared->waiting.front();
    shared->waiting.pop_front();
    c.resumeThrowing(std::runtime_error("no report"));
    TestClock::settle();
  }
};

class SystemBluetoothInventoryPolling : public ::testing::Test {
 protected:
  // Gives nullopt both when no list has arrived yet and when the stream has ended.
  std::optional<DiscoverySource::DeviceList> nextList(
      const std::shared_ptr<AsyncChannel<DiscoverySource::DeviceList>>& lists) {
    test::Started<std::optional<DiscoverySource::DeviceList>> next(lists->next({}));
    TestClock::settle();
    if (!next.done()) return std::nullopt;
    return *next.value();
  }

  TestClock clock;
  ScriptedRunner runner;
  Inventory inventory{20s, runner.runner(), clock};
};

TEST_F(SystemBluetoothInventoryPolling, PollsAtOnceThenAnIntervalAfterEachPollEnded) {
  auto lists = inventory.start();
  TestClock::settle();
  EXPECT_EQ(runner.shared->runs, 1);
  clock.advance(5s);  // the first report takes 5 s
  runner.answer(report(R"({"device_address": "ac:80:0a:01:02:03"})"));
  auto first = nextList(lists);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->size(), 1u);
  EXPECT_EQ(first->front().lastSeen, clock.now());

  // The report was answered at 5 s, so the next poll is due at 25 s, and 24 s is too early.
  // Counting from the start of the poll would have given 20 s.
  clock.advance(19s);
  EXPECT_EQ(runner.shared->runs, 1);
  clock.advance(1s);
  EXPECT_EQ(runner.shared->runs, 2);
  runner.fail();  // logged, nothing delivered
  clock.advance(20s);
  EXPECT_EQ(runner.shared->runs, 3);
  runner.answer("not json");
  clock.advance(20s);
  runner.answer("{}");  // another form: an empty list
  // Neither failure ended the polling: this is the fourth run, at 65 s, and its empty list is what
  // arrives.
  auto latest = nextList(lists);
  ASSERT_TRUE(latest);
  EXPECT_TRUE(latest->empty());
}

TEST_F(SystemBluetoothInventoryPolling, AReaderThatFellBehindGetsTheNewestList) {
  auto lists = inventory.start();
  TestClock::settle();
  runner.answer(report(R"({"device_address": "00:00:00:00:00:01"})"));
  test::Started<void> rescan(inventory.rescan({}));
  TestClock::settle();
  // rescan completes when its own poll has been answered, not when it has been started.
  EXPECT_FALSE(rescan.done());
  runner.answer(report(R"({"device_address": "00:00:00:00:00:02"})"));
  EXPECT_TRUE(rescan.done());
  auto list = nextList(lists);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ(list->front().id.rawValue(), "bt:00:00:00:00:00:02");
  EXPECT_FALSE(nextList(lists));
}

TEST_F(SystemBluetoothInventoryPolling, StopEndsTheStreamAtOnceAndARunningPollYieldsNothing) {
  auto lists = inventory.start();
  TestClock::settle();
  test::Started<std::optional<DiscoverySource::DeviceList>> next(lists->next({}));
  test::await(inventory.stop({}));
  TestClock::settle();
  ASSERT_TRUE(next.done());
  // The outer optional belongs to Started, the inner one is the stream's: empty means it ended.
  EXPECT_FALSE(next.value()->has_value());
  if (!runner.shared->waiting.empty()) runner.answer(report(R"({"device_address": "00:00:00:00:00:01"})"));
  // Three intervals pass without another run.
  clock.advance(60s);
  EXPECT_EQ(runner.shared->runs, 1);
}

TEST_F(SystemBluetoothInventoryPolling, ASecondStartEndsTheFirstRun) {
  auto first = inventory.start();
  TestClock::settle();
  auto second = inventory.start();
  TestClock::settle();
  EXPECT_EQ(test::await(first->next({})), std::nullopt);
  EXPECT_EQ(runner.shared->runs, 2);
  // The first answer goes to the poll of the abandoned run, the second to the live one. Two loops
  // would have made the count 4 after the interval.
  runner.answer("{}");
  runner.answer("{}");
  clock.advance(20s);
  EXPECT_EQ(runner.shared->runs, 3);  // one loop polls on
}

}  // namespace
}  // namespace zor
