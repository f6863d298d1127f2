// The application's own actions: what each one does and the notice it ends in, over a real root model
// with fake headphones and a fake equalizer engine.

#include <gtest/gtest.h>

#include "Support/Async.h"
#include "Support/ZorFeatures/ModelHarness.h"
#include "ZorCore/Drivers/DriverError.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Mode = NoiseControlMode;

// Each fake driver claims one of these ids, so the product id decides which driver a listed device
// gets.
constexpr std::uint16_t firstProduct = 0x0A01;
constexpr std::uint16_t secondProduct = 0x0A02;

// Without a detail the field stays empty, which compares as different from a detail with an empty
// text.
HUDContent notice(const char* symbol, const char* title, std::optional<const char*> detail = std::nullopt) {
  return {QString::fromUtf8(symbol), QString::fromUtf8(title),
          detail ? std::optional(QString::fromUtf8(*detail)) : std::nullopt};
}

// Offers both noise capabilities, so the tests can vary the supported modes through the script
// alone.
std::shared_ptr<test::FakeDriver> headphones(const char* id, std::uint16_t product) {
  auto driver = test::fakeDriver(QString::fromUtf8(id), {product});
  driver->script().offered = {DeviceCapability::noiseCancellation, DeviceCapability::ambientSound};
  return driver;
}

// Runs a root model with its manager and equalizer already started and no device listed, so a test
// can change the driver scripts before the headphones connect. Actions go through perform(), and
// their results are read from the notices that the fake services collect.
struct Actions : ::testing::Test {
  Actions() {
    h.devices.start();
    test::await(h.equalizer.start());
  }
  ~Actions() override { h.devices.stop(); }

  // Both headphones listed, the first before the second.
  void listHeadphones() {
    h.devices.listHID({test::usbDevice(u"usb:1"_s, u"First"_s, firstProduct),
                       test::usbDevice(u"usb:2"_s, u"Second"_s, secondProduct)});
  }
  // Settling lets the device work run, but a notice can still come later; tests that expect one
  // wait with noticesAfter().
  void perform(ZorAction action) {
    h.model.perform(action);
    h.devices.settle();
  }
  // Waits for the next notice (the equalizer and the noise control end in tasks of their own).
  const std::vector<HUDContent>& noticesAfter(std::size_t count) {
    // Accepts more notices than asked for, so callers compare the whole list or its last entry.
    // The count covers everything since the list was last cleared: the third notice of a test
    // needs 3, not 1.
    EXPECT_TRUE(test::runUntil([&] { return h.services.notices.size() >= count; }, 2000));
    return h.services.notices;
  }
  test::FakeScript& first() { return firstDriver->script(); }

  // Both drivers must be declared before the harness, because members are initialised in order of
  // declaration and the harness takes the drivers in its initialiser.
  std::shared_ptr<test::FakeDriver> firstDriver = headphones("fake.first", firstProduct);
  std::shared_ptr<test::FakeDriver> secondDriver = headphones("fake.second", secondProduct);
  test::ModelHarness h{{firstDriver, secondDriver}};
};

TEST_F(Actions, TogglingTheEqualizerNamesWhatItSwitchedTo) {
  // Off with a custom curve: on, "Custom", once the engine took the start.
  h.equalizer.setBand(0, 3);
  // Holding the start opens a gap in which the setting is already on but the engine has not
  // answered. A notice in that gap would announce something that may still fail.
  h.engine->holdStarts(true);
  perform(ZorAction::toggleEqualizer);
  EXPECT_TRUE(h.equalizer.settings().isEnabled);
  EXPECT_TRUE(h.services.notices.empty()) << "announced before the engine started";
  // The status is published before the start is released, so the action finds the engine's result
  // when it resumes.
  h.engine->publish(SystemEqualizerStatus::running(u"Speakers"_s, 48000));
  h.engine->release();
  EXPECT_EQ(noticesAfter(1).back(), notice("slider.vertical.3", "Equalizer on", "Custom"));

  // On: off at once, no detail.
  perform(ZorAction::toggleEqualizer);
  EXPECT_EQ(noticesAfter(2).back(), notice("slider.vertical.3", "Equalizer off"));
  // Polled rather than read once, so the check holds whether the setting changes before or after
  // the notice.
  EXPECT_TRUE(test::runUntil([&] { return !h.equalizer.settings().isEnabled; }));

  // Off with a preset: its name.
  h.equalizer.select(h.equalizer.presets().at(1));
  h.engine->holdStarts(false);
  perform(ZorAction::toggleEqualizer);
  EXPECT_EQ(noticesAfter(3).back(),
            HUDContent(u"slider.vertical.3"_s, u"Equalizer on"_s, h.equalizer.presets().at(1).name));
}

