// The buttons page's model against a mouse behind a real device manager: which controls it offers,
// every write with its message and re-read, progress of overlapping writes, the application list.

#include <gtest/gtest.h>

#include "Support/Async.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorFeaturesTests/Capabilities/ButtonsFixture.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using test::ButtonsFixture;

// Stored assignments are kept per device under this key, so a test looks here to see what a write
// left behind.
const QString key = ButtonsFixture::key;

// Keeps the order of the list, so a comparison against expected ids checks the order of the rows
// as well as their selection.
std::vector<std::uint16_t> ids(const std::vector<ProgrammableControl>& controls) {
  std::vector<std::uint16_t> result;
  for (const auto& c : controls) result.push_back(c.controlID);
  return result;
}

ButtonAssignment copyAction() {
  return ButtonAssignment::action(ButtonAction::system(SystemAction::copy));
}

// The three added controls each miss the list for another reason: nothing about them can be
// changed, there is no group to take a function from, or they are virtual. Middle stays in the
// list for all apps because it can still be remapped, and leaves it in an app, where only
// diversion counts.
TEST(ButtonsPanelModel, OffersOnlyControlsTheUserMayChangeAndInAnAppOnlyDivertableOnes) {
  ButtonsFixture f;
  // A reference into the driver's script: the edits and additions below have to come before
  // load(), which reads the controls from there.
  auto& s = f.driver->script().controls;
  s[1].isDivertable = false;  // Middle: reprogrammable only
  auto fixed = test::mouseControl(0x54, "Fixed");
  fixed.isReprogrammable = false;
  fixed.isDivertable = false;
  auto lonely = test::mouseControl(0x55, "Lonely");  // reprogrammable, but no group it may take
  lonely.isDivertable = false;
  lonely.groupMask = 0;
  auto hidden = test::mouseControl(0xD0, "Virtual");
  hidden.isVirtual = true;
  s.push_back(fixed);
  s.push_back(lonely);
  s.push_back(hidden);
  auto panel = f.panel();
  // Before the first read the list is absent rather than empty, so "not read yet" can be told from
  // "read, nothing there".
  EXPECT_EQ(panel->controls(), std::nullopt);
  f.finish(panel->load());

  ASSERT_TRUE(panel->controls());
  // The fixture's five controls plus the three added here. The read keeps them all; the selection
  // happens in rows().
  EXPECT_EQ(panel->controls()->size(), 8u);
  EXPECT_EQ(ids(panel->rows()), (std::vector<std::uint16_t>{0x52, 0x53, 0x56, 0xC3}));
  // No second load: the rows of another scope come from the controls already read.
  panel->setScope(u"org.example.Browser"_s);
  EXPECT_EQ(ids(panel->rows()), (std::vector<std::uint16_t>{0x53, 0x56, 0xC3}));
}

// Each choice of a row's menu goes through apply() together with the control as the mouse reports
// it at that moment, which is why onDevice() is asked again after a write.
TEST(ButtonsPanelModel, MenuChoicesBecomeTheirOperations) {
  ButtonsFixture f;
  auto panel = f.panel();
  f.finish(panel->load());
  const auto back = f.onDevice(0x53);
  f.finish(panel->apply(ButtonChoice::native(0x52), back));
  EXPECT_EQ(f.onDevice(0x53).remappedTo, 0x52);
  // The control handed in still reports its remap to 0x52 from the step above. In the scope of all
  // apps the action is accepted all the same.
  f.finish(panel->apply(ButtonChoice::action(ButtonAction::nothing()), f.onDevice(0x53)));
  EXPECT_EQ(f.settings().buttonAssignments().at(key).at(0x53),
            ButtonAssignment::action(ButtonAction::nothing()));
  f.finish(panel->apply(ButtonChoice::gestures(), f.onDevice(0x53)));
  EXPECT_TRUE(f.settings().buttonAssignments().at(key).at(0x53).usesGestures());
  // The row handles these itself.
  const QStringList before = f.session()->buttonChanges();
  // Comparing the session's list of changes before and after shows that neither choice reaches the
  // mouse, which a look at the settings alone would not prove.
  f.finish(panel->apply(ButtonChoice::recordShortcut(), f.onDevice(0x53)));
  f.finish(panel->apply(ButtonChoice::chooseApp(), f.onDevice(0x53)));
  EXPECT_EQ(f.session()->buttonChanges(), before);
  // Back was the device's only entry, so inheriting again removes the whole key and not just the
  // control under it.
  f.finish(panel->apply(ButtonChoice::inherit(), f.onDevice(0x53)));
  EXPECT_FALSE(f.settings().buttonAssignments().contains(key));
}

