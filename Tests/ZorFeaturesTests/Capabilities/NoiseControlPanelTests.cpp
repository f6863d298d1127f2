/*
 * Drives the panel through a scripted headset: a test sets the script's state, its failures or its
 * held calls, builds the panel on the fixture's model and device, then compares widgets, panel
 * state and the summaries of finished writes. Whatever a read should return has to be in the
 * script before load() or the first show, because that is when the panel reads. Writes finish
 * later, so f.settle() comes between starting one and checking its outcome. Tests that switch on
 * LiveMotion must also wait for the two slots to stop, since a settled write does not mean a
 * settled layout.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <map>

#include "Support/ZorFeatures/LiveMotion.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorFeatures/Capabilities/NoiseControlPanel.h"
#include "ZorFeaturesTests/Capabilities/HeadphonesFixture.h"

// The noise-control and speak-to-chat panel against a fake headset session.

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Mode = NoiseControlMode;
using Cap = DeviceCapability;

// With all three capabilities both cards are in play. Tests about which cards appear pass smaller
// sets instead.
const std::set<Cap> everything{Cap::noiseCancellation, Cap::ambientSound, Cap::speakToChat};

// focus has three values: true and false are reported settings, while nullopt means the device
// reports none, which hides the focus switch but not the ambient block.
NoiseControlState ambient(std::int64_t level, std::optional<bool> focus = false) {
  return {Mode::ambientSound, level, ClosedRange<std::int64_t>{0, 20}, focus};
}

TEST(NoiseControlPanel, ModesKeepTheirOwnOrder) {
  test::Headphones f({Cap::noiseCancellation});
  f.script().noiseModes = {Mode::off, Mode::noiseCancelling};
  // The script lists off first and the expected list ends with it, so the order is the panel's and
  // not the device's.
  EXPECT_EQ(NoiseControlPanel::modes(f.device()->handles()), (std::vector{Mode::noiseCancelling, Mode::off}));
  EXPECT_TRUE(NoiseControlPanel::modes(CapabilityHandles::none()).empty());
}

TEST(NoiseControlPanel, CardsFollowTheHandles) {
  {
    test::Headphones f({Cap::noiseCancellation});
    NoiseControlPanel panel(f.model(), f.device());
    test::await(panel.load());
    // The panel is not shown here. isHidden() still works, because it is false for a child that
    // merely waits for its parent to appear, where isVisible() would be false for both cards.
    EXPECT_FALSE(panel.noiseCard()->isHidden());
    EXPECT_TRUE(panel.speakCard()->isHidden());
    // Without the capability the value stays unset, which is different from a reported false.
    EXPECT_FALSE(panel.speakToChat().has_value());
  }
  // With no capabilities load() still has to complete, leaving no error and no summary behind.
  test::Headphones f({});
  NoiseControlPanel panel(f.model(), f.device());
  test::await(panel.load());
  EXPECT_TRUE(panel.noiseCard()->isHidden());
  EXPECT_TRUE(panel.speakCard()->isHidden());
  EXPECT_FALSE(panel.error().has_value());
  EXPECT_TRUE(f.summaries().isEmpty());
}

TEST(NoiseControlPanel, AmbientBlockOnlyForAmbientSoundWithARange) {
  struct Case {
    NoiseControlState state;
    bool block;
    bool focus;
  };
  // The block needs both conditions: the third case has the mode without a range, the fourth the
  // range without the mode, and each loses the block although focus is true.
  const Case cases[] = {
      {ambient(7, true), true, true},
      {ambient(7, std::nullopt), true, false},
      {{Mode::ambientSound, 7, std::nullopt, true}, false, false},
      {{Mode::noiseCancelling, 7, ClosedRange<std::int64_t>{0, 20}, true}, false, false},
  };
  for (const Case& c : cases) {
    test::Headphones f(everything);
    f.script().noiseControl = c.state;
    f.script().speakToChat = true;
    NoiseControlPanel panel(f.model(), f.device());
    EXPECT_FALSE(panel.readingRow()->isHidden());
    test::await(panel.load());
    EXPECT_TRUE(panel.readingRow()->isHidden());
    EXPECT_EQ(!panel.ambientBlock()->isHidden(), c.block);
    // The switch's own flag counts only where the block is expected. In the last two cases the
    // left side is false whatever the flag says.
    EXPECT_EQ(!panel.focusSwitch()->isHidden() && c.block, c.focus);
    EXPECT_EQ(panel.speakToChat(), true);
    EXPECT_TRUE(panel.speakSpinner()->isHidden());
  }
  // No ambient level reads as 0.
  test::Headphones f(everything);
  f.script().noiseControl = {Mode::ambientSound, std::nullopt, ClosedRange<std::int64_t>{0, 20},
                             std::nullopt};
  NoiseControlPanel panel(f.model(), f.device());
  test::await(panel.load());
  EXPECT_EQ(panel.level(), 0);
}

TEST(NoiseControlPanel, AFailedReadEndsTheSpeakToChatSpinner) {
  test::Headphones f(everything);
  f.script().failures["readNoiseControl"] =
      std::make_exception_ptr(DriverError::unsupported(u"The headset is busy."_s));
  NoiseControlPanel panel(f.model(), f.device());
  // The spinner already turns before load(), as no speak-to-chat value is known yet.
  EXPECT_FALSE(panel.speakSpinner()->isHidden());
  test::await(panel.load());
  EXPECT_EQ(panel.error(), u"The headset is busy."_s);
  EXPECT_FALSE(panel.errorView()->isHidden());
  EXPECT_TRUE(panel.readingRow()->isHidden());    // the card shows its header only
  EXPECT_FALSE(panel.speakToChat().has_value());  // not read after the failure
  EXPECT_TRUE(panel.speakSpinner()->isHidden());  // and not waited for
  EXPECT_TRUE(panel.speakSwitch()->isHidden());
}

TEST(NoiseControlPanel, ReleasingTheSliderWritesOnceAndAFailureKeepsTheSlider) {
  test::Headphones f(everything);
  f.script().noiseControl = ambient(5);
  NoiseControlPanel panel(f.model(), f.device());
  test::await(panel.load());
  // setLevel() stands for dragging: the label follows through 6, 9 and 12, but nothing is written
  // until releaseLevel().
  for (double v : {6.0, 9.0, 12.0}) {
    panel.setLevel(v);
    EXPECT_EQ(panel.levelValue()->text(), QString::number(int(v)));
  }
  EXPECT_TRUE(f.summaries().isEmpty());
  panel.releaseLevel();
  f.settle();
  // A single summary with the last value shows that the steps at 6 and 9 never became writes.
  EXPECT_EQ(f.summaries(), QStringList{u"Ambient level 12"_s});
  EXPECT_EQ(panel.state()->ambientLevel, 12);

  f.script().failures["setNoiseControl"] = std::make_exception_ptr(DriverError::unsupported(u"Refused."_s));
  panel.setLevel(3);
  panel.releaseLevel();
  f.settle();
  // After a refused write the two values part: the slider stays at the 3 that was chosen, while
  // the state keeps 12, the last level the device accepted.
  EXPECT_EQ(panel.level(), 3);
  EXPECT_EQ(panel.state()->ambientLevel, 12);
  EXPECT_EQ(panel.error(), u"Refused."_s);
  EXPECT_FALSE(panel.isWorking());
}

TEST(NoiseControlPanel, WritesTakeTurnsAndEachKeepsWhatTheOneBeforeSet) {
  test::Headphones f(everything);
  f.script().noiseControl = {Mode::noiseCancelling, 5, ClosedRange<std::int64_t>{0, 20}, false};
  NoiseControlPanel panel(f.model(), f.device());
  test::await(panel.load());
  // Holding the call keeps each write pending until release(), so the test can look at the panel
  // between two writes.
  f.script().held = {"setNoiseControl"};

  panel.pickMode(Mode::ambientSound);
  f.settle();
  EXPECT_TRUE(panel.isWorking());
  EXPECT_FALSE(panel.modePicker()->isEnabled());
  EXPECT_FALSE(panel.speakSwitch()->isEnabled());
  panel.pickMode(Mode::off);  // refused while a write runs
  // Unlike a mode pick, a slider release during a write is accepted and waits its turn.
  panel.setLevel(12);
  panel.releaseLevel();  // queued behind the mode
  f.settle();
  // One waiting call, not two: the level write has not reached the session yet.
  EXPECT_EQ(f.session()->waiting(u"setNoiseControl"_s), 1);

  f.session()->release(u"setNoiseControl"_s);
  f.settle();
  EXPECT_TRUE(panel.isWorking());  // the second write runs now
  EXPECT_EQ(f.session()->waiting(u"setNoiseControl"_s), 1);
  f.session()->release(u"setNoiseControl"_s);
  f.settle();
  EXPECT_FALSE(panel.isWorking());
  EXPECT_TRUE(panel.modePicker()->isEnabled());
  EXPECT_EQ(f.summaries(), (QStringList{u"Ambient sound"_s, u"Ambient level 12"_s}));
  // The queued write must start from what the mode write left. Built from the state at the time of
  // the release, it would carry noiseCancelling and undo the pick.
  EXPECT_EQ(f.script().noiseControl.mode, Mode::ambientSound);  // the level write kept the new mode
  EXPECT_EQ(f.script().noiseControl.ambientLevel, 12);
  EXPECT_EQ(panel.state()->mode, Mode::ambientSound);
}

TEST(NoiseControlPanel, SpeakToChatSwitchShowsWhatTheDeviceReports) {
  test::Headphones f(everything);
  NoiseControlPanel panel(f.model(), f.device());
  test::await(panel.load());
  EXPECT_EQ(panel.speakToChat(), false);
  panel.toggleSpeakToChat(true);
  f.settle();
  EXPECT_EQ(panel.speakToChat(), true);
  EXPECT_EQ(f.summaries(), QStringList{u"Speak-to-Chat on"_s});

  f.script().failures["setSpeakToChat"] = std::make_exception_ptr(DriverError::unsupported(u"Not now."_s));
  panel.toggleSpeakToChat(false);
  f.settle();
  EXPECT_EQ(panel.speakToChat(), true);
  EXPECT_TRUE(panel.speakSwitch()->isChecked());  // springs back
  EXPECT_EQ(panel.error(), u"Not now."_s);
  // A write that succeeds clears the error.
  f.script().failures.clear();
  // The focus write belongs to the other card, yet it clears the speak-to-chat message, because
  // the panel holds one error for both.
  panel.toggleFocusOnVoice(true);
  f.settle();
  EXPECT_FALSE(panel.error().has_value());
}

TEST(NoiseControlPanel, ReadsWhenItComesOnScreen) {
  test::Headphones f(everything);
  f.script().noiseControl = ambient(9);
  NoiseControlPanel panel(f.model(), f.device());
  // There is no load() here: showing the panel is what starts the read.
  panel.show();
  f.settle();
  EXPECT_EQ(panel.state(), ambient(9));
}

using test::LiveMotion;

// Gives up after three seconds without failing, so a motion that never ends surfaces in the
// caller's own checks. The posted events are sent last so that pending layout requests are applied
// before any geometry is read.
void settleMotion(const NoiseControlPanel& panel) {
  QElapsedTimer clock;
  clock.start();
  while ((panel.controlsSlot()->isMoving() || panel.ambientSlot()->isMoving()) && clock.elapsed() < 3000)
    QTest::qWait(5);
  QCoreApplication::sendPostedEvents();
}

// The card on screen, reading and laid out.
void showAndRead(test::Headphones& f, NoiseControlPanel& panel) {
  // Card heights are compared between panels, which only makes sense at one common width.
  panel.resize(640, 700);
  panel.show();
  f.settle();
}

TEST(NoiseControlPanel, AModeChangeMovesTheCardAndEndsInTheSettledLayout) {
  // The settled card of each mode, laid out without motion: its height and the ambient block's place.
  std::map<Mode, std::pair<int, QRect>> settled;
  for (Mode m : {Mode::noiseCancelling, Mode::ambientSound}) {
    test::Headphones f(everything);
    f.script().noiseControl = {m, 5, ClosedRange<std::int64_t>{0, 20}, true};
    NoiseControlPanel panel(f.model(), f.device());
    showAndRead(f, panel);
    QCoreApplication::sendPostedEvents();
    settled[m] = {panel.noiseCard()->height(), panel.ambientBlock()->geometry()};
  }
  // If both modes had the same height, the height checks below would pass without proving
  // anything.
  ASSERT_GT(settled[Mode::ambientSound].first, settled[Mode::noiseCancelling].first);

  // Motion stays on from here to the end of the test, so the reference sizes had to be taken
  // before this line.
  LiveMotion live;
  test::Headphones f(everything);
  f.script().noiseControl = {Mode::noiseCancelling, 5, ClosedRange<std::int64_t>{0, 20}, true};
  NoiseControlPanel panel(f.model(), f.device());
  showAndRead(f, panel);
  EXPECT_TRUE(panel.controlsSlot()->isMoving());  // the picker takes the reading row's place
  settleMotion(panel);
  ASSERT_TRUE(panel.modePicker());
  // The slot is asked about the picker's row, not the picker itself, hence the parent widget.
  const QWidget* modeRow = panel.modePicker()->parentWidget();
  EXPECT_EQ(panel.noiseCard()->height(), settled[Mode::noiseCancelling].first);
  EXPECT_TRUE(panel.readingRow()->isHidden());
  EXPECT_FALSE(panel.controlsSlot()->isFading(modeRow));

  panel.pickMode(Mode::ambientSound);
  f.settle();
  EXPECT_TRUE(panel.ambientSlot()->isMoving());
  EXPECT_FALSE(panel.ambientBlock()->isHidden());
  settleMotion(panel);
  EXPECT_EQ(panel.noiseCard()->height(), settled[Mode::ambientSound].first);
  EXPECT_EQ(panel.ambientBlock()->geometry(), settled[Mode::ambientSound].second);
  EXPECT_FALSE(panel.ambientSlot()->isFading(panel.ambientBlock()));

  // Away, back and away again while the block is on its way: it ends where the newest mode puts it.
  panel.pickMode(Mode::noiseCancelling);
  // This finishes the write but does not wait for the motion. The write has to be over, since a
  // pick during one is refused, while the block may still be moving.
  f.settle();
  panel.pickMode(Mode::ambientSound);
  f.settle();
  EXPECT_TRUE(panel.ambientSlot()->isShown(panel.ambientBlock()));
  panel.pickMode(Mode::off);
  f.settle();
  settleMotion(panel);
  EXPECT_EQ(panel.state()->mode, Mode::off);
  EXPECT_TRUE(panel.ambientBlock()->isHidden());
  // Off has no ambient block either, so its card is as high as the noise-cancelling one.
  EXPECT_EQ(panel.noiseCard()->height(), settled[Mode::noiseCancelling].first);
}

TEST(NoiseControlPanel, AFailedReadEndsTheReadingRowAtOnce) {
  // With motion live, a slot that stands still below is the panel's doing and not the effect of
  // instant motion.
  LiveMotion live;
  test::Headphones f(everything);
  f.script().failures["readNoiseControl"] = std::make_exception_ptr(DriverError::unsupported(u"Busy."_s));
  NoiseControlPanel panel(f.model(), f.device());
  showAndRead(f, panel);
  EXPECT_FALSE(panel.controlsSlot()->isMoving());  // no mode was shown, so nothing moves
  EXPECT_TRUE(panel.readingRow()->isHidden());
}

TEST(NoiseControlPanelSnapshot, States) {
  struct Case {
    const char* name;
    std::optional<NoiseControlState> state;  // none: the read fails
  };
  const Case cases[] = {
      {"ambient", ambient(14, true)},
      {"noise-cancelling",
       NoiseControlState{Mode::noiseCancelling, 5, ClosedRange<std::int64_t>{0, 20}, false}},
      {"read-failed", std::nullopt},
  };
  for (const Case& c : cases) {
    test::Headphones f(everything);
    if (c.state) {
      f.script().noiseControl = *c.state;
    } else {
      f.script().failures["readNoiseControl"] =
          std::make_exception_ptr(DriverError::timeout(u"Read noise control"_s));
    }
    f.script().speakToChat = true;
    test::forEveryLook(u"NoiseControlPanel/"_s + QString::fromUtf8(c.name), [&] {
      // Each call builds a new panel and hands over its ownership, while the fixture outlives them
      // all within the loop pass.
      auto panel = std::make_unique<NoiseControlPanel>(f.model(), f.device());
      test::await(panel->load());
      // heightForWidth() is -1 for a widget whose height does not depend on its width, and then
      // the size hint wins. Otherwise the larger value keeps wrapped text from being cut off.
      panel->resize(640, std::max(panel->sizeHint().height(), panel->heightForWidth(640)));
      return panel;
    });
  }
}

}  // namespace
}  // namespace zor
