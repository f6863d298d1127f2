/*
 * Covers shortcut settings at two levels: static rules that decide on values alone, and a real
 * page driven by set(), button clicks and key events. An accepted shortcut is taken from the other
 * actions that hold it, and the whole resulting map is stored and registered with the fake
 * services, whose refusals come back as the model's failures. A shortcut that the rules refuse
 * reaches neither the settings nor the services. The note on a row tells these two outcomes apart
 * and is hidden when neither applies.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "Support/ZorFeatures/ModelHarness.h"
#include "ZorFeatures/Capabilities/ShortcutRecorder.h"
#include "ZorFeatures/Settings/ShortcutSettings.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using A = ZorAction;
using Note = ShortcutSettings::Note;
namespace M = KeyModifier;

// Zero is the code of a real key, so a key code of 0 cannot be used to mean that no key was given.
constexpr std::uint16_t keyA = 0;
constexpr std::uint16_t keyK = 40;
constexpr std::uint16_t keyF5 = 96;

KeyShortcut key(std::uint16_t code, std::uint64_t modifiers, QString display = {}) {
  return KeyShortcut{code, modifiers, std::move(display)};
}

TEST(ShortcutRules, OnlyShortcutsThatLeaveTypingAlone) {
  // A function key may stand alone. Any other key needs control, option or command: shift alone
  // still types a capital, and the function modifier does not count. One of the three is enough,
  // so shift with command passes.
  const std::pair<KeyShortcut, bool> cases[] = {
      {key(keyF5, 0), true},           {key(90, 0), true},  // F20
      {key(keyA, 0), false},           {key(keyA, M::shift), false},
      {key(keyA, M::control), true},   {key(keyA, M::option), true},
      {key(keyA, M::command), true},   {key(keyA, M::shift | M::command), true},
      {key(keyA, M::function), false},
  };
  for (const auto& [shortcut, allowed] : cases) {
    EXPECT_EQ(ShortcutSettings::isAllowed(shortcut), allowed)
        << shortcut.keyCode << " " << shortcut.modifiers;
  }
}

TEST(ShortcutRules, ACombinationLivesOnOneActionOnly) {
  const KeyShortcut cmdShiftK = key(keyK, M::command | M::shift, u"⇧⌘K"_s);
  const KeyShortcut cmdK = key(keyK, M::command, u"⌘K"_s);
  // The starting map already holds a duplicate: two actions share key 40 with command and shift.
  // Giving that combination to nextEqualizerPreset clears both, so three entries become two.
  const ZorSettings::HotKeys before{{A::toggleEqualizer, cmdShiftK},
                                    {A::cycleNoiseControl, key(keyK, M::command | M::shift, u"other text"_s)},
                                    {A::openZorvane, cmdK}};
  // Every other action with the same key and modifiers loses it, whatever its display text.
  EXPECT_EQ(ShortcutSettings::withShortcut(before, A::nextEqualizerPreset, cmdShiftK),
            (ZorSettings::HotKeys{{A::nextEqualizerPreset, cmdShiftK}, {A::openZorvane, cmdK}}));
  // ⌘K and ⇧⌘K are different combinations.
  EXPECT_EQ(ShortcutSettings::withShortcut({{A::openZorvane, cmdK}}, A::toggleMicrophone, cmdShiftK),
            (ZorSettings::HotKeys{{A::openZorvane, cmdK}, {A::toggleMicrophone, cmdShiftK}}));
  // Passing no shortcut removes the entry of that action and leaves the rest as it was, including
  // the duplicate.
  EXPECT_EQ(
      ShortcutSettings::withShortcut(before, A::openZorvane, std::nullopt),
      (ZorSettings::HotKeys{{A::toggleEqualizer, cmdShiftK},
                            {A::cycleNoiseControl, key(keyK, M::command | M::shift, u"other text"_s)}}));

  // The arguments are the row's action, the actions whose registration failed, and the action last
  // refused by the rules. A failed registration wins when both name the row; a refusal on another
  // row gives no note here.
  EXPECT_EQ(ShortcutSettings::note(A::openZorvane, {A::openZorvane}, A::openZorvane), Note::taken);
  EXPECT_EQ(ShortcutSettings::note(A::openZorvane, {A::toggleEqualizer}, A::openZorvane), Note::refused);
  EXPECT_EQ(ShortcutSettings::note(A::openZorvane, {}, A::toggleEqualizer), Note::none);
}

TEST(ShortcutSettings, RefusalStoresNothingAndLastsUntilTheNextRecordOrChange) {
  test::ModelHarness h;
  ShortcutSettings page(h.model);
  page.set(key(keyA, M::shift, u"⇧A"_s), A::toggleMicrophone);
  EXPECT_EQ(page.rejected(), A::toggleMicrophone);
  EXPECT_TRUE(h.devices.settings.hotKeys().empty());
  EXPECT_TRUE(h.services.hotKeyRegistrations.empty());
  EXPECT_FALSE(page.noteView(A::toggleMicrophone)->isHidden());
  EXPECT_EQ(page.noteView(A::toggleMicrophone)->text(),
            u"Use ⌘, ⌃ or ⌥ (or a function key), so typing is never taken over."_s);

  // An accepted change on any row clears it.
  page.set(key(keyF5, 0, u"F5"_s), A::openZorvane);
  EXPECT_FALSE(page.rejected());
  EXPECT_TRUE(page.noteView(A::toggleMicrophone)->isHidden());
  EXPECT_EQ(page.recordButton(A::openZorvane)->text(), u"F5"_s);
  ASSERT_NE(page.removeButton(A::openZorvane), nullptr);

  // A refusal must not clear what the row had, so F5 is still stored and the page again has a
  // rejected action for the next click to clear.
  page.set(key(keyA, 0, u"A"_s), A::openZorvane);  // refused: the old one stays
  EXPECT_EQ(h.devices.settings.hotKeys().at(A::openZorvane).display, u"F5"_s);
  page.recordButton(A::toggleEqualizer)->click();
  EXPECT_FALSE(page.rejected());
}

TEST(ShortcutSettings, TheWholeMapIsRegisteredAndTheDesktopsRefusalWinsTheNote) {
  test::ModelHarness h;
  ShortcutSettings page(h.model);
  const KeyShortcut cmdShiftK = key(keyK, M::command | M::shift, u"⇧⌘K"_s);
  page.set(cmdShiftK, A::toggleEqualizer);
  // Set after the first registration, so that only the second one is refused.
  h.services.refusedHotKeys = {A::nextEqualizerPreset};
  page.set(cmdShiftK, A::nextEqualizerPreset);

  // The registered map has one entry because the combination moved from toggleEqualizer. A refused
  // shortcut stays in the map, which is why its row still has a remove button to click below.
  EXPECT_EQ(h.services.hotKeyRegistrations.back(),
            (std::map<A, KeyShortcut>{{A::nextEqualizerPreset, cmdShiftK}}));
  EXPECT_EQ(page.recordButton(A::toggleEqualizer)->text(), u"Record shortcut"_s);
  EXPECT_EQ(page.removeButton(A::toggleEqualizer), nullptr);
  EXPECT_EQ(h.model.hotKeyFailures(), std::set<A>{A::nextEqualizerPreset});
  EXPECT_EQ(page.noteView(A::nextEqualizerPreset)->text(),
            u"Another app already uses this shortcut. Choose another one."_s);

  // Removing registers what is left; the note goes with the next registration result.
  h.services.refusedHotKeys = {};
  // The last entry goes, yet an empty map is still registered, so that the services drop the old
  // shortcut too.
  page.removeButton(A::nextEqualizerPreset)->click();
  EXPECT_TRUE(h.devices.settings.hotKeys().empty());
  EXPECT_TRUE(h.services.hotKeyRegistrations.back().empty());
  EXPECT_TRUE(page.noteView(A::nextEqualizerPreset)->isHidden());
}

TEST(ShortcutSettings, TheRecorderTakesTheNextKeyAndEscapeChangesNothing) {
  test::ModelHarness h;
  ShortcutSettings page(h.model);
  page.setAttribute(Qt::WA_DontShowOnScreen);
  page.show();
  page.set(key(keyF5, 0, u"F5"_s), A::openZorvane);

  page.recordButton(A::openZorvane)->click();
  ASSERT_NE(page.recorder(A::openZorvane), nullptr);
  page.recordButton(A::toggleEqualizer)->click();  // the recorder moves
  EXPECT_EQ(page.recording(), A::toggleEqualizer);
  // The page changes its recording action at once, but the old recorder disappears only after
  // events are processed, so it is looked up after this call.
  QCoreApplication::processEvents();
  EXPECT_EQ(page.recorder(A::openZorvane), nullptr);
  ASSERT_NE(page.recorder(A::toggleEqualizer), nullptr);

  // The key is sent to the page, not to the recorder, and must still end the recording.
  QTest::keyClick(&page, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_FALSE(page.recording());
  EXPECT_EQ(h.devices.settings.hotKeys().size(), 1u);
  EXPECT_EQ(page.recordButton(A::openZorvane)->text(), u"F5"_s);

  page.recordButton(A::toggleEqualizer)->click();
  QTest::keyClick(&page, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
  QCoreApplication::processEvents();
  EXPECT_FALSE(page.recording());
  ASSERT_TRUE(h.devices.settings.hotKeys().contains(A::toggleEqualizer));
  // The recorder has to turn Qt's key into the same code that the rules use, 40 for K.
  EXPECT_EQ(h.devices.settings.hotKeys().at(A::toggleEqualizer).keyCode, keyK);
  EXPECT_FALSE(page.recordButton(A::toggleEqualizer)->isHidden());
}

}  // namespace
}  // namespace zor
