#pragma once

// Carries button actions out on the Linux desktop: clicks and keystrokes through an EventPoster,
// the system actions as the keystrokes a Linux desktop binds them to (systemKeystroke's table),
// applications started by their desktop-file id. The only implementation of ActionPerforming.
//
//   auto performer = std::make_shared<SystemActionPerformer>(poster, layout, desktop);
//
// A main-thread object without state of its own: every answer is asked of the platform anew.

#include <cstdint>
#include <memory>
#include <optional>

#include "ZorConnectivity/Input/EventPoster.h"
#include "ZorCore/Model/ActionPerforming.h"

namespace zor {

class SystemActionPerformer final : public ActionPerforming {
 public:
  // A keystroke: a key, held with the modifiers of `flags` (KeyModifier bits: control, option as
  // Alt, shift, command as Super). With a character, the key is the one that types it in the
  // current layout, and `code` serves when no key does.
  struct Keystroke {
    std::uint16_t code = 0;
    std::uint64_t flags = 0;
    std::optional<char32_t> character{};
    bool operator==(const Keystroke&) const = default;
  };

  SystemActionPerformer(std::shared_ptr<EventPoster> poster, std::shared_ptr<KeyboardLayout> layout,
                        std::shared_ptr<ApplicationDesktop> desktop);

  bool isAllowed() const override;
  void requestAccess() override;
  void perform(const ButtonAction& action, bool pressed) override;
  // No mouse button has a function of the Linux desktop's own.
  std::set<MouseClick> clicksTakenByMacOS() const override { return {}; }
  std::optional<QString> frontmostApplicationID() const override;

  // What each system action sends on a Linux desktop.
  static Keystroke systemKeystroke(SystemAction action);

 private:
  void perform(SystemAction action);
  void key(std::uint16_t code, std::uint64_t flags);
  void open(const AppLaunch& app);

  std::shared_ptr<EventPoster> poster_;
  std::shared_ptr<KeyboardLayout> layout_;
  std::shared_ptr<ApplicationDesktop> desktop_;
};

}  // namespace zor
