/*
 * Exercises a HID channel, opened by registry ID, on a fake platform. Input reports go from the
 * fake device into the channel's stream, and output reports go from the channel to the device's
 * record of writes. A test drives the fake by delivering, unplugging, holding or failing writes,
 * then checks what came out at the other end. Much of this finishes asynchronously, so results are
 * awaited or polled for before they are compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/ZorConnectivity/FakeHidPlatform.h"
#include "Support/Hex.h"
#include "ZorConnectivity/HID/HIDDeviceChannel.h"
#include "ZorCore/Support/ZorError.h"

namespace zor {
namespace {

using test::hx;

class HIDDeviceChannelTest : public ::testing::Test {
 protected:
  std::shared_ptr<test::FakeHidPlatform> platform = std::make_shared<test::FakeHidPlatform>();
  // Members are built in the order they are declared, so the platform has to stand above the
  // device that is added to it.
  std::shared_ptr<test::FakeHidInterface> device = platform->add(
      {.registryID = 77, .vendorID = 0x046D, .productID = 0xC52B, .transport = TransportKind::usb});

  // Reads until next() gives nullopt, so it returns only once the stream has ended. Call it after
  // unplug() or close(), or it waits for a report that does not come.
  static std::vector<Bytes> readAll(const std::shared_ptr<HIDDeviceChannel>& channel) {
    std::vector<Bytes> out;
    while (auto report = test::await(channel->inputReports()->next({}))) out.push_back(report->bytes);
    return out;
  }
};

TEST_F(HIDDeviceChannelTest, InputReportsBeginWithTheirNumber) {
  auto channel = HIDDeviceChannel::open(*platform, 77);
  EXPECT_TRUE(device->isActive());
  device->deliver(0x11, hx("11 FF 00 0A"));  // the number left in
  device->deliver(0x11, hx("FF 00 0A"));     // the number taken out
  device->deliver(0x00, hx("01 02 03"));     // unnumbered: as delivered
  device->deliver(0x20, {});                 // nothing: dropped
  // With number 0 nothing is put in front, so this single byte comes out alone even though it
  // looks like a report number.
  device->deliver(0x00, hx("11"));
  device->unplug();
  const auto reports = readAll(channel);
  EXPECT_EQ(reports, (std::vector<Bytes>{hx("11 FF 00 0A"), hx("11 FF 00 0A"), hx("01 02 03"), hx("11")}));
}

TEST_F(HIDDeviceChannelTest, KeepsTheNewestInputReports) {
  auto channel = HIDDeviceChannel::open(*platform, 77);
  // Five more than the channel keeps: reports 0 to 4 are pushed out, and 5 is the oldest one left.
  const int sent = int(HIDDeviceChannel::keptInputReports) + 5;
  for (int i = 0; i < sent; ++i) device->deliver(0x11, {0x11, std::uint8_t(i)});
  // The removal comes after every report: once the stream has ended, all have been handed on.
  device->unplug();
  // Waits without reading, because taking reports out as they arrive would make room and nothing
  // would be pushed out.
  ASSERT_TRUE(test::runUntil([&] { return channel->inputReports()->isTerminated(); }));
  const auto reports = readAll(channel);
  ASSERT_EQ(reports.size(), HIDDeviceChannel::keptInputReports);
  EXPECT_EQ(reports.front(), (Bytes{0x11, 5}));
  EXPECT_EQ(reports.back(), (Bytes{0x11, std::uint8_t(sent - 1)}));
}

TEST_F(HIDDeviceChannelTest, BufferFitsTheLargestInputReport) {
  struct Case {
    std::optional<int> declared;
    std::size_t buffer;
  };
  // No size, 20 and -5 all give 64, while 100 gives 100: 64 is the lower limit and a larger
  // declared size raises it.
  for (const auto& c : std::vector<Case>{{std::nullopt, 64}, {20, 64}, {64, 64}, {100, 100}, {-5, 64}}) {
    SCOPED_TRACE(c.declared.value_or(-1));
    device->maxInputReportSize = c.declared;
    auto channel = HIDDeviceChannel::open(*platform, 77);
    EXPECT_EQ(device->bufferSize(), c.buffer);
    test::await(channel->close({}));
  }
}

TEST_F(HIDDeviceChannelTest, WritesWholeReportsInOrderOffTheCallersThread) {
  auto channel = HIDDeviceChannel::open(*platform, 77);
  device->holdWrites();
  test::Started<void> first(channel->sendOutputReport(hx("00 01 02"), {}));
  test::Started<void> second(channel->sendOutputReport(hx("10 FF 00"), {}));
  test::Started<void> third(channel->sendOutputReport(hx("11 FF 00 1A"), {}));
  // A write the system holds does not hold up the caller's thread.
  test::drainEvents();
  EXPECT_FALSE(first.done());
  device->releaseWrites();
  // Writes go out in order, so once the third is done the first two are done as well.
  ASSERT_TRUE(test::runUntil([&] { return third.done(); }));
  EXPECT_FALSE(first.error());
  EXPECT_FALSE(third.error());
  // The report ID byte goes out too, 0 included.
  EXPECT_EQ(device->writes(), (std::vector<Bytes>{hx("00 01 02"), hx("10 FF 00"), hx("11 FF 00 1A")}));
  for (const auto& thread : device->writeThreads()) EXPECT_NE(thread, std::this_thread::get_id());
}

TEST_F(HIDDeviceChannelTest, WriteErrors) {
  auto channel = HIDDeviceChannel::open(*platform, 77);
  device->failWrites(-5);
  EXPECT_EQ(
      test::expectError<TransportError>([&] { test::await(channel->sendOutputReport(hx("10 FF"), {})); }),
      TransportError::writeFailed(-5));
  EXPECT_EQ(test::expectError<TransportError>([&] { test::await(channel->sendOutputReport({}, {})); }),
            TransportError::unsupported("Empty HID report"));
  test::await(channel->close({}));
  // An empty report gets the same error before and after close, so that check has to come ahead of
  // the one for a closed channel.
  EXPECT_EQ(test::expectError<TransportError>([&] { test::await(channel->sendOutputReport({}, {})); }),
            TransportError::unsupported("Empty HID report"));
  EXPECT_EQ(
      test::expectError<TransportError>([&] { test::await(channel->sendOutputReport(hx("10 FF"), {})); }),
      TransportError::channelClosed());
}

TEST_F(HIDDeviceChannelTest, AReportStoppedBeforeItsTurnIsNotSent) {
  auto channel = HIDDeviceChannel::open(*platform, 77);
  device->holdWrites();
  test::Started<void> held(channel->sendOutputReport(hx("10 01"), {}));
  std::stop_source stop;
  test::Started<void> givenUp(channel->sendOutputReport(hx("10 02"), stop.get_token()));
  // The stop has to come before the release. While the first write is held, the second report is
  // still waiting its turn and can be given up.
  stop.request_stop();
  device->releaseWrites();
  ASSERT_TRUE(test::runUntil([&] { return givenUp.done(); }));
  test::expectError<CancellationError>(givenUp.error());
  EXPECT_TRUE(held.done());
  // A report given up must not block the queue, so a later one still goes out.
  test::await(channel->sendOutputReport(hx("10 03"), {}));
  EXPECT_EQ(device->writes(), (std::vector<Bytes>{hx("10 01"), hx("10 03")}));
}

TEST_F(HIDDeviceChannelTest, ClosesOnceAndEndsTheStream) {
  auto channel = HIDDeviceChannel::open(*platform, 77);
  // This read is already waiting when the channel closes, and it must end with nullopt rather than
  // hang.
  test::Started<std::optional<HIDInputReport>> reading(channel->inputReports()->next({}));
  test::await(channel->close({}));
  test::await(channel->close({}));
  EXPECT_EQ(device->cancelCount(), 1);
  ASSERT_TRUE(test::runUntil([&] { return reading.done(); }));
  EXPECT_EQ(*reading.value(), std::nullopt);
  // Reports the device still sends go nowhere.
  device->deliver(0x11, hx("11 01"));
  EXPECT_EQ(channel->inputReports()->bufferedCount(), 0u);
}

TEST_F(HIDDeviceChannelTest, UnplugClosesTheChannelByItself) {
  auto channel = HIDDeviceChannel::open(*platform, 77);
  device->deliver(0x11, hx("11 01"));
  device->unplug();
  EXPECT_EQ(readAll(channel), std::vector<Bytes>{hx("11 01")});
  EXPECT_EQ(device->cancelCount(), 1);
  EXPECT_EQ(
      test::expectError<TransportError>([&] { test::await(channel->sendOutputReport(hx("10 FF"), {})); }),
      TransportError::channelClosed());
  // Closing after the removal is allowed and does not cancel the device a second time.
  test::await(channel->close({}));
  EXPECT_EQ(device->cancelCount(), 1);
}

TEST_F(HIDDeviceChannelTest, ReleasingTheChannelClosesIt) {
  auto channel = HIDDeviceChannel::open(*platform, 77);
  // The stream is held separately so that it can still be asked for its state after the channel is
  // gone.
  auto reports = channel->inputReports();
  channel.reset();
  ASSERT_TRUE(test::runUntil([&] { return device->cancelCount() == 1; }));
  EXPECT_TRUE(reports->isTerminated());
}

TEST_F(HIDDeviceChannelTest, OpenFailsForAnInterfaceThatIsGone) {
  platform->remove(77);
  EXPECT_EQ(test::expectError<TransportError>([&] { HIDDeviceChannel::open(*platform, 77); }),
            TransportError::deviceNotFound());
}

}  // namespace
}  // namespace zor
