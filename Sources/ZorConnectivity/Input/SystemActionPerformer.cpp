/*
 * Turns a button action into posted input events or an application launch. perform() sorts the
 * action by kind: an application goes straight to the desktop, while the other kinds must first
 * pass the poster's permission check. A mouse click is forwarded with both its press and its
 * release; system actions and shortcuts act on the press alone and send a whole keystroke at once.
 * Both end in key(), which wraps the modifiers around the key: a system action arrives there
 * through systemKeystroke's table and the layout lookup, a shortcut through the translation of its
 * Mac key code.
 */
#include "ZorConnectivity/Input/SystemActionPerformer.h"

#include <linux/input-event-codes.h>

#include <QLoggingCategory>
#include <utility>
#include <vector>

#include "ZorConnectivity/Input/Linux/LinuxKey.h"
#include "ZorCore/Support/Log.h"

namespace zor {

namespace {

// The modifier keys, in the order they go down (and, reversed, up).
struct ModifierKey {
  std::uint64_t flag;
  std::uint16_t code;
};
constexpr ModifierKey modifierKeys[] = {
    {KeyModifier::control, KEY_LEFTCTRL},
    {KeyModifier::option, KEY_LEFTALT},
    {KeyModifier::shift, KEY_LEFTSHIFT},
    {KeyModifier::command, KEY_LEFTMETA},
};

}  // namespace

SystemActionPerformer::SystemActionPerformer(std::shared_ptr<EventPoster> poster,
                                             std::shared_ptr<KeyboardLayout> layout,
                                             std::shared_ptr<ApplicationDesktop> desktop)
    : poster_(std::move(poster)), layout_(std::move(layout)), desktop_(std::move(desktop)) {}

bool SystemActionPerformer::isAllowed() const {
  return poster_->isAllowed();
}

void SystemActionPerformer::requestAccess() {
  poster_->requestAccess();
}

std::optional<QString> SystemActionPerformer::frontmostApplicationID() const {
  return desktop_->frontmostApplicationID();
}

// A fixed table that asks nothing of the platform. Entries with a character are looked up in the
// current layout by perform(); entries without one are sent by their key code as it stands.
SystemActionPerformer::Keystroke SystemActionPerformer::systemKeystroke(SystemAction action) {
  using A = SystemAction;
  constexpr std::uint64_t ctrl = KeyModifier::control, alt = KeyModifier::option, shift = KeyModifier::shift,
                          super = KeyModifier::command;
  switch (action) {
    // Workspaces, the overview and the launcher as GNOME, KDE Plasma, Xfce and Cinnamon bind them.
    case A::spaceLeft:
      return {KEY_LEFT, ctrl | alt};
    case A::spaceRight:
      return {KEY_RIGHT, ctrl | alt};
    case A::missionControl:
      return {KEY_S, super, U's'};
    case A::appWindows:
      // No character is given, so the key is chosen by its place, whatever the layout types with
      // it.
      return {KEY_GRAVE, alt};  // the key above Tab: the application's windows
    case A::showDesktop:
      return {KEY_D, super, U'd'};
    case A::spotlight:
      return {KEY_LEFTMETA, 0};  // Super alone opens the search
    case A::lockScreen:
      return {KEY_L, super, U'l'};
    // Screenshots: Print opens the desktop's screenshot tool; Ctrl copies instead of saving.
    case A::screenshotSelection:
      return {KEY_SYSRQ, ctrl | shift};
    case A::screenshotScreen:
      return {KEY_SYSRQ, ctrl};
    case A::screenshotSelectionToFile:
      return {KEY_SYSRQ, super | shift};
    case A::screenshotScreenToFile:
      return {KEY_SYSRQ, shift};
    case A::screenshotTools:
      return {KEY_SYSRQ, 0};
    // Browsers and file managers go back and forward with Alt and the arrows.
    case A::navigateBack:
      return {KEY_LEFT, alt};
    case A::navigateForward:
      return {KEY_RIGHT, alt};
    case A::copy:
      return {KEY_C, ctrl, U'c'};
    case A::paste:
      return {KEY_V, ctrl, U'v'};
    case A::undo:
      return {KEY_Z, ctrl, U'z'};
    case A::redo:
      // The character stays the unshifted z, since Shift comes from the flags; the layout is asked
      // for the same key as for undo.
      return {KEY_Z, ctrl | shift, U'z'};
    case A::playPause:
      return {KEY_PLAYPAUSE, 0};
    case A::nextTrack:
      return {KEY_NEXTSONG, 0};
    case A::previousTrack:
      return {KEY_PREVIOUSSONG, 0};
    case A::volumeUp:
      return {KEY_VOLUMEUP, 0};
    case A::volumeDown:
      return {KEY_VOLUMEDOWN, 0};
    case A::mute:
      return {KEY_MUTE, 0};
    case A::nextTab:
      return {KEY_TAB, ctrl};
    case A::previousTab:
      return {KEY_TAB, ctrl | shift};
    case A::newTab:
      return {KEY_T, ctrl, U't'};
    case A::closeTab:
      return {KEY_W, ctrl, U'w'};
    case A::reopenTab:
      return {KEY_T, ctrl | shift, U't'};
    case A::zoomIn:
      return {KEY_EQUAL, ctrl, U'='};
    case A::zoomOut:
      return {KEY_MINUS, ctrl, U'-'};
    case A::actualSize:
      return {KEY_0, ctrl, U'0'};
  }
  return {};
}

void SystemActionPerformer::perform(const ButtonAction& action, bool pressed) {
  // Handled before the permission check because a launch posts no input events, so it works
  // without the permission.
  if (const auto* app = action.as<AppLaunch>()) {
    if (pressed) open(*app);
    return;
  }
  if (!poster_->isAllowed()) {
    qCCritical(Log::app(), "Button action skipped: Accessibility permission missing");
    return;
  }
  if (const auto* click = action.as<MouseClick>()) {
    // Press and release are passed on separately, so the posted button stays down as long as the
    // physical one.
    poster_->postButton(*click, pressed);
  } else if (const auto* system = action.as<SystemAction>()) {
    // The keystroke is complete on the press; acting on the release as well would send it twice.
    if (pressed) perform(*system);
  } else if (const auto* shortcut = action.as<KeyShortcut>()) {
    if (!pressed) return;
    // A shortcut holds a Mac key code, which has to become an evdev code first. Without a
    // counterpart the shortcut is logged and nothing is sent.
    const auto target = linuxinput::macKey(shortcut->keyCode);
    if (!target) {
      qCCritical(Log::app(), "Shortcut %s has no key on this keyboard",
                 qUtf8Printable(Log::pub(shortcut->display)));
      return;
    }
    // Function, caps lock, numeric pad and help are no keys a Linux keystroke holds.
    constexpr std::uint64_t held =
        KeyModifier::shift | KeyModifier::control | KeyModifier::option | KeyModifier::command;
    key(target->evdevCode, shortcut->modifiers & held);
  }
}

void SystemActionPerformer::perform(SystemAction action) {
  const Keystroke stroke = systemKeystroke(action);
  std::uint16_t code = stroke.code;
  // On a French AZERTY layout, undo's z sits where evdev counts KEY_W, so that code is sent
  // instead of KEY_Z. When the layout has no key for the character, the table's own code is used.
  if (stroke.character) code = layout_->keyTyping(*stroke.character).value_or(stroke.code);
  key(code, stroke.flags);
}

// Sends one complete keystroke. For KEY_T with control and shift the order is Ctrl down, Shift
// down, T down, T up, Shift up, Ctrl up, so the modifiers enclose the key.
void SystemActionPerformer::key(std::uint16_t code, std::uint64_t flags) {
  std::vector<std::uint16_t> held;
  for (const auto& modifier : modifierKeys) {
    if (!(flags & modifier.flag)) continue;
    poster_->postKey(modifier.code, true);
    held.push_back(modifier.code);
  }
  poster_->postKey(code, true);
  poster_->postKey(code, false);
  for (auto it = held.rbegin(); it != held.rend(); ++it) poster_->postKey(*it, false);
}

void SystemActionPerformer::open(const AppLaunch& app) {
  // A failed launch ends in the log; perform() returns nothing, so its caller does not learn of
  // it.
  if (!desktop_->launch(app.bundleID))
    qCCritical(Log::app(), "App %s not found", qUtf8Printable(Log::pub(app.bundleID)));
}

}  // namespace zor
