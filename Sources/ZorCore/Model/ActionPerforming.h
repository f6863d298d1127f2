#pragma once

#include <QString>
#include <optional>
#include <set>

#include "ZorCore/Model/ButtonAction.h"

namespace zor {

// Carries button actions out on the desktop. Called on the main thread, one call at a time.
class ActionPerforming {
 public:
  virtual ~ActionPerforming() = default;

  // Whether the system lets this application post synthetic input events (the Accessibility permission).
  virtual bool isAllowed() const = 0;
  // Asks the system for that permission; the system shows its own prompt.
  virtual void requestAccess() = 0;
  // A click posts its button's down event on `pressed` true and its up event on `pressed` false; system
  // actions, shortcuts and opening an application happen on `pressed` true only; `zor` and `nothing` do
  // nothing here. Opening an application works without the permission; everything else is skipped
  // while `isAllowed()` is false. Throws nothing.
  virtual void perform(const ButtonAction& action, bool pressed) = 0;
  // Mouse buttons the system has bound to functions of its own.
  virtual std::set<MouseClick> clicksTakenByMacOS() const = 0;
  // Bundle identifier of the frontmost application.
  virtual std::optional<QString> frontmostApplicationID() const = 0;
};

}  // namespace zor
