#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ZorConnectivity/Input/HotKeyPlatform.h"

namespace zor::test {

// Records what is registered and unregistered, in order; refuses the key codes a test names with
// the status it gives; press() delivers a hot-key event as the system would.
class FakeHotKeyPlatform final : public HotKeyPlatform {
 public:
  struct Live {
    std::uint16_t keyCode;
    std::uint32_t modifiers;
    HotKeyID id;
    bool operator==(const Live&) const = default;
  };

  // Key code → the status its registration fails with.
  std::map<std::uint16_t, std::int32_t> refusals;
  // Each call in order: "install", "register <number>", "unregister <number>".
  std::vector<std::string> log;
  std::map<std::uint64_t, Live> live;

  void installPressHandler(PressHandler handler) override;
  Registration registerHotKey(std::uint16_t keyCode, std::uint32_t modifiers, HotKeyID id) override;
  void unregisterHotKey(std::uint64_t ref) override;

  // The handler's answer; false without a handler.
  bool press(HotKeyID id);
  // The live hot keys in the order they were registered.
  std::vector<Live> liveInOrder() const;

 private:
  PressHandler handler_;
  std::uint64_t nextRef_ = 1;
};

}  // namespace zor::test
