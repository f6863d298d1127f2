/*
 * Translates stored Mac key codes into Linux keys by searching a constant table, and defines named
 * keys for code that needs one directly. Both give the same kind of pair, so a key found through
 * macKey() and a named one can be compared or sent in the same way. Nothing here changes at run
 * time, so it can be used from several threads without locking.
 */
#include "ZorConnectivity/Input/Linux/LinuxKey.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <linux/input-event-codes.h>

namespace zor::linuxinput {

namespace {

// One pairing of a Mac key code with its Linux key. The Mac codes follow no usable order (0x16 is
// the 6 key and 0x17 the 5 key), so they are listed and not calculated.
struct Row {
  std::uint16_t mac;
  LinuxKey key;
};

// The Mac's virtual key codes of the ANSI layout (and the keys every Mac keyboard shares), each with
// the key at the same place on a PC keyboard. Command is Super, Option is Alt.
constexpr Row table[] = {
    {0x00, {XK_a, KEY_A}},
    {0x01, {XK_s, KEY_S}},
    {0x02, {XK_d, KEY_D}},
    {0x03, {XK_f, KEY_F}},
    {0x04, {XK_h, KEY_H}},
    {0x05, {XK_g, KEY_G}},
    {0x06, {XK_z, KEY_Z}},
    {0x07, {XK_x, KEY_X}},
    {0x08, {XK_c, KEY_C}},
    {0x09, {XK_v, KEY_V}},
    {0x0A, {XK_less, KEY_102ND}},  // ISO section key, beside the left Shift
    {0x0B, {XK_b, KEY_B}},
    {0x0C, {XK_q, KEY_Q}},
    {0x0D, {XK_w, KEY_W}},
    {0x0E, {XK_e, KEY_E}},
    {0x0F, {XK_r, KEY_R}},
    {0x10, {XK_y, KEY_Y}},
    {0x11, {XK_t, KEY_T}},
    {0x12, {XK_1, KEY_1}},
    {0x13, {XK_2, KEY_2}},
    {0x14, {XK_3, KEY_3}},
    {0x15, {XK_4, KEY_4}},
    {0x16, {XK_6, KEY_6}},
    {0x17, {XK_5, KEY_5}},
    {0x18, {XK_equal, KEY_EQUAL}},
    {0x19, {XK_9, KEY_9}},
    {0x1A, {XK_7, KEY_7}},
    {0x1B, {XK_minus, KEY_MINUS}},
    {0x1C, {XK_8, KEY_8}},
    {0x1D, {XK_0, KEY_0}},
    {0x1E, {XK_bracketright, KEY_RIGHTBRACE}},
    {0x1F, {XK_o, KEY_O}},
    {0x20, {XK_u, KEY_U}},
    {0x21, {XK_bracketleft, KEY_LEFTBRACE}},
    {0x22, {XK_i, KEY_I}},
    {0x23, {XK_p, KEY_P}},
    {0x24, {XK_Return, KEY_ENTER}},
    {0x25, {XK_l, KEY_L}},
    {0x26, {XK_j, KEY_J}},
    {0x27, {XK_apostrophe, KEY_APOSTROPHE}},
    {0x28, {XK_k, KEY_K}},
    {0x29, {XK_semicolon, KEY_SEMICOLON}},
    {0x2A, {XK_backslash, KEY_BACKSLASH}},
    {0x2B, {XK_comma, KEY_COMMA}},
    {0x2C, {XK_slash, KEY_SLASH}},
    {0x2D, {XK_n, KEY_N}},
    {0x2E, {XK_m, KEY_M}},
    {0x2F, {XK_period, KEY_DOT}},
    {0x30, {XK_Tab, KEY_TAB}},
    {0x31, {XK_space, KEY_SPACE}},
    {0x32, {XK_grave, KEY_GRAVE}},
    {0x33, {XK_BackSpace, KEY_BACKSPACE}},
    {0x35, {XK_Escape, KEY_ESC}},
    {0x36, {XK_Super_R, KEY_RIGHTMETA}},
    {0x37, {XK_Super_L, KEY_LEFTMETA}},
    {0x38, {XK_Shift_L, KEY_LEFTSHIFT}},
    {0x39, {XK_Caps_Lock, KEY_CAPSLOCK}},
    {0x3A, {XK_Alt_L, KEY_LEFTALT}},
    {0x3B, {XK_Control_L, KEY_LEFTCTRL}},
    {0x3C, {XK_Shift_R, KEY_RIGHTSHIFT}},
    {0x3D, {XK_Alt_R, KEY_RIGHTALT}},
    {0x3E, {XK_Control_R, KEY_RIGHTCTRL}},
    {0x40, {XK_F17, KEY_F17}},
    {0x41, {XK_KP_Decimal, KEY_KPDOT}},
    {0x43, {XK_KP_Multiply, KEY_KPASTERISK}},
    {0x45, {XK_KP_Add, KEY_KPPLUS}},
    {0x47, {XK_Num_Lock, KEY_NUMLOCK}},  // the keypad's Clear key sits where PC keyboards have Num Lock
    {0x48, {XF86XK_AudioRaiseVolume, KEY_VOLUMEUP}},
    {0x49, {XF86XK_AudioLowerVolume, KEY_VOLUMEDOWN}},
    {0x4A, {XF86XK_AudioMute, KEY_MUTE}},
    {0x4B, {XK_KP_Divide, KEY_KPSLASH}},
    {0x4C, {XK_KP_Enter, KEY_KPENTER}},
    {0x4E, {XK_KP_Subtract, KEY_KPMINUS}},
    {0x4F, {XK_F18, KEY_F18}},
    {0x50, {XK_F19, KEY_F19}},
    {0x51, {XK_KP_Equal, KEY_KPEQUAL}},
    {0x52, {XK_KP_0, KEY_KP0}},
    {0x53, {XK_KP_1, KEY_KP1}},
    {0x54, {XK_KP_2, KEY_KP2}},
    {0x55, {XK_KP_3, KEY_KP3}},
    {0x56, {XK_KP_4, KEY_KP4}},
    {0x57, {XK_KP_5, KEY_KP5}},
    {0x58, {XK_KP_6, KEY_KP6}},
    {0x59, {XK_KP_7, KEY_KP7}},
    {0x5A, {XK_F20, KEY_F20}},
    {0x5B, {XK_KP_8, KEY_KP8}},
    {0x5C, {XK_KP_9, KEY_KP9}},
    {0x60, {XK_F5, KEY_F5}},
    {0x61, {XK_F6, KEY_F6}},
    {0x62, {XK_F7, KEY_F7}},
    {0x63, {XK_F3, KEY_F3}},
    {0x64, {XK_F8, KEY_F8}},
    {0x65, {XK_F9, KEY_F9}},
    {0x67, {XK_F11, KEY_F11}},
    {0x69, {XK_F13, KEY_F13}},
    {0x6A, {XK_F16, KEY_F16}},
    {0x6B, {XK_F14, KEY_F14}},
    {0x6D, {XK_F10, KEY_F10}},
    {0x6F, {XK_F12, KEY_F12}},
    {0x71, {XK_F15, KEY_F15}},
    {0x72, {XK_Insert, KEY_INSERT}},  // Help sits where PC keyboards have Insert
    {0x73, {XK_Home, KEY_HOME}},
    {0x74, {XK_Page_Up, KEY_PAGEUP}},
    {0x75, {XK_Delete, KEY_DELETE}},
    {0x76, {XK_F4, KEY_F4}},
    {0x77, {XK_End, KEY_END}},
    {0x78, {XK_F2, KEY_F2}},
    {0x79, {XK_Page_Down, KEY_PAGEDOWN}},
    {0x7A, {XK_F1, KEY_F1}},
    {0x7B, {XK_Left, KEY_LEFT}},
    {0x7C, {XK_Right, KEY_RIGHT}},
    {0x7D, {XK_Down, KEY_DOWN}},
    {0x7E, {XK_Up, KEY_UP}},
};

}  // namespace

// For example, 0x00 gives XK_a with KEY_A, and 0x24 gives XK_Return with KEY_ENTER. The result is
// a copy, so the caller depends on nothing in the table.
std::optional<LinuxKey> macKey(std::uint16_t macKeyCode) {
  // The first match wins. Each Mac code stands in the table once, and a second row for the same
  // code would never be reached. The table is short enough for a plain search, so the order of its
  // rows does not matter.
  for (const auto& row : table)
    if (row.mac == macKeyCode) return row.key;
  // The table has gaps, such as 0x34 and 0x3F, so callers must handle an empty result even for
  // small codes.
  return std::nullopt;
}

namespace Keys {
// The modifiers here are the left-hand ones and repeat the pairs of the table: this one equals
// macKey(0x3B). Equality compares both the keysym and the evdev code, so a change to one of these
// must be made in its table row too.
const LinuxKey leftControl{XK_Control_L, KEY_LEFTCTRL};
const LinuxKey leftAlt{XK_Alt_L, KEY_LEFTALT};
const LinuxKey leftShift{XK_Shift_L, KEY_LEFTSHIFT};
const LinuxKey leftSuper{XK_Super_L, KEY_LEFTMETA};
// The kernel has one code for the key shared by Print Screen and SysRq, hence the different names
// in this pair.
const LinuxKey print{XK_Print, KEY_SYSRQ};
// The XF86 keysyms lie far above 16 bits, which is why a keysym is stored in 32 bits while an
// evdev code needs only 16.
const LinuxKey playPause{XF86XK_AudioPlay, KEY_PLAYPAUSE};
const LinuxKey nextTrack{XF86XK_AudioNext, KEY_NEXTSONG};
const LinuxKey previousTrack{XF86XK_AudioPrev, KEY_PREVIOUSSONG};
// The volume keys and mute have the same pairs as table rows 0x48 to 0x4A, so they compare equal
// to the keys macKey() returns for those codes.
const LinuxKey volumeUp{XF86XK_AudioRaiseVolume, KEY_VOLUMEUP};
const LinuxKey volumeDown{XF86XK_AudioLowerVolume, KEY_VOLUMEDOWN};
const LinuxKey mute{XF86XK_AudioMute, KEY_MUTE};
}  // namespace Keys

}  // namespace zor::linuxinput
