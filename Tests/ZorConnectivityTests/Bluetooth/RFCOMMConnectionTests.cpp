/*
 * Opens, writes, reads and closes RFCOMM connections against a fake Bluetooth platform whose
 * callbacks the tests fire by hand. A service record that is already known gives the channel at
 * once, otherwise an SDP query has to complete first; then the channel's own open has to complete.
 * Started begins an operation without waiting and TestClock::settle lets it run to its next wait,
 * so settle comes before a test completes the pending step. Timeouts run on the test clock.
 * Several tests also compare the protocol trace, which SetUp sends to a temporary folder.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <stop_token>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/ZorConnectivity/FakeBluetoothPlatform.h"
#include "ZorConnectivity/Bluetooth/RFCOMMConnection.h"
#include "ZorCore/Support/ProtocolTrace.h"
#include "ZorCore/Transport/TransportError.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::FakeBluetoothDevice;
using test::Started;

const QString address = QStringLiteral("AC:80:0A:01:02:03");
const QUuid service(QStringLiteral("{956C7B26-D49A-4BA8-B03F-B17D393CB6E2}"));

class RFCOMMConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trace is global, so TearDown resets it to defaults; otherwise later tests would go on
    // writing into a folder that is gone.
    ProtocolTrace::configure({.enabled = true, .toFile = true, .folder = traceDir.path()});
    device = platform.addDevice(address);
  }
  void TearDown() override { ProtocolTrace::configure({}); }

  // The trace's notes, without their time of day.
  QStringList notes() const {
    QFile file(traceDir.path() + QStringLiteral("/trace.log"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    // Cuts the 13 leading characters. Shorter lines are skipped because sliced would be out of
    // range, among them the empty piece after the last newline.
    for (const auto& line : file.readAll().split('\n'))
      if (line.size() > 13) lines << QString::fromUtf8(line.sliced(13));
    return lines;
  }

  std::shared_ptr<RFCOMMConnection> connection() {
    return RFCOMMConnection::create(platform, address, service, clock);
  }

  // Opens with a known record and completes the open request.
  std::shared_ptr<ByteStreamChannel> openStream() {
    device->record = FakeBluetoothDevice::Record{.channelID = 9};
    Started<std::shared_ptr<ByteStreamChannel>> opening(connection()->openStream({}));
    TestClock::settle();
    // The channel exists once settle has let the opening send its request; before that the pointer
    // would be null.
    device->channel->completeOpen(0);
    TestClock::settle();
    EXPECT_TRUE(opening.done());
    // Turns a failed opening into an exception in the calling test, before value() is read.
    if (opening.error()) std::rethrow_exception(opening.error());
    return *opening.value();
  }

  // Reads until the stream ends, so call it after a close, a peer close or an overflow.
  static std::vector<Bytes> readAll(const std::shared_ptr<ByteStreamChannel>& stream) {
    std::vector<Bytes> chunks;
    while (auto chunk = test::await(stream->incoming()->next({}))) chunks.push_back(*chunk);
    return chunks;
  }

  QTemporaryDir traceDir;
  TestClock clock;
  test::FakeBluetoothPlatform platform;
  std::shared_ptr<FakeBluetoothDevice> device;
};

TEST_F(RFCOMMConnectionTest, UnknownAddressIsDeviceNotFoundWithoutTraffic) {
  EXPECT_EQ(test::expectError<TransportError>([&] {
              RFCOMMConnection::create(platform, QStringLiteral("00:11:22:33:44:55"), service, clock);
            }),
            TransportError::deviceNotFound());
  EXPECT_TRUE(notes().isEmpty());
  EXPECT_EQ(device->sdpQueries, 0);
}

TEST_F(RFCOMMConnectionTest, KnownRecordOpensWithoutQuery) {
  device->record = FakeBluetoothDevice::Record{.channelID = 9};
  Started<std::shared_ptr<ByteStreamChannel>> opening(connection()->openStream({}));
  TestClock::settle();
  ASSERT_TRUE(device->channel);
  EXPECT_EQ(device->requestedChannelID, 9);
  EXPECT_EQ(device->requestedService, service);
  // The request was accepted, but that alone does not finish the opening; the completion callback
  // does.
  EXPECT_FALSE(opening.done());
  device->channel->completeOpen(0);
  TestClock::settle();
  ASSERT_TRUE(opening.done());
  EXPECT_FALSE(opening.error());
  EXPECT_EQ(device->sdpQueries, 0);
  EXPECT_EQ(notes(), QStringList({"[trace] RFCOMM: device connected=true cachedSDP=true",
                                  "[trace] RFCOMM: openRFCOMMChannelAsync(channel 9) -> 0x00000000",
                                  "[trace] RFCOMM: open complete -> 0x00000000"}));
  // The watchdog is gone: eight more seconds change nothing.
  clock.advance(10s);
  EXPECT_EQ(device->channel->closeCount, 0);
}

// Every way the opening fails before the channel is open, with the error that reaches the caller.
TEST_F(RFCOMMConnectionTest, OpeningFailures) {
  struct Case {
    const char* name;
    std::function<void(FakeBluetoothDevice&)> arrange;
    // Runs once the opening is suspended (may be empty).
    std::function<void(FakeBluetoothDevice&)> act;
    TransportError expected;
    // A refused query counts as asked, so that row expects 1; rows with a known record expect 0.
    int sdpQueries;
  };
  // A record without a usable channel ends as serviceNotFound, whether it was known beforehand or
  // came from a query, and its status -2 is not passed on. The status of a failed query or open is
  // passed on in openFailed, except the not-permitted one, which becomes its own error.
  const std::vector<Case> cases = {
      {"record without a channel",
       [](auto& d) { d.record = FakeBluetoothDevice::Record{.channelStatus = -2}; },
       {},
       TransportError::serviceNotFound(service),
       0},
      {"query refused", [](auto& d) { d.sdpStartResult = -112; }, {}, TransportError::openFailed(-112), 1},
      {"query failed", [](auto&) {}, [](auto& d) { d.completeSDP(-110); }, TransportError::openFailed(-110),
       1},
      {"query finds no record", [](auto&) {}, [](auto& d) { d.completeSDP(0); },
       TransportError::serviceNotFound(service), 1},
      {"query finds a record without a channel", [](auto&) {},
       [](auto& d) { d.completeSDP(0, FakeBluetoothDevice::Record{.channelStatus = -2}); },
       TransportError::serviceNotFound(service), 1},
      {"open refused for want of permission",
       [](auto& d) {
         d.record = FakeBluetoothDevice::Record{};
         d.openResult = BluetoothPlatform::notPermittedStatus;
       },
       {},
       TransportError::notPermitted(ConnectionRequirement::bluetooth),
       0},
      {"open refused",
       [](auto& d) {
         d.record = FakeBluetoothDevice::Record{};
         d.openResult = -16;
       },
       {},
       TransportError::openFailed(-16),
       0},
      {"open callback with an error", [](auto& d) { d.record = FakeBluetoothDevice::Record{}; },
       [](auto& d) { d.channel->completeOpen(-104); }, TransportError::openFailed(-104), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new device under the same address for each row, so queries counted for one row do not leak
    // into the next. It has to exist before connection() looks the address up.
    auto d = platform.addDevice(address);
    c.arrange(*d);
    auto conn = connection();
    Started<void> opening(conn->open({}));
    TestClock::settle();
    // Rows without act have already failed while starting the query or the open.
    if (c.act) c.act(*d);
    TestClock::settle();
    ASSERT_TRUE(opening.done());
    EXPECT_EQ(test::expectError<TransportError>(opening.error()), c.expected);
    EXPECT_EQ(d->sdpQueries, c.sdpQueries);
    // A failed opening leaves the connection closed for writing, whatever the cause in the table.
    EXPECT_EQ(test::expectError<TransportError>([&] { conn->write({1}); }), TransportError::channelClosed());
  }
}

TEST_F(RFCOMMConnectionTest, QueryStatusIsTracedAsEightHexDigits) {
  device->sdpStartResult = -112;
  Started<void> opening(connection()->open({}));
  TestClock::settle();
  // -112 as an unsigned 32-bit number is 4294967296 - 112 = 4294967184, or 0xFFFFFF90.
  EXPECT_EQ(notes(), QStringList({"[trace] RFCOMM: device connected=true cachedSDP=false",
                                  "[trace] RFCOMM: performSDPQuery -> 0xFFFFFF90"}));
}

TEST_F(RFCOMMConnectionTest, QueryThenOpen) {
  // An unconnected device takes the same path; the difference checked here is connected=false in
  // the trace.
  device->connected = false;
  Started<void> opening(connection()->open({}));
  TestClock::settle();
  device->completeSDP(0, FakeBluetoothDevice::Record{.channelID = 2});
  TestClock::settle();
  ASSERT_TRUE(device->channel);
  EXPECT_EQ(device->requestedChannelID, 2);
  device->channel->completeOpen(0);
  TestClock::settle();
  EXPECT_TRUE(opening.done());
  EXPECT_FALSE(opening.error());
  EXPECT_EQ(notes(), QStringList({"[trace] RFCOMM: device connected=false cachedSDP=false",
                                  "[trace] RFCOMM: performSDPQuery -> 0x00000000",
                                  "[trace] RFCOMM: SDP complete -> 0x00000000",
                                  "[trace] RFCOMM: openRFCOMMChannelAsync(channel 2) -> 0x00000000",
                                  "[trace] RFCOMM: open complete -> 0x00000000"}));
}

TEST_F(RFCOMMConnectionTest, WatchdogEndsAnOpenThatNeverCompletes) {
  device->record = FakeBluetoothDevice::Record{};
  Duration endedAt{};
  auto conn = connection();
  Started<void> opening(conn->open({}));
  TestClock::settle();
  auto channel = device->channel;
  // One millisecond short of the 8 s limit the opening is still waiting; the next one ends it with
  // channelBusy.
  clock.advance(7999ms);
  EXPECT_FALSE(opening.done());
  clock.advance(1ms);
  TestClock::settle();
  endedAt = clock.uptime();
  ASSERT_TRUE(opening.done());
  EXPECT_EQ(endedAt, 8s);
  EXPECT_EQ(test::expectError<TransportError>(opening.error()), TransportError::channelBusy());
  EXPECT_FALSE(channel->attached());
  EXPECT_EQ(channel->closeCount, 1);
  // A late callback reaches nobody; one the connection still hears, with nothing pending, is a note.
  channel->completeOpen(0);
  conn->rfcommChannelOpenComplete(0);
  EXPECT_EQ(notes().last(), "[trace] RFCOMM: open complete -> 0x00000000");
}

TEST_F(RFCOMMConnectionTest, CancellationDuringTheQuery) {
  std::stop_source stop;
  auto conn = connection();
  Started<void> opening(conn->open(stop.get_token()));
  TestClock::settle();
  stop.request_stop();
  TestClock::settle();
  ASSERT_TRUE(opening.done());
  EXPECT_TRUE(test::expectError<CancellationError>(opening.error()));
  // The query's answer may still arrive after the cancellation: it is traced but must not lead to
  // an open request.
  device->completeSDP(0, FakeBluetoothDevice::Record{});
  TestClock::settle();
  EXPECT_EQ(device->openRequests, 0);
  EXPECT_EQ(notes().last(), "[trace] RFCOMM: SDP complete -> 0x00000000");
}

TEST_F(RFCOMMConnectionTest, CancellationDuringTheOpenClosesTheChannel) {
  device->record = FakeBluetoothDevice::Record{};
  std::stop_source stop;
  Started<void> opening(connection()->open(stop.get_token()));
  TestClock::settle();
  stop.request_stop();
  TestClock::settle();
  ASSERT_TRUE(opening.done());
  EXPECT_TRUE(test::expectError<CancellationError>(opening.error()));
  // Here a channel is already on its way, so cancelling has to close and detach it, once.
  EXPECT_EQ(device->channel->closeCount, 1);
  EXPECT_FALSE(device->channel->attached());
  clock.advance(10s);  // the watchdog was cancelled with the opening
  EXPECT_EQ(device->channel->closeCount, 1);
}

TEST_F(RFCOMMConnectionTest, WritesGoOutInPiecesOfTheMTU) {
  struct Case {
    std::uint16_t mtu;
    std::size_t length;
    std::vector<std::size_t> pieces;
  };
  // 300 bytes at an MTU of 127 go out as 127 + 127 + 46. An MTU of 0 is treated as 1, which keeps
  // the write moving forward, and an empty write sends nothing.
  const std::vector<Case> cases = {
      {127, 300, {127, 127, 46}},
      {0, 3, {1, 1, 1}},
      {127, 127, {127}},
      {127, 0, {}},
  };
  auto stream = openStream();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "MTU " << c.mtu << ", " << c.length << " bytes");
    device->channel->writes.clear();
    device->channel->mtuValue = c.mtu;
    Bytes bytes(c.length);
    // Counts up and wraps after 255, so a lost or swapped piece would show when the pieces are
    // joined.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i);
    test::await(stream->write(bytes, {}));
    std::vector<std::size_t> pieces;
    Bytes joined;
    for (const auto& w : device->channel->writes) {
      pieces.push_back(w.size());
      joined.insert(joined.end(), w.begin(), w.end());
    }
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_EQ(joined, bytes);
  }
}

TEST_F(RFCOMMConnectionTest, AFailedPieceStopsTheWrite) {
  auto stream = openStream();
  // Two answers for three pieces: the first goes out, the second is refused with -32, and the last
  // 46 bytes must not be tried.
  device->channel->writeResults = {0, -32};
  EXPECT_EQ(test::expectError<TransportError>([&] { test::await(stream->write(Bytes(300, 0xAA), {})); }),
            TransportError::writeFailed(-32));
  EXPECT_EQ(device->channel->writes, std::vector<Bytes>{Bytes(127, 0xAA)});
}

TEST_F(RFCOMMConnectionTest, PeerCloseEndsTheStreamAfterWhatArrived) {
  auto stream = openStream();
  device->channel->deliver({1, 2});
  // A null pointer with a length and a length of zero are both ignored, so they neither end the
  // stream nor show up as empty chunks.
  device->channel->deliverRaw(nullptr, 4);
  device->channel->deliverRaw(Bytes{9}.data(), 0);
  device->channel->deliver({3});
  device->channel->peerClose();
  EXPECT_EQ(readAll(stream), (std::vector<Bytes>{{1, 2}, {3}}));
  // Even an empty write fails once the channel is closed, though on an open one it succeeds
  // without sending.
  EXPECT_EQ(test::expectError<TransportError>([&] { test::await(stream->write({}, {})); }),
            TransportError::channelClosed());
  test::await(stream->close({}));
  test::await(stream->close({}));
  EXPECT_EQ(device->channel->closeCount, 0);  // the peer had closed it
}

TEST_F(RFCOMMConnectionTest, CloseDetachesClosesAndEndsTheStream) {
  auto stream = openStream();
  auto channel = device->channel;
  // Delivered before the close and not yet read: it must still come out before the stream ends.
  channel->deliver({7});
  test::await(stream->close({}));
  test::await(stream->close({}));
  EXPECT_EQ(channel->closeCount, 1);
  EXPECT_FALSE(channel->attached());
  EXPECT_EQ(readAll(stream), std::vector<Bytes>{{7}});
  EXPECT_EQ(test::expectError<TransportError>([&] { test::await(stream->write({1}, {})); }),
            TransportError::channelClosed());
}

// A reader that falls behind loses nothing silently: the stream keeps 256 chunks and then fails.
TEST_F(RFCOMMConnectionTest, OverflowEndsTheStreamInsteadOfDroppingChunks) {
  auto stream = openStream();
  auto channel = device->channel;
  // Two bytes hold the chunk's number, since one byte would repeat at 256. Number 256 is the 257th
  // chunk, sent as 00 01: it does not fit, closes the channel and is noted in the trace.
  for (int i = 0; i < 257; ++i) channel->deliver({std::uint8_t(i), std::uint8_t(i >> 8)});
  const auto chunks = readAll(stream);
  ASSERT_EQ(chunks.size(), 256u);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(chunks[i], (Bytes{std::uint8_t(i), std::uint8_t(i >> 8)}));
  EXPECT_EQ(channel->closeCount, 1);
  EXPECT_EQ(notes().last(), "[RFCOMM] !! 00 01");
  EXPECT_EQ(test::expectError<TransportError>([&] { test::await(stream->write({1}, {})); }),
            TransportError::channelClosed());
}

}  // namespace
}  // namespace zor
