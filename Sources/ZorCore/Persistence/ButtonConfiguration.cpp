/*
 * Collects the controls a button set-up touches and converts the set-up to and from JSON.
 */
#include "ZorCore/Persistence/ButtonConfiguration.h"

#include "ZorCore/Support/Coding.h"

namespace zor {

std::set<std::uint16_t> ButtonConfiguration::changedControls() const {
  std::set<std::uint16_t> controls;
  for (const auto& [control, _] : remaps) controls.insert(control);
  for (const auto& [control, _] : assignments) controls.insert(control);
  for (const auto& [_, perApp] : appAssignments) {
    // An application with an empty map adds nothing. Remapping 80 and assigning 80 and 82 yields
    // {80, 82}, as the set drops repeats.
    for (const auto& [control, __] : perApp) controls.insert(control);
  }
  return controls;
}

QJsonValue JsonCoding<ButtonConfiguration>::encode(const ButtonConfiguration& v) {
  return JsonObjectWriter()
      .encode("remaps", v.remaps)
      .encode("assignments", v.assignments)
      .encode("appAssignments", v.appAssignments)
      .object();
}

ButtonConfiguration JsonCoding<ButtonConfiguration>::decode(const QJsonValue& json) {
  JsonObjectReader r(json);
  // These initialisers are positional, so their order must follow the field declarations: remaps,
  // assignments, appAssignments.
  return ButtonConfiguration{
      r.decode<std::map<std::uint16_t, std::uint16_t>>("remaps"),
      r.decode<ButtonAssignments>("assignments"),
      r.decode<PerAppButtonAssignments>("appAssignments"),
  };
}

}  // namespace zor
