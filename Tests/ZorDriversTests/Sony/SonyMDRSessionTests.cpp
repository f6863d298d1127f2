/*
 * Exercises the Sony MDR session from connecting to disconnecting against simulated headphones. A
 * test sets the simulator's state or scripts its replies, connects a session through a fake
 * transport provider, and compares the payloads the headphones received with the handles, values,
 * events or errors the session gave. State that probing should see has to be set before the
 * connect, because connecting already sends requests. Tests whose rows need different headphones
 * build a new simulator and provider for each row and share the fixture's clock. Timeouts run on
 * that clock, so waits of many seconds cost no real time.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Support/ExpectError.h"
#include "Support/FakeTransport.h"
#include "Support/Hex.h"
#include "Support/TestClock.h"
#include "Support/ZorDrivers/MDRHeadsetSimulator.h"
#include "ZorCore/Support/Timeout.h"
#include "ZorDrivers/Sony/SonyMDRGenericDriver.h"
#include "ZorDrivers/Sony/SonyMDRSession.h"
#include "ZorDrivers/Sony/SonyWH1000XM5Driver.h"
#include "ZorDriversTests/Sony/MDRTestHelpers.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::expectError;
using test::hx;
using test::MDRHeadsetModel;
using Behaviour = MDRHeadsetModel::Behaviour;

// The simulator is attached under the same address that the device record carries; this is how a
// session reaches the simulated headphones.
const QString address = QStringLiteral("AC:80:0A:00:00:01");
// Not even an acknowledgement comes back, so a request given this behaviour runs into its timeout.
const Behaviour silence{.acknowledge = false, .reply = false};

// Passing nullopt gives a record without an address, for which the session refuses to connect.
DiscoveredDevice headphonesRecord(std::optional<QString> bluetoothAddress = address) {
  DiscoveredDevice d;
  d.id = DeviceID(QStringLiteral("bt:AC:80:0A:00:00:01"));
  d.name = QStringLiteral("WH-1000XM5");
  d.vendorID = 0x054C;
  d.productID = 0x0DF0;
  d.transport = TransportKind::bluetoothClassic;
  d.deviceClass = DeviceClass::headphones;
  d.isConnected = true;
  d.bluetoothAddress = std::move(bluetoothAddress);
  return d;
}

// A session on the simulated headphones, everything on virtual time.
class SonyMDRSessionTest : public ::testing::Test {
 protected:
  // Runs before each test body, so the headphones are in place by the time a session asks the
  // provider for a channel.
  void SetUp() override { headphones.attach(*provider, address); }

  // The default is the name the simulated headphones report, so identification succeeds. Passing
  // nullopt expects no particular model.
  std::shared_ptr<SonyMDRSession> makeSession(
      std::optional<QString> expectedModel = QStringLiteral("WH-1000XM5")) {
    return std::make_shared<SonyMDRSession>(headphonesRecord(), provider, QStringLiteral("sony.wh-1000xm5"),
                                            std::move(expectedModel), clock);
  }
  // Runs the task to its end on the virtual clock and passes on its result or exception.
  // finishedAt receives a reading of the clock, not a duration, so a caller whose clock has
  // already moved must subtract its own start time.
  template <typename T>
  T run(Task<T> task, Duration* finishedAt = nullptr) {
    return test::runVirtual(clock, std::move(task), finishedAt);
  }
  // A session that connected to the headphones as they are set up.
  std::shared_ptr<SonyMDRSession> connected(CapabilityHandles* handles = nullptr) {
    auto s = makeSession();
    auto h = run(s->connect({}));
    if (handles) *handles = h;
    // Counted after the connect, so that the probe requests stay out of sentSinceConnect(). After
    // a full probe the count is 8, and the slice starts at index 8.
    sentBefore = headset.requests().size();
    return s;
  }
  // Request payloads sent since connected() returned.
  std::vector<Bytes> sentSinceConnect() const {
    const auto all = headset.requestPayloads();
    return std::vector<Bytes>(all.begin() + static_cast<std::ptrdiff_t>(sentBefore), all.end());
  }
  // Stops when the buffer is empty instead of waiting for more, so the notifications must have
  // been processed, with settle(), before this is called.
  static std::vector<DriverEvent> drain(const std::shared_ptr<AsyncChannel<DriverEvent>>& events) {
    std::vector<DriverEvent> out;
    while (events->bufferedCount() > 0) out.push_back(*test::await(events->next({})));
    return out;
  }

  // The declaration order matters: the simulator is built on the clock, and headset is a reference
  // into the simulator, so each must be constructed after what it uses.
  TestClock clock;
  test::MDRHeadsetSimulator headphones{clock};
  MDRHeadsetModel& headset = headphones.headset();
  std::shared_ptr<test::FakeTransportProvider> provider = std::make_shared<test::FakeTransportProvider>();
  std::size_t sentBefore = 0;
};

// --- Connection and probing ---

TEST_F(SonyMDRSessionTest, FullProbeOffersEveryAdvertisedCapability) {
  auto session = makeSession();
  const auto handles = run(session->connect({}));
  // A single open, on the version 2 service: the session does not try another service first.
  EXPECT_EQ(provider->rfcommOpens, (std::vector<std::pair<QString, QUuid>>{{address, MDR::serviceUUIDv2}}));
  // The order is part of the check. Protocol information, support functions, model name and
  // firmware come first; battery, noise control, equalizer and speak-to-chat follow, so that
  // running out of time costs optional capabilities and not the identification.
  EXPECT_EQ(headset.requestPayloads(),
            (std::vector<Bytes>{hx("00 00"), hx("06 00"), hx("04 01"), hx("04 02"), hx("22 00"), hx("66 19"),
                                hx("56 00"), hx("F6 0C")}));
  // The session implements the capability interfaces itself: an offered handle is the session, and
  // one that is not offered is null.
  EXPECT_EQ(handles.battery, session);
  EXPECT_EQ(handles.deviceInformation, session);
  EXPECT_EQ(handles.firmware, session);
  EXPECT_EQ(handles.noiseControl, session);
  EXPECT_EQ(handles.equalizer, session);
  EXPECT_EQ(handles.speakToChat, session);
  EXPECT_FALSE(handles.dpi || handles.buttons || handles.lighting);

  const auto info = run(session->readDeviceInformation({}));
  EXPECT_EQ(info.modelName, QStringLiteral("WH-1000XM5"));
  EXPECT_EQ(info.deviceKind, QStringLiteral("Headphones"));
  EXPECT_EQ(info.protocolVersion, QStringLiteral("Sony MDR v2"));
  // The last two items are derived from the advertised functions: 0x20 selects battery type 0x00,
  // and 0x6D selects noise control type 0x19 with its 8-byte layout.
  EXPECT_EQ(info.items, (std::vector<InfoItem>{{"Protocol", "MDR v2"},
                                               {"Protocol info", "02 00 00 00 00 00"},
                                               {"Advertised functions", "20 50 6D FC"},
                                               {"Battery query type", "0x00"},
                                               {"Noise control type", "0x19 (8 bytes)"}}));
  EXPECT_EQ(run(session->readFirmware({})),
            (std::vector<FirmwareComponent>{
                {QStringLiteral("Headphones"), QStringLiteral("2.5.1"), std::nullopt}}));
  EXPECT_EQ(headset.requests().size(), 8u);  // both answered from what probing stored
}

// Two arrival patterns at once: frames cut into small chunks, which the session must put together
// again, and replies that overtake the acknowledgement of their own request, which it must not
// drop while it waits for that acknowledgement.
TEST_F(SonyMDRSessionTest, ConnectsThroughSplitChunksAndRepliesBeforeAcknowledgements) {
  headset.splitEvery = 2;
  headset.defaults.replyFirst = true;
  const auto handles = run(makeSession()->connect({}));
  EXPECT_TRUE(handles.battery && handles.noiseControl && handles.equalizer && handles.speakToChat);
  // Every frame of the headphones was acknowledged with 1 minus its number.
  std::vector<std::uint8_t> expected;
  // Frame numbers alternate between 0 and 1, so number 0 is acknowledged with 1 and number 1 with
  // 0. Comparing the whole lists also catches an acknowledgement that is missing, doubled or out
  // of order.
  for (std::uint8_t s : headset.sentSequences()) expected.push_back(static_cast<std::uint8_t>(1 - s));
  EXPECT_EQ(headset.acknowledgements(), expected);
}

TEST_F(SonyMDRSessionTest, ProtocolInformationIsTriedThreeTimesAndMustBeVersionTwo) {
  struct Case {
    const char* name;
    // How many protocol information requests go unanswered before the simulator returns to its
    // normal behaviour.
    int silentTries;
    Bytes info;
    std::optional<DriverError> error;
    std::size_t infoRequests;
  };
  // Silence alone is retried. After two silent tries the third request is answered; after three
  // the timeout becomes the error. A version 1 answer ends the attempt after one request, because
  // asking again would not change it.
  const Case cases[] = {
      {"answered on the third try", 2, hx("01 00 02 00 00 00 00 00"), std::nullopt, 3},
      {"three timeouts", 3, hx("01 00 02 00 00 00 00 00"), DriverError::timeout("MDR command 00 00"), 3},
      {"a 7-byte answer is version 1", 0, hx("01 00 01 00 00 00 00"),
       DriverError::identificationFailed(
           "device answered with MDR protocol v1 (7-byte info); only v2 is implemented"),
       1},
      {"an 8-byte answer is version 2", 0, hx("01 00 02 00 00 00 00 00"), std::nullopt, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::MDRHeadsetSimulator sim(clock);
    auto p = std::make_shared<test::FakeTransportProvider>();
    sim.attach(*p, address);
    // The count limits how long the silence lasts. With 0, as in the last two rows, the first
    // request is answered at once.
    sim.headset().on(hx("00 00"), silence, c.silentTries);
    sim.headset().state.protocolInfo = c.info;
    auto session =
        std::make_shared<SonyMDRSession>(headphonesRecord(), p, "sony.mdr-v2", std::nullopt, clock);
    // The rows share one clock, and the first row alone moves it by 3 s (two silent tries of 1.5
    // s), so each row is timed from its own start.
    const Duration start = clock.uptime();
    Duration end{};
    if (c.error) {
      EXPECT_EQ(expectError<DriverError>([&] { run(session->connect({}), &end); }), *c.error);
      EXPECT_TRUE(sim.stream()->isClosed());
    } else {
      EXPECT_NO_THROW(run(session->connect({}), &end));
    }
    const auto requests = sim.headset().requestPayloads();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), hx("00 00")), static_cast<long>(c.infoRequests));
    // Each silent try costs 1.5 s.
    EXPECT_EQ(end - start, c.silentTries * SonyMDRSession::probeTimeout);
  }
}

// Each row breaks one step that connecting depends on. The session must then report the cause,
// close the channel it opened and count as not connected.
TEST_F(SonyMDRSessionTest, FailedIdentificationClosesTheChannel) {
  struct Case {
    const char* name;
    Bytes request;
    std::optional<Bytes> reply;  // none: the headphones stay silent
    DriverError error;
  };
  // The firmware request is a special case: an answer has to come, so silence fails the
  // connection, but an answer that does not decode merely leaves the firmware handle out, as a
  // later test shows.
  const Case cases[] = {
      {"support functions that do not decode", hx("06 00"), hx("07 00 03 20 01"),
       DriverError::invalidResponse("support function list 07 00 03 20 01")},
      {"no model name", hx("04 01"), hx("05 01 04 41"),
       DriverError::identificationFailed("device did not report a model name")},
      {"another model", hx("04 01"), hx("05 01 0A 57 48 2D 31 30 30 30 58 4D 34"),
       DriverError::identificationFailed(
           QStringLiteral("device reports model \u201CWH-1000XM4\u201D, expected \u201CWH-1000XM5\u201D"))},
      {"no answer to the support functions", hx("06 00"), std::nullopt,
       DriverError::timeout("MDR command 06 00")},
      {"no answer to the firmware request", hx("04 02"), std::nullopt,
       DriverError::timeout("MDR command 04 02")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::MDRHeadsetSimulator sim(clock);
    auto p = std::make_shared<test::FakeTransportProvider>();
    sim.attach(*p, address);
    if (c.reply) {
      sim.headset().replyWith(c.request, *c.reply);
    } else {
      sim.headset().on(c.request, silence);
    }
    // The expected model is given here as the model driver would give it, since the row with
    // another model depends on that check.
    auto session =
        std::make_shared<SonyMDRSession>(headphonesRecord(), p, "sony.wh-1000xm5", "WH-1000XM5", clock);
    EXPECT_EQ(expectError<DriverError>([&] { run(session->connect({})); }), c.error);
    EXPECT_TRUE(sim.stream()->isClosed());
    // Closing the channel is not enough: the session itself must know that it has no connection,
    // or this call would try to use the closed channel.
    EXPECT_EQ(expectError<DriverError>([&] { run(session->refresh({})); }), DriverError::notConnected());
  }
  // The error holds just the detail, and message() puts the general prefix in front of it.
  EXPECT_EQ(DriverError::identificationFailed("device did not report a model name").message(),
            QStringLiteral("Device identification failed: device did not report a model name"));
}

TEST_F(SonyMDRSessionTest, WithoutAddressOrChannelNothingIsProbed) {
  auto noAddress = std::make_shared<SonyMDRSession>(headphonesRecord(std::nullopt), provider, "sony.mdr-v2",
                                                    std::nullopt, clock);
  // The address is checked before the provider is asked, which is why no open is recorded below.
  EXPECT_EQ(expectError<DriverError>([&] { run(noAddress->connect({})); }),
            DriverError::identificationFailed("no Bluetooth address"));
  EXPECT_TRUE(provider->rfcommOpens.empty());

  // Headphones with only the older service: the provider's error, unchanged.
  provider->rfcommOpenError = TransportError::serviceNotFound(MDR::serviceUUIDv2);
  EXPECT_EQ(expectError<TransportError>([&] { run(makeSession()->connect({})); }),
            TransportError::serviceNotFound(MDR::serviceUUIDv2));
  // With no channel there is nothing to send on, so the headphones saw no request.
  EXPECT_TRUE(headset.requests().empty());
}

// Goes through the drivers instead of building sessions directly, because it is the driver that
// decides which model its session expects.
TEST_F(SonyMDRSessionTest, ModelCheckBelongsToTheModelDriverOnly) {
  struct Case {
    QString reported;
    bool generic;
    bool connects;
  };
  // The second row shows that the names need not be equal: the expected name is found inside a
  // longer one and in another case. The same WH-1000XM4 is refused by the model driver and
  // accepted by the generic one.
  const Case cases[] = {
      {"WH-1000XM5", false, true},
      {"Sony wh-1000xm5 (black)", false, true},
      {"WH-1000XM4", false, false},
      {"WH-1000XM4", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reported.toStdString() + (c.generic ? " through the generic driver" : ""));
    test::MDRHeadsetSimulator sim(clock);
    auto p = std::make_shared<test::FakeTransportProvider>();
    sim.attach(*p, address);
    sim.headset().state.modelName = c.reported;
    // One branch is converted explicitly to the base pointer, which gives the conditional
    // expression a common type; the two drivers' own pointer types do not convert to each other.
    const std::shared_ptr<const PeripheralDriver> driver =
        c.generic ? std::shared_ptr<const PeripheralDriver>(std::make_shared<SonyMDRGenericDriver>(clock))
                  : std::make_shared<SonyWH1000XM5Driver>(clock);
    auto session = driver->makeSession(headphonesRecord(), p);
    if (c.connects) {
      EXPECT_NO_THROW(run(session->connect({})));
    } else {
      EXPECT_EQ(expectError<DriverError>([&] { run(session->connect({})); }).value().message(),
                QStringLiteral(
                    "Device identification failed: device reports model \u201CWH-1000XM4\u201D, expected "
                    "\u201CWH-1000XM5\u201D"));
    }
  }
}

// The advertised function bytes decide which request type the session uses for battery and noise
// control, and whether it offers them at all.
TEST_F(SonyMDRSessionTest, AdvertisedFunctionsChooseBatteryTypeAndNoiseLayout) {
  struct Case {
    std::vector<std::uint8_t> functions;
    std::optional<QString> batteryType;
    std::optional<QString> noiseType;
  };
  // For the battery 0x20 goes before 0x28. For noise control 0x6D goes before 0x6B, and 0x6B
  // before 0x68. Position in the list does not decide: {0x68, 0x6B} gives type 0x17, which belongs
  // to the second entry.
  const Case cases[] = {
      {{0x20, 0x28}, "0x00", std::nullopt},
      {{0x28}, "0x08", std::nullopt},
      {{0x68, 0x6B}, std::nullopt, "0x17 (7 bytes)"},
      {{0x68}, std::nullopt, "0x15 (8 bytes)"},
      {{0x6D, 0x6B, 0x68}, std::nullopt, "0x19 (8 bytes)"},
      {{}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(hexString(Bytes(c.functions.begin(), c.functions.end())).toStdString());
    test::MDRHeadsetSimulator sim(clock);
    auto p = std::make_shared<test::FakeTransportProvider>();
    sim.attach(*p, address);
    sim.headset().state.functions = c.functions;
    auto session =
        std::make_shared<SonyMDRSession>(headphonesRecord(), p, "sony.mdr-v2", std::nullopt, clock);
    const auto handles = run(session->connect({}));
    EXPECT_EQ(handles.battery != nullptr, c.batteryType.has_value());
    EXPECT_EQ(handles.noiseControl != nullptr, c.noiseType.has_value());
    // The full probe's list also held 0x50 and 0xFC. No row here has them, so these two handles
    // stay null.
    EXPECT_FALSE(handles.equalizer || handles.speakToChat);
    const auto items = run(session->readDeviceInformation({})).items;
    // A missing label gives nullopt and not an empty string, since an item that is left out must
    // be told apart from one with an empty value.
    auto value = [&](const char* label) -> std::optional<QString> {
      for (const auto& i : items)
        if (i.label == QLatin1String(label)) return i.value;
      return std::nullopt;
    };
    EXPECT_EQ(value("Battery query type"), c.batteryType);
    EXPECT_EQ(value("Noise control type"), c.noiseType);

    // Counted after probing, so that a request sent by one of the refused calls below would show.
    const auto before = sim.headset().requests().size();
    if (!c.batteryType) {
      EXPECT_EQ(expectError<DriverError>([&] { run(session->readBattery({})); }).value().message(),
                QStringLiteral("This device does not report its battery level."));
    }
    if (!c.noiseType) {
      EXPECT_EQ(expectError<DriverError>([&] { run(session->readNoiseControl({})); }).value().message(),
                QStringLiteral("This device does not offer noise control."));
      // The unsupported capability is reported before the requested state is looked at, so a
      // default state will do here.
      EXPECT_EQ(expectError<DriverError>([&] { run(session->setNoiseControl({}, {})); }),
                DriverError::noNoiseControl());
    }
    EXPECT_EQ(sim.headset().requests().size(), before);  // refused without asking the headphones
  }
}

// Each optional read fails in its own way, and none of the failures may fail the connection or
// keep the later reads from being tried.
TEST_F(SonyMDRSessionTest, FailedOptionalReadsOnlyLeaveTheirHandleOut) {
  headset.on(hx("22 00"), {.corruptReply = true});                 // battery: the reply fails its checksum
  headset.replyWith(hx("66 19"), hx("67 19 01 01"));               // noise control: too short
  headset.on(hx("56 00"), {.acknowledge = true, .reply = false});  // equalizer: acknowledged, never answered
  headset.replyWith(hx("F6 0C"), hx("F7 0D 00"));                  // speak-to-chat: wrong form
  headset.replyWith(hx("04 02"), hx("05 02 09 32"));               // firmware that does not decode
  auto session = makeSession();
  const auto handles = run(session->connect({}));
  EXPECT_EQ(handles.deviceInformation, session);
  EXPECT_FALSE(handles.firmware || handles.battery || handles.noiseControl || handles.equalizer ||
               handles.speakToChat);
  // Calling the method without having been given the handle still works: it answers with an empty
  // list and does not throw.
  EXPECT_TRUE(run(session->readFirmware({})).empty());
  EXPECT_EQ(headset.requests().size(), 8u);  // every optional read was tried
}

// Slow headphones: each answer takes most of the 3 s a request may wait. The required steps alone
// take 10.1 s; all four optional reads would end at 21.7 s, past the manager's 20 s limit.
TEST_F(SonyMDRSessionTest, SlowHeadphonesConnectWithinTheManagersLimitWithFewerCapabilities) {
  // Just below the 3 s a request may wait, so each answer still counts. Support functions, model
  // name and firmware take 2.9 s each; with 1.4 s for the protocol information that makes 10.1 s.
  headset.defaults.delay = 2900ms;
  // Has to stay below the 1.5 s allowed for one try of the protocol information, or the retries
  // would change all the times that follow.
  headset.on(hx("00 00"), {.delay = 1400ms});
  auto session = makeSession();
  Duration end{};
  // Wrapped in the same 20 s limit as in the manager. If connect() overran it, the caller would
  // get a timeout and lose the capabilities already found.
  const auto handles = run(
      withTimeout(clock, 20s, "connection", {}, [session](std::stop_token t) { return session->connect(t); }),
      &end);
  // The equalizer would answer at 18.8 s. For the expectations below to hold, the budget has to
  // lie between the 15.9 s of the noise control read and that time.
  EXPECT_LE(end, SonyMDRSession::connectionBudget);
  EXPECT_TRUE(handles.deviceInformation && handles.firmware);
  EXPECT_TRUE(handles.battery && handles.noiseControl);  // done at 13.0 s and 15.9 s
  EXPECT_FALSE(handles.equalizer);                       // cut off at the budget
  EXPECT_FALSE(handles.speakToChat);                     // no time left: not asked at all
  const auto requests = headset.requestPayloads();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), hx("F6 0C")), 0);
}

// A connection attempt that is given up, by disconnect() or by its caller's deadline, ends at once
// and leaves no channel open.
TEST_F(SonyMDRSessionTest, AbandonedConnectionAttemptClosesItsChannel) {
  for (const bool byDisconnect : {true, false}) {
    SCOPED_TRACE(byDisconnect ? "disconnect while probing" : "caller's deadline while probing");
    test::MDRHeadsetSimulator sim(clock);
    auto p = std::make_shared<test::FakeTransportProvider>();
    sim.attach(*p, address);
    // Longer than the caller's 2 s deadline but shorter than the 3 s a request may wait, so it is
    // the deadline and not the request's own timeout that ends the second case.
    sim.headset().on(hx("04 01"), {.delay = 2500ms});  // the model name is slow to come
    auto session =
        std::make_shared<SonyMDRSession>(headphonesRecord(), p, "sony.mdr-v2", std::nullopt, clock);
    // Started runs the attempt without waiting for its end, which lets the test act while the
    // probe is still in progress.
    test::Started<CapabilityHandles> attempt(withTimeout(
        clock, 2s, "connection", {}, [session](std::stop_token t) { return session->connect(t); }));
    // By now the first two requests have been answered and the one for the model name is pending.
    clock.advance(1s);
    ASSERT_FALSE(attempt.done());
    if (byDisconnect) {
      test::Started<void> closing(session->disconnect({}));
      TestClock::settle();
      EXPECT_TRUE(closing.done());  // not queued behind the probe
      ASSERT_TRUE(attempt.done());
      // The pending request ends with the error of the channel that was closed under it, not with
      // a timeout.
      EXPECT_EQ(expectError<TransportError>(attempt.error()), TransportError::channelClosed());
    } else {
      // Together with the first second this reaches the 2 s deadline.
      clock.advance(1s);
      ASSERT_TRUE(attempt.done());
      EXPECT_EQ(expectError<DriverError>(attempt.error()), DriverError::timeout("connection"));
      // The caller has its error already; this gives the session a turn to finish closing its
      // channel.
      TestClock::settle();
    }
    EXPECT_TRUE(sim.stream()->isClosed());
    EXPECT_EQ(expectError<DriverError>([&] { run(session->refresh({})); }), DriverError::notConnected());
    clock.advance(5s);  // the late answer finds nobody
    // The firmware request would come next. That the model name request is still the last one
    // shows that the late answer did not set the probe going again.
    EXPECT_EQ(sim.headset().requestPayloads().back(), hx("04 01"));
  }
}

// --- Notifications, refresh, disconnect ---

TEST_F(SonyMDRSessionTest, NotificationsBecomeEventsUntilTheChannelEnds) {
  // The connected session uses noise control type 0x19, which is what makes the notification of
  // type 0x17 below a foreign layout.
  auto session = connected();
  auto events = session->events();
  headphones.notify(hx("25 00 65 00"));  // level 101: skipped
  headphones.notify(hx("25 00 32 01"));  // 50 %, charging
  headphones.notify(hx("A1 02 03 04 05"));
  headphones.notify(hx("59 00 16 06 0A 0C 08 0A 0A 0A"));
  headphones.notify(hx("59 00 16 06 1F 0A 0A 0A 0A 0A"));  // a value out of range: skipped
  headphones.notify(hx("69 19 01 01 01 01 05 00"));
  headphones.notify(hx("69 17 01 01 01 01 05 00"));  // another layout: skipped
  headphones.notify(hx("69 19 01 01 01"));           // too short: skipped
  headphones.notify({});
  // Lets the session work through the notifications before the channel ends, so that the hang-up
  // cannot overtake them.
  TestClock::settle();
  headphones.hangUp();
  TestClock::settle();

  const auto got = drain(events);
  // Nine notifications went in and four of them became events; the fifth event is the end of the
  // channel. The skipped ones leave no trace, not even a message.
  ASSERT_EQ(got.size(), 5u);
  const auto* battery = got[0].as<DriverEvent::Battery>();
  ASSERT_TRUE(battery);
  EXPECT_EQ(battery->reading.percent, 50);
  EXPECT_EQ(battery->reading.charging, BatteryReading::ChargingState::charging);
  EXPECT_EQ(battery->reading.source, BatteryReading::Source::vendorProtocol("sony.wh-1000xm5"));
  // A notification the session does not interpret is passed on as text, cut to its first four
  // bytes: the trailing 05 is gone.
  EXPECT_EQ(got[1], DriverEvent::message("MDR notify A1 02 03 04"));
  const auto* eq = got[2].as<DriverEvent::Equalizer>();
  ASSERT_TRUE(eq);
  EXPECT_EQ(eq->state.preset, (EqualizerPreset{0x16, "Bass Boost"}));
  // Values travel with 10 added. The first value, 0A, is the clear bass; the first band is the 0C
  // after it, and 12 - 10 = 2.
  EXPECT_EQ(eq->state.bands.at(0).value, 2);
  EXPECT_EQ(got[3], DriverEvent::noiseControl(
                        {NoiseControlMode::ambientSound, 5, ClosedRange<std::int64_t>{0, 20}, true}));
  // The end of the channel is announced as the last event, and after it the event stream is
  // finished, so a listener learns why no more events come.
  EXPECT_EQ(got[4], DriverEvent::transportClosed());
  EXPECT_TRUE(events->isTerminated());
}

// Covers a session that never connected as well as one that did: both must end up refusing
// refresh, with their event stream finished.
TEST_F(SonyMDRSessionTest, RefreshAndDisconnect) {
  // Never connected: refresh refuses, disconnect sends nothing and ends the events.
  auto idle = makeSession();
  EXPECT_EQ(expectError<DriverError>([&] { run(idle->refresh({})); }), DriverError::notConnected());
  // Device information can be read without a connection. What probing would have added is missing,
  // and the function list is there but empty.
  EXPECT_EQ(run(idle->readDeviceInformation({})).items,
            (std::vector<InfoItem>{{"Protocol", "MDR v2"}, {"Advertised functions", ""}}));
  // Must work without a channel and still end the events, or a listener of a session that never
  // connected would wait forever.
  run(idle->disconnect({}));
  EXPECT_TRUE(idle->events()->isTerminated());
  EXPECT_TRUE(provider->rfcommOpens.empty());

  auto session = connected();
  run(session->refresh({}));
  // Refresh is a single protocol information request: it checks that the headphones still answer
  // and does not repeat the probe.
  EXPECT_EQ(sentSinceConnect(), std::vector<Bytes>{hx("00 00")});
  headset.on(hx("00 00"), silence);
  EXPECT_EQ(expectError<DriverError>([&] { run(session->refresh({})); }),
            DriverError::timeout("MDR command 00 00"));

  run(session->disconnect({}));
  EXPECT_TRUE(headphones.stream()->isClosed());
  EXPECT_TRUE(session->events()->isTerminated());
  EXPECT_EQ(expectError<DriverError>([&] { run(session->refresh({})); }), DriverError::notConnected());
}

// After a disconnect the session separates what needs the headphones, which fails, from what
// probing stored, which it still answers.
TEST_F(SonyMDRSessionTest, AfterDisconnectOperationsFailButStoredValuesStillAnswer) {
  auto session = connected();
  run(session->disconnect({}));
  const auto notConnected = DriverError::notConnected();
  // The calls are wrapped as functions so that one loop can expect the same error from each. They
  // have different result types, which the wrappers discard.
  const std::pair<const char*, std::function<void()>> operations[] = {
      {"readBattery", [&] { run(session->readBattery({})); }},
      {"readNoiseControl", [&] { run(session->readNoiseControl({})); }},
      {"setNoiseControl", [&] { run(session->setNoiseControl({}, {})); }},
      {"readEqualizer", [&] { run(session->readEqualizer({})); }},
      {"selectPreset",
       [&] {
         run(session->selectPreset({0x16, "Bass Boost"}, {}));
       }},
      {"setCustomBands",
       [&] {
         run(session->setCustomBands({0, 0, 0, 0, 0}, std::nullopt, {}));
       }},
      {"readSpeakToChat", [&] { run(session->readSpeakToChat({})); }},
      {"setSpeakToChat", [&] { run(session->setSpeakToChat(true, {})); }},
  };
  for (const auto& [name, call] : operations) {
    SCOPED_TRACE(name);
    EXPECT_EQ(expectError<DriverError>(call), notConnected);
  }
  // The checks of the preset come first.
  EXPECT_EQ(expectError<DriverError>([&] {
              run(session->selectPreset({0x30, "Preset 0x30"}, {}));
            }),
            DriverError::valueOutOfRange("Preset 0x30"));
  // Covers all the calls above, including the rejected preset: a disconnected session sends
  // nothing.
  EXPECT_TRUE(sentSinceConnect().empty());
  EXPECT_EQ(run(session->readDeviceInformation({})).modelName, QStringLiteral("WH-1000XM5"));
  EXPECT_EQ(run(session->readFirmware({})).size(), 1u);
}

// --- Capability operations ---

TEST_F(SonyMDRSessionTest, ReadsBatteryAndSpeakToChat) {
  headset.state.batteryLevel = 64;
  headset.state.charging = 0x03;
  auto session = connected();
  const auto reading = run(session->readBattery({}));
  EXPECT_EQ(reading.percent, 64);
  EXPECT_EQ(reading.charging, BatteryReading::ChargingState::full);
  EXPECT_EQ(reading.precision, BatteryReading::Precision::percentage);

  // The result is what the headphones report in the read after the write, not the value passed in.
  EXPECT_TRUE(run(session->setSpeakToChat(true, {})));
  EXPECT_TRUE(headset.state.speakToChat);
  EXPECT_EQ(sentSinceConnect(), (std::vector<Bytes>{hx("22 00"), hx("F8 0C 00 01"), hx("F6 0C")}));

  // 0x65 is 101, beyond a percentage. In a notification such a level is skipped; in a direct read
  // it has to be an error, because the caller is waiting for a value.
  headset.replyWith(hx("22 00"), hx("23 00 65 00"));
  EXPECT_EQ(expectError<DriverError>([&] { run(session->readBattery({})); }),
            DriverError::invalidResponse("battery 23 00 65 00"));
  // The write itself is accepted here. It is the read after it that does not decode, so the call
  // fails although the command was sent.
  headset.replyWith(hx("F6 0C"), hx("F7 0C"));
  EXPECT_EQ(expectError<DriverError>([&] { run(session->setSpeakToChat(false, {})); }),
            DriverError::invalidResponse("speak-to-chat F7 0C"));
}

// A change is a read of the current state, one or two writes, and a read of the result. The first
// read supplies the values that the request does not mention.
TEST_F(SonyMDRSessionTest, SetNoiseControlWritesThenReadsBack) {
  using Mode = NoiseControlMode;
  struct Case {
    const char* name;
    std::uint8_t function;  // announces the layout
    NoiseControlState requested;
    std::vector<const char*> sent;  // after the first read
  };
  // Noise cancelling with a new level takes two writes: the level is first set in ambient mode,
  // then the mode is switched. When the headphones already have that level, one write is enough.
  // Switching off without a level sends 0, not the 5 the headphones had.
  const Case cases[] = {
      {"noise cancelling at a new level: ambient first",
       0x6D,
       {Mode::noiseCancelling, 10},
       {"68 19 01 01 01 00 0A 02", "68 19 01 01 00 00 0A 02", "66 19"}},
      {"at the level the headphones have",
       0x6D,
       {Mode::noiseCancelling, 5},
       {"68 19 01 01 00 00 05 02", "66 19"}},
      {"without a level", 0x6D, {Mode::off}, {"68 19 01 00 00 00 00 02", "66 19"}},
      {"ambient sound",
       0x6D,
       {Mode::ambientSound, 12, std::nullopt, true},
       {"68 19 01 01 01 01 0C 02", "66 19"}},
      {"a 7-byte layout",
       0x6B,
       {Mode::noiseCancelling, 10},
       {"68 17 01 01 01 00 0A", "68 17 01 01 00 00 0A", "66 17"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::MDRHeadsetSimulator sim(clock);
    auto p = std::make_shared<test::FakeTransportProvider>();
    sim.attach(*p, address);
    sim.headset().state.functions = {c.function};
    // The level the first two rows are measured against: 10 is new and 5 is already there.
    sim.headset().state.ambientLevel = 5;
    // The last byte of the 8-byte layout is taken from the first read and written back unchanged,
    // which is why those writes end in 02. The 7-byte layout has no such byte.
    sim.headset().state.noiseTrailing = 0x02;
    auto session =
        std::make_shared<SonyMDRSession>(headphonesRecord(), p, "sony.mdr-v2", std::nullopt, clock);
    run(session->connect({}));
    const auto before = sim.headset().requests().size();

    const auto result = run(session->setNoiseControl(c.requested, {}));
    const auto all = sim.headset().requestPayloads();
    // The extra 1 skips the read that setNoiseControl starts with, leaving the writes and the
    // final read.
    std::vector<Bytes> sent(all.begin() + static_cast<std::ptrdiff_t>(before) + 1, all.end());
    std::vector<Bytes> expected;
    for (const char* s : c.sent) expected.push_back(hx(s));
    EXPECT_EQ(sent, expected);
    // What the headphones report afterwards, not what was asked for.
    EXPECT_EQ(result.mode, c.requested.mode);
    // The row without a level wrote 0, so 0 is what the headphones report back.
    EXPECT_EQ(result.ambientLevel, c.requested.ambientLevel.value_or(0));
    EXPECT_EQ(result.ambientLevelRange, (ClosedRange<std::int64_t>{0, 20}));
  }
}

// The level is compared with the range 0 to 20 after the first read but before the first write, so
// a refused request leaves the headphones as they were.
TEST_F(SonyMDRSessionTest, AmbientLevelOutOfRangeIsRefusedBeforeAnyWrite) {
  auto session = connected();
  // The nearest values outside each end of the range.
  for (std::int64_t level : {21, -1}) {
    SCOPED_TRACE(level);
    const auto before = headset.requests().size();
    const auto error = expectError<DriverError>([&] {
      run(session->setNoiseControl({NoiseControlMode::noiseCancelling, level}, {}));
    });
    EXPECT_EQ(error.value().message(),
              QStringLiteral("Value not supported by the device: ambient level %1").arg(level));
    const auto all = headset.requestPayloads();
    EXPECT_EQ(std::vector<Bytes>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
              std::vector<Bytes>{hx("66 19")});  // the first read only
  }
}

// Equalizer values travel with 10 added, so -10...10 becomes 0...20 in the payloads.
TEST_F(SonyMDRSessionTest, PresetsAndCustomBands) {
  headset.state.equalizerBytes = {13, 10, 10, 10, 10, 10};  // clear bass +3
  auto session = connected();
  EXPECT_EQ(expectError<DriverError>([&] {
              // The id decides whether a preset is known; the name in the error is whatever the
              // caller passed, here one that differs from the earlier test.
              run(session->selectPreset({0x30, "Mystery"}, {}));
            }),
            DriverError::valueOutOfRange("Mystery"));
  EXPECT_TRUE(sentSinceConnect().empty());

  const auto bass = run(session->selectPreset({0x16, "Bass Boost"}, {}));
  EXPECT_EQ(bass.preset, (EqualizerPreset{0x16, "Bass Boost"}));
  // Selecting a preset sends its id and no band values, and the read after it supplies the state
  // that is returned.
  EXPECT_EQ(sentSinceConnect(), (std::vector<Bytes>{hx("58 00 16 00"), hx("56 00")}));

  // No clear bass given: the headphones' current value is kept.
  const auto custom = run(session->setCustomBands({1, -2, 0, 4, 10}, std::nullopt, {}));
  // The last request is the read after the write, so the write is the one before it. Clear bass 3
  // goes first as 0D; then 1, -2, 0, 4 and 10 become 0B, 08, 0A, 0E and 14.
  EXPECT_EQ(headset.requestPayloads().at(headset.requests().size() - 2), hx("58 00 A0 06 0D 0B 08 0A 0E 14"));
  EXPECT_EQ(custom.preset, (EqualizerPreset{0xA0, "Custom"}));
  EXPECT_EQ(custom.clearBass, 3);
  std::vector<std::int64_t> values;
  for (const auto& b : custom.bands) values.push_back(b.value);
  EXPECT_EQ(values, (std::vector<std::int64_t>{1, -2, 0, 4, 10}));

  // An explicit clear bass replaces the current one. -10 is the lowest value allowed and arrives
  // as 0.
  run(session->setCustomBands({0, 0, 0, 0, 0}, -10, {}));
  EXPECT_EQ(headset.state.equalizerBytes[0], 0);

  // One list is a band short, and the other has a value just above 10. Both errors quote the whole
  // list.
  const std::pair<std::vector<std::int64_t>, const char*> refused[] = {
      {{1, 2, 3, 4}, "equalizer bands [1, 2, 3, 4]"},
      {{0, 11, 0, 0, 0}, "equalizer bands [0, 11, 0, 0, 0]"},
  };
  for (const auto& [bands, text] : refused) {
    SCOPED_TRACE(text);
    const auto before = headset.requests().size();
    EXPECT_EQ(expectError<DriverError>([&] { run(session->setCustomBands(bands, std::nullopt, {})); }),
              DriverError::valueOutOfRange(text));
    EXPECT_EQ(headset.requests().size(), before + 1);  // the first read only
  }
}

// The headphones report a value outside -10...10. Taken as it is, it came back as the clear bass of
// every later band change, which then failed blaming bands that were fine.
TEST_F(SonyMDRSessionTest, EqualizerValuesOutOfRangeAreAnInvalidResponse) {
  // 31 - 10 = 21, which lies outside the range. The value has to be set before connecting, so that
  // the probe meets it too.
  headset.state.equalizerBytes = {31, 10, 10, 10, 10, 10};  // clear bass +21
  CapabilityHandles handles;
  auto session = connected(&handles);
  // The connection itself succeeds; just the equalizer is not offered.
  EXPECT_FALSE(handles.equalizer);
  const auto invalid = DriverError::invalidResponse("equalizer 57 00 10 06 1F 0A 0A 0A 0A 0A");
  // The session can still be asked directly, and it must reject the same answer again instead of
  // passing on the value.
  EXPECT_EQ(expectError<DriverError>([&] { run(session->readEqualizer({})); }), invalid);
  EXPECT_EQ(expectError<DriverError>([&] {
              run(session->setCustomBands({0, 0, 0, 0, 0}, std::nullopt, {}));
            }),
            invalid);
  // One read belongs to readEqualizer and the other to setCustomBands, which stops there because
  // it has no valid clear bass to keep.
  EXPECT_EQ(sentSinceConnect(), (std::vector<Bytes>{hx("56 00"), hx("56 00")}));  // nothing written
}

// The bands are valid here, so the error must name the clear bass and not the band list.
TEST_F(SonyMDRSessionTest, ClearBassOutOfRangeIsNamedAsTheValueAtFault) {
  auto session = connected();
  for (std::int64_t clearBass : {11, -11}) {
    SCOPED_TRACE(clearBass);
    const auto error = expectError<DriverError>([&] {
      run(session->setCustomBands({0, 0, 0, 0, 0}, clearBass, {}));
    });
    EXPECT_EQ(error.value().message(),
              QStringLiteral("Value not supported by the device: clear bass %1").arg(clearBass));
  }
  // One read for each refused value, and no write after either of them.
  EXPECT_EQ(sentSinceConnect(), (std::vector<Bytes>{hx("56 00"), hx("56 00")}));
}

}  // namespace
}  // namespace zor