TEST_F(Actions, AnEqualizerThatCannotStartSaysWhyInsteadOfOn) {
  h.engine->holdStarts(true);
  perform(ZorAction::toggleEqualizer);
  // Same order as in a successful start, but the published result is a failure. Its message
  // becomes the detail and the title no longer claims that the equalizer is on.
  h.engine->publish(SystemEqualizerStatus::failed(u"No output to process."_s));
  h.engine->release();
  EXPECT_EQ(noticesAfter(1).back(),
            notice("exclamationmark.triangle", "System equalizer", "No output to process."));
}

TEST_F(Actions, WithoutAnEngineTheEqualizerIsNotAvailable) {
  // A second model shares the fixture's services, so its notice lands in the same list. The store
  // must outlive the model, which holds for this order of declaration.
  SystemEqualizerStore noEngine(nullptr, h.devices.defaults);
  AppModel model(*h.devices.manager, h.profiles, h.activity, h.devices.settings, h.audio, noEngine,
                 h.services, false);
  model.perform(ZorAction::toggleEqualizer);
  // Compared without waiting: with no engine to start, the notice is there when perform() returns.
  EXPECT_EQ(h.services.notices, std::vector{notice("slider.vertical.3", "System equalizer not available")});
  EXPECT_FALSE(noEngine.settings().isEnabled);
}

TEST_F(Actions, NextPresetStepsThroughTheListAndWraps) {
  const auto& presets = h.equalizer.presets();
  // The last case expects index 2, so a shorter list would be read past its end.
  ASSERT_GE(presets.size(), 3u);
  struct Case {
    const char* what;
    std::optional<QString> selected;
    bool enabled;
    std::size_t expected;
  };
  // With no preset selected, or an id that is not in the list, the step lands on index 0.
  // Otherwise it is the next index, and the last one wraps to 0.
  const Case cases[] = {
      {"custom curve", std::nullopt, true, 0},       {"first selected", presets[0].id, true, 1},
      {"last selected", presets.back().id, true, 0}, {"unknown id", u"gone"_s, false, 0},
      {"equalizer off", presets[1].id, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Preset and switch are written together, so each case starts from its own state and not from
    // what the previous step left.
    h.equalizer.update([&](SystemEqualizerSettings& s) {
      s.presetID = c.selected;
      s.isEnabled = c.enabled;
    });
    h.services.notices.clear();
    perform(ZorAction::nextEqualizerPreset);
    EXPECT_EQ(h.equalizer.settings().presetID, presets[c.expected].id);
    EXPECT_EQ(h.equalizer.settings().isEnabled, c.enabled) << "a preset never switches the equalizer";
    EXPECT_EQ(h.services.notices,
              std::vector{HUDContent(u"slider.vertical.3"_s, presets[c.expected].name,
                                     c.enabled ? u"Equalizer preset"_s : u"The equalizer is off"_s)});
  }
}

TEST_F(Actions, NoiseControlStepsToTheNextSupportedModeOfTheFirstReadyHeadphones) {
  struct Case {
    const char* what;
    std::set<Mode> supported;
    Mode current;
    std::optional<HUDContent> shown;  // none: nothing written, nothing shown
  };
  // The cycle runs from cancelling to ambient to off and back, skipping modes the device does not
  // support. From off with only ambient and off supported, cancelling is skipped and ambient comes
  // next. A current mode outside the supported set gives no step at all.
  const Case cases[] = {
      {"cancelling to ambient",
       {Mode::noiseCancelling, Mode::ambientSound, Mode::off},
       Mode::noiseCancelling,
       notice("waveform", "Ambient sound", "First")},
      {"off wraps to cancelling",
       {Mode::noiseCancelling, Mode::ambientSound, Mode::off},
       Mode::off,
       notice("waveform.slash", "Noise cancelling", "First")},
      {"ambient and off only, from off",
       {Mode::ambientSound, Mode::off},
       Mode::off,
       notice("waveform", "Ambient sound", "First")},
      {"ambient and off only, from ambient",
       {Mode::ambientSound, Mode::off},
       Mode::ambientSound,
       notice("circle.dashed", "Off", "First")},
      {"current mode not supported", {Mode::ambientSound, Mode::off}, Mode::noiseCancelling, std::nullopt},
  };
  listHeadphones();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    first().noiseModes = c.supported;
    // The level and the voice flag are set along with the mode because a step writes the whole
    // state back; the level is checked after each case.
    first().noiseControl = {.mode = c.current, .ambientLevel = 7, .focusOnVoice = true};
    secondDriver->script().noiseControl.mode = Mode::off;
    h.services.notices.clear();
    perform(ZorAction::cycleNoiseControl);
    if (c.shown) {
      EXPECT_EQ(noticesAfter(1), std::vector{*c.shown});
    } else {
      // No notice will come to wait for, so the pending work is given one more chance to run
      // before its absence is checked.
      h.devices.settle();
      EXPECT_TRUE(h.services.notices.empty());
      EXPECT_EQ(first().noiseControl.mode, c.current);
    }
    EXPECT_EQ(first().noiseControl.ambientLevel, 7) << "the rest of the state goes back unchanged";
    EXPECT_EQ(secondDriver->script().noiseControl.mode, Mode::off) << "only the first headphones step";
  }
}

