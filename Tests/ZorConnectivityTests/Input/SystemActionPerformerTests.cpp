/*
 * Checks which key events, button events and application launches come out of a performer for each
 * kind of button action. perform() takes the action and a flag that is true for the press and
 * false for the release; fakes for the event poster, the keyboard layout and the desktop record or
 * supply what it works with. Keystrokes and launches are done whole on the press, while a mouse
 * click is split over press and release. Actions that can't be carried out show up as critical log
 * lines, so those tests compare the log as well as the events.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <QStringList>
#include <map>
#include <memory>

#include "Support/LogCapture.h"
#include "Support/ZorConnectivity/FakeActionPlatform.h"
#include "ZorConnectivity/Input/SystemActionPerformer.h"

namespace zor {
namespace {

using test::FakeEventPoster;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// "ctrl↓ c↓ c↑ ctrl↑": the posted events in a form a reader can check against the desktop's bindings.
QString describe(const std::vector<FakeEventPoster::Event>& events) {
  static const std::map<std::uint16_t, const char*> keys{
      {KEY_LEFTCTRL, "ctrl"},
      {KEY_LEFTALT, "alt"},
      {KEY_LEFTSHIFT, "shift"},
      {KEY_LEFTMETA, "super"},
      {KEY_LEFT, "left"},
      {KEY_RIGHT, "right"},
      {KEY_GRAVE, "grave"},
      {KEY_TAB, "tab"},
      {KEY_SYSRQ, "print"},
      {KEY_PLAYPAUSE, "play"},
      {KEY_NEXTSONG, "next"},
      {KEY_PREVIOUSSONG, "previous"},
      {KEY_VOLUMEUP, "volup"},
      {KEY_VOLUMEDOWN, "voldown"},
      {KEY_MUTE, "mute"},
      {KEY_EQUAL, "="},
      {KEY_MINUS, "-"},
      {KEY_0, "0"},
      {KEY_C, "c"},
      {KEY_V, "v"},
      {KEY_Z, "z"},
      {KEY_T, "t"},
      {KEY_W, "w"},
      {KEY_S, "s"},
      {KEY_D, "d"},
      {KEY_L, "l"},
      {KEY_I, "i"},
  };
  // A button event's code is used directly as an index here, so the order must match the codes the
  // poster records and a code above 4 would read past the end.
  static const char* buttons[] = {"left-button", "right-button", "middle-button", "back-button",
                                  "forward-button"};
  QStringList parts;
  for (const auto& e : events) {
    QString name;
    if (!e.isKey) {
      name = QString::fromLatin1(buttons[e.code]);
    } else if (const auto found = keys.find(e.code); found != keys.end()) {
      name = QString::fromLatin1(found->second);
    } else {
      // A key outside the table is shown by its number rather than left out, so an unexpected key
      // still appears in a failed comparison.
      name = QString::number(e.code);
    }
    parts << name + (e.down ? QStringLiteral("↓") : QStringLiteral("↑"));
  }
  return parts.join(QLatin1Char(' '));
}

// The fixture and the performer share the three fakes, so a test can change permission, layout or
// installed applications after construction and the performer sees it. The performer is declared
// last because it is built from them.
struct PerformerTest : ::testing::Test {
  std::shared_ptr<FakeEventPoster> poster = std::make_shared<FakeEventPoster>();
  std::shared_ptr<test::FakeKeyboardLayout> layout = std::make_shared<test::FakeKeyboardLayout>();
  std::shared_ptr<test::FakeApplicationDesktop> desktop = std::make_shared<test::FakeApplicationDesktop>();
  SystemActionPerformer performer{poster, layout, desktop};
};

TEST_F(PerformerTest, EverySystemActionSendsItsLinuxKeystrokeWholeOnThePress) {
  // Modifiers go down before the key and come up after it in reverse order, as in "ctrl↓ shift↓ z↓
  // z↑ shift↑ ctrl↑" for redo. An order swapped in the performer fails here even if the desktop
  // would take it the same way. For spotlight, super is itself the key.
  const std::map<SystemAction, const char*> expected{
      {SystemAction::spaceLeft, "ctrl↓ alt↓ left↓ left↑ alt↑ ctrl↑"},
      {SystemAction::spaceRight, "ctrl↓ alt↓ right↓ right↑ alt↑ ctrl↑"},
      {SystemAction::missionControl, "super↓ s↓ s↑ super↑"},
      {SystemAction::appWindows, "alt↓ grave↓ grave↑ alt↑"},
      {SystemAction::screenshotSelection, "ctrl↓ shift↓ print↓ print↑ shift↑ ctrl↑"},
      {SystemAction::screenshotScreen, "ctrl↓ print↓ print↑ ctrl↑"},
      {SystemAction::screenshotSelectionToFile, "shift↓ super↓ print↓ print↑ super↑ shift↑"},
      {SystemAction::screenshotScreenToFile, "shift↓ print↓ print↑ shift↑"},
      {SystemAction::navigateBack, "alt↓ left↓ left↑ alt↑"},
      {SystemAction::navigateForward, "alt↓ right↓ right↑ alt↑"},
      {SystemAction::screenshotTools, "print↓ print↑"},
      {SystemAction::copy, "ctrl↓ c↓ c↑ ctrl↑"},
      {SystemAction::paste, "ctrl↓ v↓ v↑ ctrl↑"},
      {SystemAction::undo, "ctrl↓ z↓ z↑ ctrl↑"},
      {SystemAction::redo, "ctrl↓ shift↓ z↓ z↑ shift↑ ctrl↑"},
      {SystemAction::playPause, "play↓ play↑"},
      {SystemAction::nextTrack, "next↓ next↑"},
      {SystemAction::previousTrack, "previous↓ previous↑"},
      {SystemAction::volumeUp, "volup↓ volup↑"},
      {SystemAction::volumeDown, "voldown↓ voldown↑"},
      {SystemAction::mute, "mute↓ mute↑"},
      {SystemAction::nextTab, "ctrl↓ tab↓ tab↑ ctrl↑"},
      {SystemAction::previousTab, "ctrl↓ shift↓ tab↓ tab↑ shift↑ ctrl↑"},
      {SystemAction::newTab, "ctrl↓ t↓ t↑ ctrl↑"},
      {SystemAction::closeTab, "ctrl↓ w↓ w↑ ctrl↑"},
      {SystemAction::reopenTab, "ctrl↓ shift↓ t↓ t↑ shift↑ ctrl↑"},
      {SystemAction::zoomIn, "ctrl↓ =↓ =↑ ctrl↑"},
      {SystemAction::zoomOut, "ctrl↓ -↓ -↑ ctrl↑"},
      {SystemAction::actualSize, "ctrl↓ 0↓ 0↑ ctrl↑"},
      {SystemAction::spotlight, "super↓ super↑"},
      {SystemAction::showDesktop, "super↓ d↓ d↑ super↑"},
      {SystemAction::lockScreen, "super↓ l↓ l↑ super↑"},
  };
  // Runs over the enum and not over the map, so an action added without an expected keystroke
  // fails at the assertion below instead of being passed over.
  for (const SystemAction action : allCases<SystemAction>()) {
    SCOPED_TRACE(rawValue(action).toStdString());
    ASSERT_TRUE(expected.contains(action));
    poster->events.clear();
    performer.perform(ButtonAction::system(action), true);
    EXPECT_EQ(describe(poster->events), QString::fromUtf8(expected.at(action)));
    poster->events.clear();
    // The press has already sent the key down and up; anything posted on the release would run the
    // action a second time.
    performer.perform(ButtonAction::system(action), false);
    EXPECT_THAT(poster->events, IsEmpty());
  }
}

TEST_F(PerformerTest, CharactersUseTheKeyOfTheCurrentLayoutAndTheirOwnKeyWithoutOne) {
  // Only "c" is in the layout, so one test covers both paths: copy takes KEY_I from the layout,
  // and paste falls back to KEY_V. describe() names key codes, not typed characters, which is why
  // "i↓" is right for copy.
  layout->keys = {{U'c', KEY_I}};  // Dvorak types "c" with the key where QWERTY has "i"
  performer.perform(ButtonAction::system(SystemAction::copy), true);
  performer.perform(ButtonAction::system(SystemAction::paste), true);  // the layout has no "v"
  EXPECT_EQ(describe(poster->events), QStringLiteral("ctrl↓ i↓ i↑ ctrl↑ ctrl↓ v↓ v↑ ctrl↑"));
}

TEST_F(PerformerTest, AClickGoesDownOnThePressAndUpOnTheRelease) {
  // The button stays down for as long as the user holds it, so each call posts one event and the
  // release can't be left out.
  performer.perform(ButtonAction::click(MouseClick::back), true);
  performer.perform(ButtonAction::click(MouseClick::back), false);
  EXPECT_THAT(poster->events, ElementsAre(FakeEventPoster::button(MouseClick::back, true),
                                          FakeEventPoster::button(MouseClick::back, false)));
}

TEST_F(PerformerTest, ARecordedShortcutHoldsOnlyTheModifiersAKeystrokeCanHold) {
  test::LogCapture errors("app.zorvane.app", QtCriticalMsg);
  // Flags that a recorded shortcut may contain but a keystroke can't hold. They are mixed into the
  // mask, along with function, to show that they are dropped.
  const std::uint64_t capsLock = 0x10000, numericPad = 0x200000;
  // Command comes out as super and shift stays shift; the other three flags leave no event.
  performer.perform(
      ButtonAction::shortcut(
          {8, KeyModifier::command | KeyModifier::shift | capsLock | numericPad | KeyModifier::function,
           QStringLiteral("⇧⌘C")}),
      true);
  // A release posts nothing, so the comparison below sees only the events of the press above.
  performer.perform(ButtonAction::shortcut({8, KeyModifier::control, QStringLiteral("⌃C")}), false);
  EXPECT_EQ(describe(poster->events), QStringLiteral("shift↓ super↓ c↓ c↑ super↑ shift↑"));

  poster->events.clear();
  // When the key code has no counterpart, the modifiers are held back too, and the log names the
  // shortcut by its label.
  performer.perform(ButtonAction::shortcut({0x34, KeyModifier::command, QStringLiteral("⌘?")}), true);
  EXPECT_THAT(poster->events, IsEmpty());
  EXPECT_THAT(errors.lines(), ElementsAre("Shortcut ⌘? has no key on this keyboard"));
}

TEST_F(PerformerTest, WithoutPermissionEveryPostIsSkippedAndLoggedButAppsStillOpen) {
  test::LogCapture errors("app.zorvane.app", QtCriticalMsg);
  // Permission is switched off at the poster; the desktop, which launches applications, does not
  // depend on it.
  poster->allowed = false;
  desktop->installed = {QStringLiteral("org.example.Editor")};
  EXPECT_FALSE(performer.isAllowed());

  performer.perform(ButtonAction::click(MouseClick::left), true);
  performer.perform(ButtonAction::click(MouseClick::left), false);
  performer.perform(ButtonAction::system(SystemAction::copy), true);
  performer.perform(ButtonAction::openApp({QStringLiteral("org.example.Editor"), QStringLiteral("Editor")}),
                    true);

  EXPECT_THAT(poster->events, IsEmpty());
  // Four actions but three lines: the click's press, its release and copy are each skipped and
  // logged, while the launch goes through without one.
  EXPECT_EQ(errors.lines(),
            QStringList(3, QStringLiteral("Button action skipped: Accessibility permission missing")));
  EXPECT_THAT(desktop->launched, ElementsAre(QStringLiteral("org.example.Editor")));

  performer.requestAccess();
  // Still 1 after the explicit call, so the skipped actions did not ask for access by themselves.
  EXPECT_EQ(poster->accessRequests, 1);
}

TEST_F(PerformerTest, AnApplicationOpensOnThePressOnlyAndAnUnknownOneIsLogged) {
  test::LogCapture errors("app.zorvane.app", QtCriticalMsg);
  desktop->installed = {QStringLiteral("org.example.Editor")};
  performer.perform(ButtonAction::openApp({QStringLiteral("org.example.Editor"), QStringLiteral("Editor")}),
                    true);
  // The release must not launch the application again; the list below holds a single entry.
  performer.perform(ButtonAction::openApp({QStringLiteral("org.example.Editor"), QStringLiteral("Editor")}),
                    false);
  // An identifier the desktop does not have launches nothing and is quoted whole in the log line,
  // spaces and punctuation included.
  performer.perform(ButtonAction::openApp({QStringLiteral("gone; rm -rf ~"), QStringLiteral("Gone")}), true);
  EXPECT_THAT(desktop->launched, ElementsAre(QStringLiteral("org.example.Editor")));
  EXPECT_THAT(errors.lines(), ElementsAre("App gone; rm -rf ~ not found"));
}

TEST_F(PerformerTest, OwnActionsAndNothingPostNothing) {
  // Both calls are presses, the moment at which other actions post, so the empty list is not just
  // the effect of a release.
  performer.perform(ButtonAction::zor(ZorAction::openZorvane), true);
  performer.perform(ButtonAction::nothing(), true);
  EXPECT_THAT(poster->events, IsEmpty());
}

TEST_F(PerformerTest, AnswersComeFromTheDesktop) {
  EXPECT_EQ(performer.frontmostApplicationID(), std::nullopt);
  desktop->frontmost = QStringLiteral("org.gnome.Nautilus");
  // The performer asks the desktop on each call and keeps no answer from before, so the change
  // made after the first call is seen.
  EXPECT_EQ(performer.frontmostApplicationID(), QStringLiteral("org.gnome.Nautilus"));
  EXPECT_THAT(performer.clicksTakenByMacOS(), IsEmpty());
}

}  // namespace
}  // namespace zor
