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
          [](const KeyShortcut& s) {
            return QCoreApplication::translate("Zorvane", "Shortcut %1").arg(s.display);
          },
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

QJsonValue JsonCoding<KeyShortcut>::encode(const KeyShortcut& v) {
  return JsonObjectWriter()
      .encode("keyCode", v.keyCode)
      .encode("modifiers", v.modifiers)
      .encode("display", v.display)
      .object();
}

KeyShortcut JsonCoding<KeyShortcut>::decode(const QJsonValue& json) {
  JsonObjectReader r(json);
  return KeyShortcut{r.decode<std::uint16_t>("keyCode"), r.decode<std::uint64_t>("modifiers"),
                     r.decode<QString>("display")};
}

QJsonValue JsonCoding<AppLaunch>::encode(const AppLaunch& v) {
  return JsonObjectWriter().encode("bundleID", v.bundleID).encode("name", v.name).object();
}

AppLaunch JsonCoding<AppLaunch>::decode(const QJsonValue& json) {
  JsonObjectReader r(json);
  return AppLaunch{r.decode<QString>("bundleID"), r.decode<QString>("name")};
}

QJsonValue JsonCoding<ButtonAction>::encode(const ButtonAction& v) {
  return std::visit(Overloaded{
                        [](MouseClick c) { return jsonCase("click", c); },
                        [](SystemAction a) { return jsonCase("system", a); },
                        [](const KeyShortcut& s) { return jsonCase("shortcut", s); },
                        [](const AppLaunch& a) { return jsonCase("openApp", a); },
                        [](ZorAction a) { return jsonCase("zor", a); },
                        [](ButtonAction::Nothing) { return jsonCase("nothing"); },
                    },
                    v.value());
}

ButtonAction JsonCoding<ButtonAction>::decode(const QJsonValue& json) {
  const JsonCase c = readJsonCase(json, {"click", "system", "shortcut", "openApp", "zor", "nothing"});
  if (c.name == u"click") return ButtonAction::click(c.value<MouseClick>());
  if (c.name == u"system") return ButtonAction::system(c.value<SystemAction>());
  if (c.name == u"shortcut") return ButtonAction::shortcut(c.value<KeyShortcut>());
  if (c.name == u"openApp") return ButtonAction::openApp(c.value<AppLaunch>());
  if (c.name == u"zor") return ButtonAction::zor(c.value<ZorAction>());
  return ButtonAction::nothing();
}

}  // namespace zor
