#pragma once

// The system's facility for process-wide keyboard shortcuts, as GlobalHotKeys uses it: a hot key is
// registered for a key (the Mac virtual key code kept in the settings) and a set of modifiers, under
// an identifier of the caller's choice, and every press of it reaches one handler of the process. The
// Linux one is linuxinput::X11HotKeyPlatform (key grabs on the X root window); tests use
// test::FakeHotKeyPlatform. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>

namespace zor {

// A hot key's identifier: the four-character signature of its owner and its number.
struct HotKeyID {
  std::uint32_t signature = 0;
  std::uint32_t number = 0;
  bool operator==(const HotKeyID&) const = default;
};

// The modifiers a hot key is registered with.
namespace HotKeyModifier {
inline constexpr std::uint32_t command = 0x100;
inline constexpr std::uint32_t shift = 0x200;
inline constexpr std::uint32_t option = 0x800;
inline constexpr std::uint32_t control = 0x1000;
}  // namespace HotKeyModifier

class HotKeyPlatform {
 public:
  // Answers whether the press was the handler's own; one that is not is left to others.
  using PressHandler = std::function<bool(HotKeyID)>;

  struct Registration {
    // 0 when the system took the hot key; otherwise the system's reason.
    std::int32_t status = 0;
    // What unregisterHotKey takes; absent when the system kept none.
    std::optional<std::uint64_t> ref;
  };

  virtual ~HotKeyPlatform() = default;

  // The handler of every later press of a registered hot key, called on the main thread.
  virtual void installPressHandler(PressHandler handler) = 0;
  virtual Registration registerHotKey(std::uint16_t keyCode, std::uint32_t modifiers, HotKeyID id) = 0;
  // Gives up a hot key that registerHotKey took; its presses stop at once.
  virtual void unregisterHotKey(std::uint64_t ref) = 0;
};

}  // namespace zor
