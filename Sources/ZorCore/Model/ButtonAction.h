/*
 * Defines what a press of a programmable control can do and how that choice is shown, compared,
 * hashed and stored as JSON. ButtonAction holds one of six cases: a mouse click, a desktop action,
 * a key shortcut, an application to open, one of Zorvane's own actions, or nothing. It is made
 * through named factories and read back with as<C>(). The enum tables supply texts for the payload
 * enums, and SystemActionGroups arranges the desktop actions for selection.
 */
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "ZorCore/Support/CodingFwd.h"
#include "ZorCore/Support/EnumTable.h"

namespace zor {

// A mouse button as the system posts it.
enum class MouseClick { left, right, middle, back, forward };

// The click a programmable control produces by itself, by its control identifier.
std::optional<MouseClick> ownClick(std::uint16_t controlID);

// Actions on the desktop, in declaration order.
enum class SystemAction {
  // Each action also has a row in EnumTable<SystemAction>, in this order, and a place in
  // SystemActionGroups; a new one needs all three, and nothing in this header makes the compiler
  // check that.
  spaceLeft,
  spaceRight,
  missionControl,
  appWindows,
  // By their table texts, this action and the next copy the picture, while the two ending in
  // ToFile save it.
  screenshotSelection,
  screenshotScreen,
  screenshotSelectionToFile,
  screenshotScreenToFile,
  // Labelled as the ⌘[ command and so distinct from MouseClick::back, which is mouse button 4;
  // needsAccessibility() holds for both.
  navigateBack,
  navigateForward,
  screenshotTools,
  copy,
  paste,
  undo,
  redo,
  playPause,
  nextTrack,
  previousTrack,
  volumeUp,
  volumeDown,
  mute,
  nextTab,
  previousTab,
  newTab,
  closeTab,
  reopenTab,
  zoomIn,
  zoomOut,
  actualSize,
  spotlight,
  showDesktop,
  lockScreen,
};

// The groups the buttons panel offers, each in its own order; every action is in exactly one.
struct SystemActionGroups {
  using A = SystemAction;
  SystemActionGroups() = delete;
  static constexpr std::array navigation{A::navigateBack, A::navigateForward};
  static constexpr std::array tabs{A::nextTab, A::previousTab, A::newTab, A::closeTab, A::reopenTab};
  // Not in enum order: spotlight is declared before showDesktop but comes after it here.
  static constexpr std::array desktop{A::spaceLeft,   A::spaceRight, A::missionControl, A::appWindows,
                                      A::showDesktop, A::spotlight,  A::lockScreen};
  static constexpr std::array zoom{A::zoomIn, A::zoomOut, A::actualSize};
  static constexpr std::array screenshots{A::screenshotSelection, A::screenshotScreen,
                                          A::screenshotSelectionToFile, A::screenshotScreenToFile,
                                          A::screenshotTools};
  static constexpr std::array editing{A::copy, A::paste, A::undo, A::redo};
  // The seven groups hold 2, 5, 7, 3, 5, 4 and 6 actions, 32 in all, which equals the number of
  // SystemAction enumerators; repeat this sum after adding one.
  static constexpr std::array media{A::playPause, A::nextTrack,  A::previousTrack,
                                    A::volumeUp,  A::volumeDown, A::mute};
};

// The application's own actions, triggered by a button or a global shortcut.
enum class ZorAction {
  toggleEqualizer,
  nextEqualizerPreset,
  cycleNoiseControl,
  toggleMicrophone,
  openZorvane
};

// QT_TRANSLATE_NOOP only marks the text for extraction and leaves the literal as it is, so the
// table can be constexpr; the translation has to be looked up at run time.
template <>
struct EnumTable<MouseClick> {
  static constexpr const char* typeName = "MouseClick";
  static constexpr EnumCase<MouseClick> cases[] = {
      {MouseClick::left, "left", QT_TRANSLATE_NOOP("Zorvane", "Left click")},
      {MouseClick::right, "right", QT_TRANSLATE_NOOP("Zorvane", "Right click")},
      {MouseClick::middle, "middle", QT_TRANSLATE_NOOP("Zorvane", "Middle click")},
      {MouseClick::back, "back", QT_TRANSLATE_NOOP("Zorvane", "Back (mouse button 4)")},
      {MouseClick::forward, "forward", QT_TRANSLATE_NOOP("Zorvane", "Forward (mouse button 5)")},
  };
};

template <>
struct EnumTable<SystemAction> {
  using A = SystemAction;
  static constexpr const char* typeName = "SystemAction";
  // Symbol names may repeat: both ToFile actions use square.and.arrow.down, so a symbol can't
  // identify an action.
  static constexpr EnumCase<SystemAction> cases[] = {
      {A::spaceLeft, "spaceLeft", QT_TRANSLATE_NOOP("Zorvane", "Desktop to the left"),
       "rectangle.lefthalf.inset.filled.arrow.left"},
      {A::spaceRight, "spaceRight", QT_TRANSLATE_NOOP("Zorvane", "Desktop to the right"),
       "rectangle.righthalf.inset.filled.arrow.right"},
      {A::missionControl, "missionControl", QT_TRANSLATE_NOOP("Zorvane", "Mission Control"),
       "rectangle.3.group"},
      {A::appWindows, "appWindows", QT_TRANSLATE_NOOP("Zorvane", "Application windows"),
       "macwindow.on.rectangle"},
      {A::screenshotSelection, "screenshotSelection", QT_TRANSLATE_NOOP("Zorvane", "Copy part of the screen"),
       "camera.viewfinder"},
      {A::screenshotScreen, "screenshotScreen", QT_TRANSLATE_NOOP("Zorvane", "Copy the whole screen"),
       "camera"},
      {A::screenshotSelectionToFile, "screenshotSelectionToFile",
       QT_TRANSLATE_NOOP("Zorvane", "Save part of the screen as a file"), "square.and.arrow.down"},
      {A::screenshotScreenToFile, "screenshotScreenToFile",
       QT_TRANSLATE_NOOP("Zorvane", "Save the whole screen as a file"), "square.and.arrow.down"},
      {A::navigateBack, "navigateBack", QT_TRANSLATE_NOOP("Zorvane", "Back (⌘[)"), "chevron.backward"},
      {A::navigateForward, "navigateForward", QT_TRANSLATE_NOOP("Zorvane", "Forward (⌘])"),
       "chevron.forward"},
      {A::screenshotTools, "screenshotTools", QT_TRANSLATE_NOOP("Zorvane", "Screenshot tools"),
       "camera.badge.ellipsis"},
      {A::copy, "copy", QT_TRANSLATE_NOOP("Zorvane", "Copy"), "doc.on.doc"},
      {A::paste, "paste", QT_TRANSLATE_NOOP("Zorvane", "Paste"), "doc.on.clipboard"},
      {A::undo, "undo", QT_TRANSLATE_NOOP("Zorvane", "Undo"), "arrow.uturn.backward"},
      {A::redo, "redo", QT_TRANSLATE_NOOP("Zorvane", "Redo"), "arrow.uturn.forward"},
      {A::playPause, "playPause", QT_TRANSLATE_NOOP("Zorvane", "Play/Pause"), "playpause"},
      {A::nextTrack, "nextTrack", QT_TRANSLATE_NOOP("Zorvane", "Next track"), "forward.end"},
      {A::previousTrack, "previousTrack", QT_TRANSLATE_NOOP("Zorvane", "Previous track"), "backward.end"},
      {A::volumeUp, "volumeUp", QT_TRANSLATE_NOOP("Zorvane", "Volume up"), "speaker.plus"},
      {A::volumeDown, "volumeDown", QT_TRANSLATE_NOOP("Zorvane", "Volume down"), "speaker.minus"},
      {A::mute, "mute", QT_TRANSLATE_NOOP("Zorvane", "Mute"), "speaker.slash"},
      {A::nextTab, "nextTab", QT_TRANSLATE_NOOP("Zorvane", "Next tab"), "arrow.right.square"},
      {A::previousTab, "previousTab", QT_TRANSLATE_NOOP("Zorvane", "Previous tab"), "arrow.left.square"},
      {A::newTab, "newTab", QT_TRANSLATE_NOOP("Zorvane", "New tab"), "plus.square.on.square"},
      {A::closeTab, "closeTab", QT_TRANSLATE_NOOP("Zorvane", "Close tab"), "xmark.square"},
      {A::reopenTab, "reopenTab", QT_TRANSLATE_NOOP("Zorvane", "Reopen closed tab"),
       "arrow.uturn.backward.square"},
      {A::zoomIn, "zoomIn", QT_TRANSLATE_NOOP("Zorvane", "Zoom in"), "plus.magnifyingglass"},
      {A::zoomOut, "zoomOut", QT_TRANSLATE_NOOP("Zorvane", "Zoom out"), "minus.magnifyingglass"},
      {A::actualSize, "actualSize", QT_TRANSLATE_NOOP("Zorvane", "Actual size"), "1.magnifyingglass"},
      {A::spotlight, "spotlight", QT_TRANSLATE_NOOP("Zorvane", "Spotlight"), "magnifyingglass"},
      {A::showDesktop, "showDesktop", QT_TRANSLATE_NOOP("Zorvane", "Show desktop"), "menubar.dock.rectangle"},
      {A::lockScreen, "lockScreen", QT_TRANSLATE_NOOP("Zorvane", "Lock screen"), "lock"},
  };
};

template <>
struct EnumTable<ZorAction> {
  using A = ZorAction;
  static constexpr const char* typeName = "ZorAction";
  static constexpr EnumCase<ZorAction> cases[] = {
      {A::toggleEqualizer, "toggleEqualizer",
       QT_TRANSLATE_NOOP("Zorvane", "Turn the system equalizer on or off"), "slider.vertical.3"},
      {A::nextEqualizerPreset, "nextEqualizerPreset", QT_TRANSLATE_NOOP("Zorvane", "Next equalizer preset"),
       "forward"},
      {A::cycleNoiseControl, "cycleNoiseControl",
       QT_TRANSLATE_NOOP("Zorvane", "Switch headphones noise control"), "waveform.badge.minus"},
      {A::toggleMicrophone, "toggleMicrophone", QT_TRANSLATE_NOOP("Zorvane", "Mute or unmute the microphone"),
       "mic.slash"},
      {A::openZorvane, "openZorvane", QT_TRANSLATE_NOOP("Zorvane", "Open Zorvane"), "macwindow"},
  };
};

// Modifier bits in the layout of the system's key events; consumers read only these.
namespace KeyModifier {
// One bit each, combined with |: shift and command together are 0x20000 | 0x100000 = 0x120000.
inline constexpr std::uint64_t shift = 0x20000;
inline constexpr std::uint64_t control = 0x40000;
inline constexpr std::uint64_t option = 0x80000;
inline constexpr std::uint64_t command = 0x100000;
// Bit 23, while the four above are bits 17 to 20, so a loop over neighbouring bits would miss it.
inline constexpr std::uint64_t function = 0x800000;
}  // namespace KeyModifier

struct KeyShortcut {
  std::uint16_t keyCode = 0;
  // A combination of KeyModifier bits. Other bits would still count in operator== and the hash, so
  // two shortcuts differing only there are unequal.
  std::uint64_t modifiers = 0;
  QString display;  // composed when the shortcut was recorded
  // display takes part, so the same keys recorded with different texts make different shortcuts.
  bool operator==(const KeyShortcut&) const = default;
};

struct AppLaunch {
  QString bundleID;
  // Stored beside the identifier because displayName() puts it in "Open %1"; it also counts in
  // equality, so a changed name makes a different action.
  QString name;
  bool operator==(const AppLaunch&) const = default;
};

// What one press of a diverted control does.
class ButtonAction {
 public:
  // An empty type gives doing nothing its own variant case. The defaulted comparison makes two of
  // them equal, and std::variant needs it for ButtonAction's operator==.
  struct Nothing {
    bool operator==(const Nothing&) const = default;
  };
  using Case = std::variant<MouseClick, SystemAction, KeyShortcut, AppLaunch, ZorAction, Nothing>;

