#pragma once

// The user's system-wide keyboard shortcuts for the application's own actions. Each call of
// registerShortcuts replaces every hot key by those of the map it is given and answers the actions
// whose shortcut the system refused; a press of a live shortcut reaches onPress with its action.
//
//   GlobalHotKeys hotKeys(std::make_shared<linuxinput::X11HotKeyPlatform>(displayName));
//   hotKeys.onPress = [model](ZorAction action) { model->perform(action); };
//   const auto refused = hotKeys.registerShortcuts(settings.hotKeys());
//
// Hot keys are numbered 1, 2, 3 … in the ascending order of their actions' raw values; a refused
// shortcut uses up its number too. A main-thread object.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "ZorConnectivity/Input/HotKeyPlatform.h"
#include "ZorCore/Model/ButtonAction.h"

namespace zor {

class GlobalHotKeys {
 public:
  // 'ZVKY', first character in the most significant byte.
  static constexpr std::uint32_t signature = 0x5A564B59;

  explicit GlobalHotKeys(std::shared_ptr<HotKeyPlatform> platform);
  GlobalHotKeys(const GlobalHotKeys&) = delete;
  GlobalHotKeys& operator=(const GlobalHotKeys&) = delete;

  // Called on the main thread with the action of each press.
  std::function<void(ZorAction)> onPress;

  // Unregisters every hot key of the last call before it registers any of `shortcuts`, so a
  // shortcut moved to another action never meets its own old registration. Returns the actions of
  // `shortcuts` that are not live; each refusal is logged with the system's reason.
  std::set<ZorAction> registerShortcuts(const std::map<ZorAction, KeyShortcut>& shortcuts);

  // Shortcut modifier bits to hot-key modifiers; function, caps lock, numeric pad and help are
  // dropped.
  static std::uint32_t hotKeyModifiers(std::uint64_t shortcutModifiers);

 private:
  struct Registered {
    std::uint64_t ref;
    ZorAction action;
  };

  void installHandlerIfNeeded();
  void fire(std::uint32_t number);

  std::shared_ptr<HotKeyPlatform> platform_;
  std::map<std::uint32_t, Registered> registered_;
  bool handlerInstalled_ = false;
  // The handler reaches this object only while it lives; the platform may outlive it.
  std::shared_ptr<GlobalHotKeys*> self_;
};

}  // namespace zor
