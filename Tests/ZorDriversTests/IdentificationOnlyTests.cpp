/*
 * Covers drivers that recognise a device but cannot configure it. Their sessions turn the
 * discovery record into a list of readable facts plus a closing note, and connecting, refreshing
 * and reading do this without opening a transport. The fake provider is passed in so that its open
 * logs can prove it. One test uses a full record, one a sparse record, and the last checks how the
 * two drivers describe themselves and what their sessions keep.
 */
#include <gtest/gtest.h>

#include "Support/Async.h"
#include "Support/FakeTransport.h"
#include "ZorDrivers/AULA/AULAF75Driver.h"
#include "ZorDrivers/IdentificationOnlySession.h"
#include "ZorDrivers/Shinetek/ShinetekReceiverDriver.h"

namespace zor {
namespace {

// Has one ordinary keyboard interface and one with a vendor page, so the tests can see which of
// them is reported. The vendor interface carries two usages to show how they are joined.
DiscoveredDevice aulaReceiver() {
  return DiscoveredDevice{
      .id = DeviceID(QStringLiteral("hid:aula")),
      .name = QStringLiteral("AULA F75"),
      .vendorID = 0x3554,
      .productID = 0xFA09,
      .versionNumber = 0x0105,
      .transport = TransportKind::usb,
      .deviceClass = DeviceClass::keyboard,
      .isConnected = true,
      .hidInterfaces = {HIDInterfaceDescriptor{1, {{0x0001, 0x0006}}, 8, 1, 0},
                        HIDInterfaceDescriptor{2, {{0xFF02, 0x0002}, {0x000C, 0x0001}}, 64, 64, 0}},
      .sources = {DiscoverySourceKind::hid}};
}

// Calls `makeSession` through the base class, as a caller that knows no concrete driver would.
std::shared_ptr<DriverSession> sessionFor(const PeripheralDriver& driver, const DiscoveredDevice& device,
                                          const std::shared_ptr<test::FakeTransportProvider>& provider) {
  return driver.makeSession(device, provider);
}

TEST(IdentificationOnlySession, ReportsWhatDiscoveryKnowsAndSendsNothing) {
  const auto provider = std::make_shared<test::FakeTransportProvider>();
  // The driver is a temporary that is gone after this statement, so the session has to work
  // without it.
  const auto session = sessionFor(AULAF75Driver(), aulaReceiver(), provider);

  const auto first = test::await(session->connect({}));
  // A second connect on the same session must succeed and offer the same capability.
  const auto second = test::await(session->connect({}));
  EXPECT_EQ(first.available(), (std::set<DeviceCapability>{DeviceCapability::connectionStatus,
                                                           DeviceCapability::deviceInformation}));
  EXPECT_EQ(first.deviceInformation, second.deviceInformation);
  // The session itself implements the capability, so the pointer handed out must be the session
  // and not a separate object.
  EXPECT_EQ(first.deviceInformation.get(), dynamic_cast<DeviceInformationCapability*>(session.get()));
  test::await(session->refresh({}));

  // Version 0x0105 is printed as four hex digits, without decoding. Interface 1 is left out
  // because it has no vendor page, while interface 2 is listed with both usages, including
  // 0x000C/0x0001, which is not a vendor usage itself.
  const DeviceInformation expected{
      .modelName = std::nullopt,
      .deviceKind = QStringLiteral("Keyboard"),
      .protocolVersion = std::nullopt,
      .items = {
          {"VID:PID", "3554:FA09"},
          {"Hardware revision (bcdDevice)", "0x0105"},
          {"Connection", "USB"},
          {"Vendor HID interface", "0xFF02/0x0002, 0x000C/0x0001 \u00B7 in 64 B / out 64 B / feature 0 B"},
          {"Status", "AULA F75 configuration protocol not implemented"}}};
  EXPECT_EQ(test::await(first.deviceInformation->readDeviceInformation({})), expected);

  // Nothing is yielded; after disconnect the stream has ended and the information still answers.
  EXPECT_EQ(session->events()->bufferedCount(), 0u);
  // Disconnecting ends the event stream, which keeps a reader from waiting forever. The
  // information comes from the record, so it does not depend on a connection.
  test::await(session->disconnect({}));
  EXPECT_FALSE(test::await(session->events()->next({})).has_value());
  EXPECT_EQ(test::await(first.deviceInformation->readDeviceInformation({})), expected);
  // Checked last, after connect, refresh, reads and disconnect, so an open by any of them would be
  // caught.
  EXPECT_TRUE(provider->hidOpens.empty());
  EXPECT_TRUE(provider->rfcommOpens.empty());
}

TEST(IdentificationOnlySession, LeavesOutWhatTheRecordLacks) {
  // Leaves out the product ID and version and uses the class `other`. A missing product ID drops
  // the whole VID:PID line, although the vendor ID is known, and class `other` gives no device
  // kind.
  DiscoveredDevice bare{.id = DeviceID(QStringLiteral("bt:X")),
                        .name = QStringLiteral("?"),
                        .vendorID = 0x3554,
                        .transport = TransportKind::bluetoothLE,
                        .deviceClass = DeviceClass::other,
                        .hidInterfaces = {HIDInterfaceDescriptor{3, {{0xFF00, 0x0001}}, 64, 64, 0},
                                          HIDInterfaceDescriptor{4, {{0x0001, 0x0002}}, 8, 0, 0}}};
  // Reading works straight after construction, without a connect.
  IdentificationOnlySession session(bare, QStringLiteral("note"));
  const DeviceInformation expected{
      .items = {{"Connection", "Bluetooth LE"},
                {"Vendor HID interface", "0xFF00/0x0001 \u00B7 in 64 B / out 64 B / feature 0 B"},
                {"Status", "note"}}};
  EXPECT_EQ(test::await(session.readDeviceInformation({})), expected);
}

TEST(IdentificationOnlyDrivers, DescribeThemselvesAndMakeIdentificationSessions) {
  const AULAF75Driver aula;
  const ShinetekReceiverDriver shinetek;
  // The loop holds pointers into the two drivers above, which live until the end of the test, so
  // no descriptor is copied.
  for (const auto* d : {&aula.descriptor(), &shinetek.descriptor()}) {
    SCOPED_TRACE(d->identifier.toStdString());
    EXPECT_EQ(d->maturity, DriverMaturity::identificationOnly);
    EXPECT_TRUE(d->requirements.empty());  // the manager asks for no permission
    // Connection status is not declared here, although a connected session reports it in addition
    // to device information.
    EXPECT_EQ(d->declaredCapabilities, std::set<DeviceCapability>{DeviceCapability::deviceInformation});
    EXPECT_FALSE(d->isGeneric);
  }
  EXPECT_EQ(aula.descriptor().identifier, "aula.f75");
  EXPECT_EQ(aula.descriptor().supportedModels.size(), 3u);
  EXPECT_EQ(shinetek.descriptor().identifier, "shinetek.receiver");
  EXPECT_EQ(shinetek.descriptor().protocolName, "Vendor HID 0xFF02 (not implemented)");

  const auto provider = std::make_shared<test::FakeTransportProvider>();
  // Reuses the AULA record and changes only the two IDs. `makeSession` is called directly, without
  // asking the driver to match first.
  auto shinetekRecord = aulaReceiver();
  shinetekRecord.vendorID = 0x1A2C;
  shinetekRecord.productID = 0x8FFF;
  const auto session =
      std::dynamic_pointer_cast<IdentificationOnlySession>(sessionFor(shinetek, shinetekRecord, provider));
  ASSERT_TRUE(session);
  EXPECT_EQ(session->note(),
            "Keyboard configuration protocol not implemented. It must be captured from the "
            "vendor's software first.");
  // The session keeps the complete record it was made from, not just the fields it prints.
  EXPECT_EQ(session->device(), shinetekRecord);
}

}  // namespace
}  // namespace zor
