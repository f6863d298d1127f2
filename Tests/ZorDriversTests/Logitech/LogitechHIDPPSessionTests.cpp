/*
 * Drives the Logitech session from the outside: a session is made by its driver, connects through
 * a fake transport provider to the simulated device, and is then checked by its results and by the
 * requests the device recorded. Connecting probes the device and stores what it finds; later
 * operations rely on the stored feature table, and those that write read the value back. The
 * requests of probing are usually cleared from the record so that a test counts just its own.
 * Events, handing controls back at disconnect, and calls made in the wrong state are covered as
 * well.
 */
#include <gtest/gtest.h>

#include <QMutex>
#include <QStringList>
#include <chrono>

#include "Support/Hex.h"
#include "ZorCore/Transport/TransportError.h"
#include "ZorDrivers/Logitech/LogitechHIDPPSession.h"
#include "ZorDrivers/Logitech/LogitechMXVerticalDriver.h"
#include "ZorDriversTests/Logitech/HIDPPFixture.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::hx;
using Misbehaviour = test::HIDPPSimulator::Misbehaviour;
using Write = test::HIDPPSimulator::ReportingWrite;

// Ties the discovery record to the interface the fixture registers with the provider. The session
// opens by this id, so both places have to use it.
constexpr std::uint64_t hidppRegistryID = 5;

// The record the driver accepts. A receiver slot changes the id and the slot field and nothing
// else, so slot tests still pass through the same driver.
DiscoveredDevice mxVertical(std::optional<std::uint8_t> slot = std::nullopt) {
  return DiscoveredDevice{
      .id =
          DeviceID(slot ? "hid:receiver/" + QString::number(*slot) : QStringLiteral("bt:D2:11:22:33:44:55")),
      .name = "MX Vertical",
      .vendorID = 0x046D,
      .productID = 0xB020,
      .transport = TransportKind::bluetoothLE,
      .deviceClass = DeviceClass::mouse,
      .isConnected = true,
      .bluetoothAddress = QStringLiteral("D2:11:22:33:44:55"),
      .hidInterfaces = {HIDInterfaceDescriptor{hidppRegistryID, {{0xFF43, 0x0202}}, 20, 20, 0}},
      .sources = {DiscoverySourceKind::hid},
      .receiverSlot = slot};
}

// Warnings logged while it lives.
class WarningLog {
 public:
  // The store is static because qInstallMessageHandler() takes a plain function pointer, which
  // cannot carry an object. Two logs alive at once would therefore share their lines, and creating
  // the second would empty the first.
  WarningLog() {
    store().clear();
    previous_ = qInstallMessageHandler(&WarningLog::handle);
  }
  // Puts back the handler that was active before, so later tests log as usual.
  ~WarningLog() { qInstallMessageHandler(previous_); }
  // Returns a copy made under the lock, which stays valid while more warnings arrive.
  QStringList lines() const {
    QMutexLocker lock(&mutex());
    return store();
  }

 private:
  static QMutex& mutex() {
    static QMutex m;
    return m;
  }
  static QStringList& store() {
    static QStringList lines;
    return lines;
  }
  static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Qt calls the handler on the thread that logs, hence the lock.
    QMutexLocker lock(&mutex());
    // Messages of other types are swallowed while the log lives; they are not passed on to the
    // previous handler.
    if (type == QtWarningMsg) store() << text;
  }
  QtMessageHandler previous_;
};

class LogitechHIDPPSessionTest : public test::HIDPPFixture {
 protected:
  // Registers the interface the base class attached to the device, so that what the session opens
  // leads to the simulator.
  LogitechHIDPPSessionTest() { provider->addHIDInterface(hidppRegistryID, interface); }

  // Goes through the driver so that the session gets the driver's own identifier, interface and
  // expected name. The driver is a temporary and is gone when this returns, so the session must
  // not refer back to it.
  std::shared_ptr<LogitechHIDPPSession> makeSession(DiscoveredDevice record = mxVertical()) {
    return std::dynamic_pointer_cast<LogitechHIDPPSession>(
        LogitechMXVerticalDriver(clock).makeSession(record, provider));
  }
  // Replaces the session and its handles, then clears the record: counts in the tests start after
  // probing.
  std::shared_ptr<LogitechHIDPPSession> connected() {
    session = makeSession();
    handles = test::await(session->connect({}));
    device->received.clear();
    return session;
  }
  // The requests of one function of 0x1B04 that the device received, by function number.
  std::vector<int> controlFunctions() const {
    std::vector<int> functions;
    // Byte 2 is the feature index and the high nibble of byte 3 the function. The length is
    // checked first so that short reports are not read past their end. The device must list
    // 0x1B04, because its index is dereferenced.
    for (const auto& r : device->received)
      if (r.size() >= 4 && r[2] == *device->indexOf(0x1B04)) functions.push_back(r[3] >> 4);
    return functions;
  }

  std::shared_ptr<test::FakeTransportProvider> provider = std::make_shared<test::FakeTransportProvider>();
  std::shared_ptr<LogitechHIDPPSession> session;
  CapabilityHandles handles;
};

