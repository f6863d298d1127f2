// Capability operations: admission, the timed run, what a success and a failure leave on the device
// and on the bus, and the failure texts.

#include <gtest/gtest.h>

#include <stdexcept>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/ManagerHarness.h"
#include "ZorCore/Drivers/DriverError.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::ManagerHarness;

// A mouse that offers DPI, listed and connected.
struct Fixture {
  Fixture() : driver(test::fakeDriver("fake.mouse", {0xB020})) {
    driver->script().offered = {DeviceCapability::dpiConfiguration};
    h = std::make_unique<ManagerHarness>(std::vector{driver});
    h->start();
    h->listHID({test::usbDevice("usb:1", "Mouse")});
    device = h->device("usb:1");
    // Drops what listing and connecting put on the bus, so takeEvents() in a test returns only
    // what its own operation caused.
    h->takeEvents();
  }

  // Goes through read(), whose success clears the last error but leaves no event and no new
  // lastUpdated(). The token is the caller's; the lambda gets its own token `t` from the manager
  // and hands that one to the driver.
  Task<DPIState> readDPI(QString description = QStringLiteral("Read DPI"), std::stop_token token = {}) {
    return h->manager->read(
        std::move(description), device,
        [](CapabilityHandles handles, std::stop_token t) { return handles.dpi->readDPI(std::move(t)); },
        std::move(token));
  }
  Task<DPIState> setDPI(std::int64_t dpi) {
    // The `true` asks for a settingApplied event on success. Failures are published whatever the
    // flag says: FailureTexts passes false and still expects its event.
    return h->manager->perform(QStringLiteral("set DPI"), device, true,
                               [dpi](CapabilityHandles handles, std::stop_token t) {
                                 return handles.dpi->setDPI(dpi, std::move(t));
                               });
  }
  // The driver hands out its last session even after the manager has dropped it, which is how a
  // test can release a held call after a disconnection.
  std::shared_ptr<test::FakeSession> session() const { return h->lastSession(driver); }

  std::shared_ptr<test::FakeDriver> driver;
  std::unique_ptr<ManagerHarness> h;
  std::shared_ptr<ManagedDevice> device;
};

// The unreachable co_return makes this a coroutine, so the error ends up in the returned task
// instead of escaping from the call. `error` is taken by value and so lives in the coroutine's own
// frame.
Task<int> throwing(std::exception_ptr error) {
  std::rethrow_exception(error);
  co_return 0;
}

// Drops the DPIState to get a Task<void>, for the form of perform() that has no result. The
// capability is passed by value, so the suspended coroutine owns a share of it.
Task<void> writeDPI(std::shared_ptr<DPICapability> dpi, std::int64_t value, std::stop_token token) {
  co_await dpi->setDPI(value, std::move(token));
}

TEST(DeviceManagerPerform, OnlyAReadyDeviceRunsTheOperation) {
  const std::vector<DriverStatus> statuses{
      DriverStatus::idle(), DriverStatus::connecting(), DriverStatus::failed(QStringLiteral("gone")),
      DriverStatus::waitingForPermission(ConnectionRequirement::bluetooth), DriverStatus::noDriver()};
  for (const auto& status : statuses) {
    SCOPED_TRACE(status.displayName().toStdString());
    Fixture f;
    // The fixture has already connected the device. The status is overwritten directly, so
    // admission has to be decided by the status the device shows at the time of the call.
    f.device->setStatus(status);
    f.device->setLastError(QStringLiteral("earlier"));
    bool ran = false;
    test::Started<int> call(f.h->manager->perform(QStringLiteral("Set DPI"), f.device, true,
                                                  [&ran](CapabilityHandles, std::stop_token) {
                                                    ran = true;
                                                    // Only gives the lambda its Task<int> return type.
                                                    // It must not run, since a null exception_ptr may
                                                    // not be rethrown.
                                                    return throwing(nullptr);
                                                  }));
    f.h->settle();
    ASSERT_TRUE(call.done());
    EXPECT_EQ(test::expectError<DriverError>(call.error()), DriverError::notConnected());
    EXPECT_FALSE(ran);
    // A refused operation is not a failed one: only the caller hears of it. The same notConnected
    // error thrown by a running operation is recorded and published, as FailureTexts shows.
    EXPECT_EQ(f.device->lastError(), QStringLiteral("earlier"));
    EXPECT_TRUE(f.h->takeEvents().empty());
  }
}

