/*
 * Pins down the settings as a value, meaning their JSON form, what the reader accepts and how they
 * turn into filter gains and a preamp, and the texts that describe the engine's status. The JSON
 * tests go both ways, since a field that is written but not read back would lose a user's choice.
 * Reading checks the shape but not the number of bands, while writing refuses gains that JSON
 * cannot express. The mode decides which fields count: the ten bands, or the three sliders spread
 * over them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Support/ExpectError.h"
#include "ZorCore/Audio/SystemEqualizerSettings.h"
#include "ZorCore/Audio/SystemEqualizerStatus.h"
#include "ZorCore/Support/Coding.h"

namespace zor {
namespace {

using Settings = SystemEqualizerSettings;
using Mode = SystemEqualizerSettings::Mode;

TEST(SystemEqualizerSettings, DefaultsAndTheirJsonForm) {
  const Settings defaults;
  EXPECT_EQ(toJson(defaults),
            parseJsonText(R"({"isEnabled":false,"mode":"advanced","bands":[0,0,0,0,0,0,0,0,0,0],
      "bass":0,"mid":0,"treble":0,"presetID":"flat","preventClipping":true})"));
  EXPECT_EQ(decodeJson<Settings>(encodeJson(defaults)), defaults);

  Settings custom;
  custom.isEnabled = true;
  custom.mode = Mode::basic;
  custom.bands = {1.5, -2, 0, 0, 0, 0, 0, 0, 0, 24};
  custom.bass = 3;
  custom.mid = -4.25;
  // 30 lies beyond the 24 dB that effectiveGains allows, yet it is written and read back as given,
  // because the clamp applies when gains are computed and not when they are stored.
  custom.treble = 30;
  custom.presetID.reset();
  custom.preventClipping = false;
  EXPECT_EQ(toJson(custom),
            parseJsonText(R"({"isEnabled":true,"mode":"basic","bands":[1.5,-2,0,0,0,0,0,0,0,24],
      "bass":3,"mid":-4.25,"treble":30,"preventClipping":false})"));
  EXPECT_EQ(decodeJson<Settings>(encodeJson(custom)), custom);
}

TEST(SystemEqualizerSettings, AbsentPresetIDReadsAsAbsent) {
  // A missing key and an explicit null mean the same when read; writing then leaves the key out,
  // so null does not survive a round trip.
  for (const char* json : {R"({"isEnabled":false,"mode":"advanced","bands":[],"bass":0,"mid":0,"treble":0,
                              "preventClipping":true})",
                           R"({"isEnabled":false,"mode":"advanced","bands":[],"bass":0,"mid":0,"treble":0,
                              "presetID":null,"preventClipping":true})"}) {
    const auto settings = decodeJson<Settings>(json);
    EXPECT_EQ(settings.presetID, std::nullopt) << json;
    EXPECT_FALSE(toJson(settings).toObject().contains("presetID")) << json;
  }
  // The reader leaves the band count to the store.
  const auto nine = decodeJson<Settings>(R"({"isEnabled":true,"mode":"advanced","bands":[1,2,3,4,5,6,7,8,9],
      "bass":0,"mid":0,"treble":0,"presetID":"rock","preventClipping":true})");
  EXPECT_EQ(nine.bands.size(), 9u);
  EXPECT_EQ(nine.presetID, QStringLiteral("rock"));
}

TEST(SystemEqualizerSettings, RejectedShapes) {
  const QJsonObject valid = toJson(Settings()).toObject();
  // Each case starts from a copy of a valid object and changes one key, so a rejection can be
  // blamed on that key alone.
  const auto with = [&valid](const char* key, QJsonValue value) {
    QJsonObject o = valid;
    o.insert(key, value);
    return QJsonValue(o);
  };
  const auto without = [&valid](const char* key) {
    QJsonObject o = valid;
    o.remove(key);
    return QJsonValue(o);
  };
  const struct {
    const char* what;
    QJsonValue json;
  } cases[] = {
      {"no preventClipping", without("preventClipping")},
      {"no isEnabled", without("isEnabled")},
      {"no bands", without("bands")},
      {"no treble", without("treble")},
      {"mode is a display name", with("mode", "Basic")},
      {"mode of another kind", with("mode", "custom")},
      {"mode is a number", with("mode", 1)},
      {"isEnabled is a number", with("isEnabled", 1)},
      {"bass is null", with("bass", QJsonValue::Null)},
      {"bass is text", with("bass", "0")},
      {"a band is text", with("bands", QJsonArray{0, "1", 0})},
      {"bands is an object", with("bands", QJsonObject())},
      {"presetID is a number", with("presetID", 5)},
      {"an array", QJsonArray{false, "advanced"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases go in as values already parsed, so the DecodingError comes from their shape and
    // not from bad JSON text. Note that "Basic" is refused where "basic" is read: the mode is
    // matched by its exact spelling.
    test::expectError<DecodingError>([&] { fromJson<Settings>(c.json); });
  }
}

TEST(SystemEqualizerSettings, GainWithoutJsonFormCannotBeWritten) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One bad number sits in the bands and the other in a slider, so a check that covers just one of
  // the two places fails. JSON has no form for NaN or infinity.
  Settings band;
  band.bands[3] = nan;
  Settings slider;
  slider.treble = -std::numeric_limits<double>::infinity();
  for (const Settings& s : {band, slider}) {
    EXPECT_FALSE(s.hasFiniteGains());
    test::expectError<EncodingError>([&] { toJson(s); });
  }
  EXPECT_TRUE(Settings().hasFiniteGains());
}

TEST(SystemEqualizerSettings, EffectiveGainsAndFlatness) {
  Settings basic;
  basic.mode = Mode::basic;
  basic.bass = 30;
  basic.mid = -3;
  basic.bands = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  // In basic mode bass feeds bands 0 to 2, mid 3 to 6 and treble 7 to 9. The bass of 30 is clamped
  // to 24, and the fives in the bands are ignored.
  EXPECT_EQ(basic.effectiveGains(), (std::vector<double>{24, 24, 24, -3, -3, -3, -3, 0, 0, 0}));
  EXPECT_FALSE(basic.isFlat());
  basic.bass = basic.mid = 0;
  EXPECT_TRUE(basic.isFlat());  // the bands do not count in basic mode

  Settings advanced;
  advanced.bands[4] = -30;
  advanced.bands[9] = 12;
  advanced.bass = 6;
  // Advanced mode is the reverse: the bands count, with -30 clamped to -24, and the bass of 6 is
  // left out.
  EXPECT_EQ(advanced.effectiveGains(), (std::vector<double>{0, 0, 0, 0, -24, 0, 0, 0, 0, 12}));
  EXPECT_FALSE(advanced.isFlat());
  EXPECT_TRUE(Settings().isFlat());
  EXPECT_EQ(Settings().filterGains(), std::vector<double>(31, 0.0));
}

TEST(SystemEqualizerSettings, PreampPreventsClipping) {
  const auto curve = [](double gain, bool preventClipping) {
    Settings s;
    s.bands.assign(10, gain);
    s.preventClipping = preventClipping;
    return s;
  };
  // Ten bands at 6 dB peak at about 6.2 dB once the filters overlap, so the preamp takes off that
  // much and not just 6.
  EXPECT_NEAR(curve(6, true).preampDB(), -6.2, 0.05);
  EXPECT_EQ(curve(6, false).preampDB(), 0);
  // The preamp lowers the level but does not raise it: a curve that cuts stays at 0 and is not
  // turned back up by 6 dB.
  EXPECT_EQ(curve(-6, true).preampDB(), 0);  // no positive response
  EXPECT_EQ(curve(0, true).preampDB(), 0);
  EXPECT_EQ(curve(6, true).filterGains().size(), 31u);
}

TEST(SystemEqualizerStatus, DisplayTexts) {
  using S = SystemEqualizerStatus;
  // The name "Ch %2 out" looks like a QString::arg placeholder. It must come out unchanged, so the
  // rate may not be filled into the text of the name. Rates are shown in whole kHz, 44100 as 44.
  const struct {
    S status;
    const char* text;
  } cases[] = {
      {S::off(), "Off"},
      {S::starting(), "Starting\u2026"},
      {S::waitingForAudio("Speakers"),
       "On Speakers \u00B7 waiting for audio. If the desktop is asking to allow audio capture, allow it; "
       "nothing changes until then."},
      {S::needsPermission("Speakers"),
       "The sound server is not letting Zorvane capture system audio. Allow it in the desktop's privacy "
       "settings or the sound server's access rules (audio capture only). Your audio plays normally "
       "meanwhile."},
      {S::running("Speakers", 44100), "Processing audio on Speakers \u00B7 44 kHz"},
      {S::running("USB DAC", 48000), "Processing audio on USB DAC \u00B7 48 kHz"},
      {S::running("Ch %2 out", 96000), "Processing audio on Ch %2 out \u00B7 96 kHz"},
      {S::blocked("Another equalizer holds the output."), "Another equalizer holds the output."},
      {S::failed("The tap could not be created (code -50)."), "The tap could not be created (code -50)."},
  };
  for (const auto& c : cases) EXPECT_EQ(c.status.displayText(), QString::fromUtf8(c.text));
}

TEST(SystemEqualizerStatus, WhichAreActive) {
  using S = SystemEqualizerStatus;
  // Active includes the states that are still waiting for audio or for permission, not just the
  // one that processes sound; off, blocked and failed are the inactive ones.
  for (const S& s : {S::starting(), S::waitingForAudio("A"), S::needsPermission("A"), S::running("A", 48000)})
    EXPECT_TRUE(s.isActive()) << s.displayText().toStdString();
  for (const S& s : {S::off(), S::blocked("no"), S::failed("no")})
    EXPECT_FALSE(s.isActive()) << s.displayText().toStdString();
  EXPECT_EQ(S(), S::off());
  // Equality takes the rate into account, so a change of sample rate alone counts as a new status.
  // Two statuses with the same text but another kind differ as well.
  EXPECT_NE(S::running("A", 48000), S::running("A", 44100));
  EXPECT_NE(S::blocked("x"), S::failed("x"));
}

}  // namespace
}  // namespace zor
