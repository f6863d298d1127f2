/*
 * Keeps the application's windows out of the taskbar and pager, or puts them back, by changing two
 * atoms in each window's state list. setShown stores the choice and applies it to the windows that
 * the callback lists at that moment. The event filter, which forApplication installs on the
 * application object, repeats it for windows shown later while entries are off. Both routes end in
 * apply, which checks whether the window is mapped and then either sends a message to the root
 * window or rewrites the property itself.
 */
#include "Zorvane/X11TaskbarPresence.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zor {

namespace {

// Waits for one round trip to the server. The 0 tells the server to create a name it does not
// know, so XCB_ATOM_NONE means that the request failed.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
  const auto cookie = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
  std::free(reply);
  return value;
}

// A failed request counts as not mapped, which sends apply down the property path.
bool isMapped(xcb_connection_t* connection, xcb_window_t window) {
  xcb_get_window_attributes_reply_t* reply =
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
  const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
  std::free(reply);
  return mapped;
}

// Reads at most 64 atoms. A window without the property gives a reply of format 0 and so an empty
// list. The value length is in bytes: 12 bytes are 3 atoms.
std::vector<xcb_atom_t> states(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 64), nullptr);
  std::vector<xcb_atom_t> atoms;
  if (reply && reply->format == 32) {
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    atoms.assign(values, values + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return atoms;
}

// Leaves out popups, tooltips and child windows. A dialog that has just a transient parent still
// counts, as parent() is null for it.
bool isTopLevelWindow(const QWindow* window) {
  const Qt::WindowType type = window->type();
  return !window->parent() && (type == Qt::Window || type == Qt::Dialog);
}

}  // namespace

std::unique_ptr<X11TaskbarPresence> X11TaskbarPresence::forApplication() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return nullptr;
  xcb_connection_t* connection = x11->connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (!screen) return nullptr;
  auto presence = std::make_unique<X11TaskbarPresence>(connection, screen->root, [] {
    std::vector<xcb_window_t> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      // winId() would create the native window if there were none, so windows without a handle are
      // left to the event filter.
      if (isTopLevelWindow(window) && window->handle()) windows.push_back(xcb_window_t(window->winId()));
    }
    return windows;
  });
  qGuiApp->installEventFilter(presence.get());
  return presence;
}

X11TaskbarPresence::X11TaskbarPresence(xcb_connection_t* connection, xcb_window_t root, Windows windows,
                                       QObject* parent)
    : QObject(parent), connection_(connection), root_(root), windows_(std::move(windows)) {}

void X11TaskbarPresence::setShown(bool shown) {
  // Stored even when no window exists yet, because the event filter reads it for windows shown
  // later.
  shown_ = shown;
  for (const xcb_window_t window : windows_()) apply(connection_, root_, window, shown);
}

void X11TaskbarPresence::apply(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                               bool shown) {
  const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
  const xcb_atom_t skipTaskbar = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  const xcb_atom_t skipPager = atom(connection, "_NET_WM_STATE_SKIP_PAGER");
  if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE || skipPager == XCB_ATOM_NONE) return;

  if (isMapped(connection, window)) {
    // _NET_WM_STATE_REMOVE = 0, _NET_WM_STATE_ADD = 1; the request comes from an application (1).
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = state;
    message.data.data32[0] = shown ? 0 : 1;
    message.data.data32[1] = skipTaskbar;
    message.data.data32[2] = skipPager;
    message.data.data32[3] = 1;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
  } else {
    std::vector<xcb_atom_t> atoms = states(connection, window, state);
    // Removing both atoms first keeps repeated calls from adding duplicates, and other states
    // survive: modal plus skip-taskbar, with shown false, becomes modal, skip-taskbar, skip-pager.
    std::erase_if(atoms, [&](xcb_atom_t a) { return a == skipTaskbar || a == skipPager; });
    if (!shown) atoms.insert(atoms.end(), {skipTaskbar, skipPager});
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                        std::uint32_t(atoms.size()), atoms.data());
  }
  // xcb buffers requests, so without the flush the change could wait until something else writes
  // to the connection.
  xcb_flush(connection);
}

bool X11TaskbarPresence::eventFilter(QObject* watched, QEvent* event) {
  // A window about to be mapped, the first time or again (the window manager drops the states of a
  // window taken off screen).
  if (!shown_ && event->type() == QEvent::Show) {
    if (auto* window = qobject_cast<QWindow*>(watched);
        window && window->handle() && isTopLevelWindow(window)) {
      apply(connection_, root_, xcb_window_t(window->winId()), false);
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zor
