/*
 * Drives the equalizer panel against a scripted fake headset and checks what its widgets show,
 * what its draft values hold and what reaches the device. Most tests build a Fixture, await
 * load(), move sliders or choose a preset, then call settle() so that the queued write finishes
 * before the assertions. The fake's script is the shared state: it supplies the equalizer that is
 * read and takes the values that are written. summaries() lists the settings applied since it was
 * last called, so an empty list means that nothing was written. The last test renders the panel's
 * states as snapshots.
 */
#include <gtest/gtest.h>

#include "Support/ZorFeatures/Snapshot.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorFeatures/Capabilities/EqualizerPanel.h"
#include "ZorFeaturesTests/Capabilities/HeadphonesFixture.h"

// The headphones' own equalizer panel against a fake headset session.

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Cap = DeviceCapability;

const EqualizerPreset off{0, u"Off"_s};
const EqualizerPreset bright{1, u"Bright"_s};
const EqualizerPreset custom{10, u"Custom"_s};

// A flat curve: three bands at 0, each within -10 to 10. With clearBass false, both the value and
// its range stay empty.
EqualizerState threeBands(std::optional<EqualizerPreset> preset = off, bool clearBass = true) {
  EqualizerState s;
  s.preset = std::move(preset);
  for (const char* label : {"400", "1k", "2.5k"}) s.bands.push_back({QString::fromUtf8(label), 0, {-10, 10}});
  if (clearBass) {
    s.clearBass = 0;
    s.clearBassRange = ClosedRange<std::int64_t>{-10, 10};
  }
  return s;
}

struct Fixture : test::Headphones {
  // The base constructor has already attached the headset, so the presets and the state are put in
  // place here, before a panel calls load().
  explicit Fixture(EqualizerState state = threeBands()) : Headphones({Cap::equalizer}) {
    script().presets = {off, bright, custom};
    script().equalizer = std::move(state);
  }
};

TEST(EqualizerPanel, EntriesAddTheReportedPresetOnlyWhenTheListLacksIt) {
  const std::vector<EqualizerPreset> offered{off, bright};
  EXPECT_EQ(EqualizerPanel::entries(offered, bright), offered);
  EXPECT_EQ(EqualizerPanel::entries(offered, std::nullopt), offered);
  // The reported preset goes after the offered ones, so the device's own order is kept.
  const EqualizerPreset unlisted{7, u"Heavy"_s};
  EXPECT_EQ(EqualizerPanel::entries(offered, unlisted), (std::vector{off, bright, unlisted}));
  // Same id, other name: not the listed one.
  const EqualizerPreset renamed{1, u"Treble"_s};
  EXPECT_EQ(EqualizerPanel::entries(offered, renamed).size(), 3u);
}

TEST(EqualizerPanel, SlidersEnableApplyOnlyWhileTheyDifferFromTheDevice) {
  Fixture f;
  EqualizerPanel panel(f.model(), f.device());
  EXPECT_FALSE(panel.readingRow()->isHidden());
  test::await(panel.load());
  EXPECT_TRUE(panel.readingRow()->isHidden());
  ASSERT_NE(panel.clearBassSlider(), nullptr);
  EXPECT_EQ(panel.bandSliders().size(), 3u);
  EXPECT_FALSE(panel.applyButton()->isEnabled());
  panel.setBand(1, 1);
  EXPECT_TRUE(panel.applyButton()->isEnabled());
  panel.setBand(1, 0.6);  // taken as a whole number: 0
  EXPECT_FALSE(panel.applyButton()->isEnabled());
  panel.setClearBass(-1);
  EXPECT_TRUE(panel.applyButton()->isEnabled());
  // The draft holds a clear bass of -1 here, so flat() has to reset that as well as the bands.
  // Otherwise the draft would still differ from the device and Apply would stay on.
  panel.flat();
  EXPECT_FALSE(panel.applyButton()->isEnabled());  // flat on a flat curve
  panel.setBand(7, 3);                             // no such band: ignored
  EXPECT_EQ(panel.bands().size(), 3u);
  EXPECT_TRUE(f.summaries().isEmpty());  // moving sliders sends nothing
}

