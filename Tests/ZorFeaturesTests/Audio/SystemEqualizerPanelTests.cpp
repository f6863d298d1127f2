/*
 * Drives the system equalizer card and the texts it shows. Table tests check the SoundPresentation
 * functions alone; panel tests click, drag or publish an engine status and then read the settings
 * in h.equalizer together with the widgets. Control runs both ways: a click on the panel changes
 * the store, which starts or stops the fake engine, and a status published by the engine comes
 * back to the panel through the event loop. The fixture starts the store before a test body runs.
 * Tests that turn off Motion's instant mode turn it on again at the end, since that setting is
 * static and outlives them.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "Support/Async.h"
#include "Support/ZorFeatures/ModelHarness.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Audio/SoundPresentation.h"
#include "ZorFeatures/Audio/SystemEqualizerPanel.h"

// The system equalizer card against the real store over the fake engine and fake services.

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Status = SystemEqualizerStatus;
using Mode = SystemEqualizerSettings::Mode;
using Kind = test::FakeSystemEqualizerEngine::Call::Kind;

// The transport is fixed, so the driver string and the default flag are what tell outputs apart.
// The name also serves as the id.
AudioOutputDevice output(QString name, bool isDefault, std::optional<QString> driver) {
  AudioOutputDevice o;
  o.id = name;
  o.name = name;
  o.transport = AudioTransportKind::usb;
  o.isDefault = isDefault;
  o.driverBundleID = std::move(driver);
  return o;
}

TEST(SystemEqualizerPresentation, StatusLines) {
  struct Case {
    Status status;
    bool available;
    DynamicColor dot;
    DynamicColor text;
    QString message;
  };
  // Blocked and failed show their own message as given. The waiting and permission cases take the
  // expected text from displayText(), so they check that it is passed on, not its wording. A rate
  // of 44100 reads as 44 kHz. In the last case the status is running but available is false: the
  // message is replaced, while the dot and text colours still follow the status.
  const Case cases[] = {
      {Status::running(u"Speakers"_s, 44100), true, Zor::success, Zor::secondary,
       u"Processing audio on Speakers · 44 kHz"_s},
      {Status::starting(), true, Zor::warning, Zor::secondary, u"Starting…"_s},
      {Status::waitingForAudio(u"Speakers"_s), true, Zor::warning, Zor::secondary,
       Status::waitingForAudio(u"Speakers"_s).displayText()},
      {Status::needsPermission(u"Speakers"_s), true, Zor::warning, Zor::warning,
       Status::needsPermission(u"Speakers"_s).displayText()},
      {Status::blocked(u"Another app holds the output."_s), true, Zor::danger, Zor::danger,
       u"Another app holds the output."_s},
      {Status::failed(u"No output"_s), true, Zor::danger, Zor::danger, u"No output"_s},
      {Status::off(), true, Zor::secondary, Zor::secondary, u"Off"_s},
      {Status::running(u"Speakers"_s, 48000), false, Zor::success, Zor::secondary,
       u"Not available in this build."_s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SoundPresentation::statusLine(c.status, c.available),
              (SoundPresentation::StatusLine{c.dot, c.text, c.message}))
        << c.message.toStdString();
  }
  // Both statuses carry an output name, but of the two only the missing permission calls for the
  // recovery buttons.
  EXPECT_TRUE(SoundPresentation::showsRecovery(Status::needsPermission(u"x"_s)));
  EXPECT_FALSE(SoundPresentation::showsRecovery(Status::waitingForAudio(u"x"_s)));
}

TEST(SystemEqualizerPresentation, WarningOnlyForADefaultOutputOnAnotherDriver) {
  struct Case {
    Status status;
    std::vector<AudioOutputDevice> outputs;
    bool warns;
  };
  // The warning looks at the default output: with Loopback listed but Speakers the default, there
  // is none. A blocked status suppresses it even when Loopback is the default, and an output with
  // no driver counts as the system's own.
  const Case cases[] = {
      {Status::off(), {output(u"Loopback"_s, true, u"com.rogue.loopback"_s)}, true},
      {Status::off(), {output(u"Null"_s, true, u"PipeWire"_s)}, true},  // a virtual sink
      {Status::blocked(u"x"_s), {output(u"Loopback"_s, true, u"com.rogue.loopback"_s)}, false},
      {Status::off(),
       {output(u"Loopback"_s, false, u"com.rogue.loopback"_s), output(u"Speakers"_s, true, u"alsa"_s)},
       false},
      {Status::off(), {output(u"Speakers"_s, true, u"com.apple.audio.CoreAudio"_s)}, false},
      {Status::off(), {output(u"Headphones"_s, true, u"bluez5"_s)}, false},
      {Status::off(), {output(u"Speakers"_s, true, std::nullopt)}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SoundPresentation::outputWarning(c.status, c.outputs).has_value(), c.warns);
  EXPECT_EQ(*SoundPresentation::outputWarning(Status::off(), {output(u"Loopback"_s, true, u"x"_s)}),
            u"“Loopback” is the current output and already processes system audio. Choose your headphones or "
            u"speakers as the output to use this equalizer."_s);
}

TEST(SystemEqualizerPresentation, DetailLines) {
  SystemEqualizerSettings s;
  // One band is boosted, so the overall level has to come down. The text says by how much, which
  // is why preampDB() is negated before it is compared, to one decimal.
  s.bands = {6, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  s.preventClipping = true;
  EXPECT_TRUE(SoundPresentation::clippingDetail(s).startsWith(u"Overall level lowered by "_s));
  EXPECT_TRUE(SoundPresentation::clippingDetail(s).contains(QString::asprintf("%.1f", -s.preampDB())));
  s.preventClipping = false;
  EXPECT_EQ(SoundPresentation::clippingDetail(s),
            u"Lowers the overall level by the highest boost so loud passages never distort."_s);
  s.preventClipping = true;
  // The round brackets matter: they give ten bands of -3, where braces would give the two values
  // 10 and -3. With no band above 0 there is nothing to lower, so the general text appears
  // although the option is on.
  s.bands = std::vector<double>(10, -3);  // no boost
  EXPECT_TRUE(SoundPresentation::clippingDetail(s).startsWith(u"Lowers"_s));

  const auto speakers = output(u"Speakers"_s, true, std::nullopt);
  // The output is named when separate curves are on and an output is known. If either is missing,
  // as in the two checks below, the general explanation is used.
  EXPECT_EQ(SoundPresentation::separateCurvesDetail(true, speakers),
            u"Editing the curve for Speakers. Switch the output and its own curve comes back."_s);
  EXPECT_TRUE(
      SoundPresentation::separateCurvesDetail(false, speakers).startsWith(u"Headphones and speakers"_s));
  EXPECT_TRUE(
      SoundPresentation::separateCurvesDetail(true, std::nullopt).startsWith(u"Headphones and speakers"_s));
}

class SystemEqualizerPanelTest : public ::testing::Test {
 protected:
  // Waits until the store has started, so that a test's first click or status does not race with
  // it.
  void SetUp() override { test::await(h.equalizer.start()); }
  // Sends a status as the engine would, then drains the event queue so that the panel has taken it
  // in before the caller checks it.
  void publish(Status status) {
    h.engine->publish(std::move(status));
    test::drainEvents();
  }
  test::ModelHarness h;
};

TEST_F(SystemEqualizerPanelTest, RecoveryButtonsWhilePermissionIsMissing) {
  for (bool adHoc : {false, true}) {
    // Set before the panel is built and the status published, because the number of recovery
    // buttons depends on it: three when true, two when false.
    h.services.adHocSigned = adHoc;
    SystemEqualizerPanel panel(h.model);
    publish(Status::needsPermission(u"Speakers"_s));
    // The panel is not shown, so isVisible() would be false for its children in any case.
    // isHidden() tells what the panel itself decided.
    EXPECT_FALSE(panel.recoveryRow()->isHidden());
    int shown = 0;
    for (ZorButton* b : panel.recoveryButtons()) shown += b->isHidden() ? 0 : 1;
    EXPECT_EQ(shown, adHoc ? 3 : 2);
    publish(Status::running(u"Speakers"_s, 48000));
    EXPECT_TRUE(panel.recoveryRow()->isHidden());
  }
  SystemEqualizerPanel panel(h.model);
  publish(Status::needsPermission(u"Speakers"_s));
  // adHocSigned is still true from the last pass of the loop, so the third button is shown as
  // well.
  panel.recoveryButtons()[0]->click();
  panel.recoveryButtons()[2]->click();
  EXPECT_EQ(h.services.calls, (QStringList{u"openSystemAudioRecordingSettings"_s, u"revealAppInFinder"_s}));
  // "Try again" turns the equalizer off and on.
  h.engine->clearCalls();
  panel.recoveryButtons()[1]->click();
  // Runs events until the restart has reached the engine. The first stop must then stand before
  // the first start in the call list, as a start without a stop before it would be no restart.
  test::runUntil([&] { return h.engine->count(Kind::start) == 1; });
  const auto kinds = h.engine->callKinds();
  ASSERT_EQ(h.engine->count(Kind::stop), 1);
  EXPECT_LT(std::find(kinds.begin(), kinds.end(), Kind::stop) - kinds.begin(),
            std::find(kinds.begin(), kinds.end(), Kind::start) - kinds.begin());
  EXPECT_TRUE(h.equalizer.settings().isEnabled);
}

TEST_F(SystemEqualizerPanelTest, SwitchStartsTheEngineAndOffDimsTheCurveAndSliders) {
  SystemEqualizerPanel panel(h.model);
  // The equalizer is off at this point, so the click below is a real change from off to on.
  EXPECT_FALSE(panel.curve()->isActive());
  EXPECT_DOUBLE_EQ(panel.slidersOpacity(), 0.55);
  panel.enabledSwitch()->click();
  test::runUntil([&] { return h.engine->count(Kind::start) == 1; });
  EXPECT_TRUE(h.equalizer.settings().isEnabled);
  EXPECT_TRUE(panel.enabledSwitch()->isChecked());
  EXPECT_TRUE(panel.curve()->isActive());
  EXPECT_DOUBLE_EQ(panel.slidersOpacity(), 1);

  // Without an engine the switch cannot be used and the status says so.
  SystemEqualizerStore bare(nullptr, h.devices.defaults);
  AppModel model(*h.devices.manager, h.profiles, h.activity, h.devices.settings, h.audio, bare, h.services,
                 false);
  SystemEqualizerPanel unavailable(model);
  EXPECT_FALSE(unavailable.enabledSwitch()->isEnabled());
  EXPECT_EQ(unavailable.statusText()->text(), u"Not available in this build."_s);
}

TEST_F(SystemEqualizerPanelTest, AdvancedModePresetsBandsAndReset) {
  SystemEqualizerPanel panel(h.model);
  EXPECT_FALSE(panel.presetsMenu()->isHidden());
  // The settings begin on the flat preset, so there is nothing to reset and the button is
  // disabled.
  EXPECT_EQ(panel.presetsMenu()->label(), u"Flat"_s);
  EXPECT_FALSE(panel.resetButton()->isEnabled());

  panel.choosePreset(u"bass-booster"_s);
  EXPECT_EQ(h.equalizer.settings().presetID, u"bass-booster"_s);
  EXPECT_EQ(panel.presetsMenu()->label(), u"Bass Booster"_s);
  EXPECT_EQ(panel.bandSliders()[0]->value(), 11);
  EXPECT_TRUE(panel.resetButton()->isEnabled());
  // An unknown id leaves the current preset in place and does not clear it.
  panel.choosePreset(u"no-such-preset"_s);
  EXPECT_EQ(h.equalizer.settings().presetID, u"bass-booster"_s);

  // A band by hand: whole dB, and the preset goes.
  QTest::mouseClick(panel.bandSliders()[9]->slider(), Qt::LeftButton, {}, QPoint(14, 8));
  EXPECT_EQ(h.equalizer.settings().bands[9], 24);
  EXPECT_EQ(h.equalizer.settings().presetID, std::nullopt);
  EXPECT_EQ(panel.presetsMenu()->label(), u"Custom"_s);
  // Dragging the curve writes to the same bands as the sliders, here index 4.
  panel.dragCurve(4, -7);
  EXPECT_EQ(h.equalizer.settings().bands[4], -7);

  // In advanced mode a reset selects the flat preset by its id as well as clearing the bands, so
  // the settings name a preset again after the custom curve.
  panel.reset();
  EXPECT_EQ(h.equalizer.settings().presetID, u"flat"_s);
  EXPECT_TRUE(h.equalizer.settings().isFlat());
  EXPECT_FALSE(panel.resetButton()->isEnabled());
}

TEST_F(SystemEqualizerPanelTest, BasicModeMovesGroupsAndResetsTheThreeSliders) {
  SystemEqualizerPanel panel(h.model);
  panel.choosePreset(u"bass-booster"_s);
  // Basic mode has its own bass, mid and treble values. The preset stays in the settings but does
  // not carry over to them, which is why the curve below shows 0 in the bass group although Bass
  // Booster was chosen.
  panel.chooseMode(Mode::basic);
  EXPECT_EQ(h.equalizer.settings().mode, Mode::basic);
  EXPECT_EQ(h.equalizer.settings().presetID, u"bass-booster"_s);  // the mode alone changes
  EXPECT_TRUE(panel.presetsMenu()->isHidden());
  EXPECT_TRUE(panel.advancedRow()->isHidden());
  EXPECT_FALSE(panel.basicRow()->isHidden());

  panel.dragCurve(5, 4);  // a middle band moves Mid
  EXPECT_EQ(h.equalizer.settings().mid, 4);
  EXPECT_EQ(h.equalizer.settings().presetID, std::nullopt);
  panel.dragCurve(8, -3);
  EXPECT_EQ(h.equalizer.settings().treble, -3);
  // The ten gains come from three groups: bands 0 to 2 take bass (0), 3 to 6 take mid (4) and 7 to
  // 9 take treble (-3). The drag on index 5 therefore moved four bands at once.
  EXPECT_EQ(panel.curve()->gains(), (std::vector<double>{0, 0, 0, 4, 4, 4, 4, -3, -3, -3}));
  QTest::mouseClick(panel.basicSliders()[0]->slider(), Qt::LeftButton, {}, QPoint(14, 122));
  EXPECT_EQ(h.equalizer.settings().bass, -24);

  // A reset in basic mode clears the three groups and keeps the mode.
  panel.reset();
  EXPECT_EQ(h.equalizer.settings().bass, 0);
  EXPECT_EQ(h.equalizer.settings().mid, 0);
  EXPECT_EQ(h.equalizer.settings().treble, 0);
  EXPECT_EQ(h.equalizer.settings().mode, Mode::basic);
  EXPECT_FALSE(panel.resetButton()->isEnabled());
}

TEST_F(SystemEqualizerPanelTest, ReduceMotionChangesTheCurveAtOnce) {
  // Instant mode must be off here, or the curve would jump on reset() and the check that the old
  // value is still drawn would fail.
  Motion::setInstant(false);
  SystemEqualizerPanel panel(h.model);
  {
    // The scope ends with the block, so the reset() after it animates again.
    test::ReduceMotionScope reduce;
    panel.choosePreset(u"bass-booster"_s);
    EXPECT_EQ(panel.curve()->shownGains()[0], 11);
  }
  panel.reset();
  EXPECT_EQ(panel.curve()->shownGains()[0], 11);  // glides from there
  // gains() holds the target and shownGains() what is drawn now: right after reset() they are 0
  // and 11.
  EXPECT_EQ(panel.curve()->gains()[0], 0);
  Motion::setInstant(true);
}

// The rows and the presets menu cross-fade on a mode change and end in the layout the card has in the
// new mode; a change back on the way ends on the newest mode.
TEST_F(SystemEqualizerPanelTest, AModeChangeMovesTheLayoutAndEndsSettled) {
  struct Settled {
    QRect presets;  // the menu's place, with its gap to Reset
    QRect reset;
    int height;
  };
  // Measures a panel that is built in the given mode and so needs no transition. Showing it and
  // delivering the posted events makes the layout run, without which the geometries would not be
  // final. The results are the reference for where the animated panel must end.
  auto settledIn = [&](Mode mode) {
    h.equalizer.update([mode](SystemEqualizerSettings& s) { s.mode = mode; });
    SystemEqualizerPanel panel(h.model);
    panel.resize(720, 900);
    panel.show();
    QCoreApplication::sendPostedEvents();
    return Settled{panel.presetsSlot()->geometry(), panel.resetButton()->geometry(), panel.heightForWidth(720)};
  };
  const Settled basic = settledIn(Mode::basic);
  // Advanced is measured last, which leaves the store in that mode. The animated panel below
  // therefore starts in advanced, and its first change to basic is a real one.
  const Settled advanced = settledIn(Mode::advanced);
  // These checks come before instant mode is turned off: a failed ASSERT leaves the test at once
  // and would skip the line that turns it on again.
  ASSERT_EQ(basic.presets.width(), 0);
  ASSERT_EQ(advanced.presets.width(), 200 + Zor::Spacing::m);

  Motion::setInstant(false);
  SystemEqualizerPanel panel(h.model);
  panel.resize(720, 900);
  panel.show();
  QCoreApplication::sendPostedEvents();
  // Waits for both slots to stop moving, but for about 3 seconds at the longest, so a stuck
  // animation ends in failed checks and not in a hang. Posted events are delivered once more so
  // that the last layout is in place.
  auto settle = [&] {
    QElapsedTimer clock;
    clock.start();
    while ((panel.slidersSlot()->isMoving() || panel.presetsSlot()->isMoving()) && clock.elapsed() < 3000)
      QTest::qWait(5);
    QCoreApplication::sendPostedEvents();
  };

  panel.chooseMode(Mode::basic);
  // Read before events run again, when the change has just begun and both rows are still present.
  EXPECT_TRUE(panel.slidersSlot()->isMoving());
  EXPECT_FALSE(panel.advancedRow()->isHidden());  // fading out over the basic row
  EXPECT_FALSE(panel.basicRow()->isHidden());
  EXPECT_FALSE(panel.presetsMenu()->isHidden());
  settle();
  EXPECT_TRUE(panel.advancedRow()->isHidden());
  EXPECT_TRUE(panel.presetsMenu()->isHidden());
  EXPECT_FALSE(panel.slidersSlot()->isFading(panel.basicRow()));
  EXPECT_EQ(panel.presetsSlot()->geometry(), basic.presets);
  EXPECT_EQ(panel.resetButton()->geometry(), basic.reset);
  EXPECT_EQ(panel.heightForWidth(720), basic.height);

  // The first change gets 40 ms to get under way, then two more follow with no wait between them.
  // The end state must match the advanced reference, with no fade left over from the interrupted
  // changes.
  panel.chooseMode(Mode::advanced);
  QTest::qWait(40);
  panel.chooseMode(Mode::basic);
  panel.chooseMode(Mode::advanced);
  settle();
  EXPECT_TRUE(panel.basicRow()->isHidden());
  EXPECT_FALSE(panel.advancedRow()->isHidden());
  EXPECT_FALSE(panel.slidersSlot()->isFading(panel.advancedRow()));
  EXPECT_FALSE(panel.presetsSlot()->isFading(panel.presetsMenu()));
  EXPECT_EQ(panel.presetsSlot()->geometry(), advanced.presets);
  EXPECT_EQ(panel.resetButton()->geometry(), advanced.reset);
  EXPECT_EQ(panel.heightForWidth(720), advanced.height);
  Motion::setInstant(true);
}

TEST_F(SystemEqualizerPanelTest, TogglesAndTheCreditNote) {
  SystemEqualizerPanel panel(h.model);
  // Clipping prevention starts on, so one click turns it off. Separate curves start off, so one
  // click turns them on.
  panel.clippingSwitch()->click();
  EXPECT_FALSE(h.equalizer.settings().preventClipping);
  panel.separateSwitch()->click();
  EXPECT_TRUE(h.equalizer.separateCurves());
  EXPECT_TRUE(panel.separateSwitch()->isChecked());
  EXPECT_EQ(panel.note()->text(),
            u"Adds about 10 ms of latency. Presets and band layout from eqMac (Apache-2.0)."_s);
  // The licence the note names ships with the application.
  const QString licence = SystemEqualizerPanel::presetLicence();
  EXPECT_TRUE(licence.contains(u"Apache License"_s));
  EXPECT_TRUE(licence.contains(u"Version 2.0"_s));
}

// The card in each status, on and off, advanced and basic.
TEST_F(SystemEqualizerPanelTest, Renders) {
  // With the status off, a default output on another driver is what makes outputWarning() return a
  // text, so the off-basic picture is drawn under that condition.
  h.audio.setOutputs({output(u"Loopback Audio"_s, true, u"com.rogue.loopback"_s)});
  struct Case {
    const char* name;
    Status status;
    bool adHoc;
  };
  const Case cases[] = {
      {"running", Status::running(u"Speakers"_s, 48000), false},
      {"needs-permission", Status::needsPermission(u"Speakers"_s), true},
      {"waiting", Status::waitingForAudio(u"Speakers"_s), false},
      {"starting", Status::starting(), false},
      {"blocked", Status::blocked(u"Another application holds the output exclusively."_s), false},
      {"failed", Status::failed(u"The audio server stopped."_s), false},
  };
  // Index 3 needs at least four presets in the store. Enabling is awaited so that its own work is
  // done before the loop publishes the statuses to be drawn.
  h.equalizer.select(h.equalizer.presets()[3]);
  test::await(h.equalizer.setEnabled(true));
  for (const Case& c : cases) {
    h.services.adHocSigned = c.adHoc;
    publish(c.status);
    test::forEveryLook(u"SystemEqualizerPanel/"_s + QString::fromUtf8(c.name), [&] {
      auto panel = std::make_unique<SystemEqualizerPanel>(h.model);
      // The panel gets the height it asks for at this width. A QWidget returns -1 from
      // heightForWidth() when its height does not depend on the width, and then 900 is used.
      panel->resize(720, panel->heightForWidth(720) > 0 ? panel->heightForWidth(720) : 900);
      return panel;
    });
  }
  test::await(h.equalizer.setEnabled(false));
  // Replaces the failed status left by the loop before the basic card is drawn.
  publish(Status::off());
  h.equalizer.update([](SystemEqualizerSettings& s) {
    s.mode = Mode::basic;
    s.bass = 5;
    s.treble = -4;
  });
  test::forEveryLook(u"SystemEqualizerPanel/off-basic"_s, [&] {
    auto panel = std::make_unique<SystemEqualizerPanel>(h.model);
    panel->resize(720, panel->heightForWidth(720) > 0 ? panel->heightForWidth(720) : 900);
    return panel;
  });
}

}  // namespace
}  // namespace zor
