/*
 * Keeps the system's hot keys in step with a map of shortcuts and turns presses back into actions.
 * registerShortcuts files each accepted hot key in registered_ under its number; a press brings
 * that number back through the platform's handler to fire, which looks up the action.
 */
#include "ZorConnectivity/Input/GlobalHotKeys.h"

#include <QLoggingCategory>
#include <algorithm>
#include <utility>
#include <vector>

#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/ProtocolTrace.h"

namespace zor {

GlobalHotKeys::GlobalHotKeys(std::shared_ptr<HotKeyPlatform> platform)
    : platform_(std::move(platform)), self_(std::make_shared<GlobalHotKeys*>(this)) {}

std::uint32_t GlobalHotKeys::hotKeyModifiers(std::uint64_t shortcutModifiers) {
  struct Row {
    std::uint64_t shortcut;
    std::uint32_t hotKey;
  };
  static constexpr Row rows[] = {
      {KeyModifier::command, HotKeyModifier::command},
      {KeyModifier::shift, HotKeyModifier::shift},
      {KeyModifier::option, HotKeyModifier::option},
      {KeyModifier::control, HotKeyModifier::control},
  };
  // Command and shift together give 0x100 | 0x200 = 0x300.
  std::uint32_t result = 0;
  for (const auto& row : rows)
    if (shortcutModifiers & row.shortcut) result |= row.hotKey;
  return result;
}

std::set<ZorAction> GlobalHotKeys::registerShortcuts(const std::map<ZorAction, KeyShortcut>& shortcuts) {
  installHandlerIfNeeded();
  for (const auto& [number, entry] : registered_) platform_->unregisterHotKey(entry.ref);
  registered_.clear();

  std::vector<std::pair<ZorAction, KeyShortcut>> ordered(shortcuts.begin(), shortcuts.end());
  // The map's own order need not be that of the raw values, which the numbering follows.
  std::sort(ordered.begin(), ordered.end(),
            [](const auto& a, const auto& b) { return rawValue(a.first) < rawValue(b.first); });

  std::set<ZorAction> refused;
  std::uint32_t number = 0;
  for (const auto& [action, shortcut] : ordered) {
    ++number;  // used up whether the system takes the hot key or not
    const auto registration =
        platform_->registerHotKey(shortcut.keyCode, hotKeyModifiers(shortcut.modifiers), {signature, number});
    // Status 0 without a ref counts as refused too, because such a hot key could not be
    // unregistered later.
    if (registration.status == 0 && registration.ref) {
      registered_[number] = {*registration.ref, action};
      continue;
    }
    refused.insert(action);
    qCCritical(Log::app(), "Shortcut %s for %s refused (%d)", qUtf8Printable(Log::pub(shortcut.display)),
               qUtf8Printable(rawValue(action)), int(registration.status));
  }
  return refused;
}

void GlobalHotKeys::installHandlerIfNeeded() {
  // Once is enough: the handler looks in registered_ at each press, so it sees later
  // registrations.
  if (handlerInstalled_) return;
  handlerInstalled_ = true;
  std::weak_ptr<GlobalHotKeys*> weak = self_;
  platform_->installPressHandler([weak](HotKeyID id) {
    if (id.signature != signature) return false;  // someone else's hot key in this process
    // The signature alone decides the answer, so a press is claimed even when this object is gone.
    if (auto self = weak.lock()) (*self)->fire(id.number);
    return true;
  });
}

void GlobalHotKeys::fire(std::uint32_t number) {
  const auto found = registered_.find(number);
  if (found == registered_.end()) return;
  // Copied first, as onPress may call registerShortcuts, which clears the map.
  const ZorAction action = found->second.action;
  if (ProtocolTrace::isEnabled()) ProtocolTrace::note(QStringLiteral("[Shortcut] ") + rawValue(action));
  if (onPress) onPress(action);
}

}  // namespace zor