TEST(EqualizerPanel, ApplySendsRoundedValuesAndShowsWhatTheDeviceReports) {
  Fixture f;
  EqualizerPanel panel(f.model(), f.device());
  test::await(panel.load());
  panel.setBand(0, 2.5);
  panel.setBand(2, -3);
  panel.setClearBass(4);
  panel.pressApply();
  f.settle();
  // All bands and the clear bass travel in one write: three moved sliders leave a single summary.
  EXPECT_EQ(f.summaries(), QStringList{u"Custom equalizer curve"_s});
  EXPECT_EQ(f.script().equalizer.bands[0].value, 3);  // halves away from zero
  EXPECT_EQ(f.script().equalizer.bands[2].value, -3);
  EXPECT_EQ(f.script().equalizer.clearBass, 4);
  // After a successful write the draft is taken from the device's report: the 2.5 set above now
  // reads 3, and the untouched middle band stays 0.
  EXPECT_EQ(panel.bands(), (std::vector<double>{3, 0, -3}));
  EXPECT_FALSE(panel.applyButton()->isEnabled());

  // A failure keeps the user's values and the device's last state.
  f.script().failures["setCustomBands"] = std::make_exception_ptr(DriverError::unsupported(u"Refused."_s));
  panel.setBand(1, 5);
  panel.pressApply();
  f.settle();
  EXPECT_EQ(panel.error(), u"Refused."_s);
  EXPECT_EQ(panel.bands()[1], 5);
  // The draft and the device's state are kept apart. The refused 5 stays in the draft while
  // state() still holds 0, and that difference is what leaves Apply enabled for another try.
  EXPECT_EQ(panel.state()->bands[1].value, 0);
  EXPECT_TRUE(panel.applyButton()->isEnabled());
}

TEST(EqualizerPanel, WithoutClearBassNothingIsSentForIt) {
  Fixture f(threeBands(off, false));
  f.script().equalizer.clearBass = 6;  // the device keeps its own
  // The missing range alone leaves the slider out, since the value 6 is still reported. Apply must
  // then leave clear bass out of the write: sending a 0 for it would replace the 6.
  f.script().equalizer.clearBassRange.reset();
  EqualizerPanel panel(f.model(), f.device());
  test::await(panel.load());
  EXPECT_EQ(panel.clearBassSlider(), nullptr);
  panel.setBand(0, 2);
  panel.pressApply();
  f.settle();
  EXPECT_EQ(f.script().equalizer.clearBass, 6);
}

TEST(EqualizerPanel, PresetsAndTheExtraEntry) {
  // Preset 7 is not among the fixture's three presets, so the menu gets a fourth row for it,
  // selected because it is the one reported.
  Fixture f(threeBands(EqualizerPreset{7, u"Heavy"_s}));
  EqualizerPanel panel(f.model(), f.device());
  test::await(panel.load());
  const auto& rows = panel.presetMenu()->sections().at(0).rows;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3].title, u"Heavy"_s);
  EXPECT_TRUE(rows[3].selected);
  EXPECT_EQ(panel.presetMenu()->label(), u"Heavy"_s);
  panel.choosePreset(7);  // not the device's to choose
  f.settle();
  EXPECT_TRUE(f.summaries().isEmpty());

  panel.choosePreset(1);
  f.settle();
  EXPECT_EQ(f.summaries(), QStringList{u"Equalizer preset Bright"_s});
  EXPECT_EQ(panel.state()->preset, bright);
  // Bright is in the device's list, so once it is reported the extra entry is no longer needed and
  // the rows drop from four to three.
  EXPECT_EQ(panel.presetMenu()->sections().at(0).rows.size(), 3u);

  // With no preset reported nothing is selected.
  Fixture none(threeBands(std::nullopt));
  EqualizerPanel unselected(none.model(), none.device());
  test::await(unselected.load());
  for (const auto& row : unselected.presetMenu()->sections().at(0).rows) EXPECT_FALSE(row.selected);
}

TEST(EqualizerPanel, AStateWithoutBandsShowsThePresetRowOnly) {
  EqualizerState s;
  s.preset = off;
  Fixture f(s);
  EqualizerPanel panel(f.model(), f.device());
  test::await(panel.load());
  EXPECT_FALSE(panel.presetRow()->isHidden());
  // Sliders and buttons both depend on there being bands. The preset row does not, as its entries
  // come from the device's preset list.
  EXPECT_TRUE(panel.bandRow()->isHidden());
  EXPECT_TRUE(panel.buttonRow()->isHidden());
  EXPECT_TRUE(panel.bandSliders().empty());
}