TEST(LogitechMXVerticalDriver, DescribesItselfAndMatchesTheMouseOverBluetoothLE) {
  const LogitechMXVerticalDriver driver;
  const auto& d = driver.descriptor();
  EXPECT_EQ(d.identifier, "logitech.mx-vertical");
  EXPECT_EQ(d.displayName, "Logitech MX Vertical");
  EXPECT_EQ(d.maturity, DriverMaturity::validated);
  EXPECT_EQ(d.requiredHIDInterfaces, (std::vector<HIDInterfaceSelector>{{0xFF43, 0x0202}}));
  EXPECT_EQ(d.testedFirmware, QStringList{"MPM 16.00.B0009 (Bluetooth LE)"});

  const auto match = driver.match(mxVertical());
  ASSERT_TRUE(match);
  EXPECT_EQ(match->score, 100);
  EXPECT_EQ(match->reason, "MX Vertical: VID/PID 046D:B020 over Bluetooth LE");
  auto usb = mxVertical();
  // Same ids, other transport: vendor and product id alone are not enough for a match.
  usb.transport = TransportKind::usb;
  EXPECT_FALSE(driver.match(usb));
}

TEST_F(LogitechHIDPPSessionTest, ProbesAFullDevice) {
  // Appended last, so this second 0x1004 has a higher index than the one at 4. If it won, battery
  // requests would go to the wrong place.
  device->features.push_back({0x1004, 0, 9});  // listed twice: the lower index counts
  connected();
  EXPECT_EQ(
      handles.available(),
      (std::set<DeviceCapability>{DeviceCapability::connectionStatus, DeviceCapability::batteryMonitoring,
                                  DeviceCapability::deviceInformation, DeviceCapability::firmwareInformation,
                                  DeviceCapability::dpiConfiguration, DeviceCapability::buttonMapping}));
  // Probing and later operations share one opened channel.
  EXPECT_EQ(provider->hidOpens.size(), 1u);

  const DeviceInformation info = test::await(session->readDeviceInformation({}));
  EXPECT_EQ(info.modelName, "MX Vertical Advanced Ergonomic Mouse");
  EXPECT_EQ(info.deviceKind, "Mouse");
  EXPECT_EQ(info.protocolVersion, "HID++ 4.5");
  // The hidden feature counts but is not listed.
  const std::vector<InfoItem> items = {
      {"HID++ version", "4.5"},
      {"Device index", "0xFF (direct)"},
      {"Software ID", "0x6"},
      {"Features", "9 (8 public)"},  // distinct ids
      {"  [00] 0x0000", "Root v0"},
      {"  [01] 0x0001", "Feature set v2"},
      {"  [02] 0x0003", "Firmware version v3"},
      {"  [03] 0x0005", "Device name & type v3"},
      {"  [04] 0x1004", "Unified battery v2"},
      {"  [05] 0x1B04", "Reprogrammable controls v4 v4"},
      {"  [06] 0x2201", "Adjustable DPI v1"},
      {"  [07] 0x1814", "Change host v1"},
  };
  // Nine distinct ids are the eight listed here and one hidden; the second 0x1004 adds nothing. In
  // "Reprogrammable controls v4 v4" the first v4 belongs to the feature's name and the second is
  // the version the device reported.
  EXPECT_EQ(info.items, items);
  EXPECT_TRUE(device->received.empty());  // read from what probing stored
}

TEST_F(LogitechHIDPPSessionTest, OffersHandlesOnlyForWhatTheDeviceListsAndAnswers) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> features;
    // May be empty; the loop tests it first, since calling an empty std::function throws.
    std::function<void(test::HIDPPSimulator&)> tweak;
    std::set<DeviceCapability> offered;
  };
  using C = DeviceCapability;
  // Connecting succeeds in all these cases. Trouble with DPI, be it no sensor, an error or a list
  // that does not decode, just leaves out that one capability. The last list reads 4000, step 50,
  // 400, a range whose minimum lies above its maximum. Battery monitoring is offered for 0x1000 as
  // well as for 0x1004.
  const Case cases[] = {
      {"name only", {0x0005}, {}, {C::connectionStatus, C::deviceInformation}},
      {"battery status",
       {0x0005, 0x1000},
       {},
       {C::connectionStatus, C::deviceInformation, C::batteryMonitoring}},
      {"firmware and buttons",
       {0x0005, 0x0003, 0x1B04},
       {},
       {C::connectionStatus, C::deviceInformation, C::firmwareInformation, C::buttonMapping}},
      {"no DPI sensor",
       {0x0005, 0x2201},
       [](auto& d) { d.dpiSensorCount = 0; },
       {C::connectionStatus, C::deviceInformation}},
      {"DPI that does not answer",
       {0x0005, 0x2201},
       [](auto& d) {
         // Given without a count, so the request fails however often probing sends it.
         d.misbehave(0x2201, 1, {Misbehaviour::error20, 0x04});
       },
       {C::connectionStatus, C::deviceInformation}},
      {"undecodable DPI list",
       {0x0005, 0x2201},
       [](auto& d) { d.dpiList = {0x0F, 0xA0, 0xE0, 0x32, 0x01, 0x90}; },
       {C::connectionStatus, C::deviceInformation}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh device for each case, because features and misbehaviours set by one case would carry
    // over into the next.
    resetDevice();
    device->setFeatures(c.features);
    if (c.tweak) c.tweak(*device);
    auto s = makeSession();
    EXPECT_EQ(test::await(s->connect({})).available(), c.offered);
    test::await(s->disconnect({}));
  }
}

