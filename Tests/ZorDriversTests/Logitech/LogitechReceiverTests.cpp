/*
 * Runs the receiver driver and its session against a simulated receiver on virtual time, so
 * timeouts and poll intervals can be checked to the millisecond. A test first sets up the
 * simulator's slots, registers and faults, then connects. The session reads the pairing registers,
 * pings slots, publishes a list of child devices, and keeps polling until it is disconnected. Each
 * test then compares that list with what the simulator received. Published lists sit in the
 * session's event stream and are consumed when read, so a test has to drain the list from connect
 * before it can look for later changes.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/FakeTransport.h"
#include "Support/Hex.h"
#include "Support/LogitechReceiverSimulator.h"
#include "Support/TestClock.h"
#include "ZorCore/Support/Timeout.h"
#include "ZorCore/Transport/TransportError.h"
#include "ZorDrivers/IdentificationOnlySession.h"
#include "ZorDrivers/Logitech/LogitechHIDPPGenericDriver.h"
#include "ZorDrivers/Logitech/LogitechHIDPPSession.h"
#include "ZorDrivers/Logitech/LogitechReceiverDriver.h"
#include "ZorDrivers/Logitech/LogitechReceiverSession.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::hx;
using Paired = LogitechReceiverSession::Paired;
using Misbehaviour = test::HIDPPSimulator::Misbehaviour;

// These ids tie a descriptor in the device record to the interface registered with the fake
// provider. A session can only open a collection whose id was registered there.
constexpr std::uint64_t shortCollection = 7;
constexpr std::uint64_t longCollection = 8;
// The two HID++ collections share usage page 0xFF00 and differ in usage and report size: 7 bytes
// for short reports, 20 for long ones. The driver picks its interface by page and usage.
const HIDInterfaceDescriptor shortInterface{shortCollection, {{0xFF00, 0x0001}}, 7, 7, 0};
const HIDInterfaceDescriptor longInterface{longCollection, {{0xFF00, 0x0002}}, 20, 20, 0};
const HIDInterfaceDescriptor keyboardInterface{6, {{0x0001, 0x0006}}, 8, 1, 0};

// The defaults describe a receiver that gets a full session. Tests override the product id or the
// interfaces to reach the driver's other choices, and the id is optional because a record may lack
// one.
DiscoveredDevice receiverRecord(std::optional<std::uint16_t> productID = 0xC52B,
                                std::vector<HIDInterfaceDescriptor> interfaces = {
                                    keyboardInterface, shortInterface, longInterface}) {
  return DiscoveredDevice{.id = DeviceID(QStringLiteral("hid:receiver")),
                          .name = QStringLiteral("Unifying Receiver"),
                          .manufacturer = QStringLiteral("Logitech"),
                          .vendorID = 0x046D,
                          .productID = productID,
                          .transport = TransportKind::usb,
                          .deviceClass = DeviceClass::receiver,
                          .isConnected = true,
                          .hidInterfaces = std::move(interfaces),
                          .sources = {DiscoverySourceKind::hid}};
}

// The receiver's long pairing-register reply for a parameter, from its value bytes.
Bytes registerReply(const Bytes& value) {
  // The four header bytes leave 16 for the value in a 20-byte long report. An 8-byte value gives
  // 12 bytes and is padded with eight zeros. The resize would also cut a value longer than 16
  // bytes, so test values must stay within that.
  Bytes report = hx("11 FF 83 B5");
  report.insert(report.end(), value.begin(), value.end());
  report.resize(20, 0x00);
  return report;
}

// Covers the static descriptor first, then the choice made by makeSession. That choice depends on
// the product id as well as on the interfaces: a Bolt receiver is a supported model, yet it gets
// the identification-only session even with both HID++ collections present.
TEST(LogitechReceiverDriver, DescribesItsReceiversAndPicksTheSessionByInterface) {
  const LogitechReceiverDriver driver;
  const auto& d = driver.descriptor();
  EXPECT_EQ(d.identifier, "logitech.receiver");
  EXPECT_EQ(d.requirements, (std::set<ConnectionRequirement>{ConnectionRequirement::inputMonitoring,
                                                             ConnectionRequirement::deviceConnected}));
  QStringList names;
  for (const auto& model : d.supportedModels) {
    names << model.name;
    EXPECT_EQ(model.vendorID, 0x046D);
    EXPECT_EQ(model.transports, std::set<TransportKind>{TransportKind::usb});
    EXPECT_EQ(model.deviceClass, DeviceClass::receiver);
  }
  // The comparison is on a list, so order and repeats count: two separate models carry the name
  // Lightspeed Receiver.
  EXPECT_EQ(names, (QStringList{"Bolt Receiver", "Lightspeed Receiver", "Lightspeed Receiver",
                                "Nano Receiver", "Unifying Receiver"}));

  struct Case {
    const char* name;
    DiscoveredDevice record;
    std::optional<HIDInterfaceSelector> receiverSessionOn;  // none: identification only
  };
  // In the first case the short collection comes before the long one in the record and the long
  // one is still expected, so the choice is by preference and not by position.
  const Case cases[] = {
      {"both HID++ collections", receiverRecord(), HIDInterfaceSelector{0xFF00, 0x0002}},
      {"the short collection only", receiverRecord(0xC52B, {keyboardInterface, shortInterface}),
       HIDInterfaceSelector{0xFF00, 0x0001}},
      {"no HID++ collection", receiverRecord(0xC52B, {keyboardInterface}), std::nullopt},
      {"a Bolt receiver", receiverRecord(0xC548), std::nullopt},
      {"no product id", receiverRecord(std::nullopt), std::nullopt},
  };
  const auto provider = std::make_shared<test::FakeTransportProvider>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto session = driver.makeSession(c.record, provider);
    if (c.receiverSessionOn) {
      // The cast gives null for any other session type. The ASSERT then leaves the whole test, not
      // just this case, before the null pointer is used.
      const auto receiver = std::dynamic_pointer_cast<LogitechReceiverSession>(session);
      ASSERT_TRUE(receiver);
      EXPECT_EQ(receiver->interface(), *c.receiverSessionOn);
      EXPECT_EQ(receiver->pollInterval(), 15s);
    } else {
      const auto identification = std::dynamic_pointer_cast<IdentificationOnlySession>(session);
      ASSERT_TRUE(identification);
      EXPECT_EQ(identification->note(),
                "Devices paired to this receiver are not listed yet. Connect them over "
                "Bluetooth or cable to configure them.");
    }
  }
  // Making a session must not open anything; the channel is opened by connect.
  EXPECT_TRUE(provider->hidOpens.empty());
}

// Shared set-up for the session tests: one simulated receiver behind one scripted interface, with
// the session and its handles kept as members so that helpers and tests see the same ones.
class LogitechReceiverTest : public ::testing::Test {
 protected:
  // Both collection ids lead to the same scripted interface. Whichever one a session opens, it
  // reaches the same receiver, and openChannelCount covers the channels of all sessions in a test.
  LogitechReceiverTest() {
    test::attach(receiver, interface);
    provider->addHIDInterface(shortCollection, interface);
    provider->addHIDInterface(longCollection, interface);
  }

  // The driver gets the test clock, so the session's timeouts and polls advance only with virtual
  // time. The result is null if the driver chose another session type, and callers use it without
  // a check.
  std::shared_ptr<LogitechReceiverSession> makeSession() {
    return std::dynamic_pointer_cast<LogitechReceiverSession>(
        LogitechReceiverDriver(clock).makeSession(receiverRecord(), provider));
  }
  // A session connected to the receiver as it is set up; `finishedAt` gets the uptime connect ended at.
  std::shared_ptr<LogitechReceiverSession> connected(Duration* finishedAt = nullptr) {
    // Replaces the session and handles of an earlier call. Tests that connect in a loop therefore
    // disconnect at the end of each round, so that no old poll or channel runs beside the new
    // session.
    session = makeSession();
    handles = test::runVirtual(clock, session->connect({}), finishedAt);
    return session;
  }
  // Every list published since the last call.
  std::vector<std::vector<DiscoveredDevice>> published() {
    // Settling first lets work that is already due reach the event buffer; without it a list could
    // be missed. The loop reads only while something is buffered, so next() does not wait for a
    // future event.
    TestClock::settle();
    std::vector<std::vector<DiscoveredDevice>> lists;
    while (session->events()->bufferedCount() > 0) {
      const auto event = test::await(session->events()->next({}));
      const auto* paired = event->as<DriverEvent::PairedDevices>();
      EXPECT_TRUE(paired) << "only paired-device lists are published";
      if (paired) lists.push_back(paired->devices);
    }
    return lists;
  }
  // Whether each published record is switched on, in order.
  static std::vector<bool> online(const std::vector<DiscoveredDevice>& devices) {
    std::vector<bool> states;
    for (const auto& d : devices) states.push_back(d.isConnected);
    return states;
  }
  // Settles after moving the clock so that work woken by the new time has run before the test
  // looks at its effects.
  void advance(Duration d) {
    clock.advance(d);
    TestClock::settle();
  }

  // Members are destroyed in reverse order, so the clock goes last. Keep it first: the session is
  // driven by it, and a test can store its address in the simulator.
  TestClock clock;
  std::shared_ptr<test::LogitechReceiverSimulator> receiver =
      std::make_shared<test::LogitechReceiverSimulator>();
  std::shared_ptr<test::ScriptedHIDInterface> interface = test::ScriptedHIDInterface::create();
  std::shared_ptr<test::FakeTransportProvider> provider = std::make_shared<test::FakeTransportProvider>();
  std::shared_ptr<LogitechReceiverSession> session;
  CapabilityHandles handles;
};

// A slot's pairing information is at parameter 0x1F + slot and its name at 0x3F + slot, so slot 3
// uses 0x22 and 0x42. Information is read for all six slots, while names and pings follow only for
// the occupied ones.
TEST_F(LogitechReceiverTest, ReadsThePairingTableWithoutWritingToTheReceiver) {
  receiver->pair(1, 0x408A, 1, "MX Keys");
  receiver->pair(3, 0x405E, 2, "M720 Triathlon");
  receiver->switchOff(3);
  // Makes the ping to the switched-off slot fail at once with an error instead of running into its
  // timeout.
  receiver->unreachableError = 0x09;
  connected();

  EXPECT_EQ(handles.available(), (std::set<DeviceCapability>{DeviceCapability::connectionStatus,
                                                             DeviceCapability::deviceInformation}));
  EXPECT_EQ(session->paired(), (std::vector<Paired>{{1, 0x408A, 1, QStringLiteral("MX Keys")},
                                                    {3, 0x405E, 2, QStringLiteral("M720 Triathlon")}}));
  // Every report to the receiver itself is a read of its pairing register; the empty slots are
  // neither named nor pinged.
  for (const auto& report : receiver->received) {
    if (report[1] == 0xFF) EXPECT_EQ(Bytes(report.begin(), report.begin() + 4), hx("10 FF 83 B5"));
  }
  for (std::uint8_t p = 0x20; p <= 0x25; ++p) EXPECT_EQ(receiver->registerReads(p), 1);
  EXPECT_EQ(receiver->registerReads(0x40) + receiver->registerReads(0x42), 2);
  // These are the name parameters of slots 2 and 4, which are empty.
  EXPECT_EQ(receiver->registerReads(0x41) + receiver->registerReads(0x43), 0);
  EXPECT_EQ(receiver->pings(1), 1);
  EXPECT_EQ(receiver->pings(3), 1);
  EXPECT_EQ(receiver->pings(2), 0);

  const auto lists = published();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].size(), 2u);
  EXPECT_EQ(lists[0][0].deviceClass, DeviceClass::keyboard);
  EXPECT_TRUE(lists[0][0].isConnected);
  // A child record takes its id from the receiver's id plus the slot, and copies the receiver's
  // interfaces because it is reached through them. lastSeen can be compared exactly because the
  // clock does not move between publishing and this check.
  const DiscoveredDevice third{.id = DeviceID(QStringLiteral("hid:receiver#3")),
                               .name = QStringLiteral("M720 Triathlon"),
                               .manufacturer = QStringLiteral("Logitech"),
                               .vendorID = 0x046D,
                               .productID = 0x405E,
                               .transport = TransportKind::wirelessReceiver,
                               .deviceClass = DeviceClass::mouse,
                               .isConnected = false,
                               .hidInterfaces = receiverRecord().hidInterfaces,
                               .sources = {DiscoverySourceKind::logitechReceiver},
                               .lastSeen = clock.now(),
                               .parentID = DeviceID(QStringLiteral("hid:receiver")),
                               .receiverSlot = 3};
  EXPECT_EQ(lists[0][1], third);
}

// Slot 1 stays valid throughout. It shows that one bad entry does not spoil the rest, and it keeps
// the table from being empty, which would start the search by ping instead.
TEST_F(LogitechReceiverTest, PairingInformationThatDoesNotDecodeLeavesTheSlotOut) {
  receiver->pair(1, 0x408A, 1, "MX Keys");
  receiver->pair(2, 0x4082, 2, "MX Anywhere 3");
  struct Case {
    const char* name;
    Bytes report;
    bool kept;
  };
  // In the good entry the first byte echoes the requested parameter 0x21, bytes 3 and 4 give
  // product id 0x4082, and F2 masked to its low nibble gives kind 2. The short report fails
  // because it has room for only three value bytes after its header.
  const Case cases[] = {
      {"a good entry", registerReply(hx("21 00 00 40 82 00 00 F2")), true},
      {"the wrong echo", registerReply(hx("22 00 00 40 82 00 00 02")), false},
      {"product id 0", registerReply(hx("21 00 00 00 00 00 00 02")), false},
      {"fewer than 8 value bytes", hx("10 FF 83 B5 21 40 82"), false},
      {"an error report", hx("10 FF 8F 83 B5 03 00"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the simulator's own answer for slot 2's information. Assigning the whole map also
    // drops the override of the previous case.
    receiver->registerReports = {{0x21, c.report}};
    connected();
    std::vector<Paired> expected{{1, 0x408A, 1, QStringLiteral("MX Keys")}};
    // The kind is the low nibble of byte 7.
    if (c.kept) expected.push_back({2, 0x4082, 2, QStringLiteral("MX Anywhere 3")});
    EXPECT_EQ(session->paired(), expected);
    test::await(session->disconnect({}));
  }
}

// A name reply holds the echoed parameter, a length and then the characters. A name that cannot be
// used costs only the name: the slot itself stays in the list.
TEST_F(LogitechReceiverTest, NamesAreTrimmedASCII) {
  receiver->pair(1, 0x408A, 1, "unused");
  struct Case {
    const char* name;
    Bytes report;
    std::optional<QString> expected;
  };
  // With length 5, "MX" and three spaces trim to "MX". Length 0x0A covers K380 and six padding
  // zeros, which are dropped. Length 0xFF is limited to the 14 characters left after the echo and
  // length bytes. In the line-break case the space before the break survives, because the break is
  // the last character and is not trimmed.
  const Case cases[] = {
      {"trailing spaces", registerReply(hx("40 05 4D 58 20 20 20")), QStringLiteral("MX")},
      {"zero padding inside the length", registerReply(hx("40 0A 4B 33 38 30")), QStringLiteral("K380")},
      {"a length beyond the value", registerReply(hx("40 FF 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E")),
       QStringLiteral("ABCDEFGHIJKLMN")},
      {"tabs go, line breaks stay", registerReply(hx("40 07 09 4B 33 38 30 20 0A")),
       QStringLiteral("K380 \n")},
      {"length 0", registerReply(hx("40 00 4D 58")), std::nullopt},
      {"only blanks", registerReply(hx("40 03 20 09 20")), std::nullopt},
      {"not ASCII", registerReply(hx("40 03 4D C3 A9")), std::nullopt},
      {"the wrong echo", registerReply(hx("41 02 4D 58")), std::nullopt},
      {"an error report", hx("10 FF 8F 83 B5 02 00"), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    receiver->registerReports = {{0x40, c.report}};
    connected();
    ASSERT_EQ(session->paired().size(), 1u);
    EXPECT_EQ(session->paired()[0].name, c.expected);
    test::await(session->disconnect({}));
  }
}

// With no usable table, a slot is judged by its ping alone. Such an entry has no product id or
// name and has kind 0, which is published as device class other with a name made from the slot
// number.
TEST_F(LogitechReceiverTest, PingsEverySlotWhenThePairingTableGivesNothing) {
  receiver->registersSilent = true;
  receiver->pair(2, 0x4082, 2, "MX Anywhere 3");
  // Error 1 still counts as a device being there, so slot 4 is listed and online. Error 2 on the
  // next line leaves slot 5 out. Slots 1, 3 and 6 have no device and stay silent.
  receiver->pair(4, 0x1234, 1, "HID++ 1.0 keyboard")->misbehave(0x0000, 1, {Misbehaviour::error10, 1});
  receiver->pair(5, 0x5678, 2, "refuses")->misbehave(0x0000, 1, {Misbehaviour::error10, 2});
  Duration finishedAt{};
  connected(&finishedAt);

  // Six register reads of 1 s, then three silent slots of 1.5 s; refused and answered pings return at once.
  EXPECT_EQ(finishedAt, 6s + 3 * 1500ms);
  EXPECT_EQ(session->paired(),
            (std::vector<Paired>{{2, std::nullopt, 0, std::nullopt}, {4, std::nullopt, 0, std::nullopt}}));
  const auto lists = published();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].size(), 2u);
  EXPECT_EQ(lists[0][0].name, "Logitech device (slot 2)");
  EXPECT_EQ(lists[0][1].name, "Logitech device (slot 4)");
  for (const auto& child : lists[0]) {
    EXPECT_EQ(child.productID, std::nullopt);
    EXPECT_EQ(child.deviceClass, DeviceClass::other);
    EXPECT_TRUE(child.isConnected);
  }
}

// A slow receiver with six devices switched off: each pairing read answers after 0.95 s, no name
// read and no ping is answered. Read in full that is 6 × (0.95 + 1) + 6 × 1.5 = 20.7 s, past the
// manager's 20 s limit, and the receiver would never connect.
TEST_F(LogitechReceiverTest, ASlowReceiverConnectsWithinTheManagersLimitWithWhatItRead) {
  // The delayed replies have to run on the same virtual clock as the session's timeouts for the
  // sums above to hold.
  receiver->clock = &clock;
  for (std::uint8_t slot = 1; slot <= 6; ++slot) {
    receiver->pair(slot, static_cast<std::uint16_t>(0x4080 + slot), 2, "unread");
    receiver->switchOff(slot);
    // At 950 ms each reply arrives just inside the 1 s register timeout, so the information is
    // read successfully at nearly the highest possible cost.
    receiver->registerDelays[static_cast<std::uint8_t>(0x1F + slot)] = 950ms;
    receiver->silentRegisters.insert(static_cast<std::uint8_t>(0x3F + slot));
  }
  // connected() is not used here because connect must run inside the same kind of 20 s limit that
  // the manager sets. The session has to finish by its own smaller budget; if the outer limit
  // fired first, there would be no handles at all.
  session = makeSession();
  Duration end{};
  handles = test::runVirtual(
      clock,
      withTimeout(clock, 20s, "connection", {}, [s = session](std::stop_token t) { return s->connect(t); }),
      &end);
  EXPECT_LE(end, LogitechReceiverSession::connectionBudget);
  EXPECT_TRUE(handles.deviceInformation);

  // The whole table, without names; slots 1 to 3 pinged by 16.2 s, slot 4's ping cut at the budget,
  // slots 5 and 6 not asked.
  std::vector<Paired> expected;
  // Six reads of 1.95 s end at 11.7 s and three silent pings bring that to 16.2 s. A fourth full
  // ping would end at 17.7 s, so the budget falls within it.
  for (std::uint8_t slot = 1; slot <= 6; ++slot)
    expected.push_back({slot, static_cast<std::uint16_t>(0x4080 + slot), 2, std::nullopt});
  EXPECT_EQ(session->paired(), expected);
  EXPECT_EQ(receiver->pings(4), 1);
  EXPECT_EQ(receiver->pings(5), 0);
  EXPECT_EQ(receiver->pings(6), 0);
  const auto lists = published();
  ASSERT_EQ(lists.size(), 1u);
  // Slots that were never asked are published as off, just like those that stayed silent.
  EXPECT_EQ(online(lists[0]), std::vector<bool>(6, false));

  // The first poll, 15 s later, pings every slot in full and tells what it finds.
  receiver->switchOn(6);
  // The poll starts after 15 s and goes through the slots in turn. Slots 1 to 5 are still off and
  // take 1.5 s each, so slot 6 is reached 22.5 s after connect and answers at once.
  advance(15s + 5 * 1500ms);
  EXPECT_EQ(receiver->pings(6), 1);
  ASSERT_EQ(published().size(), 1u);
  EXPECT_TRUE(session->children().back().isConnected);
  test::await(session->disconnect({}));
}

// An empty receiver still publishes a list, which lets a listener tell "nothing paired" from "not
// read yet".
TEST_F(LogitechReceiverTest, NothingPairedPublishesOneEmptyList) {
  receiver->unreachableError = 0x09;  // the receiver refuses requests to slots without a device
  connected();
  EXPECT_TRUE(session->paired().empty());
  // Counted after connect, so that the comparison below sees only what the polls send.
  const auto sent = receiver->received.size();
  EXPECT_EQ(published(), (std::vector<std::vector<DiscoveredDevice>>{{}}));

  // Covers four poll intervals.
  advance(60s);
  EXPECT_TRUE(published().empty());
  EXPECT_EQ(receiver->received.size(), sent);  // nothing to ping
  const auto info = test::await(handles.deviceInformation->readDeviceInformation({}));
  EXPECT_EQ(info.items.back(), (InfoItem{"Paired devices", "None found"}));
}

// Each poll is compared with the state published before it. A change in either direction yields
// one complete list, not just the slot that changed.
TEST_F(LogitechReceiverTest, RePingsEveryFifteenSecondsAndPublishesOnlyChanges) {
  receiver->pair(1, 0x408A, 1, "MX Keys");
  receiver->pair(2, 0x4082, 2, "MX Anywhere 3");
  receiver->switchOff(2);
  receiver->unreachableError = 0x09;
  connected();
  EXPECT_EQ(online(published().at(0)), (std::vector<bool>{true, false}));
  ASSERT_EQ(receiver->pings(1), 1);

  // The first poll comes one interval after connect; nothing changed, so nothing is published.
  advance(15s - 1ms);
  // One millisecond before the interval ends there is still only the ping from connect, which pins
  // the first poll to exactly 15 s.
  EXPECT_EQ(receiver->pings(1), 1);
  advance(1ms);
  EXPECT_EQ(receiver->pings(1), 2);
  EXPECT_TRUE(published().empty());

  receiver->switchOn(2);
  advance(15s);
  auto lists = published();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(online(lists[0]), (std::vector<bool>{true, true}));

  receiver->switchOff(1);
  advance(15s);
  lists = published();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(online(lists[0]), (std::vector<bool>{false, true}));

  // After disconnect the stream ends and nothing more reaches the receiver.
  test::await(session->disconnect({}));
  // An ended stream gives an empty result, where an open one would keep the caller waiting.
  EXPECT_FALSE(test::await(session->events()->next({})).has_value());
  const auto sent = receiver->received.size();
  advance(60s);
  EXPECT_EQ(receiver->received.size(), sent);
  // The poll's wait must be cancelled by disconnect and not merely left to run out, so no sleeper
  // may remain on the clock.
  EXPECT_EQ(clock.pendingSleepers(), 0);
  EXPECT_EQ(interface->openChannelCount(), 0);
}

TEST_F(LogitechReceiverTest, AnUnpluggedReceiverTurnsItsSlotsOffAtTheNextPoll) {
  receiver->pair(1, 0x408A, 1, "MX Keys");
  connected();
  // Discards the list from connect so that the next call returns only what the poll publishes.
  published();
  interface->disconnect();
  // Exactly one interval is enough: on a lost interface the ping fails at once, without adding its
  // 1.5 s timeout.
  advance(15s);
  const auto lists = published();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(online(lists[0]), std::vector<bool>{false});
  EXPECT_FALSE(session->events()->isTerminated());  // no transportClosed: the manager decides
  test::await(session->disconnect({}));
}

// Faults in the registers or pings shorten the list but let connect succeed. A missing permission
// or a failed open is passed on to the caller, with the error code unchanged.
TEST_F(LogitechReceiverTest, ConnectFailsOnlyWhenTheChannelDoesNotOpen) {
  receiver->pair(1, 0x408A, 1, "MX Keys");
  provider->statuses[ConnectionRequirement::inputMonitoring] = PermissionStatus::denied;
  session = makeSession();
  EXPECT_EQ(test::expectError<TransportError>([&] { test::await(session->connect({})); }),
            TransportError::notPermitted(ConnectionRequirement::inputMonitoring));

  provider->statuses[ConnectionRequirement::inputMonitoring] = PermissionStatus::granted;
  provider->hidOpenError = TransportError::openFailed(-536870203);
  session = makeSession();
  EXPECT_EQ(test::expectError<TransportError>([&] { test::await(session->connect({})); }),
            TransportError::openFailed(-536870203));
  // Neither attempt got as far as sending a report, and a failed connect publishes no list, not
  // even an empty one.
  EXPECT_TRUE(receiver->received.empty());
  EXPECT_EQ(session->events()->bufferedCount(), 0u);
}

TEST_F(LogitechReceiverTest, DisconnectDuringConnectLeavesNothingRunning) {
  // A silent register keeps connect waiting on the virtual clock, so the attempt is certain to be
  // unfinished when disconnect is called.
  receiver->registersSilent = true;
  session = makeSession();
  test::Started<CapabilityHandles> attempt(session->connect({}));
  TestClock::settle();
  ASSERT_FALSE(attempt.done());

  test::await(session->disconnect({}));
  // Gives any timer left over from connect ample time to fire. The attempt must have ended with
  // notConnected and must not have gone on to the pings or started polling.
  advance(20s);
  ASSERT_TRUE(attempt.done());
  EXPECT_EQ(test::expectError<DriverError>(attempt.error()), DriverError::notConnected());
  EXPECT_EQ(clock.pendingSleepers(), 0);
  EXPECT_EQ(interface->openChannelCount(), 0);
  EXPECT_TRUE(session->events()->isTerminated());
}

// The text lists slots in order and marks those that are off. The empty name of slot 2 counts as
// no name and is shown as "unnamed".
TEST_F(LogitechReceiverTest, TellsItsPairedDevices) {
  receiver->pair(1, 0x408A, 1, "MX Keys");
  receiver->pair(2, 0x4082, 2, "");
  receiver->switchOff(2);
  connected();
  const DeviceInformation expected{
      .modelName = QStringLiteral("Unifying Receiver"),
      .deviceKind = QStringLiteral("Receiver"),
      .protocolVersion = QStringLiteral("HID++ 1.0 (receiver)"),
      .items = {{"VID:PID", "046D:C52B"}, {"Paired devices", "1: MX Keys, 2: unnamed (off)"}}};
  EXPECT_EQ(test::await(handles.deviceInformation->readDeviceInformation({})), expected);
}

// A published child record is enough to make a device session: its slot becomes the device index,
// and its copied interfaces lead to the long collection that the receiver session uses too.
TEST_F(LogitechReceiverTest, DeviceSessionsShareTheInterfaceWithoutTakingEachOthersReplies) {
  const auto mouse = receiver->pair(2, 0x4082, 2, "MX Anywhere 3");
  connected();
  const auto child = published().at(0).at(0);

  const auto driver = LogitechHIDPPGenericDriver(clock);
  const auto device = std::dynamic_pointer_cast<LogitechHIDPPSession>(driver.makeSession(child, provider));
  ASSERT_TRUE(device);
  EXPECT_EQ(device->deviceIndex(), 2);
  const auto deviceHandles = test::runVirtual(clock, device->connect({}));
  EXPECT_EQ(provider->hidOpens.back().second.registryID, longCollection);
  ASSERT_TRUE(deviceHandles.dpi);
  EXPECT_EQ(test::runVirtual(clock, deviceHandles.dpi->setDPI(1600, {})).current, 1600);

  // The device session's ping waits while the receiver's own ping to the same slot is answered:
  // each client takes only the reply with its software id.
  advance(14s);
  // The last argument limits the fault to one request, so the poll's ping that follows is answered
  // normally.
  mouse->misbehave(0x0000, 1, {Misbehaviour::late}, 1);
  test::Started<void> keepAlive(device->refresh({}));
  // Taken after the refresh has started, so its ping is already included and the one added below
  // comes from the receiver session's poll.
  const int pings = receiver->pings(2);
  advance(1s);
  EXPECT_EQ(receiver->pings(2), pings + 1);
  // The answer to the poll's ping must not complete the refresh, although both pings go to the
  // same slot.
  EXPECT_FALSE(keepAlive.done());
  EXPECT_TRUE(published().empty());  // still online
  mouse->releaseLate();
  TestClock::settle();
  EXPECT_TRUE(keepAlive.done());
  EXPECT_FALSE(keepAlive.error());

  test::await(device->disconnect({}));
  test::await(session->disconnect({}));
  // Both sessions opened channels on the one interface, so zero shows that each has closed its
  // own.
  EXPECT_EQ(interface->openChannelCount(), 0);
}

}  // namespace
}  // namespace zor