TEST(EqualizerPanel, WritesTakeTurnsAndThePresetMenuWaitsForThem) {
  Fixture f;
  EqualizerPanel panel(f.model(), f.device());
  test::await(panel.load());
  // Holding both operations stops each write midway, so the panel can be examined between them.
  // settle() then returns with the held write still unfinished.
  f.script().held = {"setCustomBands", "selectPreset"};
  panel.setBand(0, 4);
  panel.pressApply();
  f.settle();
  EXPECT_TRUE(panel.isWorking());
  EXPECT_FALSE(panel.presetMenu()->isEnabled());
  EXPECT_FALSE(panel.applyButton()->isEnabled());
  EXPECT_FALSE(panel.flatButton()->isEnabled());
  EXPECT_FALSE(panel.presetSpinner()->isHidden());
  // A preset started anyway (the way the device page's shortcuts might) waits for its turn.
  spawn([&panel](std::stop_token) { return panel.select(bright); });
  f.settle();
  // Zero waiting shows that the preset's write has not even reached the session while the curve's
  // write is held there. Only after the release below does the count become 1.
  EXPECT_EQ(f.session()->waiting(u"selectPreset"_s), 0);
  f.session()->release(u"setCustomBands"_s);
  f.settle();
  EXPECT_TRUE(panel.isWorking());  // the preset's write still runs
  EXPECT_EQ(f.session()->waiting(u"selectPreset"_s), 1);
  f.session()->release(u"selectPreset"_s);
  f.settle();
  EXPECT_FALSE(panel.isWorking());
  EXPECT_TRUE(panel.presetMenu()->isEnabled());
  EXPECT_EQ(f.summaries(), (QStringList{u"Custom equalizer curve"_s, u"Equalizer preset Bright"_s}));
  EXPECT_EQ(panel.state()->preset, bright);
}

TEST(EqualizerPanel, ADeviceWithoutAnEqualizerIsNotAskedAndOneNotReadySaysSo) {
  // The plain headset is used because Fixture would offer the equalizer capability.
  test::Headphones f({Cap::noiseCancellation});
  EqualizerPanel panel(f.model(), f.device());
  test::await(panel.load());
  EXPECT_EQ(panel.error(), u"This device does not offer an equalizer."_s);
  EXPECT_TRUE(panel.readingRow()->isHidden());
  EXPECT_FALSE(panel.errorView()->isHidden());
  // Nothing went through the manager: no failure for the activity log, no last error.
  EXPECT_FALSE(f.device()->lastError().has_value());

  Fixture g;
  // Here the equalizer is offered but the driver is idle, so load() must end with a different
  // message from the one above.
  g.device()->setStatus(DriverStatus::idle());
  EqualizerPanel idle(g.model(), g.device());
  test::await(idle.load());
  EXPECT_EQ(idle.error(), u"The driver is not connected to the device."_s);
}

TEST(EqualizerPanelSnapshot, States) {
  struct Case {
    const char* name;
    std::optional<EqualizerState> state;  // none: the device has no equalizer
  };
  EqualizerState curve = threeBands(bright);
  curve.bands[0].value = 6;
  curve.bands[2].value = -4;
  curve.clearBass = 3;
  EqualizerState five;
  five.preset = EqualizerPreset{7, u"Heavy"_s};
  for (const char* label : {"400", "1k", "2.5k", "6.3k", "16k"})
    five.bands.push_back({QString::fromUtf8(label), 2, {-10, 10}});
  const Case cases[] = {
      {"clear-bass", curve},
      {"five-bands", five},
      {"no-equalizer", std::nullopt},
  };
  for (const Case& c : cases) {
    Fixture f(c.state.value_or(EqualizerState{}));
    if (!c.state) f.script().offered = {};
    // By now the fixture has attached the device with an equalizer, so the device's handles are
    // cleared along with the script's offered set.
    std::shared_ptr<ManagedDevice> device = f.device();
    if (!c.state) device->setHandles(CapabilityHandles::none());
    test::forEveryLook(u"EqualizerPanel/"_s + QString::fromUtf8(c.name), [&] {
      auto panel = std::make_unique<EqualizerPanel>(f.model(), device);
      test::await(panel->load());
      // The larger of the two heights is used, so that text wrapped at 700 pixels is not cut off
      // in the image.
      panel->resize(700, std::max(panel->sizeHint().height(), panel->heightForWidth(700)));
      return panel;
    });
  }
}

}  // namespace
}  // namespace zor