TEST_F(LogitechHIDPPSessionTest, OperationsOnMissingFeaturesSayWhichIsMissing) {
  device->setFeatures({0x0005});
  connected();
  // The operations are called on the session directly, bypassing the handles, which would not
  // offer them. The session therefore has to refuse by itself.
  EXPECT_EQ(test::failureMessage(session->readBattery({})),
            "Battery status is not available on this device.");
  EXPECT_EQ(test::failureMessage(session->readFirmware({})),
            "Firmware version is not available on this device.");
  EXPECT_EQ(test::failureMessage(session->readDPI({})), "Adjustable DPI is not available on this device.");
  EXPECT_EQ(test::failureMessage(session->setDPI(800, {})),
            "Adjustable DPI is not available on this device.");
  EXPECT_EQ(test::failureMessage(session->readControls({})),
            "Reprogrammable controls v4 is not available on this device.");
  EXPECT_EQ(test::failureMessage(session->divert(0x0053, false, {})),
            "Reprogrammable controls v4 is not available on this device.");
  // The refusals come from the feature table stored at connect, so the device is not asked.
  EXPECT_TRUE(device->received.empty());
}

TEST_F(LogitechHIDPPSessionTest, ChecksVersionAndName) {
  struct Case {
    const char* name;
    std::function<void(test::HIDPPSimulator&)> tweak;
    const char* error;  // nullptr: connects
    const char* deviceName;
  };
  // The expected name has to occur somewhere in the reported one, in whatever letter case. Zero
  // bytes are dropped wherever they stand: the padded name is given with length 15, which is 12
  // bytes up to the "l", two zeros and the literal's own terminator. A missing name feature reads
  // "none" in the message, while an empty name reads as empty quotes.
  const Case cases[] = {
      {"other letter case between words", [](auto& d) { d.name = "logitech mx VERTICAL mouse"; }, nullptr,
       "logitech mx VERTICAL mouse"},
      {"padding bytes", [](auto& d) { d.name = QByteArray("MX\0 Vertical\0\0", 15); }, nullptr,
       "MX Vertical"},
      {"UTF-8", [](auto& d) { d.name = "Maus f\xC3\xBCr MX Vertical"; }, nullptr,
       "Maus f\u00FCr MX Vertical"},
      {"protocol 1.0", [](auto& d) { d.protocolMajor = 1, d.protocolMinor = 0; },
       "Device identification failed: HID++ 1.0 is not supported (2.0+ required)", nullptr},
      {"another mouse", [](auto& d) { d.name = "MX Master 3"; },
       "Device identification failed: device reports name \u201CMX Master 3\u201D, expected \u201CMX "
       "Vertical\u201D",
       nullptr},
      {"no name feature", [](auto& d) { d.removeFeature(0x0005); },
       "Device identification failed: device reports name \u201Cnone\u201D, expected \u201CMX Vertical\u201D",
       nullptr},
      {"empty name", [](auto& d) { d.name.clear(); },
       "Device identification failed: device reports name \u201C\u201D, expected \u201CMX Vertical\u201D",
       nullptr},
      {"a probing request fails",
       [](auto& d) {
         // A refused battery capability request fails the whole connect, unlike a refused DPI
         // request, which just costs the DPI handle.
         d.misbehave(0x1004, 0, {Misbehaviour::error20, 0x05});
       },
       "The device rejected the HID++ request (not allowed) (error 5).", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetDevice();
    c.tweak(*device);
    auto s = makeSession();
    if (c.error) {
      EXPECT_EQ(test::failureMessage(s->connect({})), QString::fromUtf8(c.error));
      // The failed attempt leaves nothing open.
      EXPECT_EQ(interface->openChannelCount(), 0);
      // After a failed connect the session behaves as one that is not connected, instead of using
      // a half-probed state.
      EXPECT_EQ(test::failure<DriverError>(s->refresh({})), DriverError::notConnected());
    } else {
      test::await(s->connect({}));
      EXPECT_EQ(s->deviceName(), QString::fromUtf8(c.deviceName));
      test::await(s->disconnect({}));
    }
  }
}

TEST_F(LogitechHIDPPSessionTest, GenericSessionConnectsWithoutAName) {
  device->removeFeature(0x0005);
  // Without an expected name the check is skipped, so a device lacking feature 0x0005 connects
  // here, while the driver's own session refuses it. The name and kind then stay nullopt instead
  // of becoming empty texts.
  auto s = LogitechHIDPPSession::create(mxVertical(), provider, "logitech.hidpp", {0xFF43, 0x0202},
                                        std::nullopt, clock);
  EXPECT_TRUE(test::await(s->connect({})).deviceInformation);
  const auto info = test::await(s->readDeviceInformation({}));
  EXPECT_EQ(info.modelName, std::nullopt);
  EXPECT_EQ(info.deviceKind, std::nullopt);
}

TEST_F(LogitechHIDPPSessionTest, ConnectFailsWithTheTransportErrorOrAProbeTimeout) {
  provider->statuses[ConnectionRequirement::inputMonitoring] = PermissionStatus::denied;
  // The provider's refusal must come through unchanged, so that a caller can see which permission
  // is missing.
  EXPECT_EQ(test::failure<TransportError>(makeSession()->connect({})),
            TransportError::notPermitted(ConnectionRequirement::inputMonitoring));
  provider->statuses[ConnectionRequirement::inputMonitoring] = PermissionStatus::granted;

  device->misbehave(0x0001, 0, {Misbehaviour::silent});
  // The session pointer is a temporary and is gone after this statement, so the started task has
  // to hold what connecting needs.
  test::Started<CapabilityHandles> connecting(makeSession()->connect({}));
  // One millisecond short of the 2 s limit, then the last one: the pair shows that the timeout
  // comes neither early nor late.
  advance(1999ms);
  EXPECT_FALSE(connecting.done());
  advance(1ms);
  ASSERT_TRUE(connecting.done());
  const auto error = test::expectError<DriverError>(connecting.error());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->message(), "The device did not answer in time (HID++ feature index 0x01 function 0).");
  EXPECT_EQ(interface->openChannelCount(), 0);
}

