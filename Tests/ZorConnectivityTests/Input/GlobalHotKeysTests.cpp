/*
 * Checks how shortcuts for actions become numbered hot keys of the platform and how presses find
 * their way back. A fake platform keeps the live hot keys, logs the calls and can refuse a key
 * code. Registering hands it a signature and a number for each action; a press brings the same
 * pair back, and onPress then gets the action. The result of a press tells whether the hot key was
 * claimed, which is separate from whether an action ran.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Support/LogCapture.h"
#include "Support/ZorConnectivity/FakeHotKeyPlatform.h"
#include "ZorConnectivity/Input/GlobalHotKeys.h"

namespace zor {
namespace {

using test::FakeHotKeyPlatform;
using ::testing::ElementsAre;
using Live = FakeHotKeyPlatform::Live;

// Marks a hot key as one of this object's; the number beside it picks the action.
constexpr std::uint32_t sig = GlobalHotKeys::signature;

KeyShortcut shortcut(std::uint16_t keyCode, std::uint64_t modifiers, const char* display) {
  return {keyCode, modifiers, QString::fromUtf8(display)};
}

struct GlobalHotKeysTest : ::testing::Test {
  std::shared_ptr<FakeHotKeyPlatform> platform = std::make_shared<FakeHotKeyPlatform>();
  GlobalHotKeys hotKeys{platform};
  std::vector<ZorAction> pressed;
  void SetUp() override {
    // Presses are appended, so the tests can check their order as well as their number.
    hotKeys.onPress = [this](ZorAction action) { pressed.push_back(action); };
  }
};

TEST(GlobalHotKeysModifiers, TranslatesTheFourModifiersAndDropsTheRest) {
  struct Case {
    std::uint64_t shortcut;
    std::uint32_t hotKey;
  };
  // Each known modifier moves to a bit of its own and they combine: command and shift give 0x100 |
  // 0x200 = 0x300. Unknown bits vanish without disturbing the others, as the last row shows.
  const Case cases[] = {
      {KeyModifier::command, 0x100},
      {KeyModifier::shift, 0x200},
      {KeyModifier::option, 0x800},
      {KeyModifier::control, 0x1000},
      {KeyModifier::command | KeyModifier::shift, 0x300},
      {KeyModifier::function, 0},
      {0x10000 | 0x200000 | 0x400000, 0},  // caps lock, numeric pad, help
      {KeyModifier::control | KeyModifier::function, 0x1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shortcut);
    EXPECT_EQ(GlobalHotKeys::hotKeyModifiers(c.shortcut), c.hotKey);
  }
}

TEST_F(GlobalHotKeysTest, NumbersFollowTheActionsRawValuesWhateverTheMapOrder) {
  // Listed with toggleMicrophone first, yet it gets number 3, and cycleNoiseControl gets 1. The
  // function modifier has no counterpart, so key 45 is registered with modifiers 0.
  const auto refused = hotKeys.registerShortcuts({
      {ZorAction::toggleMicrophone, shortcut(46, KeyModifier::command | KeyModifier::shift, "⇧⌘M")},
      {ZorAction::cycleNoiseControl, shortcut(45, KeyModifier::function, "fn N")},
      {ZorAction::openZorvane, shortcut(6, KeyModifier::option, "⌥Z")},
  });
  EXPECT_TRUE(refused.empty());
  EXPECT_THAT(platform->liveInOrder(),
              ElementsAre(Live{45, 0, {sig, 1}}, Live{6, 0x800, {sig, 2}}, Live{46, 0x300, {sig, 3}}));

  // Pressed in the reverse of number order, so `pressed` must follow the presses.
  EXPECT_TRUE(platform->press({sig, 3}));
  EXPECT_TRUE(platform->press({sig, 1}));
  EXPECT_THAT(pressed, ElementsAre(ZorAction::toggleMicrophone, ZorAction::cycleNoiseControl));
}

TEST_F(GlobalHotKeysTest, ARefusedShortcutIsReturnedAndLoggedAndUsesUpItsNumber) {
  test::LogCapture errors("app.zorvane.app", QtCriticalMsg);
  // The fake refuses key code 45 with status 10. The other two keep numbers 2 and 3, so a refusal
  // does not shift the numbers after it.
  platform->refusals[45] = 10;
  const auto refused = hotKeys.registerShortcuts({
      {ZorAction::cycleNoiseControl, shortcut(45, KeyModifier::command, "⌘N")},
      {ZorAction::toggleEqualizer, shortcut(14, KeyModifier::command, "⌘E")},
      {ZorAction::toggleMicrophone, shortcut(46, KeyModifier::command, "⌘M")},
  });
  EXPECT_EQ(refused, std::set{ZorAction::cycleNoiseControl});
  EXPECT_THAT(errors.lines(), ElementsAre("Shortcut ⌘N for cycleNoiseControl refused (10)"));
  EXPECT_THAT(platform->liveInOrder(), ElementsAre(Live{14, 0x100, {sig, 2}}, Live{46, 0x100, {sig, 3}}));

  // A number that is not live is claimed and ignored.
  EXPECT_TRUE(platform->press({sig, 1}));
  EXPECT_TRUE(pressed.empty());
}

TEST_F(GlobalHotKeysTest, RegisteringAgainDropsEveryOldHotKeyBeforeTheFirstNewOne) {
  const std::map<ZorAction, KeyShortcut> map{
      {ZorAction::toggleEqualizer, shortcut(14, KeyModifier::command, "⌘E")},
      {ZorAction::nextEqualizerPreset, shortcut(35, KeyModifier::command, "⌘P")},
  };
  hotKeys.registerShortcuts(map);
  const auto first = platform->liveInOrder();
  // Cleared so that only the second round shows, without the first registrations.
  platform->log.clear();

  EXPECT_TRUE(hotKeys.registerShortcuts(map).empty());
  EXPECT_THAT(platform->log, ElementsAre("unregister 1", "unregister 2", "register 1", "register 2"));
  EXPECT_EQ(platform->liveInOrder(), first);

  platform->log.clear();
  // An empty map takes everything away and registers nothing; a late press of number 1 is still
  // claimed by its signature.
  EXPECT_TRUE(hotKeys.registerShortcuts({}).empty());
  EXPECT_THAT(platform->log, ElementsAre("unregister 1", "unregister 2"));
  EXPECT_TRUE(platform->live.empty());
  EXPECT_TRUE(platform->press({sig, 1}));
  EXPECT_TRUE(pressed.empty());
}

TEST_F(GlobalHotKeysTest, AnEmptyFirstRegistrationInstallsTheHandlerOnce) {
  EXPECT_TRUE(hotKeys.registerShortcuts({}).empty());
  hotKeys.registerShortcuts({});
  // The handler goes in even with nothing to register, and the second call finds it there.
  EXPECT_THAT(platform->log, ElementsAre("install"));
}

TEST_F(GlobalHotKeysTest, PressesAreTracedAndOthersHotKeysPassedOn) {
  test::TraceCapture trace;
  hotKeys.registerShortcuts({{ZorAction::toggleMicrophone, shortcut(46, KeyModifier::command, "⌘M")}});

  // Number 1 is live here, so only the foreign signature can turn this press away.
  EXPECT_FALSE(platform->press({0x41424344, 1}));
  EXPECT_TRUE(pressed.empty());

  EXPECT_TRUE(platform->press({sig, 1}));
  EXPECT_THAT(pressed, ElementsAre(ZorAction::toggleMicrophone));
  // The single line shows that the foreign press left no trace.
  EXPECT_THAT(trace.lines(), ElementsAre("[trace] [Shortcut] toggleMicrophone"));
}

TEST(GlobalHotKeysLifetime, APressAfterTheObjectIsGoneIsClaimedAndDropped) {
  // Held outside the block, so the platform outlives the object and can still deliver a press to
  // the handler it was given.
  auto platform = std::make_shared<FakeHotKeyPlatform>();
  bool called = false;
  {
    GlobalHotKeys hotKeys(platform);
    hotKeys.onPress = [&](ZorAction) { called = true; };
    hotKeys.registerShortcuts({{ZorAction::openZorvane, shortcut(31, KeyModifier::command, "⌘O")}});
  }
  EXPECT_TRUE(platform->press({sig, 1}));
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace zor
