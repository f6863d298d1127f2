#pragma once

// Hot keys on an X server: each one is a passive key grab on the root window, through a connection
// of our own, for its key and modifiers and again with Caps Lock, Num Lock and both added, so that
// the lock keys do not stop a shortcut. The server refuses a grab that another client holds
// (BadAccess); that refusal, like every other error, comes back as the registration's status.
// Unregistering returns once the server has let the key go, so another program can take it at once.
// Without an X server (a Wayland session without Xwayland) every registration is refused.
//
// Command is Super (Mod4), Option is Alt (Mod1). A main-thread object: presses are read from the
// connection on the main thread's event loop.

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "ZorConnectivity/Input/HotKeyPlatform.h"

class QSocketNotifier;

namespace zor::linuxinput {

class XcbDisplay;

class X11HotKeyPlatform final : public HotKeyPlatform {
 public:
  // The X protocol's errors come back as their codes (BadAccess 10 for a key another client
  // holds); these are ours.
  static constexpr std::int32_t noServer = -1;      // no X server answered
  static constexpr std::int32_t noSuchKey = -2;     // the key is not on the server's keyboard
  static constexpr std::int32_t alreadyTaken = -3;  // this process holds the same shortcut already
  static constexpr std::int32_t badAccess = 10;

  // displayName as for XcbDisplay::open: empty for the session's own display.
  explicit X11HotKeyPlatform(const QString& displayName);
  ~X11HotKeyPlatform() override;

  bool isConnected() const { return display_ != nullptr; }

  void installPressHandler(PressHandler handler) override;
  Registration registerHotKey(std::uint16_t keyCode, std::uint32_t modifiers, HotKeyID id) override;
  void unregisterHotKey(std::uint64_t ref) override;

  // Hot-key modifiers to X modifier masks.
  static std::uint16_t xModifiers(std::uint32_t hotKeyModifiers);

 private:
  struct Grab {
    std::uint8_t keycode;
    std::uint16_t modifiers;
    HotKeyID id;
  };

  std::vector<std::uint16_t> lockVariants();
  void ungrab(const Grab& grab, std::size_t variants);
  // Returns once the server has carried out every request sent so far.
  void awaitServer();
  void readEventsLater();
  void readEvents();

  std::unique_ptr<XcbDisplay> display_;
  std::unique_ptr<QSocketNotifier> notifier_;
  PressHandler handler_;
  std::map<std::uint64_t, Grab> grabs_;
  std::uint64_t nextRef_ = 1;
};

}  // namespace zor::linuxinput
