#pragma once

// One connection of our own to an X server, with what the input backends need of it: the root
// window, the keycodes of a keysym in the server's keyboard mapping and the modifier that Num Lock
// sets. Used on the thread that opened it.

#include <xcb/xcb.h>

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace zor::linuxinput {

class XcbDisplay {
 public:
  // The display of that name (":1"); the empty name is the session's own (DISPLAY). None when no
  // X server answers.
  static std::unique_ptr<XcbDisplay> open(const QString& name);
  ~XcbDisplay();
  XcbDisplay(const XcbDisplay&) = delete;
  XcbDisplay& operator=(const XcbDisplay&) = delete;

  xcb_connection_t* connection() const { return connection_; }
  xcb_window_t root() const { return root_; }
  int fileDescriptor() const { return xcb_get_file_descriptor(connection_); }
  // Whether the connection broke (the server went away).
  bool hasFailed() const { return xcb_connection_has_error(connection_) != 0; }

  // The keycodes that type this keysym in any group or level, lowest first.
  std::vector<xcb_keycode_t> keycodes(std::uint32_t keysym);
  // The modifier mask of Num Lock; 0 when no modifier holds it.
  std::uint16_t numLockMask();
  // Reads the keyboard mapping again (after a MappingNotify).
  void refreshKeyboardMapping();

  std::uint32_t internAtom(const char* name);

 private:
  XcbDisplay(xcb_connection_t* connection, xcb_window_t root);
  void loadKeyboardMapping();

  xcb_connection_t* connection_;
  xcb_window_t root_;
  bool mappingLoaded_ = false;
  xcb_keycode_t minKeycode_ = 0;
  int keysymsPerKeycode_ = 0;
  std::vector<std::uint32_t> keysyms_;
};

}  // namespace zor::linuxinput
