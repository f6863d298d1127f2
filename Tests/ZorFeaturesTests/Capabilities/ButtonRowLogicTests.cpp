// What a button row shows and offers, from its inputs alone.

#include <gtest/gtest.h>

#include "ZorFeatures/Capabilities/ButtonRowLogic.h"
#include "ZorFeaturesTests/Capabilities/ButtonsFixture.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using L = ButtonRowLogic;
using test::mouseControl;

// The row's state comes from in.control, while in.all supplies the other functions and their
// names. A case may change its own copy of Back without touching the one in the list.
ButtonRowInputs rowFor(ProgrammableControl control) {
  ButtonRowInputs in;
  in.all = {mouseControl(0x50, "Left Click"), mouseControl(0x52, "Middle Button"), mouseControl(0x53, "Back"),
            mouseControl(0x56, "Forward")};
  in.control = std::move(control);
  return in;
}

ButtonAssignment act(ButtonAction a) {
  return ButtonAssignment::action(std::move(a));
}

std::vector<QString> sectionIDs(const std::vector<DropdownSection<ButtonChoice>>& sections) {
  std::vector<QString> ids;
  for (const auto& s : sections) ids.push_back(s.id);
  return ids;
}

// Label, selection, note and the give-back offer are checked together on the same inputs, because
// the row shows them side by side and they have to agree.
TEST(ButtonRowLogic, LabelSelectionAndNoteFollowTheScopeAndTheChoice) {
  auto remapped = mouseControl(0x53, "Back");
  // 0x52 is in the list of controls, so the label can use its name, Middle Button.
  remapped.remappedTo = 0x52;
  auto remappedAway = mouseControl(0x53, "Back");
  // No control in the list has this id, so the label falls back to the number, padded to four hex
  // digits: 0x00D7.
  remappedAway.remappedTo = 0x00D7;
  auto toItself = mouseControl(0x53, "Back");
  // A control remapped to its own id counts as not remapped and keeps the default label.
  toItself.remappedTo = 0x53;
  auto diverted = mouseControl(0x53, "Back");
  // Diverted without an assignment of ours means that another program has taken the button.
  diverted.isDiverted = true;
  const ButtonAction copy = ButtonAction::system(SystemAction::copy);

  const struct {
    const char* name;
    ProgrammableControl control;
    // No assignment means that this scope sets nothing of its own. No appName means the scope of
    // all apps, where ownActionIn lists the applications that differ.
    std::optional<ButtonAssignment> assignment;
    std::optional<QString> appName;
    QStringList ownActionIn;
    QString label;
    ButtonChoice selection;
    std::optional<L::Note> note;
    // Giving back is offered for the diverted control in the scope of all apps. The same control
    // seen from Firefox's scope follows all apps and makes no such offer.
    bool giveBack;
  } cases[] = {
      {"own function",
       mouseControl(0x53, "Back"),
       {},
       {},
       {},
       u"Back (default)"_s,
       ButtonChoice::native(0x53),
       std::nullopt,
       false},
      {"remapped", remapped, {}, {}, {}, u"Middle Button"_s, ButtonChoice::native(0x52), std::nullopt, false},
      {"remapped to an unknown id",
       remappedAway,
       {},
       {},
       {},
       u"0x00D7"_s,
       ButtonChoice::native(0xD7),
       std::nullopt,
       false},
      {"remapped to itself",
       toItself,
       {},
       {},
       {},
       u"Back (default)"_s,
       ButtonChoice::native(0x53),
       std::nullopt,
       false},
      {"an action",
       mouseControl(0x53, "Back"),
       act(copy),
       {},
       {},
       u"Copy"_s,
       ButtonChoice::action(copy),
       L::Note{u"Handled by Zorvane"_s},
       false},
      {"gestures",
       mouseControl(0x53, "Back"),
       ButtonAssignment::defaultGestures(copy),
       {},
       {},
       u"Gestures"_s,
       ButtonChoice::gestures(),
       L::Note{u"Handled by Zorvane"_s},
       false},
      {"own actions elsewhere",
       mouseControl(0x53, "Back"),
       {},
       {},
       {u"Firefox"_s, u"Files"_s},
       u"Back (default)"_s,
       ButtonChoice::native(0x53),
       L::Note{u"Own action in Firefox and Files"_s},
       false},
      {"diverted by someone else",
       diverted,
       {},
       {},
       {},
       u"Back (default)"_s,
       ButtonChoice::native(0x53),
       L::Note{u"Sent to another app (Logi Options+). Without it, this button does nothing."_s, true},
       true},
      {"an app following all apps",
       diverted,
       {},
       u"Firefox"_s,
       {},
       u"Same as all apps"_s,
       ButtonChoice::inherit(),
       L::Note{u"As in all apps"_s},
       false},
      {"an app's own action",
       mouseControl(0x53, "Back"),
       act(copy),
       u"Firefox"_s,
       {},
       u"Copy"_s,
       ButtonChoice::action(copy),
       L::Note{u"Only in Firefox"_s},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonRowInputs in = rowFor(c.control);
    in.assignment = c.assignment;
    in.appName = c.appName;
    in.ownActionIn = c.ownActionIn;
    EXPECT_EQ(L::label(in), c.label);
    EXPECT_EQ(L::selection(in), c.selection);
    EXPECT_EQ(L::note(in), c.note);
    EXPECT_EQ(L::offersGiveBack(in), c.giveBack);
  }
}

TEST(ButtonRowLogic, TheMenuOffersWhatTheControlCanDo) {
  // Reads the titles of the last section, which holds gestures, recording, opening an app and
  // Nothing.
  const auto more = [](const std::vector<DropdownSection<ButtonChoice>>& sections) {
    std::vector<QString> titles;
    for (const auto& item : sections.back().items) titles.push_back(item.title);
    return titles;
  };
  // Reprogrammable and divertable with raw movement: every part.
  ButtonRowInputs in = rowFor(mouseControl(0x53, "Back", true));
  auto sections = L::sections(in);
  EXPECT_EQ(sectionIDs(sections),
            (std::vector<QString>{u"native"_s, u"navigation"_s, u"tabs"_s, u"desktop"_s, u"zoom"_s,
                                  u"screenshots"_s, u"editing"_s, u"media"_s, u"zor"_s, u"more"_s}));
  // The control's own function moves to the front and is not repeated: the list order 50, 52, 53,
  // 56 becomes 53, 50, 52, 56. mouseControl gives these controls the same group and mask, so none
  // is filtered out here.
  std::vector<ButtonChoice> native;
  for (const auto& item : sections.front().items) native.push_back(item.value);
  // Its own function first, then every other control of the groups its mask allows.
  EXPECT_EQ(native, (std::vector<ButtonChoice>{ButtonChoice::native(0x53), ButtonChoice::native(0x50),
                                               ButtonChoice::native(0x52), ButtonChoice::native(0x56)}));
  EXPECT_EQ(sections.front().items.front().title, u"Back (default)"_s);
  EXPECT_EQ(more(sections),
            (std::vector<QString>{u"Gestures (hold and move)"_s, u"Record a keyboard shortcut…"_s,
                                  u"Open an app…"_s, u"Nothing"_s}));

  // A recorded shortcut is listed, so it shows as selected; no raw movement, no gestures.
  in = rowFor(mouseControl(0x53, "Back"));
  const ButtonAction shortcut = ButtonAction::shortcut({40, 0x100000, u"⌘K"_s});
  in.assignment = act(shortcut);
  sections = L::sections(in);
  // The recorded shortcut takes the first place in the last section, where a control with raw
  // movement has its gestures item.
  EXPECT_EQ(sections.back().items.front().value, ButtonChoice::action(shortcut));
  EXPECT_EQ(more(sections).front(), u"Shortcut ⌘K"_s);

  // In an application scope: follow all apps first, nothing inside the mouse.
  in = rowFor(mouseControl(0x53, "Back"));
  // The inherited text goes into the first item's title in brackets. Navigation follows directly
  // after it, which shows that the native section is gone in an application's scope.
  in.appName = u"Firefox"_s;
  in.inherited = u"Copy"_s;
  sections = L::sections(in);
  EXPECT_EQ(sections.front().id, u"inherit"_s);
  EXPECT_EQ(sections.front().items.front().title, u"Same as all apps (Copy)"_s);
  EXPECT_EQ(sections[1].id, u"navigation"_s);

  // Neither divertable nor able to take another function: nothing to offer.
  auto fixed = mouseControl(0x53, "Back");
  // Both have to be switched off for an empty menu: a divertable control can still be given
  // actions, and a mask that allows a group still offers native functions.
  fixed.isDivertable = false;
  fixed.groupMask = 0;
  EXPECT_TRUE(L::sections(rowFor(fixed)).empty());
}

TEST(ButtonRowLogic, ClicksTakenByTheDesktopAreNamedInRawOrderAndMoveOntoShortcuts) {
  // Tap holds forward and up holds back, the reverse of the order expected from conflicts(), so a
  // result in the order of the directions would fail. Copy is no click and has to come through the
  // replacement untouched.
  const GestureMap taken{{GestureDirection::tap, ButtonAction::click(MouseClick::forward)},
                         {GestureDirection::up, ButtonAction::click(MouseClick::back)},
                         {GestureDirection::down, ButtonAction::system(SystemAction::copy)}};
  ButtonRowInputs in = rowFor(mouseControl(0xC3, "Gesture Button"));
  // Middle is taken too, but no direction clicks it, so it must not appear among the conflicts.
  in.takenByMacOS = {MouseClick::back, MouseClick::forward, MouseClick::middle};
  in.assignment = ButtonAssignment::gestures(taken);
  const auto conflicts = L::conflicts(in);
  EXPECT_EQ(conflicts, (std::vector<MouseClick>{MouseClick::back, MouseClick::forward}));
  EXPECT_TRUE(
      L::conflictText(conflicts).startsWith(u"macOS uses mouse button 4, mouse button 5 for a Mission"_s));
  EXPECT_TRUE(L::offersNavigationShortcuts(conflicts));
  // For gestures the replacement is a whole map: the two clicks become navigation actions, down
  // keeps Copy, and the choice stays empty.
  GestureMap replaced = taken;
  replaced[GestureDirection::tap] = ButtonAction::system(SystemAction::navigateForward);
  replaced[GestureDirection::up] = ButtonAction::system(SystemAction::navigateBack);
  EXPECT_EQ(L::navigationReplacement(in), (L::Replacement{std::nullopt, replaced}));

  // The back button on its own click.
  in = rowFor(mouseControl(0x53, "Back"));
  // Without an assignment, the control's own function counts as its click, so an untouched back
  // button conflicts. Its replacement is a single choice and not a map.
  in.takenByMacOS = {MouseClick::back};
  EXPECT_EQ(L::conflicts(in), (std::vector<MouseClick>{MouseClick::back}));
  EXPECT_EQ(L::navigationReplacement(in).choice,
            ButtonChoice::action(ButtonAction::system(SystemAction::navigateBack)));
  // Remapped to the middle button inside the mouse: it clicks the middle button now.
  in.control.remappedTo = 0x52;
  // Back is still the click that is taken, but the remapped control no longer sends it, so the
  // conflict goes away. It returns when middle is the one taken.
  EXPECT_EQ(L::conflicts(in), std::vector<MouseClick>{});
  in.takenByMacOS = {MouseClick::middle};
  EXPECT_EQ(L::conflicts(in), (std::vector<MouseClick>{MouseClick::middle}));
  // The middle click has no navigation action to move onto, so the conflict is reported without an
  // offer and the replacement is empty.
  EXPECT_FALSE(L::offersNavigationShortcuts(L::conflicts(in)));
  EXPECT_EQ(L::navigationReplacement(in), L::Replacement{});

  // An application's scope without an action of its own warns about nothing.
  in = rowFor(mouseControl(0x53, "Back"));
  in.takenByMacOS = {MouseClick::back};
  // The inputs are those of the conflicting back button above, and the application's name alone
  // silences the warning: the click belongs to the scope of all apps.
  in.appName = u"Firefox"_s;
  EXPECT_TRUE(L::conflicts(in).empty());
  EXPECT_EQ(L::navigationReplacement(in), L::Replacement{});
}

// Two items take a plain "and"; from three on there is a comma before it as well.
TEST(ButtonRowLogic, AndListsReadAsEnglishSentences) {
  EXPECT_EQ(L::andList({u"A"_s}), u"A"_s);
  EXPECT_EQ(L::andList({u"A"_s, u"B"_s}), u"A and B"_s);
  EXPECT_EQ(L::andList({u"A"_s, u"B"_s, u"C"_s}), u"A, B, and C"_s);
}

}  // namespace
}  // namespace zor