TEST_F(LogitechHIDPPSessionTest, ReadsBatteryFirmwareAndDPI) {
  // A default of 0 means that the device names none, and has to arrive as nullopt in the DPI state
  // below.
  device->defaultDPI = 0;
  connected();
  const BatteryReading battery = test::await(session->readBattery({}));
  EXPECT_EQ(battery.percent, 80);  // the device says it reports a state of charge
  EXPECT_EQ(battery.level, BatteryReading::CoarseLevel::good);
  EXPECT_EQ(battery.precision, BatteryReading::Precision::percentage);
  EXPECT_EQ(battery.source, BatteryReading::Source::vendorProtocol("logitech.mx-vertical"));

  EXPECT_EQ(test::await(session->readFirmware({})),
            (std::vector<FirmwareComponent>{{"Application", "MPM 16.00.B0009"},
                                            {"Bootloader", "BL1 01.02.B0003"},
                                            {"Hardware", "00.01.0000"}}));
  // Changed after connecting: with a count of 0, one request is sent and no entry is asked for.
  device->firmware.clear();
  device->received.clear();
  EXPECT_TRUE(test::await(session->readFirmware({})).empty());
  EXPECT_EQ(device->received.size(), 1u);

  EXPECT_EQ(test::await(session->readDPI({})),
            (DPIState{1000, std::nullopt, DPISupport::range(400, 4000, 50)}));
  device->defaultDPI = 1200;
  // 0x0320 = 800, 0x0640 = 1600 and the terminator. The list is read afresh with each readDPI(),
  // so the change is seen without a new connect. The current 1000 is reported as it is, although
  // the list does not contain it.
  device->dpiList = {0x03, 0x20, 0x06, 0x40, 0x00, 0x00};
  EXPECT_EQ(test::await(session->readDPI({})), (DPIState{1000, 1200, DPISupport::list({800, 1600})}));
}

TEST_F(LogitechHIDPPSessionTest, UndecodableAnswersAreInvalidResponses) {
  connected();
  // Set after connecting, because probing would otherwise leave DPI out and the call would report
  // a missing feature. The message shows the whole 16-byte payload: the leading byte, these six
  // and nine zeros.
  device->dpiList = {0x0F, 0xA0, 0xE0, 0x32, 0x01, 0x90};
  EXPECT_EQ(test::failureMessage(session->readDPI({})),
            "Unexpected response from device: DPI list 00 0F A0 E0 32 01 90 00 00 00 00 00 00 00 00 00");

  device->setFeatures({0x0005, 0x1000});
  // 101 percent does not decode. The next reading on the same session works, so one bad answer
  // does no lasting harm.
  device->batteryStatus = {101, 0, 0};
  auto s = makeSession();
  test::await(s->connect({}));
  EXPECT_EQ(test::failureMessage(s->readBattery({})), "Unexpected response from device: battery status");
  device->batteryStatus = {5, 0, 3};
  const auto reading = test::await(s->readBattery({}));
  EXPECT_EQ(reading.level, BatteryReading::CoarseLevel::critical);
  EXPECT_EQ(reading.charging, BatteryReading::ChargingState::full);
}

