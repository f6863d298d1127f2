/*
 * Turns the lists of system actions and the application's own actions into dropdown sections, and
 * maps an action to its symbol. actionSections() makes plain sections holding ButtonAction values,
 * which the sections() template in the header then wraps into the caller's value type. The symbols
 * of the application's own actions come from one function, so a menu item and the button showing
 * the choice match.
 */
#include "ZorFeatures/Capabilities/ActionMenu.h"

#include <QCoreApplication>
#include <span>

#include "ZorFeatures/Design/Symbols.h"

namespace zor {

using namespace zor::literals;

// Cases without a payload are told apart by the index alone. A new case that carries data needs
// its own line here, or its values would all share one hash.
size_t qHash(const ButtonChoice& choice, size_t seed) {
  seed = qHashMulti(seed, choice.value().index());
  if (const auto* native = choice.as<ButtonChoice::Native>()) return qHashMulti(seed, native->controlID);
  if (const auto* action = choice.as<ButtonAction>()) return qHashMulti(seed, *action);
  return seed;
}

namespace {

// There is no default case; a value outside the enumerators gets an empty string.
QString zorSymbol(ZorAction action) {
  switch (action) {
    case ZorAction::toggleEqualizer:
      return "slider.vertical.3"_sym;
    case ZorAction::nextEqualizerPreset:
      return "forward"_sym;
    case ZorAction::cycleNoiseControl:
      return "waveform.badge.minus"_sym;
    case ZorAction::toggleMicrophone:
      return "mic.slash"_sym;
    case ZorAction::openZorvane:
      return "macwindow"_sym;
  }
  return {};
}

// `title` has to be a literal marked with QT_TRANSLATE_NOOP in the same context: the macro returns
// it unchanged and the translation is looked up here, on each call.
DropdownSection<ButtonAction> systemSection(const char* id, const char* title,
                                            std::span<const SystemAction> actions) {
  DropdownSection<ButtonAction> section{
      QString::fromLatin1(id), QCoreApplication::translate("Zorvane", title), std::nullopt, {}};
  for (SystemAction a : actions) {
    section.items.push_back({ButtonAction::system(a), displayName(a), symbolName(a)});
  }
  return section;
}

}  // namespace

std::vector<DropdownSection<ButtonAction>> ActionMenu::actionSections() {
  using G = SystemActionGroups;
  std::vector<DropdownSection<ButtonAction>> sections{
      systemSection("navigation", QT_TRANSLATE_NOOP("Zorvane", "Back and forward"), G::navigation),
      systemSection("tabs", QT_TRANSLATE_NOOP("Zorvane", "Tabs"), G::tabs),
      systemSection("desktop", QT_TRANSLATE_NOOP("Zorvane", "Desktops and windows"), G::desktop),
      systemSection("zoom", QT_TRANSLATE_NOOP("Zorvane", "Zoom"), G::zoom),
      systemSection("screenshots", QT_TRANSLATE_NOOP("Zorvane", "Screenshots"), G::screenshots),
      systemSection("editing", QT_TRANSLATE_NOOP("Zorvane", "Editing"), G::editing),
      systemSection("media", QT_TRANSLATE_NOOP("Zorvane", "Media"), G::media),
  };
  // The product's name is not translated.
  DropdownSection<ButtonAction> own{
      QStringLiteral("zor"),
      QStringLiteral("Zorvane"),
      QCoreApplication::translate(
          "Zorvane", "Work with any device: a mouse button can switch the headphones' noise control."),
      {}};
  // A new enumerator listed by allCases() appears in the menu by itself, but needs a case in
  // zorSymbol() for its symbol.
  for (ZorAction a : allCases<ZorAction>()) {
    own.items.push_back({ButtonAction::zor(a), displayName(a), zorSymbol(a)});
  }
  sections.push_back(std::move(own));
  return sections;
}

std::optional<QString> ActionMenu::symbol(const std::optional<ButtonAction>& action) {
  if (!action) return std::nullopt;
  if (action->isClick()) return "cursorarrow.click"_sym;
  if (const auto* system = action->as<SystemAction>()) return symbolName(*system);
  if (action->as<KeyShortcut>()) return "keyboard"_sym;
  if (action->as<AppLaunch>()) return "app"_sym;
  if (const auto* zor = action->as<ZorAction>()) return zorSymbol(*zor);
  return std::nullopt;
}

}  // namespace zor
