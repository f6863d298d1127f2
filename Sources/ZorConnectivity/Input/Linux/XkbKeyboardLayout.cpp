/*
 * Finds the key for a character by building a keymap and scanning its keys. Each lookup takes
 * keymap and state from the server's core keyboard, or from the fallback layout's name when any
 * step of that fails, and searches the group active in that state. The result is an evdev code, 8
 * below the XKB keycode.
 */
#include "ZorConnectivity/Input/Linux/XkbKeyboardLayout.h"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include "ZorConnectivity/Input/Linux/XcbDisplay.h"

namespace zor::linuxinput {

namespace {

// A keymap and a state of it, freed together.
struct Keymap {
  // Each pointer is tested before release, so a lookup can return early after any step.
  xkb_keymap* keymap = nullptr;
  xkb_state* state = nullptr;
  ~Keymap() {
    if (state) xkb_state_unref(state);
    if (keymap) xkb_keymap_unref(keymap);
  }
};

}  // namespace

// The context flag makes xkbcommon ignore its XKB_DEFAULT environment variables, so they cannot
// change what the fallback layout's name produces.
XkbKeyboardLayout::XkbKeyboardLayout(const QString& displayName, const QString& fallbackLayout)
    : display_(XcbDisplay::open(displayName)),
      fallbackLayout_(fallbackLayout),
      context_(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES)) {
  // xkbcommon needs the XKB extension set up on this connection before it can read a keyboard from
  // it.
  if (display_)
    hasXkb_ = xkb_x11_setup_xkb_extension(display_->connection(), XKB_X11_MIN_MAJOR_XKB_VERSION,
                                          XKB_X11_MIN_MINOR_XKB_VERSION, XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS,
                                          nullptr, nullptr, nullptr, nullptr) == 1;
}

XkbKeyboardLayout::~XkbKeyboardLayout() {
  if (context_) xkb_context_unref(context_);
}

std::optional<std::uint16_t> XkbKeyboardLayout::keyTyping(char32_t character) const {
  if (!context_) return std::nullopt;
  Keymap map;
  if (hasXkb_ && !display_->hasFailed()) {
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(display_->connection());
    if (device >= 0) {
      map.keymap = xkb_x11_keymap_new_from_device(context_, display_->connection(), device,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
      if (map.keymap) map.state = xkb_x11_state_new_from_device(map.keymap, display_->connection(), device);
    }
  }
  if (!map.state) {
    const QByteArray layout = fallbackLayout_.toUtf8();
    const xkb_rule_names names{nullptr, nullptr, layout.constData(), nullptr, nullptr};
    // A server keymap may exist without a state. It is released here because Keymap frees only the
    // pointer it holds at the end.
    if (map.keymap) xkb_keymap_unref(map.keymap);
    map.keymap = xkb_keymap_new_from_names(context_, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!map.keymap) return std::nullopt;
    map.state = xkb_state_new(map.keymap);
    if (!map.state) return std::nullopt;
  }

  // A state made from names starts in group 0; the server's state carries the group the user has
  // switched to.
  const xkb_layout_index_t group = xkb_state_serialize_layout(map.state, XKB_STATE_LAYOUT_EFFECTIVE);
  const xkb_keycode_t last = xkb_keymap_max_keycode(map.keymap);
  for (xkb_keycode_t code = xkb_keymap_min_keycode(map.keymap); code <= last; ++code) {
    if (code < 8) continue;  // no evdev key
    const xkb_keysym_t* syms = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(map.keymap, code, group, 0, &syms);
    // A key with no symbol or with several on this level cannot stand for exactly one character.
    if (count != 1) continue;
    // On a French layout, 'a' sits on XKB keycode 24, so the answer is 16, the evdev code named
    // KEY_Q after the US position.
    if (xkb_keysym_to_utf32(syms[0]) == character) return std::uint16_t(code - 8);
  }
  return std::nullopt;
}

}  // namespace zor::linuxinput
