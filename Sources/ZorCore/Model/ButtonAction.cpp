#include "ZorCore/Model/ButtonAction.h"

#include <QCoreApplication>

namespace zor {

namespace {
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;
}  // namespace

std::optional<MouseClick> ownClick(std::uint16_t controlID) {
  switch (controlID) {
    case 0x50:
      return MouseClick::left;
    case 0x51:
      return MouseClick::right;
    case 0x52:
      return MouseClick::middle;
    case 0x53:
      return MouseClick::back;
    case 0x56:
      return MouseClick::forward;
    default:
      return std::nullopt;
  }
}

QString ButtonAction::displayName() const {
  return std::visit(
      Overloaded{
          [](MouseClick c) { return zor::displayName(c); },
          [](SystemAction a) { return zor::displayName(a); },
          [](const KeyShortcut& s) { return QCoreApplication::translate("Zorvane", "Shortcut %1").arg(s.display); },
          [](const AppLaunch& a) { return QCoreApplication::translate("Zorvane", "Open %1").arg(a.name); },
          [](ZorAction a) { return zor::displayName(a); },
          [](Nothing) { return QCoreApplication::translate("Zorvane", "Nothing"); },
      },
      case_);
}

bool ButtonAction::needsAccessibility() const {
  return std::holds_alternative<MouseClick>(case_) || std::holds_alternative<SystemAction>(case_) ||
         std::holds_alternative<KeyShortcut>(case_);
}

}  // namespace zor
