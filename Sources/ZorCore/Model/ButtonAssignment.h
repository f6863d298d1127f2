#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <variant>

#include "ZorCore/Model/ButtonAction.h"

namespace zor {

// The parts of a gesture: a click of the control, or a move in one direction while it is held.
enum class GestureDirection { tap, up, down, left, right };

template <>
struct EnumTable<GestureDirection> {
  using D = GestureDirection;
  static constexpr const char* typeName = "GestureDirection";
  static constexpr EnumCase<GestureDirection> cases[] = {
      {D::tap, "tap", QT_TRANSLATE_NOOP("Zorvane", "Click"), "circle.circle"},
      {D::up, "up", QT_TRANSLATE_NOOP("Zorvane", "Hold and move up"), "arrow.up"},
      {D::down, "down", QT_TRANSLATE_NOOP("Zorvane", "Hold and move down"), "arrow.down"},
      {D::left, "left", QT_TRANSLATE_NOOP("Zorvane", "Hold and move left"), "arrow.left"},
      {D::right, "right", QT_TRANSLATE_NOOP("Zorvane", "Hold and move right"), "arrow.right"},
  };
};

using GestureMap = std::map<GestureDirection, ButtonAction>;

class ButtonAssignment;
// Assignments by 16-bit control identifier.
using ButtonAssignments = std::map<std::uint16_t, ButtonAssignment>;
// Per-application assignments by bundle identifier.
using PerAppButtonAssignments = std::map<QString, ButtonAssignments>;

// What a diverted control does: one action, or a set of gestures (any subset of the five directions).
class ButtonAssignment {
 public:
  using Case = std::variant<ButtonAction, GestureMap>;

  ButtonAssignment() : case_(ButtonAction::nothing()) {}
  static ButtonAssignment action(ButtonAction a) { return ButtonAssignment(std::move(a)); }
  static ButtonAssignment gestures(GestureMap g) { return ButtonAssignment(std::move(g)); }

  // The gesture set offered when gestures are first turned on for a control.
  static ButtonAssignment defaultGestures(ButtonAction tap);

  // The assignments that apply while `app` is frontmost. Controls that any application assigns are
  // diverted everywhere, so those missing here get their own click back (or nothing).
  static ButtonAssignments effective(const ButtonAssignments& defaults, const PerAppButtonAssignments& perApp,
                                     const std::optional<QString>& app);

  const Case& value() const { return case_; }
  const ButtonAction* asAction() const { return std::get_if<ButtonAction>(&case_); }
  const GestureMap* asGestures() const { return std::get_if<GestureMap>(&case_); }
  bool usesGestures() const { return asGestures() != nullptr; }

  bool operator==(const ButtonAssignment&) const = default;

 private:
  explicit ButtonAssignment(Case c) : case_(std::move(c)) {}
  Case case_;
};

// The gesture map is written as an array alternating direction and action.
template <>
struct JsonCoding<ButtonAssignment> {
  static QJsonValue encode(const ButtonAssignment& v);
  static ButtonAssignment decode(const QJsonValue& json);
};

}  // namespace zor