TEST(DeviceManagerPerform, ASuccessClearsTheLastErrorAndOnlyALoggedOneLeavesATrace) {
  Fixture f;
  const auto connectedAt = f.device->lastUpdated();
  // Moves the clock away from the connection time; otherwise an update of lastUpdated() could not
  // be told from none.
  f.h->advance(1min);

  f.device->setLastError(QStringLiteral("earlier"));
  EXPECT_EQ(test::await(f.readDPI()).current, 1000);
  EXPECT_EQ(f.device->lastError(), std::nullopt);
  EXPECT_EQ(f.device->lastUpdated(), connectedAt);
  EXPECT_TRUE(f.h->takeEvents().empty());

  // Set again because the read has just cleared it, so the write has something of its own to
  // clear.
  f.device->setLastError(QStringLiteral("earlier"));
  EXPECT_EQ(test::await(f.setDPI(1600)).current, 1600);
  EXPECT_EQ(f.device->lastError(), std::nullopt);
  EXPECT_EQ(f.device->lastUpdated(), f.h->clock.now());
  // The summary is the description as given, not upper-cased.
  EXPECT_EQ(f.h->takeEvents(), std::vector{ZorEvent::settingApplied(
                                   DeviceID("usb:1"), QStringLiteral("Mouse"), QStringLiteral("set DPI"))});

  // An operation without a result.
  test::await(f.h->manager->perform(
      QStringLiteral("Write profile"), f.device, true,
      [](CapabilityHandles handles, std::stop_token t) { return writeDPI(handles.dpi, 800, std::move(t)); }));
  EXPECT_EQ(f.session()->calls().back(), QStringLiteral("setDPI"));
  EXPECT_EQ(f.h->takeEvents().size(), 1u);
}

