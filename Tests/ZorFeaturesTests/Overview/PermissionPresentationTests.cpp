/*
 * Checks the permission banners, from the blocked requirements to their order, texts and buttons,
 * and then the loop that retries while a banner is shown. The banner tests are tables of plain
 * calls. The loop tests share RetryLoop, which runs runPermissionRetries on a TestClock and counts
 * the retries, so time passes when a test advances the clock. Such a test calls start first, then
 * advances the clock, cancels the task or drops the owner.
 */
#include <gtest/gtest.h>

#include <QObject>

#include "Support/TestClock.h"
#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/Overview/PermissionPresentation.h"
#include "ZorFeaturesTests/Overview/OverviewFixtures.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using test::homeDevice;
using Button = PermissionPresentation::Button;
using R = ConnectionRequirement;

TEST(PermissionBanners, OneBannerPerBlockedRequirementInRawValueOrder) {
  const auto mouse = homeDevice({.name = "MX Vertical"});
  const auto second = homeDevice({.name = "MX Anywhere"});
  const auto pair = homeDevice({.name = "WH-1000XM5", .deviceClass = DeviceClass::headphones});
  struct Case {
    const char* what;
    BlockedRequirements blocked;
    std::vector<R> order;
  };
  // The last two rows list Input Monitoring first and expect it last, so the order comes from the
  // requirement and not from how the blocked devices were gathered.
  const Case cases[] = {
      {"nobody waits", {}, {}},
      {"an empty list is no banner", {{R::bluetooth, {}}}, {}},
      {"Bluetooth before Input Monitoring",
       {{R::inputMonitoring, {mouse}}, {R::bluetooth, {pair}}},
       {R::bluetooth, R::inputMonitoring}},
      {"all three",
       {{R::inputMonitoring, {mouse}}, {R::deviceConnected, {second}}, {R::bluetooth, {pair}}},
       {R::bluetooth, R::deviceConnected, R::inputMonitoring}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(bannerOrder(c.blocked), c.order);
  }
  // Names are joined in the order given, without sorting: Vertical stays before Anywhere.
  EXPECT_EQ(bannerNames({mouse, second}), u"MX Vertical, MX Anywhere"_s);
  EXPECT_EQ(bannerNames({mouse}), u"MX Vertical"_s);
}

TEST(PermissionBanners, TextsStepsAndButtons) {
  struct Case {
    const char* what;
    R requirement;
    // Matters for Input Monitoring in this table: true adds the step about an older rule, making
    // three steps instead of two, and puts showInFinder between the other two buttons.
    bool adHoc;
    const char* title;
    std::vector<const char*> steps;
    std::vector<Button> buttons;
  };
  const Case cases[] = {
      {"Input Monitoring, signed",
       R::inputMonitoring,
       false,
       "Allow Input Monitoring to control MX Vertical, Lift",
       {"Install Zorvane's udev rule for device access (70-zorvane.rules).",
        "Reconnect the device, then use Quit & Reopen."},
       {Button::openSystemSettings, Button::quitAndReopen}},
      {"Input Monitoring, ad hoc",
       R::inputMonitoring,
       true,
       "Allow Input Monitoring to control MX Vertical, Lift",
       {"Install Zorvane's udev rule for device access (70-zorvane.rules).",
        "If an older 70-zorvane.rules is in /etc/udev/rules.d, it belongs to an earlier version: remove it.",
        "Install this copy's rule (Show in File Manager points to it), reconnect, then use Quit & Reopen."},
       {Button::openSystemSettings, Button::showInFinder, Button::quitAndReopen}},
      {"Bluetooth",
       R::bluetooth,
       true,
       "Allow Bluetooth to control MX Vertical, Lift",
       {},
       {Button::openSystemSettings, Button::askAgain}},
      // Not a permission: only the explanation, nothing to ask for.
      {"device connected", R::deviceConnected, false, "Connect MX Vertical, Lift", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto banner = PermissionPresentation::make(c.requirement, u"MX Vertical, Lift"_s, c.adHoc);
    EXPECT_EQ(banner.title, QString::fromUtf8(c.title));
    // The table holds UTF-8 character pointers, which would compare by address, so they become
    // QStrings first. Comparing whole vectors also checks the number and order of the steps.
    std::vector<QString> steps;
    for (const char* s : c.steps) steps.push_back(QString::fromUtf8(s));
    EXPECT_EQ(banner.steps, steps);
    EXPECT_EQ(banner.buttons, c.buttons);
    // Of the three requirements, Bluetooth alone asks the system, and its row is also the one with
    // askAgain.
    EXPECT_EQ(banner.asksSystem(), c.requirement == R::bluetooth);
  }
  EXPECT_EQ(PermissionPresentation::make(R::deviceConnected, u"X"_s, false).explanation,
            u"Connect it to this Mac to change its settings."_s);
  EXPECT_EQ(PermissionPresentation::make(R::bluetooth, u"X"_s, false).explanation,
            u"Needed to open the control channel of Bluetooth headphones and mice."_s);
}

TEST(PermissionBanners, FeedbackOnlyWhenNotGranted) {
  EXPECT_EQ(PermissionPresentation::feedback(PermissionStatus::granted), std::nullopt);
  // The three answers other than granted share one text; granted gives nullopt, so there is
  // nothing to show.
  for (auto answer :
       {PermissionStatus::denied, PermissionStatus::notDetermined, PermissionStatus::notApplicable}) {
    EXPECT_EQ(PermissionPresentation::feedback(answer),
              u"Linux does not ask for this. The Bluetooth settings are open: switch it on."_s);
  }
}

// ---- The retry loop ----------------------------------------------------------------------------

Task<void> countRetry(std::shared_ptr<int> count) {
  // The pointer is a by-value parameter, so the coroutine frame holds its own share of the counter
  // and a late retry cannot write to freed memory.
  ++*count;
  co_return;
}

// Holds what the loop needs for one test. Members are destroyed in reverse order, so the task
// handle goes before the owner and the clock that its coroutine uses; keep task last.
struct RetryLoop {
  TestClock clock;
  std::unique_ptr<QObject> owner = std::make_unique<QObject>();
  std::shared_ptr<int> retries = std::make_shared<int>(0);
  TaskHandle task;

  void start() {
    // Captures this for the clock and the owner, so a RetryLoop must stay where it is once
    // started. The retry callback takes a copy of the shared counter instead.
    task = spawn([this](std::stop_token t) {
      return runPermissionRetries(
          clock, owner.get(), [count = retries] { return countRetry(count); }, t);
    });
  }
};

TEST(PermissionRetryLoop, RetriesEveryTwoSecondsWhileShown) {
  RetryLoop loop;
  loop.start();
  EXPECT_EQ(*loop.retries, 0) << "the first retry waits for the interval";
  // Stops one millisecond short of the interval, so the next step of 1 ms lands on exactly 2000 ms
  // and shows that the retry comes neither early nor late.
  loop.clock.advance(1999ms);
  EXPECT_EQ(*loop.retries, 0);
  loop.clock.advance(1ms);
  EXPECT_EQ(*loop.retries, 1);
  // From 2 s to 8 s the retries fall at 4, 6 and 8 s, so the count goes from 1 to 4 even though
  // the clock moves in a single call.
  loop.clock.advance(6s);
  EXPECT_EQ(*loop.retries, 4);
  EXPECT_FALSE(loop.task.isFinished());
  loop.task.cancel();
  loop.clock.advance(0s);
}

TEST(PermissionRetryLoop, CancelledDuringItsSleepItEndsWithoutAnotherRetry) {
  RetryLoop loop;
  loop.start();
  loop.clock.advance(2s);
  ASSERT_EQ(*loop.retries, 1);
  // The clock now stands at 3 s, halfway to the retry due at 4 s.
  loop.clock.advance(1s);
  loop.task.cancel();  // the banner goes away mid-sleep
  // Advancing by zero lets the cancelled task finish without reaching the next interval. The later
  // 10 s would cover several retries if the loop were still alive.
  loop.clock.advance(0s);
  EXPECT_TRUE(loop.task.isFinished());
  loop.clock.advance(10s);
  EXPECT_EQ(*loop.retries, 1);
}

TEST(PermissionRetryLoop, EndsWhenItsOwnerIsGone) {
  RetryLoop loop;
  loop.start();
  loop.clock.advance(2s);
  // The task is not cancelled here: the missing owner alone must end the loop. The next 10 s span
  // five intervals, yet the count stays at 1.
  loop.owner.reset();
  loop.clock.advance(10s);
  EXPECT_EQ(*loop.retries, 1);
  EXPECT_TRUE(loop.task.isFinished());
}

}  // namespace
}  // namespace zor
