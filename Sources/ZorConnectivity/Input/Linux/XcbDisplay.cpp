/*
 * Owns one xcb connection and answers keyboard and atom queries over it. The keyboard mapping is
 * loaded at first need and kept until refreshKeyboardMapping marks it stale; keycodes reads that
 * cache, and numLockMask builds on keycodes. A query whose reply fails gives an empty or zero
 * result instead of an error.
 */
#include "ZorConnectivity/Input/Linux/XcbDisplay.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>

namespace zor::linuxinput {

std::unique_ptr<XcbDisplay> XcbDisplay::open(const QString& name) {
  const QByteArray display = name.toLocal8Bit();
  int screenNumber = 0;
  xcb_connection_t* connection =
      xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
  // xcb_connect returns an object even when it fails, and that object still has to be disconnected
  // to free it.
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return nullptr;
  }
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // Steps to the screen the display name selects. If the server has one screen and the number is
  // 1, a single step brings rem to 0 and the open fails below.
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) {
    xcb_disconnect(connection);
    return nullptr;
  }
  // From here the XcbDisplay owns the connection. Its constructor is private, which rules out
  // make_unique.
  return std::unique_ptr<XcbDisplay>(new XcbDisplay(connection, screens.data->root));
}

XcbDisplay::XcbDisplay(xcb_connection_t* connection, xcb_window_t root)
    : connection_(connection), root_(root) {}

XcbDisplay::~XcbDisplay() {
  xcb_disconnect(connection_);
}

void XcbDisplay::loadKeyboardMapping() {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  minKeycode_ = setup->min_keycode;
  // Both ends count: keycodes 8 to 255 make 248.
  const int count = setup->max_keycode - setup->min_keycode + 1;
  keysyms_.clear();
  keysymsPerKeycode_ = 0;
  // Set before the reply is known, so a failed request is not repeated at every lookup; keycodes
  // then finds nothing until the next refresh.
  mappingLoaded_ = true;
  auto* reply = xcb_get_keyboard_mapping_reply(
      connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
  if (!reply) return;
  keysymsPerKeycode_ = reply->keysyms_per_keycode;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
  keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
  std::free(reply);
}

void XcbDisplay::refreshKeyboardMapping() {
  mappingLoaded_ = false;
}

std::vector<xcb_keycode_t> XcbDisplay::keycodes(std::uint32_t keysym) {
  if (!mappingLoaded_) loadKeyboardMapping();
  std::vector<xcb_keycode_t> result;
  if (keysymsPerKeycode_ <= 0) return result;
  for (std::size_t i = 0; i < keysyms_.size(); ++i) {
    if (keysyms_[i] != keysym) continue;
    // The table is flat, with one row of keysymsPerKeycode_ entries for each keycode. With a
    // minimum of 8 and 7 entries a row, index 15 belongs to keycode 8 + 15 / 7 = 10. Rows come in
    // ascending order, so a keysym repeated within a row is caught by comparing with the last
    // result alone.
    const auto code = static_cast<xcb_keycode_t>(minKeycode_ + i / keysymsPerKeycode_);
    if (result.empty() || result.back() != code) result.push_back(code);
  }
  return result;
}

std::uint16_t XcbDisplay::numLockMask() {
  const auto numLock = keycodes(XK_Num_Lock);
  if (numLock.empty()) return 0;
  auto* reply = xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr);
  if (!reply) return 0;
  std::uint16_t mask = 0;
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
  const int perModifier = reply->keycodes_per_modifier;
  // The reply has eight rows, in the order Shift, Lock, Control, Mod1 to Mod5. A Num Lock keycode
  // in row 4 gives 1 << 4 = 16, the mask of Mod2; the first row that holds one wins.
  for (int modifier = 0; modifier < 8 && !mask; ++modifier)
    for (int k = 0; k < perModifier; ++k)
      for (const auto code : numLock)
        if (codes[modifier * perModifier + k] == code) mask = std::uint16_t(1u << modifier);
  std::free(reply);
  return mask;
}

// The 0 asks the server to create the atom if it does not exist yet, so XCB_ATOM_NONE comes back
// only when the request fails.
std::uint32_t XcbDisplay::internAtom(const char* name) {
  auto* reply = xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
      nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const std::uint32_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace zor::linuxinput
