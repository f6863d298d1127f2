#pragma once

// The test run's private X server (Tests/Services/start-xvfb) as tests meet it: its display name,
// and a client of its own that presses keys and buttons through XTEST and grabs keys, standing in
// for the user and for other programs.

#include <xcb/xcb.h>

#include <QString>
#include <cstdint>
#include <vector>

namespace zor::test {

// The display of the private server; an empty name (and a failed test) when the fixture did not
// start it.
QString xvfbDisplay();

class XvfbClient {
 public:
  explicit XvfbClient(const QString& display);
  ~XvfbClient();
  XvfbClient(const XvfbClient&) = delete;
  XvfbClient& operator=(const XvfbClient&) = delete;

  bool isConnected() const { return connection_ != nullptr; }
  xcb_connection_t* connection() const { return connection_; }
  xcb_window_t root() const { return root_; }

  // The first keycode that types this keysym; 0 when none does.
  std::uint8_t keycode(std::uint32_t keysym);
  // Presses the keys in order, then releases them in reverse order, through XTEST.
  void pressChord(const std::vector<std::uint32_t>& keysyms);
  // Grabs the key on the root window as another client would; true when the server granted it.
  bool grabKey(std::uint32_t keysym, std::uint16_t modifiers);
  void sync();

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
};

}  // namespace zor::test
