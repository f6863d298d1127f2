// The shortcut recorder: the key table, the modifier bits and glyphs, Escape, and that no key press
// gets past it while it listens.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "ZorFeatures/Capabilities/ShortcutRecorder.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;

TEST(ShortcutKeys, KeysBecomeMacCodesModifierBitsAndDisplayTexts) {
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    std::uint16_t code;
    std::uint64_t flags;
    const char16_t* display;
  } cases[] = {
      {Qt::Key_K, Qt::ShiftModifier | Qt::MetaModifier, 40, 0x120000, u"⇧⌘K"},
      {Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier, 96, 0xC0000, u"⌃⌥F5"},
      {Qt::Key_Left, Qt::NoModifier, 123, 0, u"←"},
      {Qt::Key_Space, Qt::NoModifier, 49, 0, u"Space"},
      {Qt::Key_Return, Qt::NoModifier, 36, 0, u"↩"},
      {Qt::Key_Backtab, Qt::ShiftModifier, 48, 0x20000, u"⇧⇥"},
      {Qt::Key_Delete, Qt::NoModifier, 117, 0, u"⌦"},
      {Qt::Key_F12, Qt::NoModifier, 111, 0, u"F12"},
      {Qt::Key_F13, Qt::NoModifier, 105, 0, u"#105"},
      // All four glyphs, always in the order control, option, shift, command.
      {Qt::Key_Z, Qt::MetaModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier, 6, 0x1E0000,
       u"⌃⌥⇧⌘Z"},
      // Shifted symbols are the key they sit on, named by its own character.
      {Qt::Key_Exclam, Qt::ShiftModifier, 18, 0x20000, u"⇧1"},
      {Qt::Key_BraceLeft, Qt::ShiftModifier | Qt::MetaModifier, 33, 0x120000, u"⇧⌘["},
      // The keypad has keys of its own.
      {Qt::Key_1, Qt::KeypadModifier, 83, 0, u"1"},
      {Qt::Key_Enter, Qt::KeypadModifier, 76, 0, u"\x03"},
      {Qt::Key_Left, Qt::KeypadModifier, 86, 0, u"4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.display).toStdString());
    const auto recorded = ShortcutKeys::shortcut(c.key, c.modifiers);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->keyCode, c.code);
    EXPECT_EQ(recorded->modifiers, c.flags);
    EXPECT_EQ(recorded->display, QString::fromUtf16(c.display));
  }
  // A modifier alone, and a key no Mac keyboard has, record nothing.
  for (int key : {int(Qt::Key_Shift), int(Qt::Key_Meta), int(Qt::Key_CapsLock), int(Qt::Key_Print),
                  int(Qt::Key_MediaPlay)}) {
    EXPECT_EQ(ShortcutKeys::shortcut(key, Qt::NoModifier), std::nullopt) << key;
  }
}

TEST(ShortcutKeys, EveryMacCodeIsNamedAndTheTableHasEachCodeOnce) {
  std::set<std::uint16_t> seen;
  for (int key = Qt::Key_Space; key <= Qt::Key_AsciiTilde; ++key) {
    if (const auto code = ShortcutKeys::macKeyCode(key, Qt::NoModifier)) seen.insert(*code);
  }
  // Letters, digits and the punctuation of a US keyboard: 47 keys; the space bar too.
  EXPECT_EQ(seen.size(), 48u);
  for (std::uint16_t code : seen) EXPECT_FALSE(ShortcutKeys::keyName(code).isEmpty()) << code;
}

struct Recorded {
  std::vector<KeyShortcut> shortcuts;
  int cancels = 0;
};

struct RecorderScene {
  QWidget window;
  QLineEdit* field = new QLineEdit;
  ShortcutRecorder* recorder;
  Recorded seen;
  RecorderScene() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    recorder = new ShortcutRecorder([this](const KeyShortcut& s) { seen.shortcuts.push_back(s); },
                                    [this] { ++seen.cancels; });
    layout->addWidget(recorder);
    window.show();
    field->setFocus();
  }
};

TEST(ShortcutRecorder, RecordsEveryKeyDownSwallowsItAndEscapeCancels) {
  RecorderScene scene;
  ASSERT_TRUE(scene.recorder->isListening());

  QTest::keyClick(scene.field, Qt::Key_K, Qt::ShiftModifier | Qt::MetaModifier);
  QTest::keyClick(scene.field, Qt::Key_A);
  QTest::keyClick(scene.field, Qt::Key_Escape, Qt::ShiftModifier);
  QTest::keyClick(scene.field, Qt::Key_Shift);
  ASSERT_EQ(scene.seen.shortcuts.size(), 2u);
  EXPECT_EQ(scene.seen.shortcuts[0], (KeyShortcut{40, 0x120000, u"⇧⌘K"_s}));
  EXPECT_EQ(scene.seen.shortcuts[1], (KeyShortcut{0, 0, u"A"_s}));
  EXPECT_EQ(scene.seen.cancels, 1);
  EXPECT_EQ(scene.field->text(), QString());  // nothing reached the focused field

  scene.recorder->hide();
  EXPECT_FALSE(scene.recorder->isListening());
  QTest::keyClick(scene.field, Qt::Key_B);
  EXPECT_EQ(scene.field->text(), u"b"_s);
  EXPECT_EQ(scene.seen.shortcuts.size(), 2u);
}

TEST(ShortcutRecorder, MayBeDeletedFromItsOwnCallback) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  ShortcutRecorder* recorder = nullptr;
  int recorded = 0;
  recorder = new ShortcutRecorder(
      [&](const KeyShortcut&) {
        ++recorded;
        delete recorder;
        recorder = nullptr;
      },
      [] {});
  layout->addWidget(recorder);
  window.show();
  QTest::keyClick(&window, Qt::Key_C);
  QTest::keyClick(&window, Qt::Key_D);
  EXPECT_EQ(recorded, 1);
}

}  // namespace
}  // namespace zor
