// The profiles page, a profile's detail and the new-profile sheet, driven through their widgets over the
// real profile store and device manager with fake sessions.

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "ZorCore/Drivers/DriverError.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Profiles/NewProfileSheet.h"
#include "ZorFeatures/Profiles/ProfileDetail.h"
#include "ZorFeatures/Profiles/ProfilesView.h"
#include "ZorFeaturesTests/Profiles/ProfilesScene.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Scene = test::ProfilesScene;

// An ASSERT leaves only this helper, so after a missing or disabled button the test is marked
// failed but its next lines still run. A disabled button has to be caught here, because
// QAbstractButton::click() does nothing on one.
void click(QAbstractButton* button) {
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  // The click may destroy the button, as when a confirmed deletion takes the detail away, so the
  // pointer must not be used after it.
  button->click();
  // Queued work gets its turn here, so callers can check the outcome on their next line.
  TestClock::settle();
}

// Joins each row's name and its accessible description with a blank. A profile with settings for
// one device gives "Work 1", so one comparison covers names, counts and order.
QStringList rowNames(const ProfilesView& page) {
  QStringList names;
  for (auto* row : page.rows()) names << row->text() + u" "_s + row->accessibleDescription();
  return names;
}

// Keeps the order of the messages, so an index into the result is also the index of the message.
QStringList texts(const std::vector<InlineMessage*>& messages) {
  QStringList result;
  for (auto* m : messages) result << m->textView()->text();
  return result;
}

// Finds the button by its role, so the tests don't depend on its label. The question must already
// be open, because confirmation() is dereferenced unchecked. No match gives null, which click()
// reports as a failure.
QAbstractButton* confirmationButton(ProfileDetail& detail, QMessageBox::ButtonRole role) {
  for (auto* button : detail.confirmation()->buttons()) {
    if (detail.confirmation()->buttonRole(button) == role) return button;
  }
  return nullptr;
}

// ---- the page -----------------------------------------------------------------------------------

TEST(ProfilesView, EmptyUntilAProfileIsCreatedWhichIsSelectedAtOnce) {
  Scene scene;
  // The page is built before any profile exists, so what follows checks that it follows the store
  // and not just that it starts correctly.
  ProfilesView page(scene.model);
  EXPECT_TRUE(page.newButton()->isHidden());
  EXPECT_FALSE(page.emptyState()->isHidden());
  EXPECT_EQ(page.detail(), nullptr);

  scene.add("Work");
  EXPECT_FALSE(page.newButton()->isHidden());
  EXPECT_TRUE(page.emptyState()->isHidden());
  // Nothing picked yet: the only profile is drawn selected and shown; it stores nothing, so "0".
  EXPECT_EQ(rowNames(page), QStringList{u"Work 0"_s});
  EXPECT_TRUE(page.rows()[0]->isChecked());
  ASSERT_NE(page.detail(), nullptr);
  EXPECT_EQ(page.detail()->title()->text(), u"Work"_s);

  // A new profile goes to the end of the list and is selected.
  page.create(u"Gaming"_s, u"gamecontroller"_s);
  // The new row and the moved selection are checked only after the work started by create() has
  // settled.
  TestClock::settle();
  EXPECT_EQ(rowNames(page), (QStringList{u"Work 0"_s, u"Gaming 0"_s}));
  EXPECT_FALSE(page.rows()[0]->isChecked());
  EXPECT_TRUE(page.rows()[1]->isChecked());
  EXPECT_EQ(page.detail()->title()->text(), u"Gaming"_s);
  EXPECT_EQ(page.selected()->symbolName, u"gamecontroller"_s);
}

TEST(ProfilesView, TheSheetCreatesThroughThePage) {
  Scene scene;
  ProfilesView page(scene.model);
  click(page.emptyStateButton());
  ASSERT_NE(page.sheet(), nullptr);
  // The blanks around the name are cut before it is stored: "  Desk " becomes "Desk".
  page.sheet()->nameField()->setText(u"  Desk "_s);
  click(page.sheet()->createButton());
  EXPECT_EQ(page.sheet(), nullptr);  // closed and gone
  ASSERT_EQ(scene.profiles.profiles().size(), 1u);
  EXPECT_EQ(scene.profiles.profiles()[0].name, u"Desk"_s);
  // No symbol was picked in the sheet, so its preselected one is stored.
  EXPECT_EQ(scene.profiles.profiles()[0].symbolName, u"briefcase"_s);
  // The whole call list is compared, so a second save or any other recorded call would fail here
  // too.
  EXPECT_EQ(scene.repository->calls, QStringList{u"save Desk"_s});
}