TEST_F(Actions, HeadphonesThatAreNotReadyArePassedOver) {
  // Must be set before the devices are listed, since listing starts the connection that is to
  // hang.
  first().held = {u"connect"_s};
  listHeadphones();
  // Confirms that the first device is really stuck; otherwise the step could land on it and the
  // test would prove nothing about passing over.
  ASSERT_TRUE(h.devices.device(u"usb:1"_s)->status().as<DriverStatus::Connecting>());
  perform(ZorAction::cycleNoiseControl);
  EXPECT_EQ(noticesAfter(1), std::vector{notice("waveform.slash", "Noise cancelling", "Second")});
}

TEST_F(Actions, WithoutReadyHeadphonesTheNoticeSaysSo) {
  // No headphones were listed in this test, so there is no device to name and the notice gives
  // advice instead.
  perform(ZorAction::cycleNoiseControl);
  EXPECT_EQ(noticesAfter(1), std::vector{notice("headphones", "No headphones with noise control",
                                                "Connect them and try again.")});
}

TEST_F(Actions, AFailedReadOrWriteNamesTheDeviceAndTheError) {
  listHeadphones();
  for (const char* operation : {"readNoiseControl", "setNoiseControl"}) {
    SCOPED_TRACE(operation);
    // Assigning replaces the earlier failure. In the second round the read succeeds again and the
    // write is what fails, with the same notice expected from both.
    first().failures = {{QString::fromUtf8(operation),
                         std::make_exception_ptr(DriverError::unsupported(u"The headset said no."_s))}};
    h.services.notices.clear();
    perform(ZorAction::cycleNoiseControl);
    EXPECT_EQ(noticesAfter(1),
              std::vector{notice("exclamationmark.triangle", "First", "The headset said no.")});
  }
}

// Two quick presses used to read the same mode and write the same next mode, losing one press.
TEST_F(Actions, AQuickSecondPressWaitsForTheFirstStepAndStepsOnceMore) {
  listHeadphones();
  first().noiseControl.mode = Mode::off;
  // Each write stops here until it is released, so the test can look at the state between the two
  // steps.
  first().held = {u"setNoiseControl"_s};
  perform(ZorAction::cycleNoiseControl);
  perform(ZorAction::cycleNoiseControl);
  const auto session = h.devices.lastSession(firstDriver);
  // If both steps had read the mode at once, two writes would be waiting, both of them for
  // cancelling.
  EXPECT_EQ(session->waiting(u"setNoiseControl"_s), 1) << "the second step did not wait";
  session->release(u"setNoiseControl"_s);
  // The released write lands, and only then does the second step read the mode and queue its own
  // write. The count is 1 again, but for a different write.
  ASSERT_TRUE(test::runUntil([&] { return session->waiting(u"setNoiseControl"_s) == 1; }));
  EXPECT_EQ(first().noiseControl.mode, Mode::noiseCancelling);
  session->release(u"setNoiseControl"_s);
  EXPECT_EQ(noticesAfter(2), (std::vector{notice("waveform.slash", "Noise cancelling", "First"),
                                          notice("waveform", "Ambient sound", "First")}));
  EXPECT_EQ(first().noiseControl.mode, Mode::ambientSound);
}

TEST_F(Actions, TheMicrophoneShowsWhatTheServicesReportAndTheWindowIsSilent) {
  // The fake services decide the wording, so the model has to pass their notice on unchanged.
  h.services.microphoneNotice = notice("mic.slash.fill", "Microphone muted", "Headset Mic");
  perform(ZorAction::toggleMicrophone);
  EXPECT_EQ(noticesAfter(1), std::vector{notice("mic.slash.fill", "Microphone muted", "Headset Mic")});
  perform(ZorAction::openZorvane);
  EXPECT_EQ(h.services.calls.count(u"activateMainWindow"_s), 1);
  // Still the microphone's notice: opening the window adds none.
  EXPECT_EQ(h.services.notices.size(), 1u);
}

}  // namespace
}  // namespace zor