TEST_F(LogitechHIDPPSessionTest, SetDPIValidatesWritesAndReadsBack) {
  connected();
  // The result comes from reading the device again, not from the requested value.
  const DPIState set = test::await(session->setDPI(1600, {}));
  EXPECT_EQ(set.current, 1600);
  EXPECT_EQ(device->dpi, 1600);
  // Read, write, read back.
  EXPECT_EQ(device->requestCount(0x2201, 3), 1);
  EXPECT_EQ(device->requestCount(0x2201, 2), 2);

  // With the range of 400 to 4000 in steps of 50, 425 falls between two steps, and 350 and 4050
  // lie just outside. 65536 would become 0 if it were cut to the 16 bits of the wire format, so
  // the check has to come before the conversion.
  for (const std::int64_t refused : {425, 350, 4050, 65536, -1}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(test::failure<DriverError>(session->setDPI(refused, {})),
              DriverError::valueOutOfRange(QString::number(refused) + " DPI"));
  }
  EXPECT_EQ(device->requestCount(0x2201, 3), 1);  // nothing written

  // The device accepts the write but keeps its old value, which just the read-back reveals. The
  // count of 2 below shows that the write was sent.
  device->dpiWritesTake = false;
  EXPECT_EQ(test::failureMessage(session->setDPI(800, {})),
            "Unexpected response from device: device kept 1600 DPI after writing 800");
  EXPECT_EQ(device->requestCount(0x2201, 3), 2);
}

TEST_F(LogitechHIDPPSessionTest, RequestFailuresReachTheCaller) {
  connected();
  device->misbehave(0x1004, 1, {Misbehaviour::late}, 1);
  test::Started<BatteryReading> late(session->readBattery({}));
  advance(2s);
  ASSERT_TRUE(late.done());
  EXPECT_EQ(test::expectError<DriverError>(late.error()),
            DriverError::timeout("HID++ feature index 0x04 function 1"));
  // The late answer is dropped; the next reading is the device's new one.
  device->unifiedBatteryStatus = {30, 0x02, 0x01};
  device->releaseLate();
  test::drainEvents();
  device->unifiedBatteryStatus = {31, 0x02, 0x01};
  EXPECT_EQ(test::await(session->readBattery({})).percent, 31);

  device->misbehave(0x1004, 1, {Misbehaviour::foreignSoftwareID, 1}, 1);
  test::Started<BatteryReading> foreign(session->readBattery({}));
  advance(2s);
  EXPECT_EQ(test::expectError<DriverError>(foreign.error()),
            DriverError::timeout("HID++ feature index 0x04 function 1"));

  device->misbehave(0x1004, 1, {Misbehaviour::error20, 0x08}, 1);
  EXPECT_EQ(test::failureMessage(session->readBattery({})),
            "The device rejected the HID++ request (busy) (error 8).");
  device->misbehave(0x1004, 1, {Misbehaviour::garbageFirst}, 1);
  EXPECT_EQ(test::await(session->readBattery({})).percent, 31);
}

// The device manager gives up on an operation at its own deadline and may drop the session; the
// operation still ends cleanly on its own.
TEST_F(LogitechHIDPPSessionTest, AnAbandonedOperationOwnsWhatItUses) {
  connected();
  // Function 2 reads the current DPI. It does not answer, so the operation hangs while the test
  // lets go of the session.
  device->misbehave(0x2201, 2, {Misbehaviour::silent});
  test::Started<DPIState> abandoned(session->setDPI(1600, {}));
  test::drainEvents();
  // Pointer and handles both go, so that what the running operation needs is kept alive by the
  // operation alone. It must still end with its timeout and not touch a destroyed session.
  session.reset();
  handles = CapabilityHandles();
  advance(2s);
  ASSERT_TRUE(abandoned.done());
  EXPECT_EQ(test::expectError<DriverError>(abandoned.error()),
            DriverError::timeout("HID++ feature index 0x06 function 2"));
}

