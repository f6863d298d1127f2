// The fake session stands in for real ones in the device-manager tests; these pin the session
// contract it has to keep.

#include <gtest/gtest.h>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/FakeDriver.h"
#include "ZorCore/Drivers/DriverError.h"

namespace zor {
namespace {

using test::await;

TEST(FakeSession, ConnectOffersScriptedHandlesAndDisconnectFinishesEvents) {
  test::FakeDriver driver(test::FakeDriver::descriptorFor("fake.mouse"));
  driver.script().offered = {DeviceCapability::dpiConfiguration, DeviceCapability::batteryMonitoring};
  auto session = driver.makeSession(test::fakeDevice(), nullptr);
  ASSERT_EQ(driver.sessions().size(), 1u);

  // Before connect has succeeded there is nothing to refresh, so the call throws instead of
  // answering with an empty set of handles.
  EXPECT_THROW(await(session->refresh({})), DriverError);
  const auto handles = await(session->connect({}));
  // connectionStatus is not in the script: the session adds it to the two scripted capabilities by
  // itself, so a test that compares the whole set must expect it.
  EXPECT_EQ(handles.available(), (std::set<DeviceCapability>{DeviceCapability::connectionStatus,
                                                             DeviceCapability::batteryMonitoring,
                                                             DeviceCapability::dpiConfiguration}));
  EXPECT_EQ(await(handles.dpi->setDPI(1600, {})).current, 1600);
  EXPECT_EQ(await(handles.dpi->readDPI({})).current, 1600);
  // 1600 was accepted and read back above, while 1625 is refused, so the fake checks a value
  // before it keeps it. `refused` is tested first because it is dereferenced in the same
  // expression.
  const auto refused = test::expectError<DriverError>([&] { await(handles.dpi->setDPI(1625, {})); });
  EXPECT_TRUE(refused && refused->as<DriverError::ValueOutOfRange>());

  // The message is emitted before the disconnect and read after it. Disconnecting ends the stream
  // but must not throw away what is buffered, so the first next gives the message and the second
  // gives nullopt, the end of the stream.
  driver.sessions()[0]->emitEvent(DriverEvent::message("hello"));
  await(session->disconnect({}));
  auto events = session->events();
  EXPECT_EQ(await(events->next({})), DriverEvent::message("hello"));
  EXPECT_EQ(await(events->next({})), std::nullopt);
}

// Every read answers with the scripted state, not only the first.
TEST(FakeSession, ReadsLeaveTheScriptAsItWas) {
  test::FakeScript script;
  script.firmware = {{"Application", "1.0"}};
  script.dpi = DPIState{800, 800, DPISupport::list({800, 1600})};
  ProgrammableControl back;
  back.controlID = 0x53;
  back.name = "Back";
  back.isDivertable = true;
  script.controls = {back};
  script.deviceInformation.items = {{"Serial", "1"}};
  // The script is copied here, not moved as in the tests below, because the loop compares the
  // answers with it.
  auto session = test::makeFakeSession(script);
  // One round would not notice a read that moves its answer out of the script; the second would
  // then find empty strings and lists.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(await(session->readFirmware({})), script.firmware);
    EXPECT_EQ(await(session->readDPI({})), script.dpi);
    EXPECT_EQ(await(session->readDeviceInformation({})), script.deviceInformation);
    // divert answers with a control as well, so it falls under the same rule, and readControls
    // must still find the name after it.
    EXPECT_EQ(await(session->divert(0x53, false, {})).name, "Back");
    EXPECT_EQ(await(session->readControls({}))[0].name, "Back");
  }
}

TEST(FakeSession, ScriptedFailuresAndHeldOperations) {
  test::FakeScript script;
  // Failures and holds are keyed by the operation's name, the same string that waiting, release
  // and calls use.
  script.failures["readBattery"] = std::make_exception_ptr(DriverError::timeout("battery"));
  script.held = {"readDPI"};
  auto session = test::makeFakeSession(std::move(script));

  EXPECT_THROW(await(session->readBattery({})), DriverError);

  std::stop_source stop;
  // Both reads wait under one name, but the second has a default stop token that can never be
  // triggered, so the stop request below can end the first alone.
  test::Started<DPIState> stopped(session->readDPI(stop.get_token()));
  test::Started<DPIState> released(session->readDPI({}));
  test::drainEvents();
  EXPECT_FALSE(stopped.done());
  EXPECT_EQ(session->waiting("readDPI"), 2);

  stop.request_stop();
  test::drainEvents();
  ASSERT_TRUE(stopped.done());
  EXPECT_TRUE(test::expectError<CancellationError>(stopped.error()));
  EXPECT_FALSE(released.done());
  EXPECT_EQ(session->waiting("readDPI"), 1);

  session->release("readDPI");
  test::drainEvents();
  ASSERT_TRUE(released.done());
  EXPECT_FALSE(released.error());
  // The log records attempts, not successes: the failed, the cancelled and the released call each
  // leave an entry.
  EXPECT_EQ(session->calls(), (QStringList{"readBattery", "readDPI", "readDPI"}));
}

// A timed-out operation is stopped and never waited for: its caller may drop the session first.
TEST(FakeSession, AHeldOperationOutlivesTheLastReferenceToItsSession) {
  test::FakeScript script;
  script.held = {"readDPI", "readBattery"};
  script.battery = BatteryReading(50, std::nullopt, BatteryReading::ChargingState::discharging,
                                  BatteryReading::Source::operatingSystem(),
                                  BatteryReading::Precision::percentage, QDateTime::currentDateTimeUtc());
  auto session = test::makeFakeSession(std::move(script));

  std::stop_source stop;
  test::Started<DPIState> stopped(session->readDPI(stop.get_token()));
  test::Started<BatteryReading> released(session->readBattery({}));
  test::drainEvents();
  // release needs a session to be called on, so `last` holds it for that one step. No events are
  // processed between the release and last.reset(), so what the reads still have to do through the
  // event loop happens after the test has let go of the session.
  auto last = session;
  session.reset();
  last->release("readBattery");
  last.reset();
  stop.request_stop();
  test::drainEvents();

  ASSERT_TRUE(stopped.done());
  EXPECT_TRUE(test::expectError<CancellationError>(stopped.error()));
  ASSERT_TRUE(released.done());
  EXPECT_FALSE(released.error());
}

}  // namespace
}  // namespace zor
