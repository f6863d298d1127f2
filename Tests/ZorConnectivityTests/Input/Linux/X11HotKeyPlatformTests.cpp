#include <X11/keysym.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Support/Async.h"
#include "Support/LogCapture.h"
#include "Support/PrivateService.h"
#include "Support/ZorConnectivity/XvfbClient.h"
#include "Support/ZorPersistence/KeptFiles.h"
#include "ZorConnectivity/Input/GlobalHotKeys.h"
#include "ZorConnectivity/Input/Linux/X11HotKeyPlatform.h"

namespace zor {
namespace {

using linuxinput::X11HotKeyPlatform;
using ::testing::ElementsAre;

// Mac virtual key codes of the ANSI layout.
constexpr std::uint16_t macE = 14, macM = 46, macK = 40;

struct XvfbHotKeys : ::testing::Test {
  QString display = test::xvfbDisplay();
  test::XvfbClient user{display};
  std::shared_ptr<X11HotKeyPlatform> platform = std::make_shared<X11HotKeyPlatform>(display);
  GlobalHotKeys hotKeys{platform};
  std::vector<ZorAction> pressed;

  void SetUp() override {
    ASSERT_TRUE(user.isConnected());
    ASSERT_TRUE(platform->isConnected());
    hotKeys.onPress = [this](ZorAction action) { pressed.push_back(action); };
  }
};

TEST_F(XvfbHotKeys, ARegisteredShortcutFiresWhenPressedAlsoWithCapsLockOn) {
  const auto refused =
      hotKeys.registerShortcuts({{ZorAction::toggleMicrophone,
                                  {macM, KeyModifier::command | KeyModifier::shift, QStringLiteral("⇧⌘M")}}});
  ASSERT_TRUE(refused.empty());

  user.pressChord({XK_Super_L, XK_Shift_L, XK_m});
  EXPECT_TRUE(test::runUntil([&] { return !pressed.empty(); }, 2000));
  EXPECT_THAT(pressed, ElementsAre(ZorAction::toggleMicrophone));

  user.pressChord({XK_Caps_Lock});  // locks
  user.pressChord({XK_Super_L, XK_Shift_L, XK_m});
  user.pressChord({XK_Caps_Lock});  // unlocks
  EXPECT_TRUE(test::runUntil([&] { return pressed.size() == 2; }, 2000));

  // Without its modifiers the key is the user's.
  user.pressChord({XK_m});
  test::drainEvents();
  EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(XvfbHotKeys, AKeyAnotherClientGrabbedFirstIsRefusedAndTheOthersStayLive) {
  test::LogCapture errors("app.zorvane.app", QtCriticalMsg);
  ASSERT_TRUE(user.grabKey(XK_e, XCB_MOD_MASK_4));

  const auto refused = hotKeys.registerShortcuts({
      {ZorAction::toggleEqualizer, {macE, KeyModifier::command, QStringLiteral("⌘E")}},
      {ZorAction::openZorvane, {macK, KeyModifier::control | KeyModifier::option, QStringLiteral("⌃⌥K")}},
  });
  EXPECT_EQ(refused, std::set{ZorAction::toggleEqualizer});
  EXPECT_THAT(errors.lines(), ElementsAre("Shortcut ⌘E for toggleEqualizer refused (10)"));

  user.pressChord({XK_Control_L, XK_Alt_L, XK_k});
  EXPECT_TRUE(test::runUntil([&] { return !pressed.empty(); }, 2000));
  EXPECT_THAT(pressed, ElementsAre(ZorAction::openZorvane));
}

TEST_F(XvfbHotKeys, ReplacedShortcutsAreReleasedWithTheirLockVariants) {
  hotKeys.registerShortcuts(
      {{ZorAction::nextEqualizerPreset, {macK, KeyModifier::command, QStringLiteral("⌘K")}}});
  test::XvfbClient other(display);
  EXPECT_FALSE(other.grabKey(XK_k, XCB_MOD_MASK_4 | XCB_MOD_MASK_LOCK));

  hotKeys.registerShortcuts({});
  EXPECT_TRUE(other.grabKey(XK_k, XCB_MOD_MASK_4));
  EXPECT_TRUE(other.grabKey(XK_k, XCB_MOD_MASK_4 | XCB_MOD_MASK_LOCK));
  EXPECT_TRUE(other.grabKey(XK_k, XCB_MOD_MASK_4 | XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK));
}

// The key is free once the shortcuts are replaced, also for a program that asks for it at once,
// before the server has had a moment to read our requests (a fresh client, which the server is apt
// to serve first). ⌘M: no other test here holds it, so no grab of a client that is just closing
// stands in the way.
TEST_F(XvfbHotKeys, AReleasedShortcutIsFreeTheMomentTheReplacementReturns) {
  const std::uint8_t m = user.keycode(XK_m);
  int refused = 0;
  for (int round = 0; round < 500; ++round) {
    test::XvfbClient other(display);
    ASSERT_TRUE(hotKeys
                    .registerShortcuts(
                        {{ZorAction::toggleMicrophone, {macM, KeyModifier::command, QStringLiteral("⌘M")}}})
                    .empty());
    hotKeys.registerShortcuts({});
    const auto cookie = xcb_grab_key_checked(other.connection(), 1, other.root(), XCB_MOD_MASK_4, m,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_generic_error_t* error = xcb_request_check(other.connection(), cookie);
    refused += error != nullptr;
    std::free(error);
    // Let go before closing: the server drops a closed client's grabs only when it gets to it.
    xcb_ungrab_key(other.connection(), m, other.root(), XCB_MOD_MASK_4);
    other.sync();
  }
  EXPECT_EQ(refused, 0);
}

TEST_F(XvfbHotKeys, TheSameShortcutTwiceIsRefusedTheSecondTime) {
  const KeyShortcut same{macK, KeyModifier::command | KeyModifier::shift, QStringLiteral("⇧⌘K")};
  const auto refused =
      hotKeys.registerShortcuts({{ZorAction::cycleNoiseControl, same}, {ZorAction::toggleMicrophone, same}});
  EXPECT_EQ(refused, std::set{ZorAction::toggleMicrophone});
}

TEST(X11HotKeyPlatformWithoutServer, RefusesEveryShortcut) {
  auto platform = std::make_shared<X11HotKeyPlatform>(QStringLiteral(":4711"));
  EXPECT_FALSE(platform->isConnected());
  GlobalHotKeys hotKeys(platform);
  const auto refused = hotKeys.registerShortcuts({
      {ZorAction::toggleEqualizer, {macE, KeyModifier::command, QStringLiteral("⌘E")}},
      {ZorAction::toggleMicrophone, {macM, KeyModifier::command, QStringLiteral("⌘M")}},
  });
  EXPECT_EQ(refused, (std::set{ZorAction::toggleEqualizer, ZorAction::toggleMicrophone}));
}

// The X server goes away while shortcuts are grabbed: from then on every shortcut is refused, also
// before the event loop has seen the connection end, and the process goes on.
TEST(PeerLossX11HotKeys, ShortcutsAreRefusedOnceTheServerIsGone) {
  test::KeptFiles kept;
  auto xvfb = test::PrivateService::start("start-xvfb", "stop-xvfb");
  ASSERT_TRUE(xvfb);
  QFile displayFile(xvfb->file("display"));
  ASSERT_TRUE(displayFile.open(QIODevice::ReadOnly));
  const QString display = QString::fromUtf8(displayFile.readAll().trimmed());
  auto platform = std::make_shared<X11HotKeyPlatform>(display);
  ASSERT_TRUE(platform->isConnected());
  GlobalHotKeys hotKeys(platform);
  std::vector<ZorAction> pressed;
  hotKeys.onPress = [&](ZorAction action) { pressed.push_back(action); };
  const std::map<ZorAction, KeyShortcut> shortcuts{
      {ZorAction::toggleEqualizer, {macE, KeyModifier::command, QStringLiteral("⌘E")}},
      {ZorAction::toggleMicrophone, {macM, KeyModifier::command, QStringLiteral("⌘M")}},
  };
  ASSERT_TRUE(hotKeys.registerShortcuts(shortcuts).empty());

  ASSERT_TRUE(xvfb->kill(""));
  test::LogCapture errors("app.zorvane.app", QtCriticalMsg);
  const std::set refusedAll{ZorAction::toggleEqualizer, ZorAction::toggleMicrophone};
  EXPECT_EQ(hotKeys.registerShortcuts(shortcuts), refusedAll);
  EXPECT_THAT(errors.lines(), ElementsAre("Shortcut ⌘E for toggleEqualizer refused (-1)",
                                          "Shortcut ⌘M for toggleMicrophone refused (-1)"));
  // The end of the connection reaches the event loop; nothing fires and nothing spins.
  test::drainEvents();
  EXPECT_EQ(hotKeys.registerShortcuts(shortcuts), refusedAll);
  EXPECT_TRUE(hotKeys.registerShortcuts({}).empty());
  EXPECT_TRUE(pressed.empty());
  kept.expectIntact();
}

}  // namespace
}  // namespace zor