TEST_F(LogitechHIDPPSessionTest, ReadsTheControlTableOnce) {
  connected();
  const auto controls = test::await(session->readControls({}));
  ASSERT_EQ(controls.size(), 7u);
  // Just the fields that differ from their defaults are set, so the comparison also checks that
  // the others stayed at theirs.
  ProgrammableControl back;
  back.controlID = 0x0053;
  back.taskID = 0x003C;
  back.name = "Back";
  back.isReprogrammable = back.isDivertable = back.isPersistentlyDivertable = true;
  back.isDiverted = false;
  back.group = 2;
  back.groupMask = 0x03;
  EXPECT_EQ(controls[3], back);
  EXPECT_TRUE(controls[6].isVirtual && controls[6].supportsRawXY);
  EXPECT_EQ(controls[6].name, "Virtual gesture button");

  test::await(session->readControls({}));
  // Count and seven entries once; the reporting of every control each time.
  EXPECT_EQ(controlFunctions(),
            (std::vector<int>{0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));

  device->controls.clear();
  auto empty = makeSession();
  test::await(empty->connect({}));
  device->received.clear();
  EXPECT_TRUE(test::await(empty->readControls({})).empty());
  EXPECT_TRUE(test::await(empty->readControls({})).empty());
  // An empty table is remembered too: the second read does not ask for the count again, so "not
  // read yet" and "read and empty" have to be told apart.
  EXPECT_EQ(controlFunctions(), std::vector<int>{0});
}

TEST_F(LogitechHIDPPSessionTest, RemapChecksGroupsAndVerifiesByReadBack) {
  connected();
  struct Case {
    std::uint16_t control;
    std::uint16_t target;
    const char* error;  // nullptr: succeeds
    std::optional<std::uint16_t> remappedTo;
  };
  // The second row undoes the first: writing the control's own id ends the remap, and the
  // read-back gives nullopt. The refused targets include one that is not in the table, 0x1234.
  // Controls that cannot be remapped are refused by their own message, whatever the target.
  const Case cases[] = {
      {0x0053, 0x0056, nullptr, 0x0056},
      {0x0053, 0x0053, nullptr, std::nullopt},  // its own function back
      {0x0053, 0x0052, "Value not supported by the device: 0x0053 cannot take the function of 0x0052", {}},
      {0x0053, 0x00FD, "Value not supported by the device: 0x0053 cannot take the function of 0x00FD", {}},
      {0x0053, 0x00D7, "Value not supported by the device: 0x0053 cannot take the function of 0x00D7", {}},
      {0x0053, 0x1234, "Value not supported by the device: 0x0053 cannot take the function of 0x1234", {}},
      {0x0050, 0x0051, "Value not supported by the device: control 0x0050 cannot be remapped", {}},
      {0x1234, 0x0053, "Value not supported by the device: control 0x1234 cannot be remapped", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error ? c.error : "succeeds");
    device->reportingWrites.clear();
    if (c.error) {
      EXPECT_EQ(test::failureMessage(session->remap(c.control, c.target, {})), QString::fromUtf8(c.error));
      EXPECT_TRUE(device->reportingWrites.empty());  // refused before anything is written
    } else {
      EXPECT_EQ(test::await(session->remap(c.control, c.target, {})).remappedTo, c.remappedTo);
      // One write with flags 0x00: a remap leaves the diversion bits alone.
      EXPECT_EQ(device->reportingWrites, (std::vector<Write>{{c.control, 0x00, c.target}}));
    }
  }
  // The device takes the write without acting on it. The message then names the control's own id
  // as what was kept, since it had no remap before.
  device->control(0x0056)->ignoresWrites = true;
  EXPECT_EQ(test::failureMessage(session->remap(0x0056, 0x0053, {})),
            "Unexpected response from device: the mouse kept 0x0056 on 0x0056 after remapping to 0x0053");
}

TEST_F(LogitechHIDPPSessionTest, DivertAndClearSendTheFlagsEachControlTakes) {
  connected();
  struct Case {
    const char* name;
    bool clear;  // else divert
    std::uint16_t control;
    bool rawXY;
    std::uint8_t flags;  // 0: refused before writing, with `error`
    const char* error;
  };
  // A state bit is paired with one that says it is to be changed: 0x01 diverted with 0x02, 0x04
  // persistent with 0x08, 0x10 movement with 0x20. Diverting with movement off is 0x20 + 0x02 +
  // 0x01 = 0x23, and with movement 0x33. Clearing sends the change bits alone, 0x20 + 0x08 + 0x02
  // = 0x2A at most, and leaves out those for abilities the control lacks.
  const Case cases[] = {
      {"divert with movement off", false, 0x00FD, false, 0x23, nullptr},
      {"divert with movement", false, 0x00FD, true, 0x33, nullptr},
      {"divert without raw movement", false, 0x0053, false, 0x03, nullptr},
      {"raw movement it cannot report", false, 0x0053, true, 0,
       "Value not supported by the device: control 0x0053 cannot report movement"},
      {"not divertable", false, 0x0050, false, 0,
       "Value not supported by the device: control 0x0050 is not divertable"},
      {"unknown", false, 0x1234, false, 0,
       "Value not supported by the device: control 0x1234 is not divertable"},
      {"clear persistent with movement", true, 0x00D7, false, 0x2A, nullptr},
      {"clear persistent", true, 0x0053, false, 0x0A, nullptr},
      {"clear with movement", true, 0x00FD, false, 0x22, nullptr},
      {"clear not divertable", true, 0x0051, false, 0,
       "Value not supported by the device: control 0x0051 is not divertable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    device->reportingWrites.clear();
    // The task is made here and then moved to whichever branch runs it, so it is consumed once.
    auto op = c.clear ? session->clearDiversion(c.control, {}) : session->divert(c.control, c.rawXY, {});
    if (c.error) {
      EXPECT_EQ(test::failureMessage(std::move(op)), QString::fromUtf8(c.error));
      EXPECT_TRUE(device->reportingWrites.empty());
      continue;
    }
    EXPECT_EQ(test::await(std::move(op)).isDiverted, !c.clear);
    EXPECT_EQ(device->reportingWrites, (std::vector<Write>{{c.control, c.flags, 0x0000}}));
  }

  device->control(0x0056)->ignoresWrites = true;
  EXPECT_EQ(test::failureMessage(session->divert(0x0056, false, {})),
            "Unexpected response from device: control 0x0056 did not divert");
  // Sets the state directly, because the control still ignores writes and could not have been
  // diverted through the session. Clearing it then has something to undo and fails to.
  device->control(0x0056)->diverted = true;
  EXPECT_EQ(test::failureMessage(session->clearDiversion(0x0056, {})),
            "Unexpected response from device: control 0x0056 is still diverted");
}

TEST_F(LogitechHIDPPSessionTest, NotificationsBecomeEvents) {
  // Table indexes follow this order after 0x0000 and 0x0001, so 0x1004 is at 3, 0x1B04 at 4 and
  // 0x1000 at 5. The raw reports below rely on 0x1B04 being at 4.
  device->setFeatures({0x0005, 0x1004, 0x1B04, 0x1000});
  device->unifiedBatteryCapabilities = {0x0F, 0x00};  // levels only
  connected();
  auto events = session->events();
  // Events are taken in order. If a report marked as ignored did produce an event, it would turn
  // up in the next expectation and fail it.
  const auto next = [&] { return test::await(events->next({})); };

  device->pressControls({0x00C3, 0x0053});
  EXPECT_EQ(next(), DriverEvent::divertedControlsDown({0x00C3, 0x0053}));
  // A report lists the controls that are down at that moment, so an empty one means that
  // everything was released.
  device->pressControls({});
  EXPECT_EQ(next(), DriverEvent::divertedControlsDown({}));
  device->send(hx("10 FF 04 10 FF FE 00"));  // raw movement of three bytes: ignored
  device->moveRaw(-2, 3);
  EXPECT_EQ(next(), DriverEvent::divertedMovement(-2, 3));

  device->notify(0x1004, 1, {0x32, 0x04, 0x00});                     // not an event function: ignored
  device->notify(0x1000, 0, {0xC8, 0x00, 0x00});                     // does not decode: ignored
  device->send(hx("11 FF FF 04 00 05 00000000000000000000000000"));  // an error report: ignored
  // The bytes say 50 percent, low and charging. The percent must be dropped here just as in a
  // requested reading, so the decoding depends on what probing found.
  device->notify(0x1004, 0, {0x32, 0x02, 0x01});
  const auto battery = next();
  ASSERT_TRUE(battery && battery->as<DriverEvent::Battery>());
  const auto& reading = battery->as<DriverEvent::Battery>()->reading;
  EXPECT_EQ(reading.percent, std::nullopt);  // the probe saw no state of charge
  EXPECT_EQ(reading.level, BatteryReading::CoarseLevel::low);
  EXPECT_EQ(reading.charging, BatteryReading::ChargingState::charging);

  interface->disconnect();
  // The loss of the transport is announced once, and then the stream ends.
  EXPECT_EQ(next(), DriverEvent::transportClosed());
  EXPECT_EQ(next(), std::nullopt);
}

// A control diverted by the session goes back to the device at disconnect with the flags it takes:
// this one cannot report movement, and the device refuses the movement bit for it.
TEST_F(LogitechHIDPPSessionTest, DisconnectHandsDivertedControlsBack) {
  connected();
  test::await(session->divert(0x00FD, true, {}));
  test::await(session->divert(0x0053, false, {}));
  // The control ignores the write, so divert() fails, yet the session has to remember it: once the
  // write is sent it cannot be sure of the control's state.
  device->control(0x0056)->ignoresWrites = true;
  EXPECT_TRUE(
      test::failure<DriverError>(session->divert(0x0056, false, {})));  // the write was sent all the same
  device->reportingWrites.clear();

  test::await(session->disconnect({}));
  // The controls are handed back in the order of their ids, not in the order they were diverted,
  // and the one whose diversion failed is among them. 0x00FD gets 0x22 because it reports
  // movement, the other two 0x0A because they can be diverted persistently.
  EXPECT_EQ(device->reportingWrites,
            (std::vector<Write>{{0x0053, 0x0A, 0x0000}, {0x0056, 0x0A, 0x0000}, {0x00FD, 0x22, 0x0000}}));
  EXPECT_FALSE(device->control(0x0053)->diverted);
  EXPECT_FALSE(device->control(0x00FD)->diverted || device->control(0x00FD)->rawXY);
  EXPECT_EQ(interface->openChannelCount(), 0);
  // A disconnect that was asked for ends the stream without a closing event, unlike a lost
  // transport.
  EXPECT_EQ(test::await(session->events()->next({})), std::nullopt);
  EXPECT_EQ(test::failure<DriverError>(session->refresh({})), DriverError::notConnected());
}

TEST_F(LogitechHIDPPSessionTest, DisconnectGivesUpOnAClearThatFailsAndSaysSo) {
  connected();
  test::await(session->divert(0x0053, false, {}));
  test::await(session->clearDiversion(0x0053, {}));  // verified: nothing left to hand back
  test::await(session->divert(0x0052, false, {}));
  test::await(session->divert(0x0056, false, {}));
  // Function 3 writes the reporting state. The single silent answer meets the first clear, which
  // is for 0x0052, the lower of the two ids left.
  device->misbehave(0x1B04, 3, {Misbehaviour::silent}, 1);
  device->reportingWrites.clear();

  // Installed after the preparations and before the disconnect, so the single warning expected
  // below comes from the disconnect.
  const WarningLog log;
  test::Started<void> closing(session->disconnect({}));
  test::drainEvents();
  EXPECT_FALSE(closing.done());
  // Well below the 2 s that other requests get: a silent device must not hold up the disconnect
  // for long.
  advance(700ms);
  ASSERT_TRUE(closing.done());
  // The clear that failed does not stop the next one. 0x0053 is missing because its diversion was
  // already cleared, and 0x0052 gets just 0x02, as it takes no persistent diversion.
  EXPECT_EQ(device->reportingWrites, (std::vector<Write>{{0x0052, 0x02, 0x0000}, {0x0056, 0x0A, 0x0000}}));
  EXPECT_TRUE(device->control(0x0052)->diverted);
  EXPECT_FALSE(device->control(0x0056)->diverted);
  const QStringList warnings = log.lines();
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings[0].contains("0x0052")) << warnings[0].toStdString();
  EXPECT_TRUE(warnings[0].contains("did not answer in time")) << warnings[0].toStdString();
  EXPECT_EQ(interface->openChannelCount(), 0);
}

// A device behind a receiver is addressed, and shown, by its slot.
TEST_F(LogitechHIDPPSessionTest, DeviceIndexIsTheReceiverSlot) {
  struct Case {
    std::optional<std::uint8_t> slot;
    const char* shown;
  };
  for (const Case& c : {Case{std::nullopt, "0xFF (direct)"}, Case{3, "0x03"}}) {
    SCOPED_TRACE(c.shown);
    resetDevice();
    // The simulated device has to answer at the same index as the session addresses: 3 for slot 3,
    // and 0xFF when there is no slot.
    device->deviceIndex = c.slot.value_or(0xFF);
    auto s = makeSession(mxVertical(c.slot));
    test::await(s->connect({}));
    EXPECT_EQ(s->deviceIndex(), device->deviceIndex);
    test::await(s->disconnect({}));
    const auto info = test::await(s->readDeviceInformation({}));  // still what probing stored
    EXPECT_EQ(info.items[1], (InfoItem{"Device index", c.shown}));
    EXPECT_EQ(info.modelName, "MX Vertical Advanced Ergonomic Mouse");
  }
}

TEST_F(LogitechHIDPPSessionTest, RefreshAndDisconnectInEveryState) {
  auto idle = makeSession();
  EXPECT_EQ(test::failure<DriverError>(idle->refresh({})), DriverError::notConnected());
  // Disconnecting a session that was not connected still uses it up: its event stream ends and the
  // connect tried below is refused.
  test::await(idle->disconnect({}));
  EXPECT_EQ(test::await(idle->events()->next({})), std::nullopt);
  EXPECT_TRUE(device->received.empty());
  EXPECT_EQ(test::failure<DriverError>(idle->connect({})), DriverError::notConnected());

  connected();
  test::await(session->refresh({}));
  // A refresh is a single ping, function 1 of 0x0000.
  EXPECT_EQ(device->requestCount(0x0000, 1), 1);
  EXPECT_TRUE(test::failure<DriverError>(session->connect({})));  // one connection per session
  // The refused second connect neither opens another channel nor closes the first one.
  EXPECT_EQ(interface->openChannelCount(), 1);

  // A disconnect while probing waits fails the probe and leaves nothing open.
  device->misbehave(0x0005, 0, {Misbehaviour::silent});
  auto probing = makeSession();
  test::Started<CapabilityHandles> connecting(probing->connect({}));
  test::drainEvents();
  // The device stays silent on 0x0005, so connecting is still probing here. No time is advanced:
  // the disconnect itself has to end the probe, by closing the channel under it.
  test::await(probing->disconnect({}));
  test::drainEvents();
  ASSERT_TRUE(connecting.done());
  EXPECT_EQ(test::expectError<TransportError>(connecting.error()), TransportError::channelClosed());
  EXPECT_EQ(interface->openChannelCount(), 1);  // the first session's
}

TEST_F(LogitechHIDPPSessionTest, SendsNothingToForbiddenFeatures) {
  // Connects without the helper, which would clear the record: the requests sent while probing
  // have to be checked too.
  session = makeSession();
  test::await(session->connect({}));
  test::await(session->readBattery({}));
  test::await(session->readFirmware({}));
  test::await(session->setDPI(800, {}));
  test::await(session->readControls({}));
  test::await(session->disconnect({}));
  // Counted after the disconnect, so its requests are included. The id is printed on failure
  // because the loop has no trace of its own.
  for (const auto id : HIDPP::forbiddenFeatureIDs) EXPECT_EQ(device->requestCount(id), 0) << id;
}

}  // namespace
}  // namespace zor
