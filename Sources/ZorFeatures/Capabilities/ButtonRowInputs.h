#pragma once

// What the buttons panel tells one button row: the control, every control of the mouse, the choice
// in the scope shown and the labels around it.

#include <QString>
#include <QStringList>
#include <optional>
#include <set>
#include <vector>

#include "ZorCore/Capabilities/ProgrammableControl.h"
#include "ZorCore/Model/ButtonAssignment.h"

namespace zor {

struct ButtonRowInputs {
  ProgrammableControl control;
  // Every control read, in the mouse's order (protected, virtual and fixed ones included).
  std::vector<ProgrammableControl> all;
  // The action or gestures in the scope shown: the application's own in an application scope.
  std::optional<ButtonAssignment> assignment;
  // The application whose scope is shown; none for all applications.
  std::optional<QString> appName;
  // The applications giving this control an action of their own (all-apps scope only).
  QStringList ownActionIn;
  // What the control does in all applications (application scope only).
  std::optional<QString> inherited;
  bool isWorking = false;
  // The clicks the desktop binds to functions of its own.
  std::set<MouseClick> takenByMacOS;

  bool operator==(const ButtonRowInputs&) const = default;
};

}  // namespace zor
