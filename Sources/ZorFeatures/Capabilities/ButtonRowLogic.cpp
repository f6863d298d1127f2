/*
 * Turns a button row's inputs into what the row shows and offers, without touching a widget or the
 * mouse. The functions share no state but follow one precedence: an assignment in the scope shown
 * comes first, then inheritance in an application scope, and only for all applications the
 * function inside the mouse, as effectiveID() gives it. label(), selection(), clicks() and
 * navigationReplacement() branch in that order and must stay in step. conflicts() narrows the
 * result of clicks(), and conflictText() and offersNavigationShortcuts() take such a list.
 */
#include "ZorFeatures/Capabilities/ButtonRowLogic.h"

#include <QCoreApplication>
#include <algorithm>

#include "ZorCore/Support/EnumTable.h"
#include "ZorFeatures/Design/Symbols.h"

namespace zor {

using namespace literals;
using namespace Qt::StringLiterals;

namespace {

QString t(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

}  // namespace

// Without a remap the control performs its own function, so the result is a usable ID in both
// cases.
std::uint16_t ButtonRowLogic::effectiveID(const ButtonRowInputs& in) {
  return in.control.remappedTo.value_or(in.control.controlID);
}

std::vector<ProgrammableControl> ButtonRowLogic::nativeTargets(const ButtonRowInputs& in) {
  std::vector<ProgrammableControl> targets;
  for (const ProgrammableControl& c : in.all) {
    if (in.control.canTakeFunction(c)) targets.push_back(c);
  }
  return targets;
}

// An assignment replaces the native click entirely, so ownClick() is asked only when there is
// none. The set folds duplicates: two gesture directions that both send back count as one click.
std::set<MouseClick> ButtonRowLogic::clicks(const ButtonRowInputs& in) {
  std::set<MouseClick> result;
  if (in.assignment) {
    if (const GestureMap* g = in.assignment->asGestures()) {
      for (const auto& [direction, action] : *g) {
        if (const MouseClick* c = action.as<MouseClick>()) result.insert(*c);
      }
    } else if (const MouseClick* c = in.assignment->asAction()->as<MouseClick>()) {
      result.insert(*c);
    }
    return result;
  }
  // An application scope without its own choice reports no clicks, so an inherited conflict is not
  // repeated there.
  if (in.appName) return result;
  if (const auto own = ownClick(effectiveID(in))) result.insert(*own);
  return result;
}

std::vector<MouseClick> ButtonRowLogic::conflicts(const ButtonRowInputs& in) {
  std::vector<MouseClick> result;
  for (MouseClick c : clicks(in)) {
    if (in.takenByMacOS.contains(c)) result.push_back(c);
  }
  // The set is ordered by the enum itself; sorting by raw value gives the names in the warning a
  // stable order that does not depend on how the enum is declared.
  std::sort(result.begin(), result.end(),
            [](MouseClick a, MouseClick b) { return rawValue(a) < rawValue(b); });
  return result;
}

QString ButtonRowLogic::label(const ButtonRowInputs& in) {
  if (in.assignment) {
    if (in.assignment->usesGestures()) return t("Gestures");
    return in.assignment->asAction()->displayName();
  }
  if (in.appName) return t("Same as all apps");
  const ProgrammableControl& c = in.control;
  // A remap to the control's own ID counts as no remap and falls through to the default label.
  if (c.remappedTo && *c.remappedTo != c.controlID) {
    for (const ProgrammableControl& other : in.all) {
      if (other.controlID == *c.remappedTo) return other.name;
    }
    // When the target is not among the controls read, its ID stands in for the name: 0x56 becomes
    // "0x0056". The prefix is added outside toUpper() so that its x stays lower case.
    return u"0x"_s + QStringLiteral("%1").arg(*c.remappedTo, 4, 16, QChar(u'0')).toUpper();
  }
  return t("%1 (default)").arg(c.name);
}

// The value returned has to equal the value of an item built in sections(), or the menu has
// nothing to mark as selected.
ButtonChoice ButtonRowLogic::selection(const ButtonRowInputs& in) {
  if (!in.assignment) return in.appName ? ButtonChoice::inherit() : ButtonChoice::native(effectiveID(in));
  if (in.assignment->usesGestures()) return ButtonChoice::gestures();
  return ButtonChoice::action(*in.assignment->asAction());
}

// The first match wins, so the order is the priority: both application scope notes come before
// those for all applications, and the warning is reached only when nothing is assigned here or in
// an application.
std::optional<ButtonRowLogic::Note> ButtonRowLogic::note(const ButtonRowInputs& in) {
  if (in.appName && in.assignment) return Note{t("Only in %1").arg(*in.appName)};
  if (in.appName) return Note{t("As in all apps")};
  if (!in.ownActionIn.isEmpty()) return Note{t("Own action in %1").arg(andList(in.ownActionIn))};
  if (in.assignment) return Note{t("Handled by Zorvane")};
  if (in.control.isDiverted == true)
    return Note{t("Sent to another app (Logi Options+). Without it, this button does nothing."), true};
  return std::nullopt;
}

// These are the same conditions under which note() reaches its warning, so the button appears
// together with that text. Change both together.
bool ButtonRowLogic::offersGiveBack(const ButtonRowInputs& in) {
  return !in.appName && in.ownActionIn.isEmpty() && in.control.isDiverted == true && !in.assignment;
}

// The result can be empty: a control that inherits nothing, has no native choice and cannot be
// diverted gets no section at all.
std::vector<DropdownSection<ButtonChoice>> ButtonRowLogic::sections(const ButtonRowInputs& in) {
  using Item = DropdownItem<ButtonChoice>;
  std::vector<DropdownSection<ButtonChoice>> result;
  const ProgrammableControl& c = in.control;
  // Inheriting takes the place of the native section, so an application scope with an inherited
  // label never offers functions inside the mouse.
  if (in.inherited) {
    result.push_back({u"inherit"_s,
                      std::nullopt,
                      std::nullopt,
                      {Item{ButtonChoice::inherit(), t("Same as all apps (%1)").arg(*in.inherited),
                            "arrow.turn.up.left"_sym}}});
  } else if (const auto targets = nativeTargets(in); c.isReprogrammable && !targets.empty()) {
    DropdownSection<ButtonChoice> native{u"native"_s, t("Inside the mouse"), t("Works without any app."), {}};
    native.items.push_back(
        {ButtonChoice::native(c.controlID), t("%1 (default)").arg(c.name), "computermouse"_sym});
    for (const ProgrammableControl& target : targets) {
      native.items.push_back(
          {ButtonChoice::native(target.controlID), target.name, "button.programmable"_sym});
    }
    result.push_back(std::move(native));
  }
  if (c.isDivertable) {
    for (auto& s : ActionMenu::sections([](const ButtonAction& a) { return ButtonChoice::action(a); }))
      result.push_back(std::move(s));
    DropdownSection<ButtonChoice> more{
        u"more"_s, t("More"), t("Mac actions need Zorvane open and the Accessibility permission."), {}};
    if (c.supportsRawXY)
      more.items.push_back({ButtonChoice::gestures(), t("Gestures (hold and move)"), "hand.draw"_sym});
    // A recorded shortcut or a chosen application gets an item of its own, built from the same
    // action that selection() returns, so the menu can show the current choice.
    if (in.assignment && in.assignment->asAction()) {
      const ButtonAction& a = *in.assignment->asAction();
      if (a.as<KeyShortcut>())
        more.items.push_back({ButtonChoice::action(a), a.displayName(), "keyboard"_sym});
      if (a.as<AppLaunch>()) more.items.push_back({ButtonChoice::action(a), a.displayName(), "app"_sym});
    }
    more.items.push_back(
        {ButtonChoice::recordShortcut(), t("Record a keyboard shortcut…"), "record.circle"_sym});
    more.items.push_back({ButtonChoice::chooseApp(), t("Open an app…"), "app.badge"_sym});
    more.items.push_back({ButtonChoice::action(ButtonAction::nothing()), t("Nothing"), "nosign"_sym});
    result.push_back(std::move(more));
  }
  return result;
}

QString ButtonRowLogic::buttonName(MouseClick click) {
  switch (click) {
    case MouseClick::left:
      return t("the left button");
    case MouseClick::right:
      return t("the right button");
    case MouseClick::middle:
      return t("the middle button");
    case MouseClick::back:
      return t("mouse button 4");
    case MouseClick::forward:
      return t("mouse button 5");
  }
  return {};
}

QString ButtonRowLogic::conflictText(const std::vector<MouseClick>& conflicts) {
  QStringList names;
  for (MouseClick c : conflicts) names << buttonName(c);
  return t("macOS uses %1 for a Mission Control shortcut, so it opens Mission Control instead. In the "
           "desktop's keyboard settings, take the mouse button off it.")
      .arg(names.join(u", "_s));
}

bool ButtonRowLogic::offersNavigationShortcuts(const std::vector<MouseClick>& conflicts) {
  return std::ranges::any_of(conflicts,
                             [](MouseClick c) { return c == MouseClick::back || c == MouseClick::forward; });
}

ButtonRowLogic::Replacement ButtonRowLogic::navigationReplacement(const ButtonRowInputs& in) {
  // Swaps an action only if it is a back or forward click that the desktop has taken. Other
  // actions, and a back click that is still free, pass through unchanged.
  const auto replaced = [&](const ButtonAction& a) {
    if (const MouseClick* c = a.as<MouseClick>()) {
      if (*c == MouseClick::back && in.takenByMacOS.contains(MouseClick::back))
        return ButtonAction::system(SystemAction::navigateBack);
      if (*c == MouseClick::forward && in.takenByMacOS.contains(MouseClick::forward))
        return ButtonAction::system(SystemAction::navigateForward);
    }
    return a;
  };
  if (in.assignment) {
    if (const GestureMap* g = in.assignment->asGestures()) {
      GestureMap map;
      // Each direction is copied, changed or not, because the gesture map is sent as a whole and a
      // direction left out would be lost.
      for (const auto& [direction, action] : *g) map.emplace(direction, replaced(action));
      return {std::nullopt, map};
    }
    return {ButtonChoice::action(replaced(*in.assignment->asAction())), std::nullopt};
  }
  if (in.appName) return {};
  // The effective ID decides, so a control remapped to 0x53 gets navigateBack whatever its own ID
  // is. Other IDs give an empty replacement.
  const std::uint16_t id = effectiveID(in);
  if (id == 0x56)
    return {ButtonChoice::action(ButtonAction::system(SystemAction::navigateForward)), std::nullopt};
  if (id == 0x53)
    return {ButtonChoice::action(ButtonAction::system(SystemAction::navigateBack)), std::nullopt};
  return {};
}

QString ButtonRowLogic::andList(const QStringList& names) {
  if (names.isEmpty()) return {};
  if (names.size() == 1) return names.front();
  if (names.size() == 2) return t("%1 and %2").arg(names[0], names[1]);
  QString head = names[0];
  // Folds the middle names into the head and leaves the last for the closing pattern. With A, B, C
  // and D the head grows to "A, B" and then "A, B, C", and the result is "A, B, C, and D".
  for (qsizetype i = 1; i + 1 < names.size(); ++i) head = t("%1, %2").arg(head, names[i]);
  return t("%1, and %2").arg(head, names.back());
}

}  // namespace zor