TEST(ProfilesView, PickingAnotherProfileStartsAFreshDetailAndADeletedPickFallsBack) {
  Scene scene;
  scene.connectAll();
  // Work and Gaming each hold one device and Music none, which is where the counts in "Work 1" and
  // "Music 0" come from after the deletion.
  const auto work = scene.add("Work", {{Scene::mouseID, {.dpi = 800}}});
  const auto gaming = scene.add("Gaming", {{Scene::mouseID, {.dpi = 1600}}});
  const auto music = scene.add("Music");
  ProfilesView page(scene.model);

  click(page.rows()[1]);
  EXPECT_EQ(page.selected()->id, gaming.id);
  // The report belongs to the detail, not to the stored profile. The test uses it as a marker:
  // while it is there the detail was kept, and once it is gone a fresh one was made.
  click(page.detail()->applyButton());
  EXPECT_TRUE(page.detail()->report().has_value());
  // Saving the same profile keeps its detail and report.
  auto renamed = gaming;
  // The copy keeps the id of Gaming, so the save replaces that profile and adds none.
  renamed.applyOnConnect = true;
  test::await(scene.profiles.save(renamed));
  EXPECT_TRUE(page.detail()->report().has_value());
  EXPECT_TRUE(page.detail()->applyOnConnectSwitch()->isChecked());

  click(page.rows()[2]);
  EXPECT_EQ(page.detail()->title()->text(), u"Music"_s);
  EXPECT_FALSE(page.detail()->report().has_value());
  // Back on the profile that was applied before, the report is still gone, because each change of
  // the pick starts a new detail.
  click(page.rows()[1]);
  EXPECT_FALSE(page.detail()->report().has_value());

  // The picked profile goes: the first of the list is selected and shown.
  page.remove(gaming);
  TestClock::settle();
  EXPECT_EQ(rowNames(page), (QStringList{u"Work 1"_s, u"Music 0"_s}));
  EXPECT_TRUE(page.rows()[0]->isChecked());
  EXPECT_EQ(page.selected()->id, work.id);
  EXPECT_EQ(page.detail()->title()->text(), u"Work"_s);
  (void)music;
}

TEST(ProfilesView, DeletionAsksFirstAndAFailedDeletionIsReported) {
  Scene scene;
  scene.add("Desk");
  ProfilesView page(scene.model);
  page.show();

  page.detail()->deleteAction()->trigger();
  ASSERT_NE(page.detail()->confirmation(), nullptr);
  EXPECT_EQ(page.detail()->confirmation()->text(), u"Delete “Desk”?"_s);
  // Rejecting the question must leave the store as it was; the profile is still needed for the
  // second half of the test.
  click(confirmationButton(*page.detail(), QMessageBox::RejectRole));
  EXPECT_EQ(scene.profiles.profiles().size(), 1u);

  // Set only now, so that the next deletion is the one that fails. The text of the exception is
  // looked for in the page's message below.
  scene.repository->removeFailure = std::make_exception_ptr(std::runtime_error("read-only store"));
  page.detail()->askToDelete();
  // Confirming takes the detail away with its profile. The checks after it therefore ask the page
  // again and hold no pointer from before.
  click(confirmationButton(*page.detail(), QMessageBox::DestructiveRole));
  // Gone from the list, so the page is empty, but it says the deletion was not stored.
  EXPECT_TRUE(scene.profiles.profiles().empty());
  EXPECT_FALSE(page.emptyState()->isHidden());
  EXPECT_EQ(page.detail(), nullptr);
  EXPECT_FALSE(page.errorMessage()->isHidden());
  EXPECT_TRUE(page.errorMessage()->textView()->text().startsWith(u"Could not delete “Desk”"_s));
  EXPECT_TRUE(page.errorMessage()->textView()->text().contains(u"read-only store"_s));
}

// ---- the detail ---------------------------------------------------------------------------------

