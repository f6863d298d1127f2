/*
 * Turns a key press from anywhere in the application into a KeyShortcut, using static tables that
 * pair Qt keys with Mac key codes and names. Showing the widget installs it as an event filter on
 * qApp, and hiding or destroying it takes the filter off. The filter sends Escape to the cancel
 * callback and other key presses through ShortcutKeys::shortcut, which finds the code, then the
 * flags, then the display text. A press that gives no code is swallowed and listening goes on, so
 * the owner has to end the recording from its callbacks.
 */
#include "ZorFeatures/Capabilities/ShortcutRecorder.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <span>

#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Design/Painting.h"

namespace zor {

using namespace literals;

namespace ShortcutKeys {

namespace {

// One physical key. Matching tries both key and shifted, because Qt reports the character typed:
// Shift with the 1 key arrives as Key_Exclam and must still give 0x12.
struct Row {
  std::uint16_t mac;
  int key;               // the key as Qt reports it without shift
  int shifted;           // as Qt reports it with shift on a US layout (0: the same key)
  const char16_t* name;  // the character the key types without modifiers, upper-cased
};

// The Mac's virtual key codes of the ANSI layout and the keys every Mac keyboard shares. Command is
// Super; Insert is where a Mac keyboard has Help.
constexpr Row rows[] = {
    {0x00, Qt::Key_A, 0, u"A"},
    {0x01, Qt::Key_S, 0, u"S"},
    {0x02, Qt::Key_D, 0, u"D"},
    {0x03, Qt::Key_F, 0, u"F"},
    {0x04, Qt::Key_H, 0, u"H"},
    {0x05, Qt::Key_G, 0, u"G"},
    {0x06, Qt::Key_Z, 0, u"Z"},
    {0x07, Qt::Key_X, 0, u"X"},
    {0x08, Qt::Key_C, 0, u"C"},
    {0x09, Qt::Key_V, 0, u"V"},
    {0x0B, Qt::Key_B, 0, u"B"},
    {0x0C, Qt::Key_Q, 0, u"Q"},
    {0x0D, Qt::Key_W, 0, u"W"},
    {0x0E, Qt::Key_E, 0, u"E"},
    {0x0F, Qt::Key_R, 0, u"R"},
    {0x10, Qt::Key_Y, 0, u"Y"},
    {0x11, Qt::Key_T, 0, u"T"},
    {0x12, Qt::Key_1, Qt::Key_Exclam, u"1"},
    {0x13, Qt::Key_2, Qt::Key_At, u"2"},
    {0x14, Qt::Key_3, Qt::Key_NumberSign, u"3"},
    {0x15, Qt::Key_4, Qt::Key_Dollar, u"4"},
    {0x16, Qt::Key_6, Qt::Key_AsciiCircum, u"6"},
    {0x17, Qt::Key_5, Qt::Key_Percent, u"5"},
    {0x18, Qt::Key_Equal, Qt::Key_Plus, u"="},
    {0x19, Qt::Key_9, Qt::Key_ParenLeft, u"9"},
    {0x1A, Qt::Key_7, Qt::Key_Ampersand, u"7"},
    {0x1B, Qt::Key_Minus, Qt::Key_Underscore, u"-"},
    {0x1C, Qt::Key_8, Qt::Key_Asterisk, u"8"},
    {0x1D, Qt::Key_0, Qt::Key_ParenRight, u"0"},
    {0x1E, Qt::Key_BracketRight, Qt::Key_BraceRight, u"]"},
    {0x1F, Qt::Key_O, 0, u"O"},
    {0x20, Qt::Key_U, 0, u"U"},
    {0x21, Qt::Key_BracketLeft, Qt::Key_BraceLeft, u"["},
    {0x22, Qt::Key_I, 0, u"I"},
    {0x23, Qt::Key_P, 0, u"P"},
    {0x24, Qt::Key_Return, 0, u"\r"},
    {0x25, Qt::Key_L, 0, u"L"},
    {0x26, Qt::Key_J, 0, u"J"},
    {0x27, Qt::Key_Apostrophe, Qt::Key_QuoteDbl, u"'"},
    {0x28, Qt::Key_K, 0, u"K"},
    {0x29, Qt::Key_Semicolon, Qt::Key_Colon, u";"},
    {0x2A, Qt::Key_Backslash, Qt::Key_Bar, u"\\"},
    {0x2B, Qt::Key_Comma, Qt::Key_Less, u","},
    {0x2C, Qt::Key_Slash, Qt::Key_Question, u"/"},
    {0x2D, Qt::Key_N, 0, u"N"},
    {0x2E, Qt::Key_M, 0, u"M"},
    {0x2F, Qt::Key_Period, Qt::Key_Greater, u"."},
    {0x30, Qt::Key_Tab, Qt::Key_Backtab, u"\t"},
    {0x31, Qt::Key_Space, 0, u" "},
    {0x32, Qt::Key_QuoteLeft, Qt::Key_AsciiTilde, u"`"},
    {0x33, Qt::Key_Backspace, 0, u"\b"},
    {0x35, Qt::Key_Escape, 0, u"\x1b"},
    {0x40, Qt::Key_F17, 0, u""},
    {0x4F, Qt::Key_F18, 0, u""},
    {0x50, Qt::Key_F19, 0, u""},
    {0x5A, Qt::Key_F20, 0, u""},
    {0x60, Qt::Key_F5, 0, u""},
    {0x61, Qt::Key_F6, 0, u""},
    {0x62, Qt::Key_F7, 0, u""},
    {0x63, Qt::Key_F3, 0, u""},
    {0x64, Qt::Key_F8, 0, u""},
    {0x65, Qt::Key_F9, 0, u""},
    {0x67, Qt::Key_F11, 0, u""},
    {0x69, Qt::Key_F13, 0, u""},
    {0x6A, Qt::Key_F16, 0, u""},
    {0x6B, Qt::Key_F14, 0, u""},
    {0x6D, Qt::Key_F10, 0, u""},
    {0x6F, Qt::Key_F12, 0, u""},
    {0x71, Qt::Key_F15, 0, u""},
    {0x72, Qt::Key_Insert, 0, u""},
    {0x73, Qt::Key_Home, 0, u""},
    {0x74, Qt::Key_PageUp, 0, u""},
    {0x75, Qt::Key_Delete, 0, u""},
    {0x76, Qt::Key_F4, 0, u""},
    {0x77, Qt::Key_End, 0, u""},
    {0x78, Qt::Key_F2, 0, u""},
    {0x79, Qt::Key_PageDown, 0, u""},
    {0x7A, Qt::Key_F1, 0, u""},
    {0x7B, Qt::Key_Left, 0, u""},
    {0x7C, Qt::Key_Right, 0, u""},
    {0x7D, Qt::Key_Down, 0, u""},
    {0x7E, Qt::Key_Up, 0, u""},
};

// The keypad's keys, as Qt reports them with the keypad flag.
constexpr Row keypadRows[] = {
    {0x41, Qt::Key_Period, Qt::Key_Comma, u"."},
    {0x43, Qt::Key_Asterisk, 0, u"*"},
    {0x45, Qt::Key_Plus, 0, u"+"},
    {0x47, Qt::Key_Clear, Qt::Key_NumLock, u""},
    {0x4B, Qt::Key_Slash, 0, u"/"},
    {0x4C, Qt::Key_Enter, 0, u"\x03"},
    {0x4E, Qt::Key_Minus, 0, u"-"},
    {0x51, Qt::Key_Equal, 0, u"="},
    {0x52, Qt::Key_0, Qt::Key_Insert, u"0"},
    {0x53, Qt::Key_1, Qt::Key_End, u"1"},
    {0x54, Qt::Key_2, Qt::Key_Down, u"2"},
    {0x55, Qt::Key_3, Qt::Key_PageDown, u"3"},
    {0x56, Qt::Key_4, Qt::Key_Left, u"4"},
    {0x57, Qt::Key_5, 0, u"5"},
    {0x58, Qt::Key_6, Qt::Key_Right, u"6"},
    {0x59, Qt::Key_7, Qt::Key_Home, u"7"},
    {0x5B, Qt::Key_8, Qt::Key_Up, u"8"},
    {0x5C, Qt::Key_9, Qt::Key_PageUp, u"9"},
};

// Names that the key's character would not give.
struct Name {
  std::uint16_t mac;
  const char16_t* name;
};
// Written in decimal, while the tables above use hexadecimal: 123 is 0x7B, the left arrow. keyName
// looks here first, so Return shows its glyph and not the control character its row holds.
constexpr Name names[] = {
    {123, u"←"},  {124, u"→"},   {125, u"↓"},   {126, u"↑"},   {36, u"↩"},  {48, u"⇥"},  {49, u"Space"},
    {51, u"⌫"},   {117, u"⌦"},   {116, u"⇞"},   {121, u"⇟"},   {115, u"↖"}, {119, u"↘"}, {122, u"F1"},
    {120, u"F2"}, {99, u"F3"},   {118, u"F4"},  {96, u"F5"},   {97, u"F6"}, {98, u"F7"}, {100, u"F8"},
    {101, u"F9"}, {109, u"F10"}, {103, u"F11"}, {111, u"F12"},
};

// Holding a modifier sends a key press of its own before the real key arrives. None of these keys
// has a row in the tables, so this list states the rule outright and would still hold if such a
// row were added.
bool isModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Looks the key up by what Qt reports, with the keypad flag choosing which table goes first.
// Key_End with the flag is the keypad's 1 (0x53), and without it the End key (0x77). A flagged key
// that the keypad table lacks falls through to the main table.
std::optional<std::uint16_t> macKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (isModifierKey(qtKey)) return std::nullopt;
  if (modifiers.testFlag(Qt::KeypadModifier)) {
    for (const Row& row : keypadRows) {
      // A shifted value of 0 means there is no second key. Without the test for 0, a press
      // reported as key 0 would match the first such row.
      if (row.key == qtKey || (row.shifted != 0 && row.shifted == qtKey)) return row.mac;
    }
  }
  for (const Row& row : rows) {
    if (row.key == qtKey || (row.shifted != 0 && row.shifted == qtKey)) return row.mac;
  }
  return std::nullopt;
}

// Builds the stored flags from the four modifiers a shortcut can hold. The keypad flag has no bit
// here, as it has already done its work in choosing the key code.
std::uint64_t macModifiers(Qt::KeyboardModifiers modifiers) {
  std::uint64_t flags = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) flags |= KeyModifier::shift;
  if (modifiers.testFlag(Qt::ControlModifier)) flags |= KeyModifier::control;
  if (modifiers.testFlag(Qt::AltModifier)) flags |= KeyModifier::option;
  if (modifiers.testFlag(Qt::MetaModifier)) flags |= KeyModifier::command;
  return flags & modifierMask;
}

// The order of the tests is the order of the glyphs, so equal flags give equal text whichever
// modifier was pressed first.
QString symbols(std::uint64_t modifiers) {
  QString text;
  if (modifiers & KeyModifier::control) text += u"⌃";
  if (modifiers & KeyModifier::option) text += u"⌥";
  if (modifiers & KeyModifier::shift) text += u"⇧";
  if (modifiers & KeyModifier::command) text += u"⌘";
  return text;
}

// Tries the fixed names, then the character in either key table, then the bare number. F13 (0x69)
// has an empty character and no fixed name, so it reads "#105".
QString keyName(std::uint16_t keyCode) {
  for (const Name& n : names) {
    if (n.mac == keyCode) return QString::fromUtf16(n.name);
  }
  // The two tables share no key code, so their order does not change the result. Both are needed
  // because the code alone does not say whether the key came from the keypad.
  for (const auto& table : {std::span<const Row>(rows), std::span<const Row>(keypadRows)}) {
    for (const Row& row : table) {
      if (row.mac != keyCode) continue;
      const QString character = QString::fromUtf16(row.name);
      if (!character.isEmpty()) return character.toUpper();
    }
  }
  return QStringLiteral("#%1").arg(keyCode);
}

// Puts the three parts together. Shift, Super and the 1 key arrive as Key_Exclam with two
// modifiers: the shifted column gives code 18, the flags hold shift and command, and the text is
// "⇧⌘1".
std::optional<KeyShortcut> shortcut(int qtKey, Qt::KeyboardModifiers modifiers) {
  const std::optional<std::uint16_t> code = macKeyCode(qtKey, modifiers);
  if (!code) return std::nullopt;
  const std::uint64_t flags = macModifiers(modifiers);
  return KeyShortcut{*code, flags, symbols(flags) + keyName(*code)};
}

}  // namespace ShortcutKeys

