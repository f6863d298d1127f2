#pragma once

// The taskbar entries of the application's windows on an X11 desktop: the window states
// _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER. A window not on screen gets them in its
// _NET_WM_STATE property (which Qt keeps when it maps the window); for one on screen the window
// manager is asked to change them, as it owns the property then. Main thread only.
//
//   if (auto taskbar = X11TaskbarPresence::forApplication()) taskbar->setShown(false);

#include <xcb/xcb.h>

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "Zorvane/TaskbarPresence.h"

namespace zor {

class X11TaskbarPresence final : public QObject, public TaskbarPresence {
  Q_OBJECT

 public:
  using Windows = std::function<std::vector<xcb_window_t>()>;

  // Over Qt's own connection to the X server, for the application's top-level windows; none when the
  // application does not run on X11.
  static std::unique_ptr<X11TaskbarPresence> forApplication();

  // `connection` must outlive the object; `windows` lists the windows a change applies to.
  X11TaskbarPresence(xcb_connection_t* connection, xcb_window_t root, Windows windows,
                     QObject* parent = nullptr);

  void setShown(bool shown) override;

  // Gives one window the taskbar state: in (shown) or out.
  static void apply(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, bool shown);

 protected:
  // A window shown after a change gets the same state before it is mapped.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  xcb_connection_t* connection_;
  xcb_window_t root_;
  Windows windows_;
  bool shown_ = true;
};

}  // namespace zor
