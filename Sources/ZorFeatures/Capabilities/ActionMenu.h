#pragma once

// What a mouse button's menu offers and hands back. `ButtonChoice` is the value a button row's menu
// gives the buttons panel; `ActionMenu` builds the menu sections of desktop actions (the seven groups
// of system actions, then the application's own actions) and names the symbol of an action.
//
//   auto sections = ActionMenu::sections([](const ButtonAction& a) { return ButtonChoice::action(a); });
//   sections.insert(sections.begin(), clicksSection);   // callers add clicks, shortcuts, apps, "Nothing"
//   auto* menu = new ZorDropdown<ButtonChoice>(sections, current, title, ActionMenu::symbol(action), …);
//
// Titles and the footnote are looked up for the current locale each time the sections are built.

#include <QHashFunctions>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "ZorCore/Model/ButtonAction.h"
#include "ZorFeatures/Design/ZorDropdown.h"

namespace zor {

// One choice of a button row's menu, carried out by the buttons panel.
class ButtonChoice {
 public:
  // Give the control the function of this control inside the mouse (its own ID: its own function).
  struct Native {
    std::uint16_t controlID = 0;
    bool operator==(const Native&) const = default;
  };
  // Hold-and-move gestures, starting from the default gesture map.
  struct Gestures {
    bool operator==(const Gestures&) const = default;
  };
  // Record a keyboard shortcut; the row reports the result as an action.
  struct RecordShortcut {
    bool operator==(const RecordShortcut&) const = default;
  };
  // Choose an application to open; the row reports the result as an action.
  struct ChooseApp {
    bool operator==(const ChooseApp&) const = default;
  };
  // In an application's scope: follow the choice for all applications again.
  struct Inherit {
    bool operator==(const Inherit&) const = default;
  };
  // The cases in their order; `action` gives the control this action in the current scope.
  using Case = std::variant<Native, ButtonAction, Gestures, RecordShortcut, ChooseApp, Inherit>;

  static ButtonChoice native(std::uint16_t controlID) { return ButtonChoice(Native{controlID}); }
  static ButtonChoice action(ButtonAction action) { return ButtonChoice(std::move(action)); }
  static ButtonChoice gestures() { return ButtonChoice(Gestures{}); }
  static ButtonChoice recordShortcut() { return ButtonChoice(RecordShortcut{}); }
  static ButtonChoice chooseApp() { return ButtonChoice(ChooseApp{}); }
  static ButtonChoice inherit() { return ButtonChoice(Inherit{}); }

  const Case& value() const { return case_; }
  // The payload when this is that case: as<Native>(), as<ButtonAction>(), …
  template <typename C>
  const C* as() const {
    return std::get_if<C>(&case_);
  }

  bool operator==(const ButtonChoice&) const = default;

 private:
  explicit ButtonChoice(Case c) : case_(std::move(c)) {}
  Case case_;
};

// Hashed by the case's position, then the control ID or the action's own hash.
size_t qHash(const ButtonChoice& choice, size_t seed = 0);

struct ActionMenu {
  ActionMenu() = delete;

  // The eight sections of desktop actions, each item's value made by `wrap` from its action: no
  // clicks, shortcuts, applications or "Nothing" (the callers add those).
  template <typename Wrap>
  static auto sections(Wrap wrap) {
    using A = std::decay_t<std::invoke_result_t<Wrap&, const ButtonAction&>>;
    std::vector<DropdownSection<A>> result;
    for (DropdownSection<ButtonAction>& plain : actionSections()) {
      DropdownSection<A> section{std::move(plain.id), std::move(plain.title), std::move(plain.footnote), {}};
      section.items.reserve(plain.items.size());
      for (DropdownItem<ButtonAction>& item : plain.items) {
        section.items.push_back({wrap(item.value), std::move(item.title), std::move(item.symbol)});
      }
      result.push_back(std::move(section));
    }
    return result;
  }

  // The symbol shown for an action; none for "nothing" and for no action.
  static std::optional<QString> symbol(const std::optional<ButtonAction>& action);

 private:
  static std::vector<DropdownSection<ButtonAction>> actionSections();
};

}  // namespace zor

template <>
struct std::hash<zor::ButtonChoice> {
  size_t operator()(const zor::ButtonChoice& choice) const noexcept { return qHash(choice); }
};
