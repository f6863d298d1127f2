/*
 * Sends button and key events as XTEST requests and flushes after each, as a request would
 * otherwise wait in xcb's output buffer. Both posting methods ask isAllowed first, so they do
 * nothing without a display, without XTEST or after the connection has broken.
 */
#include "ZorConnectivity/Input/Linux/X11EventPoster.h"

#include <xcb/xtest.h>

#include <cstdlib>

#include "ZorConnectivity/Input/Linux/XcbDisplay.h"

namespace zor::linuxinput {

X11EventPoster::X11EventPoster(const QString& displayName) : display_(XcbDisplay::open(displayName)) {
  if (!display_) return;
  // This reply belongs to the connection's cache and must not be freed.
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(display_->connection(), &xcb_test_id);
  hasXTest_ = extension && extension->present;
}

X11EventPoster::~X11EventPoster() = default;

bool X11EventPoster::isAllowed() const {
  return display_ && hasXTest_ && !display_->hasFailed();
}

std::uint8_t X11EventPoster::xButton(MouseClick click) {
  switch (click) {
    case MouseClick::left:
      return 1;
    case MouseClick::right:
      return 3;
    case MouseClick::middle:
      return 2;
    case MouseClick::back:
      return 8;
    case MouseClick::forward:
      return 9;
  }
  return 1;
}

void X11EventPoster::postButton(MouseClick click, bool down) {
  if (!isAllowed()) return;
  // XTEST takes the time argument as a delay; XCB_CURRENT_TIME is 0, so the server acts at once.
  xcb_test_fake_input(display_->connection(), down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, xButton(click),
                      XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(display_->connection());
}

void X11EventPoster::postKey(std::uint16_t evdevCode, bool down) {
  // 247 + 8 is 255, the last value that fits; 248 would wrap to keycode 0 in the cast below.
  if (!isAllowed() || evdevCode > 247) return;  // X keycodes end at 255
  xcb_test_fake_input(display_->connection(), down ? XCB_KEY_PRESS : XCB_KEY_RELEASE,
                      std::uint8_t(evdevCode + 8), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(display_->connection());
}

}  // namespace zor::linuxinput
