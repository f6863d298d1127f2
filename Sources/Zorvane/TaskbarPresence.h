#pragma once

// Whether the application's windows have entries in the desktop's taskbar (and window pager): what
// the Dock icon is on other systems. `X11TaskbarPresence` on an X11 desktop; elsewhere there is no
// such hint to give, and nothing stands in for it.
namespace zor {

class TaskbarPresence {
 public:
  virtual ~TaskbarPresence() = default;
  // Puts every window of the application into the taskbar (true) or takes them out, windows opened
  // later included.
  virtual void setShown(bool shown) = 0;
};

}  // namespace zor