TEST(ProfileDetail, EmptyProfileCannotBeAppliedAndTheCaptureListSkipsButtonOnlyDevices) {
  Scene scene;
  scene.connectAll();
  const auto desk = scene.add("Desk");
  // The detail stands alone here, without a page around it.
  ProfileDetail detail(scene.model, desk);
  EXPECT_FALSE(detail.applyButton()->isEnabled());
  ASSERT_NE(detail.emptyNote(), nullptr);
  EXPECT_EQ(detail.emptyNote()->text(),
            u"Empty. Capture the current settings of a connected device below."_s);
  // The mouse and the headset each get a button. The third connected device has nothing but
  // buttons, so looking up its capture button gives null.
  EXPECT_EQ(detail.captureButtons().size(), 2u);
  EXPECT_EQ(detail.captureButton(Scene::buttonsID), nullptr);
  EXPECT_EQ(detail.captureButton(Scene::mouseID)->text(), u"Capture"_s);
}

TEST(ProfileDetail, ApplyNowHoldsTheButtonsBackAndShowsTheReport) {
  Scene scene;
  scene.connectAll();
  // Each entry leads to a different outcome: the mouse is applied, the headset fails, the travel
  // mouse is known but not connected, and the last id belongs to no known device.
  const auto desk = scene.add("Desk", {{Scene::mouseID, {.dpi = 800}},
                                       {Scene::headsetID, {.speakToChat = true}},
                                       {Scene::awayID, {.dpi = 800}},
                                       {DeviceID(u"usb:9-gone"_s), {.dpi = 800}}});
  // Holding setDPI stops the application halfway, so the working state can be looked at before
  // release() lets it go on.
  scene.mouse->script().held = {u"setDPI"_s};
  // The headset is connected but refuses the call, which makes it a failure and not a skipped
  // device.
  scene.headset->script().failures[u"setSpeakToChat"_s] =
      std::make_exception_ptr(DriverError::unsupported(u"Speak-to-Chat"_s));
  ProfileDetail detail(scene.model, desk);
  // An unknown device has no name to show, so its bare id stands in for one.
  EXPECT_EQ(detail.storedNames(),
            (QStringList{u"MX Vertical"_s, u"Studio Headset"_s, u"Travel Mouse"_s, u"usb:9-gone"_s}));

  click(detail.applyButton());
  EXPECT_TRUE(detail.isWorking());
  EXPECT_FALSE(detail.applyButton()->isEnabled());
  // Applying and capturing exclude each other: while one runs, the buttons for both are disabled.
  for (auto* button : detail.captureButtons()) EXPECT_FALSE(button->isEnabled());
  // Removing and the switch stay usable meanwhile.
  EXPECT_TRUE(detail.removeButton(Scene::awayID)->isEnabled());
  EXPECT_TRUE(detail.applyOnConnectSwitch()->isEnabled());

  scene.session(scene.mouse)->release(u"setDPI"_s);
  TestClock::settle();
  EXPECT_FALSE(detail.isWorking());
  EXPECT_TRUE(detail.applyButton()->isEnabled());
  const auto messages = detail.reportMessages();
  // One message for each of the four entries, sorted by outcome: applied first, then skipped, then
  // failed. The headset is second among the stored names, yet its message comes last.
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0]->kind(), InlineMessage::Kind::info);
  EXPECT_EQ(messages[3]->kind(), InlineMessage::Kind::error);
  // The first three texts are compared in full. The failure is checked only by its start, as the
  // rest is the driver's own wording.
  EXPECT_EQ(texts(messages).mid(0, 3),
            (QStringList{u"Applied to MX Vertical"_s, u"Skipped: Travel Mouse: not connected"_s,
                         u"Skipped: usb:9-gone: unknown device"_s}));
  EXPECT_TRUE(texts(messages)[3].startsWith(u"Studio Headset: "_s));
  EXPECT_EQ(scene.session(scene.mouse)->device().id, Scene::mouseID);
  // The scripted device itself now holds 800, so the value got through and was not merely reported
  // as applied.
  EXPECT_EQ(scene.mouse->script().dpi.current, 800);
}

