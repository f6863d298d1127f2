/*
 * Answers for posting input events, looking up keys and launching applications from public fields
 * that a test fills in, and keeps what was asked for. Button and key posts go into one list, so a
 * test can compare their order across both kinds.
 */
#pragma once

#include <QString>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "ZorConnectivity/Input/EventPoster.h"

namespace zor::test {

// Records every event posted; `allowed` is what isAllowed() answers.
class FakeEventPoster final : public EventPoster {
 public:
  struct Event {
    // Keeps the two kinds apart in comparisons, since a key code and a click can share the same
    // number.
    bool isKey;
    std::uint16_t code;  // the evdev key code, or the MouseClick
    bool down;
    bool operator==(const Event&) const = default;
  };
  static Event key(std::uint16_t code, bool down) { return {true, code, down}; }
  static Event button(MouseClick click, bool down) { return {false, std::uint16_t(click), down}; }

  bool allowed = true;
  int accessRequests = 0;
  std::vector<Event> events;

  bool isAllowed() const override { return allowed; }
  void requestAccess() override { ++accessRequests; }
  // Recorded even while `allowed` is false: the answer of isAllowed() does not hold back a post
  // here.
  void postButton(MouseClick click, bool down) override { events.push_back(button(click, down)); }
  void postKey(std::uint16_t evdevCode, bool down) override { events.push_back(key(evdevCode, down)); }
};

// A layout of the characters a test gives it.
class FakeKeyboardLayout final : public KeyboardLayout {
 public:
  std::map<char32_t, std::uint16_t> keys;
  std::optional<std::uint16_t> keyTyping(char32_t character) const override {
    const auto found = keys.find(character);
    if (found == keys.end()) return std::nullopt;
    return found->second;
  }
};

class FakeApplicationDesktop final : public ApplicationDesktop {
 public:
  std::optional<QString> frontmost;
  std::set<QString> installed;
  std::vector<QString> launched;
  std::optional<QString> frontmostApplicationID() const override { return frontmost; }
  // An ID missing from `installed` is refused and not recorded. A launch leaves `frontmost` as it
  // was.
  bool launch(const QString& desktopID) override {
    if (!installed.contains(desktopID)) return false;
    launched.push_back(desktopID);
    return true;
  }
};

}  // namespace zor::test
