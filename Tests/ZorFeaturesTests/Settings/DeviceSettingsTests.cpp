/*
 * Checks the settings page for battery polling, alerts and history, first the bare step arithmetic
 * and then the widgets over a model harness. A click on a stepper or switch goes into the shared
 * settings store, and the row shows the value from there. Several tests change the store or the
 * model after the page is built, to see that it follows. The range of each setting is defined once
 * in DeviceSettings and limits both the value and the stepper's buttons.
 */
#include <gtest/gtest.h>

#include "Support/ZorFeatures/ModelHarness.h"
#include "ZorFeatures/Settings/DeviceSettings.h"
#include "ZorFeatures/Shell/InterfaceLanguage.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;

TEST(Stepper, StepsStayWithinTheBounds) {
  struct Case {
    Stepper::Bounds bounds;
    std::int64_t value;
    int direction;
    // Whether the button for this direction is enabled, checked apart from the value a step would
    // give.
    bool can;
    std::int64_t next;
  };
  // Polling runs from 1 to 60 and history from 1 to 365. The threshold runs from 5 to 50 in steps
  // of 5, so 20 is followed by 25.
  const Stepper::Bounds poll = DeviceSettings::pollBounds;
  const Stepper::Bounds threshold = DeviceSettings::thresholdBounds;
  const Stepper::Bounds history = DeviceSettings::historyBounds;
  // At a bound, no step is possible and the next value is the current one. From 1000 a step down
  // lands on 50, not 995. A step up from there is not possible, yet the next value is still 50, so
  // the result is within the bounds in either case.
  const Case cases[] = {
      {poll, 1, -1, false, 1},
      {poll, 1, +1, true, 2},
      {poll, 60, +1, false, 60},
      {threshold, 5, -1, false, 5},
      {threshold, 20, +1, true, 25},
      {threshold, 50, +1, false, 50},
      {history, 365, +1, false, 365},
      {history, 1, -1, false, 1},
      // A value from outside the bounds comes inside with the first step.
      {threshold, 1000, -1, true, 50},
      {threshold, 1000, +1, false, 50},
      {poll, 0, +1, true, 1},
  };
  for (const Case& c : cases) {
    // The value and direction are added to the failure text, because the line number is the same
    // for every case.
    EXPECT_EQ(Stepper::canStep(c.value, c.direction, c.bounds), c.can) << c.value << " " << c.direction;
    EXPECT_EQ(Stepper::next(c.value, c.direction, c.bounds), c.next) << c.value << " " << c.direction;
  }
  EXPECT_EQ(DeviceSettings::pollText(1), u"1 min"_s);
  EXPECT_EQ(DeviceSettings::thresholdText(50), u"50%"_s);
  EXPECT_EQ(DeviceSettings::historyText(365), u"365 days"_s);
}

TEST(DeviceSettings, SteppersWriteTheStoreAndStopAtTheirBounds) {
  const InterfaceLanguage english(u"en"_s);  // its plural forms
  test::ModelHarness h;
  ZorSettings& settings = h.devices.settings;
  // One step below the upper bound, so a single click reaches 60 and has to disable the button.
  settings.setBatteryPollMinutes(59);
  DeviceSettings page(h.model);
  EXPECT_EQ(page.pollRow()->valueView()->text(), u"59 min"_s);
  page.pollRow()->stepper()->incrementButton()->click();
  EXPECT_EQ(settings.batteryPollMinutes(), 60);
  EXPECT_EQ(page.pollRow()->valueView()->text(), u"60 min"_s);
  EXPECT_FALSE(page.pollRow()->stepper()->incrementButton()->isEnabled());

  page.thresholdRow()->stepper()->decrementButton()->click();
  // The threshold starts at 20 and goes down by its step of 5.
  EXPECT_EQ(settings.lowBatteryThreshold(), 15);
  EXPECT_EQ(page.thresholdRow()->valueView()->text(), u"15%"_s);
  // Changed in the store behind the page's back. The click has to start from this 2 to arrive at
  // 1, which also brings the singular "1 day" and the lower bound.
  settings.setBatteryHistoryDays(2);
  page.historyRow()->stepper()->decrementButton()->click();
  EXPECT_EQ(page.historyRow()->valueView()->text(), u"1 day"_s);
  EXPECT_FALSE(page.historyRow()->stepper()->decrementButton()->isEnabled());
}

TEST(DeviceSettings, AlertsAskForPermissionWhenTurnedOnAndGateTheThreshold) {
  test::ModelHarness h;
  ZorSettings& settings = h.devices.settings;
  DeviceSettings page(h.model);
  QAbstractButton* alerts = page.alertsRow()->toggle();
  // Counts the recorded calls anew each time it is used, so the numbers below are totals since the
  // start of the test.
  const auto requests = [&] { return h.services.calls.count(u"requestNotificationAuthorization"_s); };

  // Alerts are on in untouched settings, so the first click turns them off, and that asks for no
  // permission.
  alerts->click();  // off
  h.devices.settle();
  EXPECT_FALSE(settings.notificationsEnabled());
  EXPECT_EQ(requests(), 0);
  EXPECT_FALSE(page.thresholdRow()->stepper()->isEnabled());
  // The threshold is locked while alerts are off, but its value is kept and still shown.
  EXPECT_EQ(page.thresholdRow()->valueView()->text(), u"20%"_s);

  // Has to be set before the click, since turning alerts on sends the request.
  h.services.notificationsGranted = false;
  alerts->click();  // on: one request, and the switch stays on whatever the answer
  h.devices.settle();
  EXPECT_EQ(requests(), 1);
  EXPECT_TRUE(settings.notificationsEnabled());
  EXPECT_TRUE(alerts->isChecked());
  EXPECT_TRUE(page.thresholdRow()->stepper()->isEnabled());
  // Off and on again: only the second of these clicks asks, so the total goes from 1 to 2.
  alerts->click();
  alerts->click();
  h.devices.settle();
  EXPECT_EQ(requests(), 2);
}

TEST(DeviceSettings, WarningOnlyWhileTheDatabaseIsUnavailable) {
  test::ModelHarness h;
  DeviceSettings page(h.model);
  EXPECT_TRUE(page.volatileWarning()->isHidden());
  // The page already exists, so the warning has to appear through the model's change and not only
  // on construction.
  h.model.setIsPersistenceVolatile(true);
  EXPECT_FALSE(page.volatileWarning()->isHidden());
  EXPECT_EQ(page.volatileWarning()->textView()->text(),
            u"Database unavailable: data is kept in memory only."_s);
  h.model.setIsPersistenceVolatile(false);
  EXPECT_TRUE(page.volatileWarning()->isHidden());
}

}  // namespace
}  // namespace zor