  // Nothing is named explicitly because a default-constructed variant holds its first alternative,
  // here MouseClick with the value left.
  ButtonAction() : case_(Nothing{}) {}
  static ButtonAction click(MouseClick c) { return ButtonAction(c); }
  static ButtonAction system(SystemAction a) { return ButtonAction(a); }
  static ButtonAction shortcut(KeyShortcut s) { return ButtonAction(std::move(s)); }
  static ButtonAction openApp(AppLaunch a) { return ButtonAction(std::move(a)); }
  static ButtonAction zor(ZorAction a) { return ButtonAction(a); }
  static ButtonAction nothing() { return ButtonAction(); }

  const Case& value() const { return case_; }
  // The payload when this is that case: as<MouseClick>(), as<KeyShortcut>(), …
  template <typename C>
  const C* as() const {
    // Null for the other cases; the pointer is valid only while this action lives and keeps its
    // case. C must be one of the types in Case, or the call doesn't compile.
    return std::get_if<C>(&case_);
  }
  bool isClick() const { return as<MouseClick>() != nullptr; }

  QString displayName() const;
  // Whether carrying it out posts synthetic input events, which needs the Accessibility permission.
  bool needsAccessibility() const;

  // Compares the case before the payload, so a left click never equals spaceLeft although both
  // enumerators are 0.
  bool operator==(const ButtonAction&) const = default;