// Builds the prompt only; listening starts when the widget is shown. The layout makes the icon and
// the label children of this widget, so they are deleted with it.
ShortcutRecorder::ShortcutRecorder(std::function<void(const KeyShortcut&)> onRecord,
                                   std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent), onRecord_(std::move(onRecord)), onCancel_(std::move(onCancel)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 6, 10, 6);
  row->setSpacing(Zor::Spacing::s);
  const QFont font = Zor::font(Zor::TextStyle::callout);
  row->addWidget(new SymbolView("keyboard"_sym, font.pixelSize(), Zor::onInk));
  auto* text = new ZorLabel(tr("Press the shortcut now (Esc cancels)"), font, Zor::onInk);
  row->addWidget(text);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Read back from the label, so the spoken prompt and the visible one stay the same in every
  // translation.
  setAccessibleName(text->text());
}

// A recorder may be deleted while still on screen. Once this destructor has run, the base class
// can no longer reach this class's hideEvent, so the filter is taken off here.
ShortcutRecorder::~ShortcutRecorder() {
  listen(false);
}

// With both size policies fixed, this hint is the size a parent layout gives the prompt, so it
// follows the label's translated text.
QSize ShortcutRecorder::sizeHint() const {
  return layout()->sizeHint();
}

// Adds or removes the application-wide filter once per change of state, so repeated show or hide
// events do no harm. Without an application object nothing happens and listening_ keeps its value.
void ShortcutRecorder::listen(bool on) {
  if (on == listening_ || !qApp) return;
  listening_ = on;
  if (on)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

void ShortcutRecorder::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  listen(true);
}

