/*
 * Exercises the request and reply exchange of MDRClient over a fake byte stream and a test clock,
 * so deadlines are reached by advancing the clock. A test starts a send, lets pending work run,
 * feeds in encoded frames and then checks the caller's result, the bytes written and the
 * notifications. The fixture's tests play the headphones by hand, while two tests let a simulator
 * answer. The settle calls between steps matter, because a request has to be written before its
 * answer is delivered.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <mutex>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/FakeTransport.h"
#include "Support/Hex.h"
#include "Support/TestClock.h"
#include "Support/ZorDrivers/MDRHeadsetSimulator.h"
#include "ZorCore/Support/ProtocolTrace.h"
#include "ZorDrivers/Sony/MDRClient.h"
#include "ZorDriversTests/Sony/MDRTestHelpers.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::expectError;
using test::framesIn;
using test::hx;
using test::Started;
using test::wire;

constexpr std::uint8_t dataMDR = 0x0C;
constexpr std::uint8_t ack = 0x01;
constexpr auto timeout = std::chrono::seconds(3);

// A client on a bare fake stream: the test plays the headphones frame by frame.
class MDRClientTest : public ::testing::Test {
 protected:
  void SetUp() override { client->start(); }

  // Leaving out expecting means no reply is awaited, so the acknowledgement alone completes the
  // task with empty bytes. Otherwise expecting is the prefix a payload must start with to count as
  // the reply: 05 01 matches 05 01 01 41.
  Task<Bytes> send(Bytes payload, std::optional<Bytes> expecting = std::nullopt, std::stop_token token = {}) {
    return client->send(std::move(payload), std::move(expecting), MDR::DataType::dataMDR, timeout, token);
  }
  // The headphones send one chunk; everything it sets off runs.
  void deliver(Bytes chunk) {
    stream->deliver(std::move(chunk));
    TestClock::settle();
  }
  std::vector<MDR::Frame> written() const { return framesIn(stream->sent()); }
  std::vector<Bytes> drainNotifications() {
    std::vector<Bytes> out;
    // The count is checked first because next waits while nothing is buffered.
    while (client->notifications()->bufferedCount() > 0)
      out.push_back(*test::await(client->notifications()->next({})));
    return out;
  }

  // Declaration order matters: the client's initialiser uses the stream and the clock, so both
  // must be constructed before it.
  TestClock clock;
  std::shared_ptr<test::FakeByteStream> stream = test::FakeByteStream::create();
  std::shared_ptr<MDRClient> client = MDRClient::create(stream, clock);
};

TEST_F(MDRClientTest, SequenceNumbersFollowTheAcknowledgements) {
  // No acknowledgement: the request times out and the next one keeps number 0.
  Started<Bytes> first(send(hx("06 00")));
  clock.advance(timeout);
  ASSERT_TRUE(first.done());
  Started<Bytes> second(send(hx("06 00")));
  TestClock::settle();
  // The acknowledgement carries the number for the next request: 1 here answers request 0, so the
  // third request goes out as 1.
  deliver(wire(ack, 1, {}));
  ASSERT_TRUE(second.done());
  EXPECT_FALSE(second.error());
  EXPECT_EQ(*second.value(), Bytes{});  // no reply expected: done on the acknowledgement
  Started<Bytes> third(send(hx("06 00")));
  TestClock::settle();
  deliver(wire(ack, 0, {}));
  // An acknowledgement with nothing in flight only moves the number.
  deliver(wire(ack, 1, {}));
  // The third request's acknowledgement set the number to 0 and the idle one set it back to 1. Had
  // the idle one been ignored, the list below would end in 0.
  Started<Bytes> fourth(send(hx("06 00")));
  TestClock::settle();

  std::vector<int> sequences;
  for (const auto& f : written()) sequences.push_back(f.sequence);
  EXPECT_EQ(sequences, (std::vector<int>{0, 0, 1, 1}));
  EXPECT_TRUE(drainNotifications().empty());
}

TEST_F(MDRClientTest, ReplyAndAcknowledgementCompleteTheRequestInEitherOrder) {
  for (const bool replyFirst : {false, true}) {
    SCOPED_TRACE(replyFirst ? "reply first" : "acknowledgement first");
    stream->clearSent();
    Started<Bytes> call(send(hx("00 00"), hx("01 00")));
    TestClock::settle();
    // Read from the wire because the number carries over between rounds: the first round sends 0
    // and is acknowledged with 1, the second sends 1 and is acknowledged with 0.
    const std::uint8_t sequence = written().at(0).sequence;
    const Bytes reply = wire(dataMDR, 0, hx("01 00 11 22"));
    const Bytes acknowledgement = wire(ack, static_cast<std::uint8_t>(1 - sequence), {});
    deliver(replyFirst ? reply : acknowledgement);
    EXPECT_FALSE(call.done());  // either alone is not enough
    deliver(replyFirst ? acknowledgement : reply);
    ASSERT_TRUE(call.done());
    ASSERT_FALSE(call.error());
    EXPECT_EQ(*call.value(), hx("01 00 11 22"));
    // The reply (sequence 0) was acknowledged with sequence 1.
    EXPECT_EQ(stream->sent().back(), hx("3E 01 01 00 00 00 00 02 3C"));
  }
  EXPECT_TRUE(drainNotifications().empty());
}

TEST_F(MDRClientTest, PayloadsThatAnswerNoRequestBecomeNotifications) {
  Started<Bytes> call(send(hx("00 00"), hx("01 00")));
  TestClock::settle();
  // The whole prefix has to match: 01 01 shares its first byte with 01 00 and still is no answer.
  deliver(wire(dataMDR, 0, hx("01 01")));     // another message of the family
  deliver(wire(dataMDR, 1, hx("01")));        // shorter than the prefix
  deliver(wire(dataMDR, 0, hx("01 00 AA")));  // the reply, held for the acknowledgement
  deliver(wire(0x0E, 1, hx("01 00 BB")));     // a second one before it: a notification, type 0x0E like 0x0C
  deliver(wire(0x00, 0, hx("77 77")));        // plain data: neither acknowledged nor delivered
  EXPECT_FALSE(call.done());
  deliver(wire(ack, 1, {}));
  ASSERT_TRUE(call.done());
  EXPECT_EQ(*call.value(), hx("01 00 AA"));

  // Without an expected reply the acknowledgement completes it; a data frame meanwhile is a notification.
  Started<Bytes> set(send(hx("68 17 01 01 00 00 05")));
  TestClock::settle();
  deliver(wire(dataMDR, 0, hx("69 17 01 01 00 00 05")));
  EXPECT_FALSE(set.done());
  deliver(wire(ack, 0, {}));
  ASSERT_TRUE(set.done());
  EXPECT_EQ(*set.value(), Bytes{});

  EXPECT_EQ(drainNotifications(),
            (std::vector<Bytes>{hx("01 01"), hx("01"), hx("01 00 BB"), hx("69 17 01 01 00 00 05")}));
  // Every MDR frame was acknowledged with 1 minus its number, the data frame was not.
  std::vector<int> acks;
  for (const auto& f : written())
    if (f.dataType == ack) acks.push_back(f.sequence);
  // The MDR frames arrived with the numbers 0, 1, 0, 1 and 0; the plain data frame leaves no entry
  // between the fourth and the fifth.
  EXPECT_EQ(acks, (std::vector<int>{1, 0, 1, 0, 1}));
}

TEST_F(MDRClientTest, KeepsTheNewestNotifications) {
  for (int i = 0; i < 70; ++i)
    deliver(wire(dataMDR, static_cast<std::uint8_t>(i % 2), {0xA1, static_cast<std::uint8_t>(i)}));
  // Nobody reads while 0 to 69 arrive, so the oldest make room. The first one left is 0x06 and the
  // last is 0x45, which is 69: 64 remain and 0 to 5 are gone.
  const auto notes = drainNotifications();
  ASSERT_EQ(notes.size(), MDRClient::notificationBuffer);
  EXPECT_EQ(notes.front(), hx("A1 06"));
  EXPECT_EQ(notes.back(), hx("A1 45"));
}

TEST_F(MDRClientTest, RequestsGoOutOneAtATimeAndEachDeadlineStartsAtItsTurn) {
  Started<Bytes> first(send(hx("22 00"), hx("23 00")));
  Started<Bytes> second(send(hx("56 00"), hx("57 00")));
  TestClock::settle();
  ASSERT_EQ(written().size(), 1u);
  clock.advance(2s);
  deliver(wire(ack, 1, {}));
  deliver(wire(dataMDR, 0, hx("23 00 50 00")));
  ASSERT_TRUE(first.done());
  ASSERT_EQ(written().size(), 3u);  // request, acknowledgement, second request
  EXPECT_EQ(written().back().payload, hx("56 00"));
  // Counted from the call to send, the second deadline would already have passed at 3 s.
  clock.advance(2900ms);  // 4.9 s in all, 2.9 s since the second request got its turn
  EXPECT_FALSE(second.done());
  clock.advance(100ms);
  ASSERT_TRUE(second.done());
  EXPECT_EQ(expectError<DriverError>(second.error()), DriverError::timeout("MDR command 56 00"));
}

// A matching reply does not stand in for the acknowledgement: the deadline keeps running, and the
// caller gets the timeout and not the reply.
TEST_F(MDRClientTest, ReplyWithoutAcknowledgementTimesOut) {
  test::MDRHeadsetSimulator headphones(clock);
  headphones.headset().defaults.acknowledge = false;
  auto quiet = MDRClient::create(headphones.stream(), clock);
  quiet->start();
  Started<Bytes> call(quiet->send(hx("06 00"), hx("07 00"), MDR::DataType::dataMDR, timeout, {}));
  clock.advance(timeout - 1ms);
  EXPECT_FALSE(call.done());
  clock.advance(1ms);
  ASSERT_TRUE(call.done());
  const auto error = expectError<DriverError>(call.error());
  EXPECT_EQ(error, DriverError::timeout("MDR command 06 00"));
  EXPECT_EQ(error.value().message(),
            QStringLiteral("The device did not answer in time (MDR command 06 00)."));
}

TEST_F(MDRClientTest, StoppedCallerIsAnsweredAtOnceAndTheNextRequestIsUntouched) {
  std::stop_source stop;
  Started<Bytes> call(send(hx("06 00"), hx("07 00"), stop.get_token()));
  // The request must be written before the stop, or the test would cover one withdrawn from the
  // queue and not one in flight.
  TestClock::settle();
  stop.request_stop();
  TestClock::settle();
  ASSERT_TRUE(call.done());
  EXPECT_TRUE(expectError<CancellationError>(call.error()));
  // The withdrawn request's late answer is a notification; the next request gets its own.
  Started<Bytes> next(send(hx("04 01"), hx("05 01")));
  TestClock::settle();
  deliver(wire(dataMDR, 0, hx("07 00 00")));
  deliver(wire(ack, 1, {}));
  deliver(wire(dataMDR, 1, hx("05 01 01 41")));
  ASSERT_TRUE(next.done());
  EXPECT_EQ(*next.value(), hx("05 01 01 41"));
  EXPECT_EQ(drainNotifications(), std::vector<Bytes>{hx("07 00 00")});
}

TEST_F(MDRClientTest, ChannelEndFailsTheRequestInFlightAndLaterSends) {
  for (const bool byPeer : {false, true}) {
    SCOPED_TRACE(byPeer ? "peer hangs up" : "client closes");
    // Each round needs a new pair, as an ended channel stays ended. Assigning the members also
    // points the fixture's send helper at the new client.
    stream = test::FakeByteStream::create();
    client = MDRClient::create(stream, clock);
    client->start();
    Started<Bytes> call(send(hx("06 00"), hx("07 00")));
    // A read that is already waiting must be released too, or a consumer looping on next would
    // hang once the channel ends.
    Started<std::optional<Bytes>> note(client->notifications()->next({}));
    TestClock::settle();
    if (byPeer) {
      stream->disconnect();
    } else {
      test::await(client->close({}));
      EXPECT_TRUE(stream->isClosed());
    }
    TestClock::settle();
    ASSERT_TRUE(call.done());
    EXPECT_EQ(expectError<TransportError>(call.error()), TransportError::channelClosed());
    ASSERT_TRUE(note.done());
    EXPECT_EQ(*note.value(), std::nullopt);  // notifications ended

    const auto writes = stream->sent().size();
    Started<Bytes> later(send(hx("06 00")));
    TestClock::settle();
    ASSERT_TRUE(later.done());
    EXPECT_EQ(expectError<TransportError>(later.error()), TransportError::channelClosed());
    EXPECT_EQ(stream->sent().size(), writes);  // nothing written
  }
}

TEST_F(MDRClientTest, FailedWriteReachesTheCallerUnchanged) {
  // The code -5 travels inside the error, and the call ends without the clock moving, so a failed
  // write does not wait for the deadline.
  stream->failWrites(-5);
  Started<Bytes> call(send(hx("06 00"), hx("07 00")));
  TestClock::settle();
  ASSERT_TRUE(call.done());
  EXPECT_EQ(expectError<TransportError>(call.error()), TransportError::writeFailed(-5));
}

// Frames cut anywhere and glued together arrive whole, in order.
TEST(MDRClientChunks, FramesSplitOrMergedAcrossChunks) {
  // The two settings combine: merging joins the acknowledgement and the reply, and splitEvery then
  // cuts the result. A size of 0 goes with the case in which both arrive in one chunk.
  struct Case {
    const char* name;
    std::size_t splitEvery;
    bool merge;
    bool replyFirst;
  };
  const Case cases[] = {
      {"one byte at a time", 1, false, false},
      {"three bytes", 3, false, true},
      {"acknowledgement and reply in one chunk", 0, true, false},
      {"merged, then cut in fives", 5, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestClock clock;
    test::MDRHeadsetSimulator headphones(clock);
    headphones.headset().splitEvery = c.splitEvery;
    headphones.headset().mergeFrames = c.merge;
    headphones.headset().defaults.replyFirst = c.replyFirst;
    headphones.headset().state.modelName = QStringLiteral("WH=<>");  // marker bytes, escaped on the wire
    auto client = MDRClient::create(headphones.stream(), clock);
    client->start();
    // Over three rounds the replies are numbered 0, 1, 0 and acknowledged with 1, 0, 1. Repeating
    // also shows that no bytes left over from one round spoil the next.
    for (int round = 0; round < 3; ++round) {
      Started<Bytes> call(client->send(hx("04 01"), hx("05 01"), MDR::DataType::dataMDR, timeout, {}));
      TestClock::settle();
      ASSERT_TRUE(call.done());
      ASSERT_FALSE(call.error());
      EXPECT_EQ(*call.value(), hx("05 01 05 57 48 3D 3C 3E"));
    }
    EXPECT_EQ(headphones.headset().acknowledgements(), (std::vector<std::uint8_t>{1, 0, 1}));
    EXPECT_EQ(headphones.headset().badFrames(), 0);
    EXPECT_EQ(client->notifications()->bufferedCount(), 0u);
  }
}

// What the log and the trace show of a chunk with a bad frame.
class MDRClientDiagnostics : public MDRClientTest {
 protected:
  void SetUp() override {
    MDRClientTest::SetUp();
    ProtocolTrace::configure({.enabled = true, .toFile = true, .folder = dir.path()});
    std::lock_guard lock(mutex);
    logged.clear();
    previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
          std::lock_guard lock(mutex);
          // The filter keeps unrelated messages out of the list, which the test compares as a
          // whole.
          if (type == QtCriticalMsg && QByteArray(context.category) == "app.zorvane.drivers") logged << text;
        });
  }
  void TearDown() override {
    qInstallMessageHandler(previous);
    ProtocolTrace::configure({});
  }
  // The trace lines without their time of day.
  QStringList traceLines() const {
    QFile file(dir.path() + QStringLiteral("/trace.log"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    // The size test guards sliced, which needs at least 13 bytes, and skips the empty piece after
    // the last line break.
    for (const auto& line : file.readAll().split('\n'))
      if (line.size() > 13) lines << QString::fromUtf8(line.sliced(13));
    return lines;
  }

  QTemporaryDir dir;
  QtMessageHandler previous = nullptr;
  // Static because only a lambda without captures converts to a Qt handler pointer, so it cannot
  // reach the fixture object. The mutex is needed since messages may come from any thread.
  static inline std::mutex mutex;
  static inline QStringList logged;
};

TEST_F(MDRClientDiagnostics, BadFrameIsTracedLoggedAndDroppedWhileTheRequestWaits) {
  Started<Bytes> call(send(hx("00 00"), hx("01 00")));
  TestClock::settle();
  Bytes chunk = wire(ack, 1, {});
  Bytes bad = wire(dataMDR, 0, hx("01 00 02"));
  // The checksum is second from the end, before the end marker. It is 0C + 03 + 01 + 02 = 0x12,
  // and the flip makes it 0x13; neither value is a marker, so the frame is still cut in the right
  // place.
  bad[bad.size() - 2] ^= 0x01;  // checksum off
  chunk.insert(chunk.end(), bad.begin(), bad.end());
  deliver(chunk);
  EXPECT_FALSE(call.done());
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(logged, QStringList{QStringLiteral("MDR frame dropped: badChecksum")});
  }
  // Good frames are traced as type, number and payload, while the line for the bad one holds the
  // raw chunk in full, the good acknowledgement included. No outgoing 01 line appears, so the
  // dropped frame was not acknowledged.
  EXPECT_EQ(traceLines(), (QStringList{
                              QStringLiteral("[MDR] >> 0C 00 00 00"),
                              QStringLiteral("[MDR] << 01 01"),
                              QStringLiteral("[MDR] !! ") + hexString(chunk),
                          }));
  deliver(wire(dataMDR, 0, hx("01 00 02")));
  ASSERT_TRUE(call.done());
  EXPECT_EQ(*call.value(), hx("01 00 02"));
}

}  // namespace
}  // namespace zor