// The device keeps the bare message, while the event puts the description in front as a heading.
// "set DPI" failing with "Value not supported by the device: DPI 9" is published as "Set DPI:
// Value not supported by the device: DPI 9".
TEST(DeviceManagerPerform, FailureTexts) {
  struct Case {
    const char* description;
    std::exception_ptr error;
    const char* lastError;
    const char* failure;
  };
  // Takes any type, so the table can also hold an int. That one does not derive from
  // std::exception and has no message to show, hence "Unknown error".
  const auto e = [](auto error) { return std::make_exception_ptr(error); };
  const std::vector<Case> cases{
      {"Read DPI", e(DriverError::notConnected()), "The driver is not connected to the device.",
       "Read DPI: The driver is not connected to the device."},
      {"set DPI", e(DriverError::valueOutOfRange("DPI 9")), "Value not supported by the device: DPI 9",
       "Set DPI: Value not supported by the device: DPI 9"},
      // The message quotes the description: no heading. Quoted in another case: a heading.
      {"rename", e(std::runtime_error("rename failed")), "rename failed", "rename failed"},
      {"Rename", e(std::runtime_error("rename failed")), "rename failed", "Rename: rename failed"},
      // The first character as the reader sees it, upper-cased without regard to the locale.
      {"\u00FCber", e(DriverError::notConnected()), "The driver is not connected to the device.",
       "\u00DCber: The driver is not connected to the device."},
      {"e\u0301cho", e(std::runtime_error("x")), "x", "E\u0301cho: x"},
      {"Read DPI", e(42), "Unknown error", "Read DPI: Unknown error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    Fixture f;
    test::Started<int> call(f.h->manager->perform(
        QString::fromUtf8(c.description), f.device, false,
        [error = c.error](CapabilityHandles, std::stop_token) { return throwing(error); }));
    f.h->settle();
    ASSERT_TRUE(call.done());
    // Two exception_ptrs are equal only if they refer to the same exception object, so an error
    // that was wrapped or built anew would not pass.
    EXPECT_EQ(call.error(), c.error) << "the same error is thrown on";
    EXPECT_EQ(f.device->lastError(), QString::fromUtf8(c.lastError));
    EXPECT_EQ(f.h->takeEvents(), std::vector{ZorEvent::failure(DeviceID("usb:1"), QStringLiteral("Mouse"),
                                                               QString::fromUtf8(c.failure))});
    EXPECT_TRUE(f.device->status().isReady()) << "a failed operation leaves the session alone";
  }
}

TEST(DeviceManagerPerform, TimeoutAndCancellation) {
  Fixture f;
  // A held call waits in the session until release(), so here only the clock or a stop request can
  // end the operation.
  f.driver->script().held = {"readDPI"};

  test::Started<DPIState> late(f.readDPI(QStringLiteral("read DPI")));
  // The limit is ten seconds and takes effect exactly on it: 9,999 ms is still pending, one more
  // millisecond ends the call.
  f.h->advance(9'999ms);
  EXPECT_FALSE(late.done());
  f.h->advance(1ms);
  ASSERT_TRUE(late.done());
  // The text already quotes "read DPI", so the event carries no heading and equals the last error.
  const QString timeout = QStringLiteral("The device did not answer in time (read DPI).");
  EXPECT_EQ(test::expectError<DriverError>(late.error()), DriverError::timeout(QStringLiteral("read DPI")));
  EXPECT_EQ(f.device->lastError(), timeout);
  EXPECT_EQ(f.h->takeEvents(),
            std::vector{ZorEvent::failure(DeviceID("usb:1"), QStringLiteral("Mouse"), timeout)});
  // The device answers after all: nobody hears of it.
  f.session()->release("readDPI");
  f.h->settle();
  EXPECT_EQ(f.device->lastError(), timeout);
  EXPECT_TRUE(f.h->takeEvents().empty());

  // The caller gives up (its page was left): the caller hears of it, the device record and the
  // activity log do not, so the last error stays what it was.
  std::stop_source caller;
  // release() let go only the call that was waiting; the script still holds readDPI, so this one
  // waits too.
  test::Started<DPIState> cancelled(f.readDPI(QStringLiteral("Read DPI"), caller.get_token()));
  // Lets the operation get under way, so that the stop reaches it while it runs. The `early` case
  // below covers a stop made before the call.
  f.h->settle();
  caller.request_stop();
  f.h->settle();
  ASSERT_TRUE(cancelled.done());
  test::expectError<CancellationError>(cancelled.error());
  EXPECT_EQ(f.device->lastError(), timeout);
  EXPECT_TRUE(f.h->takeEvents().empty());

  // Given up before it began: not started, nothing recorded either.
  std::stop_source early;
  early.request_stop();
  test::Started<DPIState> never(f.readDPI(QStringLiteral("Read DPI"), early.get_token()));
  f.h->settle();
  ASSERT_TRUE(never.done());
  test::expectError<CancellationError>(never.error());
  EXPECT_EQ(f.device->lastError(), timeout);
  EXPECT_TRUE(f.h->takeEvents().empty());
}

// The handles are taken once; what happens to the device meanwhile does not stop the outcome from
// being recorded, and the operation that ends last decides the last error.
TEST(DeviceManagerPerform, OverlappingOperationsAndADisconnectionMeanwhile) {
  Fixture f;
  f.driver->script().held = {"setDPI"};
  // The session will reject 9999, but not before the held call is released. Until then the write
  // counts as running.
  test::Started<DPIState> change(f.setDPI(9999));
  f.h->settle();
  // Affects later calls only; the write already waiting stays held until release().
  f.driver->script().held = {};
  EXPECT_EQ(test::await(f.readDPI()).current, 1000);
  EXPECT_EQ(f.device->lastError(), std::nullopt);

  test::await(f.h->manager->disconnect(f.device));
  f.session()->release("setDPI");
  f.h->settle();
  ASSERT_TRUE(change.done());
  test::expectError<DriverError>(change.error());
  // The read cleared the last error while the write was pending. The write ends last, so its
  // message stays, although its session is gone by then.
  EXPECT_EQ(f.device->lastError(), QStringLiteral("Value not supported by the device: DPI 9999"));
  // The write's failure has to be the single event: neither the unlogged read nor the
  // disconnection adds one.
  EXPECT_EQ(f.h->takeEvents().size(), 1u);
}

}  // namespace
}  // namespace zor
