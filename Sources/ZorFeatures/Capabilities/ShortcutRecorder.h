#pragma once

// The inline prompt that captures one keyboard shortcut. While it is on screen, the next key pressed
// anywhere in the application becomes a KeyShortcut in the form settings and backups store: the Mac
// virtual key code of the key at that place on an ANSI keyboard, the modifiers as the Mac's flag bits
// (Super is command, Alt is option) and a display text of modifier glyphs and a key name. Escape
// cancels. Every key-down is swallowed while it listens, so the key reaches no other widget.
//
//   auto* recorder = new ShortcutRecorder(
//       [this](const KeyShortcut& s) { stopRecording(); choose(ButtonAction::shortcut(s)); },
//       [this] { stopRecording(); });
//
// The recorder never removes itself: its owner takes it away in both callbacks. Main thread only.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "ZorCore/Model/ButtonAction.h"

namespace zor {

// The one table from Qt's keys to the Mac's virtual key codes, and the names shown for them.
namespace ShortcutKeys {
inline constexpr std::uint16_t escape = 53;
// Shift, control, option and command only.
inline constexpr std::uint64_t modifierMask = 0x1E0000;

// The key code of a Qt key; the keypad's keys when `modifiers` has the keypad flag. None for a key a
// Mac keyboard has no code for, and for modifier keys.
std::optional<std::uint16_t> macKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
// Qt's modifiers as the Mac's flag bits, masked.
std::uint64_t macModifiers(Qt::KeyboardModifiers modifiers);
// The glyphs of the flags, always control, option, shift, command.
QString symbols(std::uint64_t modifiers);
// The fixed name of arrows, editing keys and F1 to F12; else the key's character on a US layout,
// upper-cased; else "#<code>".
QString keyName(std::uint16_t keyCode);
// The shortcut a key press records; none for a key without a code (a modifier alone included).
std::optional<KeyShortcut> shortcut(int qtKey, Qt::KeyboardModifiers modifiers);
}  // namespace ShortcutKeys

class ShortcutRecorder : public QWidget {
  Q_OBJECT

 public:
  ShortcutRecorder(std::function<void(const KeyShortcut&)> onRecord, std::function<void()> onCancel,
                   QWidget* parent = nullptr);
  ~ShortcutRecorder() override;

  // Whether the application's key presses come here now (while on screen).
  bool isListening() const { return listening_; }

  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void listen(bool on);

  std::function<void(const KeyShortcut&)> onRecord_;
  std::function<void()> onCancel_;
  bool listening_ = false;
};

}  // namespace zor
