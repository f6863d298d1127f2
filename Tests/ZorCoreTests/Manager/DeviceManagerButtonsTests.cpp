// Button assignments and remaps: what each operation sends to the device, what it stores and when,
// the per-application refusal, whole configurations, the re-application after a connection, and one
// turn at a time per device.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/LogCapture.h"
#include "Support/ManagerHarness.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Support/Log.h"
#include "ZorCoreTests/Manager/ButtonFixture.h"

namespace zor {
namespace {

using test::copyAction;
using Fixture = test::ButtonFixture;
using test::gestures;
using test::key;
using test::ManagerHarness;
using test::outcomes;
using test::pasteAction;

// The tests compare the whole message, so a change of wording in the manager has to be repeated
// here.
const QString refusal = QStringLiteral(
    "This button does another button's function inside the mouse. Set it back to its own function before "
    "giving it per-app actions.");

// Follows one assignment through its order: own function back, diversion, and only then the
// settings. The diversion is held halfway so that the state in between can be checked.
TEST(DeviceManagerButtons, AGlobalAssignmentRestoresTheOwnFunctionDivertsAndStoresAfterwards) {
  Fixture f([](ManagerHarness& h, test::FakeScript& s) {
    h.settings.setButtonRemaps({{key, {{0x53, 0x52}}}});
    // The device and the settings agree that 0x53 acts as 0x52, so connecting has nothing to send
    // and the list of changes starts empty.
    s.controls[1].remappedTo = 0x52;
  });
  ASSERT_EQ(f.changes(), QStringList());  // the device already did what was stored
  // Holding the diversion stops the operation after the remap was undone and before anything is
  // stored.
  f.driver->script().held = {QStringLiteral("divert")};

  test::Started<ProgrammableControl> call(
      f.h->manager->setButtonAssignment(copyAction(), f.onDevice(0x53), f.device));
  f.h->settle();
  // Nothing is stored while the device works.
  EXPECT_EQ(f.stored().assignments, ButtonAssignments());
  // The old remap is still stored although the device has already dropped it. If the diversion
  // failed now, the settings would remain as they were.
  EXPECT_EQ(f.stored().remaps, (std::map<std::uint16_t, std::uint16_t>{{0x53, 0x52}}));
  f.session()->release(QStringLiteral("divert"));
  f.h->settle();

  ASSERT_TRUE(call.done());
  EXPECT_EQ(call.value()->isDiverted, true);
  EXPECT_EQ(call.value()->remappedTo, std::nullopt);
  // A control gets its own function back by being remapped to itself, which is why the first
  // request names 0x0053 twice.
  EXPECT_EQ(f.changes(), QStringList({"remap 0x0053 0x0053", "divert 0x0053"}));
  EXPECT_EQ(f.stored().assignments, (ButtonAssignments{{0x53, copyAction()}}));
  // With its last remap gone, the device's whole entry disappears instead of staying behind empty.
  EXPECT_FALSE(f.h->settings.buttonRemaps().contains(key));
  EXPECT_EQ(outcomes(f.h->takeEvents()), QStringList({"Back handled by Zorvane"}));
}

TEST(DeviceManagerButtons, ClearingTheLastAssignmentHandsTheControlBackAndLeavesNoEntry) {
  Fixture f([](ManagerHarness& h, test::FakeScript&) {
    h.settings.setButtonAssignments({{key, {{0x53, copyAction()}}}});
  });
  // Drops the events of the connection, so that the check at the end sees only those of the
  // operation.
  f.h->takeEvents();
  const auto result = f.finish(f.h->manager->setButtonAssignment(std::nullopt, f.onDevice(0x53), f.device));

  EXPECT_EQ(result.isDiverted, false);
  // The first request comes from the connection, which diverts what is stored. The second is the
  // clearing under test.
  EXPECT_EQ(f.changes(), QStringList({"divert 0x0053", "clearDiversion 0x0053"}));
  EXPECT_FALSE(f.h->settings.buttonAssignments().contains(key));
  EXPECT_EQ(outcomes(f.h->takeEvents()), QStringList({"Back handed back to the mouse"}));
}

TEST(DeviceManagerButtons, RawMovementIsAskedForOnlyForGesturesOnControlsThatReportIt) {
  // Raw movement needs both conditions. 0xC3 can report it but does not need to for a copy, and
  // 0x53 has gestures but cannot report it, so both are diverted without rawXY.
  const struct {
    std::uint16_t control;
    ButtonAssignment assignment;
    const char* sent;
  } cases[] = {
      {0xC3, gestures(), "divert 0x00C3 rawXY"},
      {0x53, gestures(), "divert 0x0053"},
      {0xC3, copyAction(), "divert 0x00C3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    Fixture f;
    f.finish(f.h->manager->setButtonAssignment(c.assignment, f.onDevice(c.control), f.device));
    EXPECT_EQ(f.changes(), QStringList({c.sent}));
  }
}

TEST(DeviceManagerButtons, AFailedOperationStoresNothing) {
  Fixture f([](ManagerHarness& h, test::FakeScript&) {
    h.settings.setButtonRemaps({{key, {{0x56, 0x52}}}});
    h.settings.setAppButtonAssignments({{key, {{QStringLiteral("app.a"), {{0x53, copyAction()}}}}}});
  });
  const auto before = f.stored();
  // The failures are set only now because the connection itself has to succeed with a remap of
  // 0x56 and a diversion of 0x53.
  f.driver->script().failures[QStringLiteral("divert")] =
      std::make_exception_ptr(DriverError::deviceError(5, QStringLiteral("divert")));
  f.driver->script().failures[QStringLiteral("remap")] =
      std::make_exception_ptr(DriverError::deviceError(5, QStringLiteral("remap")));
  f.driver->script().failures[QStringLiteral("clearDiversion")] =
      std::make_exception_ptr(DriverError::deviceError(5, QStringLiteral("clearDiversion")));

  // Each lambda is a coroutine whose captures live in the lambda object, not in the running task.
  // Keeping them in this vector makes sure they outlive the calls started in the loop, and nothing
  // is sent before an operation's turn comes.
  const std::vector<std::function<Task<void>()>> operations{
      [&]() -> Task<void> {
        co_await f.h->manager->setButtonAssignment(pasteAction(), f.onDevice(0x56), f.device);
      },
      [&]() -> Task<void> {
        co_await f.h->manager->setButtonAssignment(pasteAction(), f.onDevice(0x56), QStringLiteral("app.b"),
                                                   f.device);
      },
      [&]() -> Task<void> {
        co_await f.h->manager->removeButtonApp(QStringLiteral("app.a"), f.driver->script().controls,
                                               f.device);
      },
      [&]() -> Task<void> {
        co_await f.h->manager->remapButton(f.onDevice(0x53), f.onDevice(0x52), f.device);
      },
  };
  for (std::size_t i = 0; i < operations.size(); ++i) {
    SCOPED_TRACE(i);
    test::Started<void> call(operations[i]());
    f.h->settle();
    ASSERT_TRUE(call.done());
    EXPECT_TRUE(test::expectError<DriverError>(call.error()));
    // The check runs after every operation, so each one also starts from the same stored state as
    // the first.
    EXPECT_EQ(f.stored(), before);
  }
}

TEST(DeviceManagerButtons, WithoutButtonSettingsTheOperationFailsInsidePerform) {
  // The second argument takes the button settings away from the device.
  Fixture f({}, false);
  test::Started<ProgrammableControl> call(
      f.h->manager->setButtonAssignment(copyAction(), test::control(0x53, "Back"), f.device));
  f.h->settle();
  ASSERT_TRUE(call.done());
  // This error turns up in three places: with the caller, as the device's last error and as a
  // failed event. A refused per-application assignment, by contrast, reaches only the caller.
  EXPECT_EQ(test::expectError<DriverError>(call.error()), DriverError::noButtons());
  EXPECT_EQ(f.device->lastError(), QStringLiteral("This device does not offer button settings."));
  EXPECT_EQ(outcomes(f.h->takeEvents()),
            QStringList({"failed: Back handled by Zorvane: This device does not offer button settings."}));
  EXPECT_TRUE(f.stored().isDefault());
}

// Diverting the control ends its remap inside the mouse, so the function it had must be kept
// another way. 0x53 acted as 0x52, the middle button, and a middle click is therefore stored as
// its global assignment, for use outside app.a.
TEST(DeviceManagerButtons, AnAppAssignmentKeepsTheRemappedClickEverywhereElse) {
  Fixture f([](ManagerHarness& h, test::FakeScript& s) {
    h.settings.setButtonRemaps({{key, {{0x53, 0x52}}}});
    s.controls[1].remappedTo = 0x52;
  });
  f.finish(
      f.h->manager->setButtonAssignment(copyAction(), f.onDevice(0x53), QStringLiteral("app.a"), f.device));

  EXPECT_EQ(f.changes(), QStringList({"remap 0x0053 0x0053", "divert 0x0053"}));
  const auto stored = f.stored();
  EXPECT_EQ(stored.assignments,
            (ButtonAssignments{{0x53, ButtonAssignment::action(ButtonAction::click(MouseClick::middle))}}));
  EXPECT_EQ(stored.appAssignments,
            (PerAppButtonAssignments{{QStringLiteral("app.a"), {{0x53, copyAction()}}}}));
  // The remap must go, or the next connection would restore it on a control that has to be
  // diverted.
  EXPECT_TRUE(stored.remaps.empty());
}

TEST(DeviceManagerButtons, AnAppAssignmentOnAControlDoingAFunctionWithoutAClickIsRefused) {
  // None of these targets has a click that could stand in for the remap in other applications. The
  // last case shows that clearing an assignment is refused in the same way as setting one.
  const struct {
    std::uint16_t target;
    std::optional<ButtonAssignment> assignment;
  } cases[] = {{0x54, copyAction()}, {0x55, copyAction()}, {0xC3, copyAction()}, {0x54, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    Fixture f([](ManagerHarness& h, test::FakeScript&) {
      h.settings.setAppButtonAssignments({{key, {{QStringLiteral("app.a"), {{0x53, pasteAction()}}}}}});
    });
    f.h->takeEvents();
    const auto before = f.stored();
    // Counts all calls, not just changes, to show that the refusal does not even read from the
    // device.
    const auto calls = f.session()->calls().size();
    // The record is a copy, so the remap set on it never reaches the simulated device. The refusal
    // is decided from the record the caller passes in.
    auto record = f.onDevice(0x53);
    record.remappedTo = c.target;

    test::Started<ProgrammableControl> call(
        f.h->manager->setButtonAssignment(c.assignment, record, QStringLiteral("app.a"), f.device));
    f.h->settle();
    ASSERT_TRUE(call.done());
    EXPECT_EQ(test::expectError<DriverError>(call.error()), DriverError::unsupported(refusal));
    EXPECT_EQ(f.session()->calls().size(), calls);
    EXPECT_EQ(f.stored(), before);
    // The refusal comes before the operation proper begins, so neither the device's last error nor
    // the events mention it.
    EXPECT_EQ(f.device->lastError(), std::nullopt);
    EXPECT_TRUE(f.h->takeEvents().empty());
  }
}

TEST(DeviceManagerButtons, AnAppAssignmentOnARemappedControlWithAGlobalOneLeavesTheGlobalOne) {
  Fixture f([](ManagerHarness& h, test::FakeScript&) {
    h.settings.setButtonAssignments({{key, {{0x53, pasteAction()}}}});
  });
  auto record = f.onDevice(0x53);
  // 0x54 has no click and would normally be refused. Here the global paste already says what the
  // control does in other applications, so there is no function to preserve and the assignment
  // goes through.
  record.remappedTo = 0x54;
  f.finish(f.h->manager->setButtonAssignment(copyAction(), record, QStringLiteral("app.a"), f.device));
  EXPECT_EQ(f.stored().assignments, (ButtonAssignments{{0x53, pasteAction()}}));

  // Clearing the application's only assignment keeps it listed.
  f.finish(
      f.h->manager->setButtonAssignment(std::nullopt, f.onDevice(0x53), QStringLiteral("app.a"), f.device));
  EXPECT_EQ(f.stored().appAssignments, (PerAppButtonAssignments{{QStringLiteral("app.a"), {}}}));
}

TEST(DeviceManagerButtons, AddingAnApplicationListsItOnce) {
  Fixture f;
  int changes = 0;
  // Counts how often the settings report a change. The second addition must not write the same
  // list again.
  QObject::connect(&f.h->settings, &ZorSettings::changed, [&changes] { ++changes; });
  f.h->manager->addButtonApp(QStringLiteral("app.a"), f.device);
  f.h->manager->addButtonApp(QStringLiteral("app.a"), f.device);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(f.stored().appAssignments, (PerAppButtonAssignments{{QStringLiteral("app.a"), {}}}));
  // An application without assignments gives no reason to divert a control.
  EXPECT_TRUE(f.session()->calls().filter(QStringLiteral("divert")).isEmpty());
}

TEST(DeviceManagerButtons, RemovingAnApplicationDivertsAgainWhatIsAssignedElsewhere) {
  Fixture f([](ManagerHarness& h, test::FakeScript&) {
    h.settings.setButtonAssignments({{key, {{0x52, pasteAction()}}}});
    h.settings.setAppButtonAssignments(
        {{key,
          {{QStringLiteral("app.a"), {{0x52, copyAction()}, {0x53, copyAction()}, {0x56, copyAction()}}},
           {QStringLiteral("app.b"), {{0x56, pasteAction()}}}}}});
  });
  // Not listed: nothing happens.
  f.finish(f.h->manager->removeButtonApp(QStringLiteral("app.c"), f.driver->script().controls, f.device));
  // These three are the diversions of 0x52, 0x53 and 0x56 from the connection. The unlisted
  // application added nothing.
  EXPECT_EQ(f.changes().size(), 3);

  const auto readBefore = f.changes().size();
  f.finish(f.h->manager->removeButtonApp(QStringLiteral("app.a"), f.driver->script().controls, f.device));
  // Each control of the removed application is decided by what is left. 0x52 still has its global
  // assignment and 0x56 the one in app.b, so both are diverted again, while nothing is left for
  // 0x53 and it goes back to the mouse.
  EXPECT_EQ(f.changes().mid(readBefore),
            QStringList({"divert 0x0052", "clearDiversion 0x0053", "divert 0x0056"}));
  EXPECT_EQ(f.stored().appAssignments,
            (PerAppButtonAssignments{{QStringLiteral("app.b"), {{0x56, pasteAction()}}}}));

  f.finish(f.h->manager->removeButtonApp(QStringLiteral("app.b"), f.driver->script().controls, f.device));
  // Removing the last application also removes the device's entry, unlike clearing an
  // application's last assignment, which leaves the application listed.
  EXPECT_FALSE(f.h->settings.appButtonAssignments().contains(key));
}

TEST(DeviceManagerButtons, RemappingAHandledControlHandsItBackFirstAndDropsItsAssignments) {
  Fixture f([](ManagerHarness& h, test::FakeScript&) {
    h.settings.setButtonAssignments({{key, {{0x53, pasteAction()}, {0x56, pasteAction()}}}});
    h.settings.setAppButtonAssignments({{key, {{QStringLiteral("app.a"), {{0x53, copyAction()}}}}}});
  });
  // Marks where the requests of the connection end, so that mid() below leaves only those of the
  // remap.
  const auto connected = f.changes().size();
  f.h->takeEvents();
  const auto result = f.finish(f.h->manager->remapButton(f.onDevice(0x53), f.onDevice(0x52), f.device));

  EXPECT_EQ(result.remappedTo, 0x52);
  // The diversion has to end first, since a diverted control reports to the application instead of
  // doing its function in the mouse.
  EXPECT_EQ(f.changes().mid(connected), QStringList({"clearDiversion 0x0053", "remap 0x0053 0x0052"}));
  const auto stored = f.stored();
  EXPECT_EQ(stored.assignments, (ButtonAssignments{{0x56, pasteAction()}}));
  // The application stays listed with no assignments, and the global assignment of 0x56 is
  // untouched.
  EXPECT_EQ(stored.appAssignments, (PerAppButtonAssignments{{QStringLiteral("app.a"), {}}}));
  EXPECT_EQ(stored.remaps, (std::map<std::uint16_t, std::uint16_t>{{0x53, 0x52}}));

  // Back to its own function.
  f.finish(f.h->manager->remapButton(f.onDevice(0x53), f.onDevice(0x53), f.device));
  // A remap of a control to itself is not stored. It deletes the remap, and the empty entry with
  // it.
  EXPECT_FALSE(f.h->settings.buttonRemaps().contains(key));
  EXPECT_EQ(outcomes(f.h->takeEvents()), QStringList({"Back now acts as Middle", "Back: default function"}));
}

TEST(DeviceManagerButtons, HandingBackOnRequestChangesNoMap) {
  Fixture f([](ManagerHarness& h, test::FakeScript&) {
    h.settings.setButtonAssignments({{key, {{0x53, copyAction()}}}});
  });
  f.h->takeEvents();
  const auto before = f.stored();
  const auto result = f.finish(f.h->manager->clearButtonDiversion(f.onDevice(0x53), f.device));
  EXPECT_EQ(result.isDiverted, false);
  // Only the device changes. The assignment is still stored, so a later connection would divert
  // the control again.
  EXPECT_EQ(f.stored(), before);
  EXPECT_EQ(outcomes(f.h->takeEvents()), QStringList({"Back handed back to the mouse"}));
}

TEST(DeviceManagerButtons, ApplyingTheStoredConfigurationDoesNothing) {
  Fixture f([](ManagerHarness& h, test::FakeScript&) {
    h.settings.setButtonAssignments({{key, {{0x53, copyAction()}}}});
  });
  // A configuration equal to the stored one must cause no call to the device and no change signal,
  // so both are counted from here.
  const auto calls = f.session()->calls().size();
  int changes = 0;
  QObject::connect(&f.h->settings, &ZorSettings::changed, [&changes] { ++changes; });
  f.finish(f.h->manager->applyButtonConfiguration(f.stored(), f.device));
  EXPECT_EQ(f.session()->calls().size(), calls);
  EXPECT_EQ(changes, 0);
}

// Unlike the single operations, this one stores before it talks to the device, so a failure
// halfway leaves the new configuration in the settings.
TEST(DeviceManagerButtons, ApplyingAConfigurationStoresFirstThenBringsEveryChangedControlInLine) {
  Fixture f([](ManagerHarness& h, test::FakeScript& s) {
    h.settings.setButtonAssignments({{key, {{0x52, copyAction()}}}});
    h.settings.setButtonRemaps({{key, {{0x56, 0x52}}}});
    // Forward already does what is stored, so the connection only has to divert 0x52.
    s.controls[2].remappedTo = 0x52;
  });
  const auto connected = f.changes().size();
  f.h->takeEvents();
  ButtonConfiguration given;
  given.remaps = {{0x53, 0x52}};
  given.assignments = {{0xC3, gestures()}};
  given.appAssignments = {{QStringLiteral("app.a"), {}}};
  // Set after the connection, which needs a working diversion for 0x52.
  f.driver->script().failures[QStringLiteral("divert")] =
      std::make_exception_ptr(DriverError::deviceError(5, QStringLiteral("divert")));

  test::Started<void> call(f.h->manager->applyButtonConfiguration(given, f.device));
  f.h->settle();
  ASSERT_TRUE(call.done());
  EXPECT_TRUE(test::expectError<DriverError>(call.error()));
  // 0x52 handed back, 0x53 remapped, 0x56 given its own function back and handed back, then the
  // diversion of 0xC3 fails: what was asked for stays stored.
  EXPECT_EQ(f.changes().mid(connected), QStringList({"clearDiversion 0x0052", "remap 0x0053 0x0052",
                                                     "remap 0x0056 0x0056", "clearDiversion 0x0056"}));
  EXPECT_EQ(f.stored(), given);
  // Four requests succeeded but only three events report success, because giving 0x56 its own
  // function and handing it back count as one step. The failed diversion follows as the fourth
  // event.
  EXPECT_EQ(
      outcomes(f.h->takeEvents()),
      QStringList(
          {"Middle handed back to the mouse", "Back now acts as Middle", "Forward handed back to the mouse",
           "failed: Gesture handled by Zorvane: " + DriverError::deviceError(5, "divert").message()}));
}

// A profile that both remaps and assigns a control used to store both. The next connection then
// remapped the control (dropping its assignments) and diverted it again from the maps read before,
// which undid the remap: the button did nothing until the connection after that.
TEST(DeviceManagerButtons, AConfiguredRemapWinsOverAnAssignmentOfTheSameControl) {
  Fixture f;
  ButtonConfiguration given;
  given.remaps = {{0x53, 0x52}};
  // 0x53 is remapped above and also assigned here and in app.a, while 0x56 is only assigned. The
  // remap must remove both assignments of 0x53 and leave 0x56 alone.
  given.assignments = {{0x53, copyAction()}, {0x56, pasteAction()}};
  given.appAssignments = {{QStringLiteral("app.a"), {{0x53, pasteAction()}}}};
  f.finish(f.h->manager->applyButtonConfiguration(given, f.device));

  ButtonConfiguration expected = given;
  expected.assignments = {{0x56, pasteAction()}};
  // app.a loses its only assignment but stays in the list.
  expected.appAssignments = {{QStringLiteral("app.a"), {}}};
  EXPECT_EQ(f.stored(), expected);
  EXPECT_EQ(f.onDevice(0x53).remappedTo, 0x52);
  EXPECT_EQ(f.onDevice(0x53).isDiverted, false);

  // The mouse forgets its remaps while away; the next connection restores this one and nothing else.
  f.finish(f.h->manager->disconnect(f.device));
  // onDevice() gives access to the simulated device's own record, so this changes what the next
  // connection will read.
  f.onDevice(0x53).remappedTo.reset();
  f.finish(f.h->manager->connect(f.device));
  // The list covers the new connection only. There is no diversion of 0x53 in it, since none of
  // its assignments were stored.
  EXPECT_EQ(f.changes(), QStringList({"remap 0x0053 0x0052", "divert 0x0056"}));
  EXPECT_EQ(f.onDevice(0x53).remappedTo, 0x52);
  EXPECT_EQ(f.onDevice(0x53).isDiverted, false);
  EXPECT_EQ(f.stored(), expected);
}

TEST(DeviceManagerButtons, AConnectionRestoresRemapsAndThenDiversionsInControlOrder) {
  Fixture f([](ManagerHarness& h, test::FakeScript& s) {
    // The stored maps are ordered by control, so listing 0x56 first here does not make it come
    // first.
    h.settings.setButtonRemaps({{key, {{0x56, 0x52}, {0x53, 0x52}}}});
    h.settings.setButtonAssignments({{key, {{0xC3, gestures()}}}});
    h.settings.setAppButtonAssignments({{key, {{QStringLiteral("app.a"), {{0x52, copyAction()}}}}}});
    s.controls[2].remappedTo = 0x52;  // Forward already does what is stored
  });
  EXPECT_EQ(f.session()->calls().filter(QStringLiteral("readControls")).size(), 1);
  // 0x56 is skipped because the device already has its remap. Of the diversions, 0x52 is needed
  // for one application only and 0xC3 asks for movement because it carries gestures.
  EXPECT_EQ(f.changes(), QStringList({"remap 0x0053 0x0052", "divert 0x0052", "divert 0x00C3 rawXY"}));
  EXPECT_TRUE(f.device->status().isReady());
}

TEST(DeviceManagerButtons, ReapplicationStopsAtTheFirstFailureWithOneLogLine) {
  // The capture has to exist before the fixture, because the connection made while building it is
  // what writes the line.
  test::LogCapture log("app.zorvane.device-manager", QtCriticalMsg);
  const auto error = DriverError::deviceError(5, QStringLiteral("remap"));
  Fixture f([&error](ManagerHarness& h, test::FakeScript& s) {
    h.settings.setButtonRemaps({{key, {{0x53, 0x52}, {0x56, 0x52}}}});
    h.settings.setButtonAssignments({{key, {{0xC3, gestures()}}}});
    // Set inside the callback so that the failure is already in place when the connection restores
    // the remaps.
    s.failures[QStringLiteral("remap")] = std::make_exception_ptr(error);
  });
  // A single attempt is recorded. Neither the second remap nor the diversion of 0xC3 is tried
  // after the failure.
  EXPECT_EQ(f.session()->calls().filter(QRegularExpression("remap|divert")), QStringList({"remap"}));
  EXPECT_EQ(log.lines(), QStringList({"Re-applying button functions failed: " + error.message()}));
  // The device remains usable although its buttons could not be restored.
  EXPECT_TRUE(f.device->status().isReady());
}

TEST(DeviceManagerButtons, ReapplicationWithoutButtonSettingsOnTheDeviceReadsNothing) {
  test::LogCapture log("app.zorvane.device-manager", QtCriticalMsg);
  Fixture f(
      [](ManagerHarness& h, test::FakeScript&) {
        h.settings.setButtonRemaps({{key, {{0x53, 0x52}}}});
      },
      false);
  // A remap is stored, yet the controls are not read and nothing is logged: a device without
  // button settings is not an error here.
  EXPECT_TRUE(f.session()->calls().filter(QStringLiteral("readControls")).isEmpty());
  EXPECT_TRUE(log.lines().isEmpty());
}

// The re-application on connect takes the maps before it reads the controls; a change the user makes
// meanwhile used to be overtaken by it, leaving the control diverted with nothing assigned.
TEST(DeviceManagerButtons, AChangeDuringTheReapplicationWaitsForIt) {
  Fixture f([](ManagerHarness& h, test::FakeScript& s) {
    h.settings.setButtonAssignments({{key, {{0xC3, gestures()}}}});
    // Stops the re-application after it has taken the stored maps and before it sends anything,
    // which is the moment the change has to arrive.
    s.held = {QStringLiteral("readControls")};
  });
  // The device counts as ready before its buttons are restored, so a user can already make changes
  // at this point.
  ASSERT_TRUE(f.device->status().isReady());
  ASSERT_EQ(f.session()->waiting(QStringLiteral("readControls")), 1);
  // Later reads may pass freely. The one already waiting still needs the release below.
  f.driver->script().held.clear();

  test::Started<ProgrammableControl> change(
      f.h->manager->setButtonAssignment(std::nullopt, f.onDevice(0xC3), f.device));
  f.h->settle();
  // The change has been started but must send nothing while the re-application has its turn.
  EXPECT_TRUE(f.changes().isEmpty());
  f.session()->release(QStringLiteral("readControls"));
  f.h->settle();

  ASSERT_TRUE(change.done());
  // The order is what matters. With the diversion last, 0xC3 would stay diverted although its
  // assignment is gone.
  EXPECT_EQ(f.changes(), QStringList({"divert 0x00C3 rawXY", "clearDiversion 0x00C3"}));
  EXPECT_EQ(f.onDevice(0xC3).isDiverted, false);
  EXPECT_TRUE(f.stored().isDefault());
}

}  // namespace
}  // namespace zor