 private:
  // Takes the whole variant, which lets each factory pass its payload type directly. Being private
  // and explicit, it keeps a bare payload from turning into an action unnoticed.
  explicit ButtonAction(Case c) : case_(std::move(c)) {}
  Case case_;
};

// Hashed by case, then payload, in step with operator==.
size_t qHash(const ButtonAction& action, size_t seed = 0);

template <>
struct JsonCoding<KeyShortcut> {
  static QJsonValue encode(const KeyShortcut& v);
  static KeyShortcut decode(const QJsonValue& json);
};

template <>
struct JsonCoding<AppLaunch> {
  static QJsonValue encode(const AppLaunch& v);
  static AppLaunch decode(const QJsonValue& json);
};

// The JSON identifies the case by name, not by its index in the variant, so reordering Case
// doesn't change the stored form.
template <>
struct JsonCoding<ButtonAction> {
  static QJsonValue encode(const ButtonAction& v);
  static ButtonAction decode(const QJsonValue& json);
};

}  // namespace zor

// Lets the standard unordered containers use ButtonAction as a key. It goes through the same
// qHash() that Qt's containers use, here with seed 0, and so agrees with operator==.
template <>
struct std::hash<zor::ButtonAction> {
  size_t operator()(const zor::ButtonAction& action) const noexcept { return qHash(action); }
};
