#pragma once

// Whether the desktop scrolls mice naturally, read from its settings without a shell: GNOME's (and
// the desktops built on its settings) "natural-scroll" of org.gnome.desktop.peripherals.mouse,
// through GSettings. False when the desktop has no such setting: libinput's own default for mice.
// Safe to call from any thread.

namespace zor::linuxinput {

bool desktopScrollsMiceNaturally();

}  // namespace zor::linuxinput
