/*
 * Pins down the wording, equality and hashing of the transport values, then drives the in-memory
 * transports that other tests rely on. A provider is first loaded with channels, interfaces or
 * streams, then asked to open one for a device record, and the result is written to, read from and
 * finally closed or disconnected. Refusals surface as thrown `TransportError` values, while the
 * end of a stream surfaces as an empty optional from `next`. The steps inside a test build on each
 * other: permissions, consumed channels and closed streams carry over to the lines that follow.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/FakeTransport.h"
#include "ZorCore/Support/Coding.h"
#include "ZorCore/Transport/TransportError.h"

namespace zor {
namespace {

TEST(TransportError, Messages) {
  // Numbers are padded to a fixed width: page 0x1 prints as 0x0001, and the signed code -2 prints
  // as its 32-bit pattern 0xFFFFFFFE. An interface message names only the page, so usage 0x0202
  // does not appear in it. Text given to `unsupported` must come through untouched, even when it
  // contains placeholders such as %1 or %04X, so it cannot be used as a format string.
  const std::vector<std::pair<TransportError, QString>> cases = {
      {TransportError::notPermitted(ConnectionRequirement::deviceConnected),
       "Device connected to this Mac is required."},
      {TransportError::notPermitted(ConnectionRequirement::bluetooth), "Bluetooth is required."},
      {TransportError::notPermitted(ConnectionRequirement::inputMonitoring), "Input Monitoring is required."},
      {TransportError::interfaceNotFound({0xFF43, 0x0202}), "HID interface 0xFF43 not found on this device."},
      {TransportError::interfaceNotFound({0x1, std::nullopt}),
       "HID interface 0x0001 not found on this device."},
      {TransportError::openFailed(static_cast<std::int32_t>(0xE00002C5)),
       "Could not open the device (IOReturn 0xE00002C5)."},
      {TransportError::openFailed(-2), "Could not open the device (IOReturn 0xFFFFFFFE)."},
      {TransportError::writeFailed(0x1F), "Write to device failed (IOReturn 0x0000001F)."},
      {TransportError::serviceNotFound(QUuid("{96cc203e-5068-46ad-b32d-e316f5e069ba}")),
       "Bluetooth service 96CC203E-5068-46AD-B32D-E316F5E069BA not found on this device."},
      {TransportError::unsupported(""), ""},
      {TransportError::unsupported("Nope %1 %04X"), "Nope %1 %04X"},
      {TransportError::deviceNotFound(), "The device is no longer available."},
      {TransportError::channelClosed(), "The connection to the device was closed."},
      {TransportError::channelBusy(),
       "The device's control channel did not open. Another app on this Mac (another Zorvane window, the zrvn "
       "tool or "
       "a vendor app) is probably using it."},
  };
  for (const auto& [error, message] : cases) EXPECT_EQ(error.message(), message);
  // Equality covers both the kind of error and its payload: the same code 1 under two kinds
  // differs, and so does the same kind with two texts.
  EXPECT_EQ(TransportError::openFailed(1), TransportError::openFailed(1));
  EXPECT_FALSE(TransportError::openFailed(1) == TransportError::writeFailed(1));
  EXPECT_FALSE(TransportError::unsupported("a") == TransportError::unsupported("b"));
}

TEST(TransportValues, ReportIDAndSelectorIdentity) {
  // The report ID is the first byte, and an empty report yields 0 instead of reading past its end.
  EXPECT_EQ(HIDInputReport{}.reportID(), 0);
  EXPECT_EQ((HIDInputReport{{0x11, 0xFF}, {}}.reportID()), 0x11);
  // A selector without a usage is a value of its own. It must not compare equal to usage 0, or
  // asking for any usage on a page would be confused with asking for usage 0.
  const HIDInterfaceSelector any{0xFF00, std::nullopt}, one{0xFF00, 1}, zero{0xFF00, 0};
  EXPECT_NE(any, one);
  EXPECT_NE(any, zero);
  // Four selectors go in and the second {0xFF00, 1} collapses into the first, leaving three. This
  // needs the hash to agree with equality.
  EXPECT_EQ(QSet<HIDInterfaceSelector>({any, one, zero, HIDInterfaceSelector{0xFF00, 1}}).size(), 3);
  EXPECT_EQ(displayName(ConnectionRequirement::deviceConnected), "Device connected to this Mac");
  EXPECT_EQ(decodeJson<ConnectionRequirement>("\"inputMonitoring\""), ConnectionRequirement::inputMonitoring);
}

// The order of the interfaces matters: two share page 0xFF00, so a selector without a usage has to
// settle on registry ID 2, while usage 0x02 leads to registry ID 3.
DiscoveredDevice receiverRecord() {
  return DiscoveredDevice{
      .id = DeviceID("hid:1"),
      .name = "Receiver",
      .hidInterfaces = {HIDInterfaceDescriptor{1, {HIDUsage::genericDesktopMouse()}, 8, 8, 0},
                        HIDInterfaceDescriptor{2, {{0xFF00, 0x01}}, 20, 20, 0},
                        HIDInterfaceDescriptor{3, {{0xFF00, 0x02}}, 20, 20, 0}}};
}

TEST(FakeTransportProvider, OpensTheSelectedInterfaceOrRefuses) {
  auto provider = std::make_shared<test::FakeTransportProvider>();
  auto channel = test::ScriptedHIDReportChannel::create();
  // The channel is registered for the device as a whole, not for one interface, and the provider
  // hands it out once.
  provider->addHIDChannel(DeviceID("hid:1"), channel);

  EXPECT_EQ(test::expectError<TransportError>([&] {
              test::await(provider->openHIDChannel(receiverRecord(), {0xFF43, 0x0202}, {}));
            }),
            TransportError::interfaceNotFound({0xFF43, 0x0202}));
  // The selector now names an interface that exists, so the denied permission is what stops the
  // open.
  provider->statuses[ConnectionRequirement::inputMonitoring] = PermissionStatus::denied;
  EXPECT_EQ(test::expectError<TransportError>([&] {
              test::await(provider->openHIDChannel(receiverRecord(), {0xFF00, 0x02}, {}));
            }),
            TransportError::notPermitted(ConnectionRequirement::inputMonitoring));
  // Requesting access also replaces the denied status: the next open succeeds without the test
  // changing `statuses` again.
  EXPECT_EQ(test::await(provider->requestAccess(ConnectionRequirement::inputMonitoring, {})),
            PermissionStatus::granted);

  auto opened = test::await(provider->openHIDChannel(receiverRecord(), {0xFF00, std::nullopt}, {}));
  EXPECT_EQ(opened, channel);
  // The two refused attempts left no entry, so this list counts successful opens.
  ASSERT_EQ(provider->hidOpens.size(), 1u);
  EXPECT_EQ(provider->hidOpens[0].second.registryID, 2u);  // the first interface on the page
  // Permission and interface are both fine here. The open fails because the single registered
  // channel was used up by the previous one.
  EXPECT_EQ(test::expectError<TransportError>([&] {
              test::await(provider->openHIDChannel(receiverRecord(), {0xFF00, 0x02}, {}));
            }),
            TransportError::deviceNotFound());

  EXPECT_EQ(test::await(provider->status(ConnectionRequirement::deviceConnected, {})),
            PermissionStatus::notApplicable);
  // With no entry in the map, the status falls back to `notDetermined`.
  provider->statuses.erase(ConnectionRequirement::bluetooth);
  EXPECT_EQ(test::await(provider->status(ConnectionRequirement::bluetooth, {})),
            PermissionStatus::notDetermined);
}

TEST(ScriptedHIDReportChannel, RepliesArriveAsInputReportsAndCloseEndsTheStream) {
  auto channel = test::ScriptedHIDReportChannel::create();
  // A rule matches on the leading bytes: {0x10, 0x01} also answers the three-byte report sent
  // next.
  channel->on({0x10, 0x01}, {{0x10, 0x01, 0xAA}});
  test::await(channel->sendOutputReport({0x10, 0x01, 0x00}, {}));
  test::await(channel->sendOutputReport({0x10, 0x02}, {}));  // no rule: no reply
  channel->deliver({0x11, 0x05});
  // The stream is fetched after the reply and the delivered report have arrived, so the channel
  // has to buffer them in order until someone reads.
  auto reports = channel->inputReports();
  EXPECT_EQ(test::await(reports->next({}))->bytes, (Bytes{0x10, 0x01, 0xAA}));
  EXPECT_EQ(test::await(reports->next({}))->reportID(), 0x11);
  // Reports without a matching rule are still logged as sent.
  EXPECT_EQ(channel->sent().size(), 2u);

  EXPECT_EQ(test::expectError<TransportError>([&] { test::await(channel->sendOutputReport({}, {})); }),
            TransportError::unsupported("Empty output report."));
  channel->failWrites(-5);
  EXPECT_EQ(test::expectError<TransportError>([&] { test::await(channel->sendOutputReport({1}, {})); }),
            TransportError::writeFailed(-5));
  test::await(channel->close({}));
  // Closing twice must be harmless.
  test::await(channel->close({}));
  EXPECT_EQ(test::await(reports->next({})), std::nullopt);
  // The write failure set above is still in place, but a closed channel reports `channelClosed`
  // ahead of it.
  EXPECT_EQ(test::expectError<TransportError>([&] { test::await(channel->sendOutputReport({1}, {})); }),
            TransportError::channelClosed());
}

// A receiver and a device paired to it open the same interface; each channel sees every report.
TEST(ScriptedHIDInterface, EveryOpenChannelGetsEveryReport) {
  auto provider = std::make_shared<test::FakeTransportProvider>();
  auto interface = test::ScriptedHIDInterface::create();
  interface->on({0x10, 0xFF}, {{0x10, 0xFF, 0x81}});
  // Registration goes by registry ID 3, not by device. That is what lets two records with
  // different device IDs reach the same interface.
  provider->addHIDInterface(3, interface);
  DiscoveredDevice slot = receiverRecord();
  slot.id = DeviceID("hid:1/2");
  slot.receiverSlot = 2;

  auto receiver = test::await(provider->openHIDChannel(receiverRecord(), {0xFF00, 0x02}, {}));
  auto device = test::await(provider->openHIDChannel(slot, {0xFF00, 0x02}, {}));
  // Two opens must give two channel objects, otherwise the checks below would read one queue
  // twice.
  ASSERT_NE(receiver, device);
  EXPECT_EQ(interface->openChannelCount(), 2);

  test::await(device->sendOutputReport({0x10, 0xFF, 0x00}, {}));  // its reply reaches both
  interface->deliver({0x11, 0x02, 0x04});
  // Both channels are read to the same depth, which shows that reading from one does not take
  // reports away from the other.
  for (const auto& channel : {receiver, device}) {
    auto reports = channel->inputReports();
    EXPECT_EQ(test::await(reports->next({}))->bytes, (Bytes{0x10, 0xFF, 0x81}));
    EXPECT_EQ(test::await(reports->next({}))->bytes, (Bytes{0x11, 0x02, 0x04}));
  }
  test::await(receiver->sendOutputReport({0x10, 0x01}, {}));
  // The log belongs to the interface and keeps the order of writes across its channels: first the
  // device's report, then the receiver's.
  EXPECT_EQ(interface->sent(), (std::vector<Bytes>{{0x10, 0xFF, 0x00}, {0x10, 0x01}}));

  // Closing one channel leaves the other open.
  test::await(receiver->close({}));
  EXPECT_EQ(test::expectError<TransportError>([&] { test::await(receiver->sendOutputReport({0x10}, {})); }),
            TransportError::channelClosed());
  interface->deliver({0x11, 0x02, 0x05});
  // The closed channel has already been drained above, so the report delivered after its close
  // would show up here if it were still queued.
  EXPECT_EQ(test::await(receiver->inputReports()->next({})), std::nullopt);
  EXPECT_EQ(test::await(device->inputReports()->next({}))->bytes, (Bytes{0x11, 0x02, 0x05}));
  EXPECT_EQ(interface->openChannelCount(), 1);

  interface->disconnect();
  EXPECT_EQ(test::await(device->inputReports()->next({})), std::nullopt);
  EXPECT_EQ(test::expectError<TransportError>([&] { test::await(device->sendOutputReport({0x10}, {})); }),
            TransportError::channelClosed());
  // A disconnected interface also refuses new opens, and does so as a missing device.
  EXPECT_EQ(test::expectError<TransportError>([&] {
              test::await(provider->openHIDChannel(slot, {0xFF00, 0x02}, {}));
            }),
            TransportError::deviceNotFound());
}

TEST(FakeByteStream, WritesAndChunks) {
  auto provider = std::make_shared<test::FakeTransportProvider>();
  const QUuid service("{96cc203e-5068-46ad-b32d-e316f5e069ba}");
  auto stream = test::FakeByteStream::create();
  // The reply is two chunks: the last byte written, then 0x3C. Writing {0x3E, 0x01} therefore
  // yields {0x01} and {0x3C}, and the reads below expect them as separate chunks, not joined.
  stream->setResponder([](const Bytes& sent) { return std::vector<Bytes>{{sent.back()}, {0x3C}}; });
  provider->addByteStream("AA:BB", service, stream);
  // The stream is already registered, so the refusal below can only come from the permission.
  provider->statuses[ConnectionRequirement::bluetooth] = PermissionStatus::denied;
  EXPECT_EQ(test::expectError<TransportError>(
                [&] { test::await(provider->openRFCOMMChannel("AA:BB", service, {})); }),
            TransportError::notPermitted(ConnectionRequirement::bluetooth));
  provider->statuses[ConnectionRequirement::bluetooth] = PermissionStatus::granted;
  auto opened = test::await(provider->openRFCOMMChannel("AA:BB", service, {}));
  test::await(opened->write({0x3E, 0x01}, {}));
  auto incoming = opened->incoming();
  EXPECT_EQ(test::await(incoming->next({})), (Bytes{0x01}));
  EXPECT_EQ(test::await(incoming->next({})), (Bytes{0x3C}));
  stream->disconnect();
  EXPECT_EQ(test::await(incoming->next({})), std::nullopt);
  EXPECT_EQ(test::expectError<TransportError>([&] { test::await(opened->write({1}, {})); }),
            TransportError::channelClosed());
}

}  // namespace
}  // namespace zor