// Covers both kinds of failure: a device without button settings, where there is nothing to show,
// and a failed second read, where the controls of the first one must stay on the page.
TEST(ButtonsPanelModel, AFailedReadShowsTheMessageAndKeepsWhatWasRead) {
  {
    ButtonsFixture f(false);
    auto panel = f.panel();
    f.finish(panel->load());
    EXPECT_EQ(panel->controls(), std::nullopt);
    EXPECT_EQ(panel->error(), u"This device does not offer button settings."_s);
  }
  ButtonsFixture f;
  auto panel = f.panel();
  f.finish(panel->load());
  // Failures are looked up by the name of the call, so each readControls from here on throws this
  // error until the map is cleared.
  f.driver->script().failures[u"readControls"_s] =
      std::make_exception_ptr(DriverError::unsupported(u"The mouse did not answer."_s));
  f.finish(panel->load());
  EXPECT_EQ(panel->controls()->size(), 5u);
  // Checks for the driver's words inside the message and leaves open what text surrounds them.
  EXPECT_TRUE(panel->error()->contains(u"The mouse did not answer."_s)) << panel->error()->toStdString();
  f.driver->script().failures.clear();
  // A read that succeeds takes the old error away. The test of a failed write further down depends
  // on this rule having an exception.
  f.finish(panel->load());
  EXPECT_EQ(panel->error(), std::nullopt);
}

// Follows one button through assigning and clearing, then a second one that an application still
// uses. The confirmation differs in each case because it tells what became of the button, not just
// that a write succeeded.
TEST(ButtonsPanelModel, GlobalWritesConfirmReReadAndAskForAccessOnlyForAnAction) {
  ButtonsFixture f;
  // With the permission missing, a write that needs it has a reason to ask, so the counter below
  // can tell the two kinds of write apart.
  f.performer->allowed = false;
  auto panel = f.panel();
  f.finish(panel->load());

  f.finish(panel->assign(copyAction(), f.onDevice(0x53)));
  EXPECT_EQ(panel->confirmation(), u"Back is now handled by Zorvane. Confirmed by the mouse."_s);
  EXPECT_EQ(f.performer->accessRequests, 1);
  // What the rows show comes from the read after the write.
  EXPECT_EQ(panel->controls()->at(2).isDiverted, true);
  // Index 2 is Back: the list keeps the order of the driver's script, where Middle is at 1.
  EXPECT_EQ(panel->rowInputs(panel->controls()->at(2)).assignment, copyAction());
  EXPECT_TRUE(panel->takesOverAnything());

  f.finish(panel->assign(std::nullopt, f.onDevice(0x53)));
  EXPECT_EQ(panel->confirmation(), u"Back is handled by the mouse again. Confirmed by the mouse."_s);
  // Still 1 although access is still denied: handing a button back to the mouse needs no
  // permission, so it must not bring up the request again.
  EXPECT_EQ(f.performer->accessRequests, 1);
  EXPECT_EQ(panel->controls()->at(2).isDiverted, false);

  // Still given an action by an application: it stays diverted there.
  f.settings().setAppButtonAssignments({{key, {{u"org.example.Editor"_s, {{0x56, copyAction()}}}}}});
  // Forward has no action for all apps, but Editor's entry needs it diverted. The message
  // therefore names the exception and does not claim that the mouse handles the button again.
  f.finish(panel->assign(std::nullopt, f.onDevice(0x56)));
  EXPECT_EQ(panel->confirmation(),
            u"Forward acts as itself in all apps, except the ones with their own action."_s);
}

