/*
 * Names, hashes and converts button actions to and from JSON. Naming, hashing and encoding ask the
 * action for one payload type after another through as<C>() and take the one that is present; with
 * none left, the action is Nothing. A new kind of action therefore needs a branch in
 * displayName(), qHash(), encode() and decode(), and a decision in needsAccessibility().
 */
#include "ZorCore/Model/ButtonAction.h"

#include <QCoreApplication>
#include <QHashFunctions>

#include "ZorCore/Support/Coding.h"

namespace zor {

// The identifiers aren't contiguous: 0x53 is back but forward is 0x56, and 0x54 and 0x55 give
// none, like other unlisted values.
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

size_t qHash(const ButtonAction& action, size_t seed) {
  const ButtonAction::Case& c = action.value();
  // The case index goes in first because payload numbers overlap: MouseClick::left and
  // SystemAction::spaceLeft are both 0.
  seed = qHashMulti(seed, c.index());
  if (const auto* click = action.as<MouseClick>()) return qHashMulti(seed, int(*click));
  if (const auto* system = action.as<SystemAction>()) return qHashMulti(seed, int(*system));
  if (const auto* shortcut = action.as<KeyShortcut>()) {
    return qHashMulti(seed, shortcut->keyCode, shortcut->modifiers, shortcut->display);
  }
  if (const auto* app = action.as<AppLaunch>()) return qHashMulti(seed, app->bundleID, app->name);
  if (const auto* zor = action.as<ZorAction>()) return qHashMulti(seed, int(*zor));
  return seed;
}

QString ButtonAction::displayName() const {
  if (const auto* c = as<MouseClick>()) return zor::displayName(*c);
  if (const auto* a = as<SystemAction>()) return zor::displayName(*a);
  if (const auto* s = as<KeyShortcut>())
    return QCoreApplication::translate("Zorvane", "Shortcut %1").arg(s->display);
  if (const auto* a = as<AppLaunch>()) return QCoreApplication::translate("Zorvane", "Open %1").arg(a->name);
  if (const auto* a = as<ZorAction>()) return zor::displayName(*a);
  return QCoreApplication::translate("Zorvane", "Nothing");
}

// Opening an application, Zorvane's own actions and Nothing return false.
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
  // The braced values fill the members in declaration order, so reordering KeyShortcut's fields
  // needs a matching change here.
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
  // The case names written here must match those that decode() lists and compares; renaming one in
  // both places stops JSON written earlier from matching.
  if (const auto* c = v.as<MouseClick>()) return jsonCase("click", *c);
  if (const auto* a = v.as<SystemAction>()) return jsonCase("system", *a);
  if (const auto* s = v.as<KeyShortcut>()) return jsonCase("shortcut", *s);
  if (const auto* a = v.as<AppLaunch>()) return jsonCase("openApp", *a);
  if (const auto* a = v.as<ZorAction>()) return jsonCase("zor", *a);
  return jsonCase("nothing");
}

ButtonAction JsonCoding<ButtonAction>::decode(const QJsonValue& json) {
  const JsonCase c = readJsonCase(json, {"click", "system", "shortcut", "openApp", "zor", "nothing"});
  if (c.name == u"click") return ButtonAction::click(c.value<MouseClick>());
  if (c.name == u"system") return ButtonAction::system(c.value<SystemAction>());
  if (c.name == u"shortcut") return ButtonAction::shortcut(c.value<KeyShortcut>());
  if (c.name == u"openApp") return ButtonAction::openApp(c.value<AppLaunch>());
  if (c.name == u"zor") return ButtonAction::zor(c.value<ZorAction>());
  // Of the names listed above only "nothing" is left at this point.
  return ButtonAction::nothing();
}

}  // namespace zor
