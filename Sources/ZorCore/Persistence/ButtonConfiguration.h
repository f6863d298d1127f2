#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "ZorCore/Model/ButtonAssignment.h"
#include "ZorCore/Support/CodingFwd.h"

namespace zor {

// The button set-up of one device inside a profile snapshot. Controls are 16-bit control identifiers.
struct ButtonConfiguration {
  // control -> the control whose function it performs inside the mouse
  std::map<std::uint16_t, std::uint16_t> remaps;
  // actions on the desktop for all applications
  ButtonAssignments assignments;
  // per application bundle identifier; an application may be present with an empty map
  PerAppButtonAssignments appAssignments;

  // Every control that differs from the mouse's own behaviour, counted once.
  std::set<std::uint16_t> changedControls() const;
  bool isDefault() const { return changedControls().empty(); }

  bool operator==(const ButtonConfiguration&) const = default;
};

// All three maps are required; the control-keyed ones are arrays alternating key and value.
template <>
struct JsonCoding<ButtonConfiguration> {
  static QJsonValue encode(const ButtonConfiguration& v);
  static ButtonConfiguration decode(const QJsonValue& json);
};

}  // namespace zor
