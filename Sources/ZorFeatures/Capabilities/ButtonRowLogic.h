#pragma once

// What one button row shows and offers, as plain functions of its inputs: the closed label and the
// selection of its menu, the note under the control's name, the menu's sections, the clicks the
// control produces and those the desktop has taken, and the replacement that moves back and forward
// onto keyboard shortcuts.

#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "ZorFeatures/Capabilities/ActionMenu.h"
#include "ZorFeatures/Capabilities/ButtonRowInputs.h"

namespace zor {

struct ButtonRowLogic {
  ButtonRowLogic() = delete;

  struct Note {
    QString text;
    bool isWarning = false;
    bool operator==(const Note&) const = default;
  };

  // The control whose function the control performs inside the mouse now.
  static std::uint16_t effectiveID(const ButtonRowInputs& in);
  // The controls whose function this one can take inside the mouse, in the mouse's order.
  static std::vector<ProgrammableControl> nativeTargets(const ButtonRowInputs& in);
  // The clicks the control produces in the scope shown.
  static std::set<MouseClick> clicks(const ButtonRowInputs& in);
  // Those of them the desktop has taken, by raw text.
  static std::vector<MouseClick> conflicts(const ButtonRowInputs& in);
  static QString label(const ButtonRowInputs& in);
  static ButtonChoice selection(const ButtonRowInputs& in);
  static std::optional<Note> note(const ButtonRowInputs& in);
  static std::vector<DropdownSection<ButtonChoice>> sections(const ButtonRowInputs& in);
  // "Give back to the mouse" shows: all apps, no app of its own, diverted, nothing assigned.
  static bool offersGiveBack(const ButtonRowInputs& in);

  // "the left button", "mouse button 4", …
  static QString buttonName(MouseClick click);
  // The warning of a row whose clicks the desktop has taken.
  static QString conflictText(const std::vector<MouseClick>& conflicts);
  // Whether the warning offers "Use ⌘[ and ⌘] instead".
  static bool offersNavigationShortcuts(const std::vector<MouseClick>& conflicts);

  // What "Use ⌘[ and ⌘] instead" sends: a choice, a whole gesture map, or nothing.
  struct Replacement {
    std::optional<ButtonChoice> choice;
    std::optional<GestureMap> gestures;
    bool operator==(const Replacement&) const = default;
  };
  static Replacement navigationReplacement(const ButtonRowInputs& in);

  // "A", "A and B", "A, B and C" in the current language.
  static QString andList(const QStringList& names);
};

}  // namespace zor
