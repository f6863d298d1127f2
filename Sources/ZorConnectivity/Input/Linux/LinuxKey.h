#pragma once

// A key of a Linux keyboard, named twice: by the X keysym it types without modifiers on a US layout
// (how X11 finds its keycode through the server's keyboard mapping) and by its evdev key code (what a
// uinput device sends). Settings and backups store the Mac's virtual key codes; macKey() turns one
// into the Linux key at the same place on an ANSI keyboard, through the one table of this system.

#include <cstdint>
#include <optional>

namespace zor::linuxinput {

struct LinuxKey {
  std::uint32_t keysym = 0;
  std::uint16_t evdevCode = 0;
  bool operator==(const LinuxKey&) const = default;
};

// The key with this Mac virtual key code; none for a code no Linux keyboard has.
std::optional<LinuxKey> macKey(std::uint16_t macKeyCode);

// Keys that have no Mac virtual key code of their own.
namespace Keys {
extern const LinuxKey leftControl;
extern const LinuxKey leftAlt;
extern const LinuxKey leftShift;
extern const LinuxKey leftSuper;
extern const LinuxKey print;
extern const LinuxKey playPause;
extern const LinuxKey nextTrack;
extern const LinuxKey previousTrack;
extern const LinuxKey volumeUp;
extern const LinuxKey volumeDown;
extern const LinuxKey mute;
}  // namespace Keys

}  // namespace zor::linuxinput