// The messages name controls by what was read from the mouse, so a remap can be confirmed only for
// a target that is in the list.
TEST(ButtonsPanelModel, RemapsConfirmWhatTheMouseReportsAndAnUnknownTargetChangesNothing) {
  ButtonsFixture f;
  auto panel = f.panel();
  f.finish(panel->load());
  // Taken before any write and used again at the end, where the control's state plays no part
  // because the target is unknown.
  const auto back = f.onDevice(0x53);

  f.finish(panel->remap(0x52, back));
  EXPECT_EQ(panel->confirmation(), u"Back now acts as Middle Button. Confirmed by the mouse."_s);
  EXPECT_EQ(panel->controls()->at(2).remappedTo, 0x52);
  // The label for "no action of its own" follows the remap: with 0x53 sent to 0x52 it reads
  // "Middle Button" instead of "Back".
  EXPECT_EQ(panel->inheritedLabel(panel->controls()->at(2)), u"Middle Button"_s);

  // A control's own id as the target means undoing the remap, and the confirmation says so instead
  // of "Back now acts as Back".
  f.finish(panel->remap(0x53, f.onDevice(0x53)));
  EXPECT_EQ(panel->confirmation(), u"Back is back to its own function. Confirmed by the mouse."_s);

  const QStringList before = f.session()->buttonChanges();
  // No control has the id 0x99. The call ends before anything is sent and before the messages are
  // touched, so the confirmation of the previous write is still there.
  f.finish(panel->remap(0x99, back));
  EXPECT_EQ(f.session()->buttonChanges(), before);
  EXPECT_EQ(panel->confirmation(), u"Back is back to its own function. Confirmed by the mouse."_s);
}

// A button that gestures take over would lose its plain click, so a tap performs one. Back (0x53)
// taps as back; the gesture button (0xC3) has no click of its own and gets the middle click.
TEST(ButtonsPanelModel, GesturesTapTheControlsOwnClickOrTheMiddleClick) {
  const struct {
    std::uint16_t control;
    MouseClick tap;
  } cases[] = {{0x53, MouseClick::back}, {0xC3, MouseClick::middle}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    // A new fixture per case, so the gestures given to the first control are not in the settings
    // when the second is checked.
    ButtonsFixture f;
    auto panel = f.panel();
    f.finish(panel->load());
    f.finish(panel->giveGestures(f.onDevice(c.control)));
    EXPECT_EQ(f.settings().buttonAssignments().at(key).at(c.control),
              ButtonAssignment::defaultGestures(ButtonAction::click(c.tap)));
  }
}

// With an application as the scope, assign() writes to that application's entry and leaves the
// choice for all apps alone. The second half provokes a refusal by the device manager and checks
// that it reaches the page as an error.
TEST(ButtonsPanelModel, AppScopeWritesNameTheAppAndShowTheManagersRefusal) {
  ButtonsFixture f;
  auto panel = f.panel();
  f.finish(panel->load());
  // Adding an application also makes it the scope, so the writes that follow need no setScope().
  panel->addApp(f.apps.info(u"org.example.Browser"_s));
  EXPECT_EQ(panel->scope(), u"org.example.Browser"_s);

  f.finish(panel->assign(copyAction(), f.onDevice(0x53)));
  EXPECT_EQ(panel->confirmation(), u"Back has its own action in Browser."_s);
  EXPECT_EQ(panel->rowInputs(f.onDevice(0x53)).assignment, copyAction());
  // Even with an action of its own in Browser, the row still knows what the button falls back to
  // there: its own function, "Back".
  EXPECT_EQ(panel->rowInputs(f.onDevice(0x53)).inherited, u"Back"_s);
  f.finish(panel->assign(std::nullopt, f.onDevice(0x53)));
  EXPECT_EQ(panel->confirmation(), u"Back follows the choice for all apps in Browser."_s);

  // The back button does the gesture button's function, which has no click of its own.
  panel->setScope(std::nullopt);
  f.finish(panel->remap(0xC3, f.onDevice(0x53)));
  panel->setScope(u"org.example.Browser"_s);
  // The control comes from the panel's own list, which the re-read after the remap has brought up
  // to date, so it carries the remap to 0xC3 that causes the refusal.
  f.finish(panel->assign(copyAction(), panel->controls()->at(2)));
  EXPECT_EQ(panel->confirmation(), std::nullopt);
  EXPECT_EQ(panel->error(),
            u"This button does another button's function inside the mouse. Set it back to its own "
            u"function before giving it per-app actions."_s);
  // A refused write has to remove its progress entry too, otherwise the row would show progress
  // for good.
  EXPECT_FALSE(panel->isWriting(0x53));
}