TEST(ProfileDetail, CaptureStoresTheSnapshotAndTheButtonTurnsToUpdate) {
  Scene scene;
  scene.connectAll();
  // The value is set on the device and appears in no profile, so 1200 can reach the store only by
  // being read from the mouse.
  scene.mouse->script().dpi.current = 1200;
  const auto desk = scene.add("Desk");
  ProfilesView page(scene.model);
  // This pointer is kept across the clicks on purpose. It stays valid only while the page keeps
  // the same detail for the same profile, which is checked below.
  auto* detail = page.detail();

  click(detail->captureButton(Scene::mouseID));
  // desk is a copy from before the capture, so only its id is still of use; the current profile is
  // fetched from the store.
  const auto stored = scene.stored(desk.id);
  // Stops the test when the entry is missing, because at() below would throw.
  ASSERT_TRUE(stored.settings.contains(Scene::mouseID));
  EXPECT_EQ(stored.settings.at(Scene::mouseID).dpi, 1200);
  EXPECT_EQ(stored.settings.at(Scene::mouseID).deviceName, u"MX Vertical"_s);
  EXPECT_EQ(page.detail(), detail);  // the same detail, now with the new value
  EXPECT_EQ(detail->storedNames(), QStringList{u"MX Vertical"_s});
  EXPECT_EQ(detail->captureButton(Scene::mouseID)->text(), u"Update"_s);
  EXPECT_EQ(detail->captureButton(Scene::headsetID)->text(), u"Capture"_s);
  // One snapshot is enough to make the profile applicable; while it was empty the button was
  // disabled.
  EXPECT_TRUE(detail->applyButton()->isEnabled());

  // Removing the only snapshot empties the profile, and the button goes back from "Update" to
  // "Capture".
  click(detail->removeButton(Scene::mouseID));
  EXPECT_TRUE(scene.stored(desk.id).settings.empty());
  EXPECT_EQ(detail->captureButton(Scene::mouseID)->text(), u"Capture"_s);
}

TEST(ProfileDetail, AChangeSavedWhileACaptureReadsIsKept) {
  Scene scene;
  scene.connectAll();
  const auto desk = scene.add("Desk", {{Scene::headsetID, {.speakToChat = true}}});
  // The read of the mouse is held, so the capture is still under way while the profile is changed
  // below.
  scene.mouse->script().held = {u"readDPI"_s};
  ProfilesView page(scene.model);
  auto* detail = page.detail();

  click(detail->captureButton(Scene::mouseID));
  EXPECT_TRUE(detail->isWorking());
  // While the mouse is read, the user removes the headset and turns automatic application on.
  click(detail->removeButton(Scene::headsetID));
  click(detail->applyOnConnectSwitch());
  // The switch saves at once and doesn't wait for the capture to finish.
  EXPECT_TRUE(scene.stored(desk.id).applyOnConnect);

  // The capture now finishes and must add its snapshot to the profile as it is stored at this
  // moment. Had it saved the copy it started from, the headset would be back and the switch off
  // again.
  scene.session(scene.mouse)->release(u"readDPI"_s);
  TestClock::settle();
  const auto stored = scene.stored(desk.id);
  EXPECT_TRUE(stored.applyOnConnect);
  EXPECT_FALSE(stored.settings.contains(Scene::headsetID));
  EXPECT_TRUE(stored.settings.contains(Scene::mouseID));
  EXPECT_FALSE(detail->isWorking());
  EXPECT_FALSE(detail->error().has_value());
}

TEST(ProfileDetail, AFailedCaptureKeepsThePreviousSnapshotAndSaysSo) {
  Scene scene;
  scene.connectAll();
  const auto desk = scene.add("Desk", {{Scene::mouseID, {.dpi = 800}}});
  // Only the read fails; the mouse stays connected and keeps its capture button.
  scene.mouse->script().failures[u"readDPI"_s] = std::make_exception_ptr(DriverError::timeout(u"Read DPI"_s));
  ProfileDetail detail(scene.model, desk);
  // Creating the profile may already have been recorded as a save, so the later count is compared
  // with this one and not with zero.
  const auto saves = scene.repository->calls.size();

  click(detail.captureButton(Scene::mouseID));
  // A failure has to end the working state as well, or the buttons would stay disabled and no
  // second try would be possible.
  EXPECT_FALSE(detail.isWorking());
  EXPECT_EQ(scene.stored(desk.id).settings.at(Scene::mouseID).dpi, 800);
  EXPECT_EQ(scene.repository->calls.size(), saves);  // nothing saved
  ASSERT_TRUE(detail.error().has_value());
  // Only the start and the end are fixed text; the driver's own description stands between them.
  EXPECT_TRUE(detail.error()->startsWith(u"Could not capture the settings of MX Vertical: "_s));
  EXPECT_TRUE(detail.error()->endsWith(u"The stored settings are kept."_s));
  EXPECT_FALSE(detail.errorMessage()->isHidden());

  // The next capture that works clears it.
  scene.mouse->script().failures.clear();
  click(detail.captureButton(Scene::mouseID));
  EXPECT_FALSE(detail.error().has_value());
  EXPECT_TRUE(detail.errorMessage()->isHidden());
}

