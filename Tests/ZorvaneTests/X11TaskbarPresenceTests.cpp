/*
 * Drives X11TaskbarPresence against an Xvfb display over two connections, one acting as the
 * application and the other as the window manager. One window is mapped and the other stays
 * unmapped, so a single setShown call exercises both ways of changing window state. The test reads
 * the unmapped window's property back directly, and takes the request for the mapped one from the
 * second connection's event queue. That connection must select substructure redirect before the
 * first setShown, or it would get no request.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "Support/ZorConnectivity/XvfbClient.h"
#include "Zorvane/X11TaskbarPresence.h"

namespace zor {
namespace {

// Passing 0 for only-if-exists creates a missing atom, so XCB_ATOM_NONE comes back only when the
// request fails.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  auto* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
  std::free(reply);
  return value;
}

// A missing property gives format 0 and thus an empty list, the same result as a failed request.
std::vector<xcb_atom_t> states(xcb_connection_t* c, xcb_window_t window) {
  auto* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64), nullptr);
  std::vector<xcb_atom_t> atoms;
  if (reply && reply->format == 32) {
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    // The reply length is in bytes and an atom takes four, so 12 bytes yield three atoms.
    atoms.assign(values, values + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return atoms;
}

xcb_window_t makeWindow(xcb_connection_t* c, xcb_window_t root) {
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  return window;
}

// The next request a window manager would get about a window's state, within a second.
std::optional<xcb_client_message_event_t> nextStateRequest(xcb_connection_t* wm) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 1000) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(wm)) {
      // The top bit marks events sent by another client: 0xA1 masks to 0x21, a client message.
      // Without the mask, sent requests would be missed.
      const bool isMessage = (event->response_type & 0x7F) == XCB_CLIENT_MESSAGE;
      std::optional<xcb_client_message_event_t> message;
      // Copied by value because the event is freed before the return.
      if (isMessage) message = *reinterpret_cast<xcb_client_message_event_t*>(event);
      std::free(event);
      if (message) return message;
    }
    QThread::msleep(1);
  }
  return std::nullopt;
}

// A window off screen carries the states in its property (with the states it had); for one on
// screen the window manager is asked, as the window manager owns the property then.
TEST(XvfbTaskbar, WindowsLeaveTheTaskbarAndComeBack) {
  const QString display = test::xvfbDisplay();
  ASSERT_FALSE(display.isEmpty());
  test::XvfbClient app(display);
  test::XvfbClient wm(display);  // stands in for the window manager
  ASSERT_TRUE(app.isConnected() && wm.isConnected());
  xcb_connection_t* c = app.connection();
  const xcb_window_t root = app.root();
  const xcb_atom_t state = atom(c, "_NET_WM_STATE");
  const xcb_atom_t above = atom(c, "_NET_WM_STATE_ABOVE");
  const xcb_atom_t skipTaskbar = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
  const xcb_atom_t skipPager = atom(c, "_NET_WM_STATE_SKIP_PAGER");

  const xcb_window_t onScreen = makeWindow(c, root);
  const xcb_window_t offScreen = makeWindow(c, root);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, offScreen, state, XCB_ATOM_ATOM, 32, 1, &above);
  // Mapping has to come before the redirect below; afterwards the server would hand the map to the
  // manager as a request and leave the window unmapped.
  xcb_map_window(c, onScreen);
  app.sync();
  const std::uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
  // The server grants substructure redirect on a root to one client at a time, so the checked call
  // reports an error if another holds it.
  xcb_generic_error_t* error = xcb_request_check(
      wm.connection(),
      xcb_change_window_attributes_checked(wm.connection(), wm.root(), XCB_CW_EVENT_MASK, &redirect));
  ASSERT_EQ(error, nullptr) << "another client manages the windows of the test server";

  X11TaskbarPresence presence(c, root, [&] { return std::vector<xcb_window_t>{onScreen, offScreen}; });
  presence.setShown(false);
  EXPECT_EQ(states(c, offScreen), (std::vector<xcb_atom_t>{above, skipTaskbar, skipPager}));
  auto request = nextStateRequest(wm.connection());
  ASSERT_TRUE(request);
  EXPECT_EQ(request->window, onScreen);
  EXPECT_EQ(request->type, state);
  EXPECT_EQ(request->format, 32);
  // add, the two states, from an application
  EXPECT_EQ(request->data.data32[0], 1u);
  EXPECT_EQ(request->data.data32[1], skipTaskbar);
  EXPECT_EQ(request->data.data32[2], skipPager);
  EXPECT_EQ(request->data.data32[3], 1u);
  EXPECT_TRUE(states(c, onScreen).empty());  // left to the window manager

  presence.setShown(true);
  // Only the two skip states go; the one set beforehand survives.
  EXPECT_EQ(states(c, offScreen), std::vector<xcb_atom_t>{above});
  request = nextStateRequest(wm.connection());
  ASSERT_TRUE(request);
  EXPECT_EQ(request->window, onScreen);
  EXPECT_EQ(request->data.data32[0], 0u);  // remove
}

}  // namespace
}  // namespace zor