// Each write is followed by a read, and a successful read clears the error. Here only divert
// fails, so the read after it succeeds and would wipe out the refusal if the write did not keep
// its message.
TEST(ButtonsPanelModel, AnErrorOutlivesTheReReadAfterItsWrite) {
  ButtonsFixture f;
  auto panel = f.panel();
  f.finish(panel->load());
  f.driver->script().failures[u"divert"_s] =
      std::make_exception_ptr(DriverError::unsupported(u"Diversion refused."_s));
  f.finish(panel->assign(copyAction(), f.onDevice(0x53)));
  EXPECT_EQ(panel->confirmation(), std::nullopt);
  ASSERT_TRUE(panel->error());
  EXPECT_TRUE(panel->error()->contains(u"Diversion refused."_s));
  // The stored assignment must not claim an action that the mouse refused.
  EXPECT_FALSE(f.settings().buttonAssignments().contains(key));
}

// A separate flag for removing an application, and one entry per write under way: a control with id
// 0 shows no progress while an application goes, and a write that ends does not end the progress of
// another one still running.
TEST(ButtonsPanelModel, OverlappingWritesKeepTheirOwnProgress) {
  ButtonsFixture f;
  // Id 0 is an ordinary control here, so no code may use it to mean "no control".
  f.driver->script().controls.push_back(test::mouseControl(0x00, "Zero"));
  auto panel = f.panel();
  f.finish(panel->load());
  // A held call waits inside the fake session until release() lets it go, which keeps a write
  // under way for as long as the test needs.
  f.driver->script().held = {u"divert"_s};

  // Started runs the write without waiting for its end. finish() would not return here, because
  // the diversion is held.
  test::Started<void> back(panel->assign(copyAction(), f.onDevice(0x53)));
  test::Started<void> forward(panel->assign(copyAction(), f.onDevice(0x56)));
  f.h->devices.settle();
  // Both show progress although just one has reached the mouse: an entry counts from the call, not
  // from the write's turn.
  EXPECT_TRUE(panel->isWriting(0x53));
  EXPECT_TRUE(panel->isWriting(0x56));

  f.session()->release(u"divert"_s);  // the back button's; the forward button's waits for its turn
  f.h->devices.settle();
  ASSERT_TRUE(back.done());
  ASSERT_FALSE(forward.done());
  EXPECT_FALSE(panel->isWriting(0x53));
  EXPECT_TRUE(panel->isWriting(0x56));
  f.session()->release(u"divert"_s);
  f.h->devices.settle();
  ASSERT_TRUE(forward.done());
  EXPECT_FALSE(panel->isWriting(0x56));

  f.driver->script().held = {};
  // Editor becomes the scope here, so the next assignment is stored for it and gives the removal a
  // diversion to undo.
  panel->addApp(f.apps.info(u"org.example.Editor"_s));
  f.finish(panel->assign(copyAction(), f.onDevice(0x00)));
  f.driver->script().held = {u"clearDiversion"_s, u"divert"_s};
  test::Started<void> removal(panel->removeApp(u"org.example.Editor"_s));
  f.h->devices.settle();
  EXPECT_TRUE(panel->isRemovingApp());
  EXPECT_FALSE(panel->isWriting(0x00));
  // Lifted before the releases, so that calls the removal makes afterwards run straight through
  // instead of waiting again.
  f.driver->script().held = {};
  f.session()->release(u"clearDiversion"_s);
  f.session()->release(u"divert"_s);
  f.h->devices.settle();
  ASSERT_TRUE(removal.done());
  EXPECT_FALSE(panel->isRemovingApp());
}