TEST(ProfileDetail, TheSwitchSavesAndAFailedSaveIsShown) {
  Scene scene;
  const auto desk = scene.add("Desk");
  ProfileDetail detail(scene.model, desk);
  // The first click turns the switch on and is saved, as no failure is set yet.
  click(detail.applyOnConnectSwitch());
  EXPECT_TRUE(scene.stored(desk.id).applyOnConnect);

  scene.repository->saveFailure = std::make_exception_ptr(std::runtime_error("disk full"));
  click(detail.applyOnConnectSwitch());
  // The optional is dereferenced on the next line, so the test has to stop here when it is empty.
  ASSERT_TRUE(detail.error().has_value());
  // The message is a fixed start followed by the text of the exception.
  EXPECT_EQ(*detail.error(), u"Could not save the profile: disk full"_s);
}

// ---- the sheet ----------------------------------------------------------------------------------

TEST(NewProfileSheet, ReturnAndCreateShareOneGuardedCreate) {
  // Declared before the sheet, whose callback refers to it, so it outlives the sheet.
  QStringList calls;
  NewProfileSheet sheet([&](const QString& name, const QString& symbol) { calls << name + u"/"_s + symbol; });
  sheet.show();
  EXPECT_EQ(sheet.headerSymbol(), u"briefcase"_s);
  EXPECT_TRUE(sheet.symbolButton(u"briefcase"_s)->isChecked());
  EXPECT_FALSE(sheet.createButton()->isEnabled());

  // A blank and a tab count as no name at all.
  sheet.nameField()->setText(u" \t "_s);
  EXPECT_FALSE(sheet.createButton()->isEnabled());
  // Return doesn't go through the disabled button, so the check for an empty name has to hold on
  // this path too. The sheet stays open and nothing is created.
  QTest::keyClick(sheet.nameField(), Qt::Key_Return);
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_TRUE(sheet.isVisible());

  // The text is typed behind the blanks already in the field, and both ends are cut: the callback
  // gets "Work".
  QTest::keyClicks(sheet.nameField(), u"Work "_s);
  EXPECT_TRUE(sheet.createButton()->isEnabled());
  QTest::keyClick(sheet.nameField(), Qt::Key_Return);
  sheet.createButton()->click();  // a second press after the sheet closed
  QTest::keyClick(&sheet, Qt::Key_Enter);
  // Return, the button and Enter were all pressed with a valid name, yet the callback ran once.
  EXPECT_EQ(calls, QStringList{u"Work/briefcase"_s});
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST(NewProfileSheet, SuggestionsSetNameAndSymbolAndEscapeCreatesNothing) {
  QStringList calls;
  NewProfileSheet sheet([&](const QString& name, const QString& symbol) { calls << name + u"/"_s + symbol; });
  sheet.show();
  // A suggestion fills in the name and the symbol together, and the symbol buttons follow.
  click(sheet.suggestionButton(u"Gaming"_s));
  EXPECT_EQ(sheet.name(), u"Gaming"_s);
  EXPECT_EQ(sheet.headerSymbol(), u"gamecontroller"_s);
  EXPECT_TRUE(sheet.symbolButton(u"gamecontroller"_s)->isChecked());
  EXPECT_FALSE(sheet.symbolButton(u"briefcase"_s)->isChecked());

  // Picking a symbol by hand replaces only the symbol; the suggested name stays.
  click(sheet.symbolButton(u"moon"_s));
  EXPECT_EQ(sheet.name(), u"Gaming"_s);
  EXPECT_EQ(sheet.symbol(), u"moon"_s);
  // Typing on in the name field must not bring back the symbol of the suggestion or the
  // preselected one.
  QTest::keyClicks(sheet.nameField(), u" night"_s);
  EXPECT_EQ(sheet.symbol(), u"moon"_s);

  // The name is valid at this point, so only the way the sheet is closed keeps the callback from
  // running.
  QTest::keyClick(&sheet, Qt::Key_Escape);
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_EQ(sheet.result(), QDialog::Rejected);
  EXPECT_TRUE(calls.isEmpty());
}

}  // namespace
}  // namespace zor
