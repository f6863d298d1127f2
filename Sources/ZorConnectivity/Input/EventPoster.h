#pragma once

// Synthetic input as the action performer posts it: mouse buttons and keys, each press and release
// a call of its own, keys named by their evdev key codes (<linux/input-event-codes.h>). The Linux
// posters are linuxinput::X11EventPoster (XTEST) and, without an X server,
// linuxinput::UinputEventPoster; tests use test::FakeEventPoster. Main thread only.
// Beside it: the keyboard layout (linuxinput::XkbKeyboardLayout) and the desktop's applications
// (linuxinput::X11ApplicationDesktop), with their fakes beside test::FakeEventPoster.

#include <QString>
#include <cstdint>
#include <optional>

#include "ZorCore/Model/ButtonAction.h"

namespace zor {

class EventPoster {
 public:
  virtual ~EventPoster() = default;

  // Whether events can be posted now; asked anew on every call.
  virtual bool isAllowed() const = 0;
  // Asks for what posting needs, where the system can be asked; may do nothing.
  virtual void requestAccess() = 0;
  virtual void postButton(MouseClick click, bool down) = 0;
  virtual void postKey(std::uint16_t evdevCode, bool down) = 0;
};

// The key that types a character in the keyboard layout in use, without modifiers.
class KeyboardLayout {
 public:
  virtual ~KeyboardLayout() = default;
  // The evdev key code; none when no key of the layout types it (or no layout is known).
  virtual std::optional<std::uint16_t> keyTyping(char32_t character) const = 0;
};

// The desktop's applications, as the performer needs them.
class ApplicationDesktop {
 public:
  virtual ~ApplicationDesktop() = default;
  // The desktop-file id (without ".desktop") of the application whose window is active.
  virtual std::optional<QString> frontmostApplicationID() const = 0;
  // Starts the installed application with this desktop-file id; false when there is none.
  virtual bool launch(const QString& desktopID) = 0;
};

}  // namespace zor
