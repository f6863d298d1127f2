/*
 * Tests the HID++ client on two levels: first the pure matching function, which takes a report and
 * the pending request and returns a verdict, then whole clients that exchange reports with a
 * simulated device or a scripted interface. The fixture opens one started client on the direct
 * index. A typical test tells the device how to misbehave, starts a call, drains the event queue
 * and then checks both the outcome and what the device received. Time is virtual, so timeouts are
 * reached by advancing the clock instead of waiting. Tests that need exact bytes or two clients
 * build their own scripted interface.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stop_token>

#include "Support/Hex.h"
#include "ZorCore/Transport/TransportError.h"
#include "ZorDrivers/Logitech/HIDPPClient.h"
#include "ZorDriversTests/Logitech/HIDPPFixture.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::hx;
using Misbehaviour = test::HIDPPSimulator::Misbehaviour;

// What match() made of a report, as text: "drop", "notify", "complete <payload>" or "fail <message>".
std::string describe(const HIDPPClient::Disposition& d) {
  if (std::holds_alternative<HIDPPClient::Drop>(d)) return "drop";
  if (std::holds_alternative<HIDPPClient::Notify>(d)) return "notify";
  if (const auto* c = std::get_if<HIDPPClient::Complete>(&d))
    return "complete " + hexString(c->payload).toStdString();
  // std::get throws std::bad_variant_access if the disposition holds an alternative not handled
  // above, so a new kind of verdict cannot pass as "fail".
  return "fail " + std::get<HIDPPClient::Fail>(d).error.message().toStdString();
}

// Rows differ from their neighbours in one detail, to show which byte decides. In 11 FF 00 16 04
// 05 5A the bytes after the report type are device index 0xFF, feature index 0x00 and 0x16, which
// is function 1 in the high nibble and software id 6 in the low one; 04 05 5A is the payload. A
// low nibble of 0 marks a notification, so 0x10 gives "notify" even while function 1 waits.
TEST(HIDPPClientMatch, AppliesTheRulesInOrder) {
  using Kind = HIDPPClient::RequestKind;
  const Kind ping = HIDPPClient::FeatureRequest{0xFF, 0x00, 1};
  // Its reply carries 0x37 as fourth byte when the client's software id is 7.
  const Kind slot2 = HIDPPClient::FeatureRequest{0x02, 0x05, 3};
  // A register reply has the sub id 0x83 and the register 0xB5 where a feature reply has its
  // feature index and function byte. Parsed as a feature reply, 0xB5 would read as function 11 of
  // software id 5 and be dropped, which is why this rule has to come first. Register 0xB4 does
  // fall through to parsing and ends in that way: id 4 is neither 0 nor 7.
  const Kind pairing = HIDPPClient::RegisterRequest{0x83, 0xB5};
  struct Case {
    const char* report;
    // Empty means that no request waits; match() then gets a null pointer.
    std::optional<Kind> pending;
    std::uint8_t clientIndex;
    std::uint8_t softwareID;
    std::string expected;
  };
  const Case cases[] = {
      // Register replies are taken before parsing.
      {"11 FF 83 B5 0102030405060708090A0B0C0D0E0F10", pairing, 0xFF, 7,
       "complete 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10"},
      {"10 FF 81 B5 01 02 03", HIDPPClient::RegisterRequest{0x81, 0xB5}, 0xFF, 7, "complete 01 02 03"},
      {"10 FF 8F 83 B5 03 00", pairing, 0xFF, 7,
       "fail The device rejected HID++ 1.0 register 0xB5 (error 3)."},
      // A slot's connection notice is no register reply; it goes through parsing.
      {"10 01 41 00 00 00 00", pairing, 0xFF, 7, "notify"},
      {"11 FF 83 B4 00", pairing, 0xFF, 7, "drop"},
      // Unparsable reports.
      {"11 FF 00", ping, 0xFF, 6, "drop"},
      {"20 FF 00 16 04 05 5A", ping, 0xFF, 6, "drop"},
      // The own reply; one of another software id or function is dropped, a notification is not a reply.
      {"11 FF 00 16 04 05 5A", ping, 0xFF, 6, "complete 04 05 5A"},
      {"11 FF 00 11 04 05 5A", ping, 0xFF, 6, "drop"},
      {"11 FF 00 06 04 05 5A", ping, 0xFF, 6, "drop"},
      {"11 FF 00 10 04 05 5A", ping, 0xFF, 6, "notify"},
      {"11 FF 00 16 04 05 5A", std::nullopt, 0xFF, 6, "drop"},
      // A request to 0xFF takes a reply from any index; one to slot 2 only slot 2's.
      {"11 01 00 16 04 05 5A", ping, 0xFF, 6, "complete 04 05 5A"},
      {"11 02 05 37 AA", slot2, 0xFF, 7, "complete AA"},
      {"11 03 05 37 AA", slot2, 0xFF, 7, "drop"},
      // Notifications reach a slot's client only from its slot.
      {"11 03 04 00 50", std::nullopt, 0x02, 6, "drop"},
      {"11 02 04 00 50", std::nullopt, 0x02, 6, "notify"},
      {"11 03 04 00 50", std::nullopt, 0xFF, 6, "notify"},
      // HID++ 2.0 errors of the own software id and request.
      {"11 FF FF 00 16 02 00", ping, 0xFF, 6,
       "fail The device rejected the HID++ request (invalid argument) (error 2)."},
      {"11 FF FF 00 16 0A 00", ping, 0xFF, 6,
       "fail The device rejected the HID++ request (0x0A) (error 10)."},
      {"11 FF FF 00 11 02 00", ping, 0xFF, 6, "drop"},
      {"11 FF FF 00 26 02 00", ping, 0xFF, 6, "drop"},
      {"11 03 FF 05 37 02 00", slot2, 0xFF, 7, "drop"},
      // A HID++ 1.0 device refusing a HID++ 2.0 request.
      {"10 FF 8F 00 16 01 00", ping, 0xFF, 6, "fail The device rejected the HID++ 1.0 request (error 1)."},
      {"10 FF 8F 00 17 01 00", ping, 0xFF, 6, "drop"},
      {"10 FF 8F 01 16 01 00", ping, 0xFF, 6, "drop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    // The pointer refers to the optional inside the case, which outlives the call.
    const auto d =
        HIDPPClient::match(hx(c.report), c.pending ? &*c.pending : nullptr, c.clientIndex, c.softwareID);
    EXPECT_EQ(describe(d), c.expected);
  }
}

// The base class is constructed first and destroyed last: the device is already attached to the
// interface when the constructor opens a channel, and the clock is still there when this fixture
// lets go of its client.
class HIDPPClientTest : public test::HIDPPFixture {
 protected:
  HIDPPClientTest() { client = open(HIDPP::directDeviceIndex, HIDPPClient::defaultSoftwareID); }

  // Returns a client that is already started. Every call opens a further channel on the same
  // interface, so a test that opens clients here adds to the interface's channel count.
  std::shared_ptr<HIDPPClient> open(std::uint8_t index, std::uint8_t softwareID) {
    auto c = HIDPPClient::create(interface->openChannel(), index, softwareID, clock);
    c->start();
    return c;
  }
  // Function 1 of feature index 0x00 with a limit of 2 s. The device answers with its two version
  // bytes followed by the third parameter, so 00 00 5A comes back as 04 05 5A and the echo
  // identifies a ping's answer.
  Task<Bytes> ping(std::stop_token stop = {}) { return client->call(0x00, 1, {0x00, 0x00, 0x5A}, 2s, stop); }

  std::shared_ptr<HIDPPClient> client;
};

TEST_F(HIDPPClientTest, OwnRequestsReadVersionFeaturesAndTheTable) {
  EXPECT_EQ(test::await(client->protocolVersion({})), (HIDPPClient::ProtocolVersion{4, 5}));
  // Index 0 is a real result and differs from nullopt, which stands for a feature the device does
  // not list, as 0x1B05 below.
  EXPECT_EQ(test::await(client->featureIndex(0x0000, {})), std::uint8_t{0});
  EXPECT_EQ(test::await(client->featureIndex(0x2201, {})), std::uint8_t{6});
  EXPECT_EQ(test::await(client->featureIndex(0x1B05, {})), std::nullopt);

  // The simulator puts 0x0000 and 0x0001 in front of the given ids, so the table has four entries
  // and features[3] is 0x1004.
  device->setFeatures({0x0005, 0x1004});
  device->features[3].type = 0x40;
  // Drops the requests of the lookups above, so that the counts below cover the enumeration alone.
  device->received.clear();
  const auto table = test::await(client->enumerateFeatures({}));
  EXPECT_EQ(table, (std::vector<HIDPPClient::FeatureEntry>{
                       {0x0000, 0, 0, 0}, {0x0001, 1, 0, 2}, {0x0005, 2, 0, 1}, {0x1004, 3, 0x40, 1}}));
  EXPECT_TRUE(table[3].isHidden());
  // The lookup, the count, then one request per index 0 to count.
  EXPECT_EQ(device->requestCount(0x0001, 1), 4);
  // The device reports a count of 3, which leaves out index 0: 1 lookup + 1 count + 4 entries = 6.
  EXPECT_EQ(device->received.size(), 6u);
}

TEST_F(HIDPPClientTest, OwnRequestsRefuseWhatDoesNotFit) {
  auto scripted = test::ScriptedHIDInterface::create();
  auto c = HIDPPClient::create(scripted->openChannel(), 0xFF, 6, clock);
  c->start();
  // The key is the start of a request and the second argument is what comes back. The header fits,
  // so the reply completes the request, but the echo byte is 00; the version 4.5 in front of it
  // must not be believed.
  scripted->on(hx("11 FF 00 16"), {hx("11 FF 00 16 04 05 00")});
  EXPECT_EQ(test::failure<DriverError>(c->protocolVersion({})),
            DriverError::invalidResponse("ping mismatch"));
  // The reply is a header without payload. It must be reported as malformed and not read as
  // feature index 0, which would mean something else.
  scripted->on(hx("11 FF 00 06 00 01"), {hx("11 FF 00 06")});
  EXPECT_EQ(test::failure<DriverError>(c->enumerateFeatures({})),
            DriverError::invalidResponse("empty getFeature reply"));

  device->removeFeature(0x0001);
  EXPECT_EQ(test::failure<DriverError>(client->enumerateFeatures({})),
            DriverError::identificationFailed("device has no FeatureSet (0x0001)"));
}

TEST_F(HIDPPClientTest, CallsReachTheDeviceOneAfterTheOther) {
  // A late reply is held back until releaseLate(), which keeps the first call in flight. The last
  // argument limits the misbehaviour to one request, so the second call is answered normally.
  device->misbehave(0x0000, 1, {Misbehaviour::late}, 1);
  test::Started<Bytes> first(ping());
  test::Started<std::optional<std::uint8_t>> second(client->featureIndex(0x2201, {}));
  test::drainEvents();
  EXPECT_EQ(device->received.size(), 1u);  // the second waits for the gate
  EXPECT_FALSE(first.done());

  device->releaseLate();
  test::drainEvents();
  ASSERT_TRUE(first.done() && second.done());
  // A long report has 20 bytes; without the four header bytes 16 remain, so the payload is the
  // three reply bytes and 13 zeros.
  EXPECT_EQ(*first.value(), hx("04 05 5A 00000000000000000000000000"));
  EXPECT_EQ(*second.value(), std::optional<std::uint8_t>(6));
  EXPECT_EQ(device->received.size(), 2u);
}

TEST_F(HIDPPClientTest, AStoppedCallerWaitingForTheGateSendsNothing) {
  device->misbehave(0x0000, 1, {Misbehaviour::late}, 1);
  std::stop_source stop;
  test::Started<Bytes> first(ping());
  test::Started<Bytes> second(ping(stop.get_token()));
  test::drainEvents();
  // The stop arrives while the second ping still queues. The outcome is checked after the first
  // call has let go of the gate, so the test does not require the stop to wake the waiter at once,
  // just that it writes nothing when its turn comes.
  stop.request_stop();
  device->releaseLate();
  test::drainEvents();
  ASSERT_TRUE(first.done() && second.done());
  EXPECT_FALSE(first.error());
  EXPECT_TRUE(test::expectError<CancellationError>(second.error()));
  EXPECT_EQ(device->received.size(), 1u);
}

// A late reply finds its request cleared and is dropped, unless the same request waits again: HID++
// replies carry no request number, so that one takes it.
TEST_F(HIDPPClientTest, TimedOutRequestLeavesNothingForALateReply) {
  device->misbehave(0x0000, 1, {Misbehaviour::late}, 1);
  test::Started<Bytes> timedOut(ping());
  // Exactly the ping's limit, which is enough for the timeout to fire.
  advance(2s);
  ASSERT_TRUE(timedOut.done());
  const auto timeout = test::expectError<DriverError>(timedOut.error());
  ASSERT_TRUE(timeout);
  EXPECT_EQ(timeout->message(), "The device did not answer in time (HID++ feature index 0x00 function 1).");

  // Another request of the same feature does not take the ping's reply.
  device->misbehave(0x0000, 0, {Misbehaviour::silent}, 1);
  // The lookup uses feature index 0x00 like the ping, but function 0. The function nibble alone
  // keeps the late reply, which carries function 1, from completing it.
  test::Started<std::optional<std::uint8_t>> lookup(client->featureIndex(0x2201, {}));
  test::drainEvents();
  device->releaseLate();
  test::drainEvents();
  EXPECT_FALSE(lookup.done());
  advance(2s);
  EXPECT_EQ(test::expectError<DriverError>(lookup.error()),
            DriverError::timeout("HID++ feature index 0x00 function 0"));

  device->misbehave(0x0000, 1, {Misbehaviour::late}, 1);
  test::Started<Bytes> abandoned(ping());
  advance(2s);
  // This ping gets no answer of its own, so the abandoned one's late reply is what completes it.
  device->misbehave(0x0000, 1, {Misbehaviour::silent}, 1);
  test::Started<Bytes> again(ping());
  test::drainEvents();
  device->releaseLate();
  test::drainEvents();
  ASSERT_TRUE(again.done());
  EXPECT_EQ(again.value()->at(2), 0x5A);
  // And everything goes on normally.
  EXPECT_EQ(test::await(client->protocolVersion({})), (HIDPPClient::ProtocolVersion{4, 5}));
}

TEST_F(HIDPPClientTest, StoppedCallClearsItsRequest) {
  device->misbehave(0x0000, 1, {Misbehaviour::late}, 1);
  std::stop_source stop;
  test::Started<Bytes> call(ping(stop.get_token()));
  test::drainEvents();
  // The request is already on its way and cannot be taken back. Its reply still arrives later and
  // must find nothing waiting.
  stop.request_stop();
  test::drainEvents();
  ASSERT_TRUE(call.done());
  EXPECT_TRUE(test::expectError<CancellationError>(call.error()));
  EXPECT_EQ(clock.pendingSleepers(), 0);  // its timer is gone too

  device->misbehave(0x0000, 0, {Misbehaviour::silent}, 1);
  test::Started<std::optional<std::uint8_t>> lookup(client->featureIndex(0x2201, {}));
  device->releaseLate();
  test::drainEvents();
  EXPECT_FALSE(lookup.done());
}

TEST_F(HIDPPClientTest, RepliesOfAnotherSoftwareIDAndGarbageAreIgnored) {
  // The device answers with software id 1. That reply is dropped as another client's, and the call
  // runs into its own timeout.
  device->misbehave(0x0000, 1, {Misbehaviour::foreignSoftwareID, 1}, 1);
  test::Started<Bytes> foreign(ping());
  advance(2s);
  EXPECT_EQ(test::expectError<DriverError>(foreign.error()),
            DriverError::timeout("HID++ feature index 0x00 function 1"));

  // Without a count the misbehaviour stays in force. The garbage must neither complete the request
  // nor, as the buffered count below shows, be queued as a notification.
  device->misbehave(0x0000, 1, {Misbehaviour::garbageFirst});
  EXPECT_EQ(test::await(client->protocolVersion({})), (HIDPPClient::ProtocolVersion{4, 5}));
  EXPECT_EQ(client->notifications()->bufferedCount(), 0u);
}

// The receiver's client (software id 7) and a paired device's (6) share the receiver's interface.
TEST_F(HIDPPClientTest, ClientsSharingAnInterfaceTakeOnlyTheirOwnReplies) {
  auto scripted = test::ScriptedHIDInterface::create();
  auto receiver = HIDPPClient::create(scripted->openChannel(), 0xFF, 7, clock);
  auto paired = HIDPPClient::create(scripted->openChannel(), 0x02, 6, clock);
  receiver->start();
  paired->start();
  // The receiver's client was opened for 0xFF but addresses slot 2 here through the overload that
  // takes a device index. Both requests then have the same index, feature and function, and differ
  // just in the software id nibble: 0x17 against 0x16.
  test::Started<Bytes> receiverPing(receiver->call(0x02, 0x00, 1, {0x00, 0x00, 0x5A}, 1500ms, {}));
  test::Started<Bytes> pairedPing(paired->call(0x00, 1, {0x00, 0x00, 0x5A}, 2s, {}));
  test::drainEvents();
  // Both are sent although neither is answered: the gate that serialises calls belongs to one
  // client and not to the interface.
  ASSERT_EQ(scripted->sent().size(), 2u);
  EXPECT_EQ(scripted->sent()[0], hx("11 02 00 17 00005A 00000000000000000000000000"));
  EXPECT_EQ(scripted->sent()[1], hx("11 02 00 16 00005A 00000000000000000000000000"));

  // Answered in the reverse order of sending, so a client that took the first reply to come would
  // fail here.
  scripted->deliver(hx("11 02 00 16 04 05 5A"));
  test::drainEvents();
  EXPECT_TRUE(pairedPing.done());
  EXPECT_FALSE(receiverPing.done());
  scripted->deliver(hx("11 02 00 17 02 00 5A"));
  test::drainEvents();
  ASSERT_TRUE(receiverPing.done());
  EXPECT_EQ(*receiverPing.value(), hx("02 00 5A"));
  EXPECT_EQ(*pairedPing.value(), hx("04 05 5A"));
}

TEST_F(HIDPPClientTest, NotificationsArriveWhileARequestWaits) {
  device->misbehave(0x0000, 1, {Misbehaviour::late}, 1);
  test::Started<Bytes> call(ping());
  test::drainEvents();
  device->notify(0x1004, 0, {0x32, 0x04, 0x00});
  test::drainEvents();
  EXPECT_FALSE(call.done());
  const auto notification = test::await(client->notifications()->next({}));
  ASSERT_TRUE(notification);
  // Feature 0x1004 sits at index 4 of the simulated table. Function 0 and software id 0 make the
  // report a notification, and its payload is filled up to 16 bytes.
  EXPECT_EQ(*notification,
            HIDPP::Message::response(0xFF, 4, 0, 0, hx("32 04 00 00000000000000000000000000")));
  device->releaseLate();
  test::drainEvents();
  EXPECT_TRUE(call.done());
}

TEST_F(HIDPPClientTest, ErrorReportsBecomeDeviceErrors) {
  struct Case {
    Misbehaviour how;
    const char* message;
  };
  // Codes with a known name show it, others show the hex value, so code 0 reads "0x00". A refusal
  // in the 1.0 format is given by number alone.
  const Case cases[] = {
      {{Misbehaviour::error20, 0x02}, "The device rejected the HID++ request (invalid argument) (error 2)."},
      {{Misbehaviour::error20, 0x09}, "The device rejected the HID++ request (unsupported) (error 9)."},
      {{Misbehaviour::error20, 0x00}, "The device rejected the HID++ request (0x00) (error 0)."},
      {{Misbehaviour::error10, 0x01}, "The device rejected the HID++ 1.0 request (error 1)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    device->misbehave(0x0000, 1, c.how, 1);
    EXPECT_EQ(test::failureMessage(ping()), c.message);
  }
  // A failure does not end the client.
  EXPECT_EQ(test::await(client->protocolVersion({})), (HIDPPClient::ProtocolVersion{4, 5}));

  // The second argument of readRegister() selects the long read, sub id 0x83. The request itself
  // is still a short report of seven bytes, while the answer brings 16 payload bytes.
  device->registers[{0x83, 0xB5}] = hx("20 01 02");
  EXPECT_EQ(test::await(client->readRegister(0xB5, true, {0x20}, 1s, {})),
            hx("20 01 02 00000000000000000000000000"));
  EXPECT_EQ(device->received.back(), hx("10 FF 83 B5 20 00 00"));
  // The simulator has no entry for 0xB6 and refuses the read with error 2, which has to name the
  // register that was asked for.
  EXPECT_EQ(test::failureMessage(client->readRegister(0xB6, false, {}, 1s, {})),
            "The device rejected HID++ 1.0 register 0xB6 (error 2).");
}

TEST_F(HIDPPClientTest, TheEndOfTheChannelEndsTheClient) {
  device->misbehave(0x0000, 1, {Misbehaviour::silent}, 1);
  test::Started<Bytes> waiting(ping());
  test::drainEvents();
  // No time passes afterwards: the waiting call must fail because the channel ended, not because
  // its 2 s ran out.
  interface->disconnect();
  test::drainEvents();
  ASSERT_TRUE(waiting.done());
  EXPECT_EQ(test::expectError<TransportError>(waiting.error()), TransportError::channelClosed());
  EXPECT_TRUE(client->isClosed());
  // The notification stream ends with nullopt, so a consumer's loop finishes instead of waiting
  // for ever.
  EXPECT_EQ(test::await(client->notifications()->next({})), std::nullopt);

  const auto sentBefore = device->received.size();
  // A call on the ended client fails before anything is written, with the same error as the one
  // that was waiting.
  EXPECT_EQ(test::failure<TransportError>(ping()), TransportError::channelClosed());
  EXPECT_EQ(device->received.size(), sentBefore);
  test::await(client->close({}));
}

TEST_F(HIDPPClientTest, CloseFailsTheWaitingRequestAndRefusedReportsFailTheCall) {
  // The transport's code, -5, must reach the caller unchanged. The failed write must also release
  // the client, since the next ping goes through it.
  interface->failWrites(-5);
  EXPECT_EQ(test::failure<TransportError>(ping()), TransportError::writeFailed(-5));
  interface->failWrites(std::nullopt);

  device->misbehave(0x0000, 1, {Misbehaviour::silent}, 1);
  test::Started<Bytes> waiting(ping());
  test::drainEvents();
  test::await(client->close({}));
  test::drainEvents();
  ASSERT_TRUE(waiting.done());
  EXPECT_EQ(test::expectError<TransportError>(waiting.error()), TransportError::channelClosed());
  EXPECT_EQ(interface->openChannelCount(), 0);
  // Closing a client that is already closed completes without an error.
  test::await(client->close({}));
}

}  // namespace
}  // namespace zor