void ShortcutRecorder::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  listen(false);
}

// Sees events for all objects of the application, so it goes by the event type and ignores which
// object was the target. Key releases and other events pass on as usual.
bool ShortcutRecorder::eventFilter(QObject* watched, QEvent* event) {
  if (!listening_) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::ShortcutOverride) {
    // Taken here, so no menu shortcut or default button fires for the key being recorded.
    event->accept();
    // Qt sends this event ahead of the key press. The accepted flag makes it deliver the key as an
    // ordinary press, which then comes back through this filter and is recorded below.
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // The owner may delete the recorder from its callback: call copies.
  if (key->key() == Qt::Key_Escape) {
    // The copy is a local, so it outlives the recorder if the owner deletes it during the call.
    // After either callback no member may be touched, which is why only a constant is returned.
    // Escape ends up here whatever modifiers are held, so it can't be recorded, although the table
    // has a code for it.
    if (auto cancel = onCancel_) cancel();
    return true;
  }
  // Super pressed alone gives no shortcut, so no callback runs and the recorder waits. When K
  // follows with Super held, that press gives a code and is reported.
  if (const std::optional<KeyShortcut> recorded = ShortcutKeys::shortcut(key->key(), key->modifiers())) {
    if (auto record = onRecord_) record(*recorded);
  }
  return true;
}

// Paints the dark ground that the icon and the label, both in Zor::onInk, need to be readable.
void ShortcutRecorder::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  Paint::fillRounded(p, rect(), 7, Zor::ink.resolve(this));
}

}  // namespace zor