TEST(ButtonsPanelModel, AppsAreListedByNameAndRemovingTheShownOneReturnsToAllApps) {
  ButtonsFixture f;
  // A second application whose name differs from "Browser" only in case, to pin down how such
  // names are ordered.
  test::writeEntry(f.folder.path(), u"org.other.Browser"_s, test::appEntry("browser"));
  // Two of the four applications have no actions. They are listed as well, because having been
  // added is enough.
  f.settings().setAppButtonAssignments({{key,
                                         {{u"org.example.Editor"_s, {{0x53, copyAction()}}},
                                          {u"org.other.Browser"_s, {}},
                                          {u"org.example.Browser"_s, {{0x53, copyAction()}}},
                                          {u"gone.App"_s, {}}}}});
  auto panel = f.panel();
  f.finish(panel->load());

  std::vector<QString> listed;
  for (const AppInfo& app : panel->apps()) listed.push_back(app.id + u'=' + app.name);
  // Case does not count: "browser" stands before "Editor", where a plain comparison of characters
  // would put it behind. An application that is not found goes by its id, so "gone.App" sorts
  // under g.
  EXPECT_EQ(listed, (std::vector<QString>{u"org.example.Browser=Browser"_s, u"org.other.Browser=browser"_s,
                                          u"org.example.Editor=Editor"_s, u"gone.App=gone.App"_s}));
  // Only applications with an action for this very control are named, so the two with empty
  // entries are missing.
  EXPECT_EQ(panel->rowInputs(f.onDevice(0x53)).ownActionIn, (QStringList{u"Browser"_s, u"Editor"_s}));

  // Adding one already listed only shows it.
  panel->addApp(f.apps.info(u"org.example.Editor"_s));
  EXPECT_EQ(panel->scope(), u"org.example.Editor"_s);
  // Still one action: adding the application again did not replace its entry with an empty one.
  EXPECT_EQ(f.settings().appButtonAssignments().at(key).at(u"org.example.Editor"_s).size(), 1u);
  f.finish(panel->assign(copyAction(), f.onDevice(0x56)));
  // Makes sure there is a confirmation to lose, without which the check after the removal would
  // prove nothing.
  ASSERT_TRUE(panel->confirmation());

  f.finish(panel->removeApp(u"org.example.Editor"_s));
  EXPECT_EQ(panel->scope(), std::nullopt);
  EXPECT_EQ(panel->confirmation(), std::nullopt);
  EXPECT_FALSE(f.settings().appButtonAssignments().at(key).contains(u"org.example.Editor"_s));
}

// The loop refreshes once at its start and then after each two seconds of the test clock, so a
// change of permission shows at the next turn and not before.
TEST(ButtonsPanelModel, TheStatusRefreshFollowsThePerformerEveryTwoSeconds) {
  ButtonsFixture f;
  auto panel = f.panel();
  f.performer->allowed = false;
  f.performer->takenClicks = {MouseClick::back};
  std::stop_source stop;
  test::Started<void> loop(panel->runStatusRefresh(f.h->devices.clock, stop.get_token()));
  f.h->devices.settle();
  EXPECT_FALSE(panel->accessAllowed());
  EXPECT_EQ(panel->takenByMacOS(), (std::set<MouseClick>{MouseClick::back}));

  f.performer->allowed = true;
  // 1900 ms is just short of the interval, so the old answer stands. The 100 ms that follow
  // complete the 2000 and bring the new one.
  f.h->devices.advance(std::chrono::milliseconds(1900));
  EXPECT_FALSE(panel->accessAllowed());
  f.h->devices.advance(std::chrono::milliseconds(100));
  EXPECT_TRUE(panel->accessAllowed());
  // The stop ends the loop in the middle of its wait: it finishes without the clock moving any
  // further.
  stop.request_stop();
  f.h->devices.settle();
  EXPECT_TRUE(loop.done());

  // Without a performer: as if the permission were missing and nothing taken.
  f.h->devices.manager->setActionPerformer(nullptr);
  panel->refreshStatus();
  EXPECT_FALSE(panel->accessAllowed());
  EXPECT_TRUE(panel->takenByMacOS().empty());
}

}  // namespace
}  // namespace zor
