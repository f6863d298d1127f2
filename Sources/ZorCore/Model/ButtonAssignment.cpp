/*
 * Builds default gesture sets, works out which assignments apply for the frontmost application,
 * and converts an assignment to and from JSON. The effective map is built in layers: the defaults,
 * then the application's own entries over them, then fallbacks for controls that only other
 * applications assign.
 */
#include "ZorCore/Model/ButtonAssignment.h"

#include <set>

#include "ZorCore/Support/Coding.h"

namespace zor {

ButtonAssignment ButtonAssignment::defaultGestures(ButtonAction tap) {
  return gestures({
      {GestureDirection::tap, std::move(tap)},
      {GestureDirection::up, ButtonAction::system(SystemAction::missionControl)},
      {GestureDirection::down, ButtonAction::system(SystemAction::screenshotSelection)},
      {GestureDirection::left, ButtonAction::system(SystemAction::spaceLeft)},
      {GestureDirection::right, ButtonAction::system(SystemAction::spaceRight)},
  });
}

// With defaults for control 1 and one application assigning control 2, any other frontmost
// application gets control 1 as set and control 2 as its own click.
ButtonAssignments ButtonAssignment::effective(const ButtonAssignments& defaults,
                                              const PerAppButtonAssignments& perApp,
                                              const std::optional<QString>& app) {
  ButtonAssignments result = defaults;
  if (app && !perApp.empty()) {
    if (auto it = perApp.find(*app); it != perApp.end()) {
      // Replaces the whole assignment: a gesture set here is not merged with the default one.
      for (const auto& [control, assignment] : it->second) result[control] = assignment;
    }
  }
  // Gathered from every application, so the set is the same whichever is frontmost or when `app`
  // is absent.
  std::set<std::uint16_t> assignedSomewhere;
  for (const auto& [bundleID, assignments] : perApp) {
    for (const auto& entry : assignments) assignedSomewhere.insert(entry.first);
  }
  for (auto control : assignedSomewhere) {
    if (result.contains(control)) continue;
    const auto own = ownClick(control);
    result.emplace(control, action(own ? ButtonAction::click(*own) : ButtonAction::nothing()));
  }
  return result;
}

QJsonValue JsonCoding<ButtonAssignment>::encode(const ButtonAssignment& v) {
  if (const auto* gestures = v.asGestures()) return jsonCase("gestures", *gestures);
  return jsonCase("action", *v.asAction());
}

ButtonAssignment JsonCoding<ButtonAssignment>::decode(const QJsonValue& json) {
  const JsonCase c = readJsonCase(json, {"action", "gestures"});
  // The case name picks the type to read, since the two payloads differ in shape.
  if (c.name == u"gestures") return ButtonAssignment::gestures(c.value<GestureMap>());
  return ButtonAssignment::action(c.value<ButtonAction>());
}

}  // namespace zor
