/*
 * Follows a spawned task through its TaskHandle: stopping it, waiting for its end, and logging the
 * error it fails with. The first test drives a bare State by hand to count waiters, while the
 * others spawn real tasks on the system clock or a test clock.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/TestClock.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Support/TaskHandle.h"

using namespace std::chrono_literals;

namespace zor {
namespace {

Task<void> sleepUntilStopped(Clock& clock, std::stop_token token) {
  co_await clock.sleep(1h, token);
}

Task<void> failAfter(Clock& clock, std::stop_token token) {
  co_await clock.sleep(1s, token);
  throw DriverError::deviceError(5, "battery reading");
}

TEST(TaskHandle, StoppedWaitsForTheEndAreTakenOut) {
  // No task stands behind this state, so the handle counts as finished only when the test says so.
  auto state = std::make_shared<TaskHandle::State>();
  TaskHandle handle(state);
  // Repeated so that waiters left behind by a stop would add up and show in the count below.
  for (int i = 0; i < 50; ++i) {
    std::stop_source stop;
    test::Started<void> wait(handle.finished(stop.get_token()));
    stop.request_stop();
    test::drainEvents();
    ASSERT_TRUE(wait.done());
    EXPECT_TRUE(test::expectError<CancellationError>(wait.error()));
  }
  EXPECT_EQ(state->waiterCount(), 0u);
  test::Started<void> last(handle.finished());
  EXPECT_EQ(state->waiterCount(), 1u);
  state->markFinished();
  test::drainEvents();
  EXPECT_TRUE(last.done());
  EXPECT_FALSE(last.error());
}

Task<void> waitForStop(std::stop_token token) {
  while (!token.stop_requested()) co_await SystemClock::shared().sleep(std::chrono::hours(1), token);
}
TEST(TaskHandle, CancelStopsTheTaskAndFinishedCompletes) {
  auto handle = spawn([](std::stop_token t) { return waitForStop(t); });
  EXPECT_FALSE(handle.isFinished());
  handle.cancel();
  test::await(handle.finished());
  EXPECT_TRUE(handle.isFinished());
  EXPECT_TRUE(handle.isCancelled());
}

// A Qt message handler is a plain function pointer, so its lambda cannot capture the list and
// reaches it through this global.
QStringList* capturedWarnings = nullptr;

TEST(TaskHandle, ASpawnedTasksErrorIsLogged) {
  QStringList warnings;
  capturedWarnings = &warnings;
  const auto previous =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg) capturedWarnings->append(text);
      });
  TestClock clock;
  auto failing = spawn([&clock](std::stop_token t) { return failAfter(clock, t); });
  auto stopped = spawn([&clock](std::stop_token t) { return sleepUntilStopped(clock, t); });
  stopped.cancel();
  // Reaches the 1s failure but is far from the other task's hour, which ends by its cancellation
  // alone.
  clock.advance(1s);
  // Restored before the checks, while the list the handler writes to still exists.
  qInstallMessageHandler(previous);
  EXPECT_TRUE(failing.isFinished());
  EXPECT_TRUE(stopped.isFinished());
  // Comparing the whole list also proves that the cancelled task logged nothing.
  EXPECT_EQ(warnings,
            QStringList{"Task in spawned task failed: The device rejected battery reading (error 5)."});
}

}  // namespace
}  // namespace zor
