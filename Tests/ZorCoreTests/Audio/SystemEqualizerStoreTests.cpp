/*
 * Tests the store that owns the current equalizer settings and keeps three parties in step: the
 * stored defaults, the audio engine and the listeners of its changed signal. A fake engine records
 * the calls it gets and a recording defaults object lists its writes, so the tests check both what
 * happened and what did not. A change runs from update through the stored record to the engine;
 * statuses run back from the engine through the event loop. With separate curves on, a second
 * record keeps one curve per output, and an output change may swap the current curve. Start has to
 * be called before statuses arrive or an enabled equalizer is started.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <limits>

#include "Support/Async.h"
#include "Support/FakeSystemEqualizerEngine.h"
#include "Support/RecordingDefaults.h"
#include "ZorCore/Audio/SystemEqualizerStore.h"
#include "ZorCore/Manager/SettingsBackup.h"
#include "ZorCore/Support/Coding.h"
#include "ZorCore/Support/ProtocolTrace.h"

namespace zor {
namespace {

using Settings = SystemEqualizerSettings;
using Engine = test::FakeSystemEqualizerEngine;
using Call = Engine::Call;
using Kind = Engine::Call::Kind;

const QString settingsKey = QStringLiteral("systemEqualizer.v1");
const QString perOutputKey = QStringLiteral("systemEqualizer.perOutput.v1");

// Transport and default flag are fixed, so two devices built here differ just by id and name. That
// lets the tests tell a renamed output from another output.
AudioOutputDevice output(const char* id, const char* name) {
  AudioOutputDevice device;
  device.id = id;
  device.name = name;
  device.transport = AudioTransportKind::usb;
  device.isDefault = true;
  return device;
}

// The id must be one from the library, since the result of the search is dereferenced without a
// check.
const SystemEqualizerPreset& preset(const char* id) {
  const auto& list = EqualizerPresetLibrary::presets();
  return *std::ranges::find(list, QString::fromLatin1(id), &SystemEqualizerPreset::id);
}

// Fields not set here keep their defaults, among them the advanced mode, so that the preset's
// bands are what counts.
Settings curve(const char* presetID, bool enabled = false) {
  Settings s;
  s.bands = preset(presetID).gains;
  s.presetID = QString::fromLatin1(presetID);
  s.isEnabled = enabled;
  return s;
}

// The engine receives finished filter gains and a preamp, not the settings. Comparing whole calls
// therefore also checks that the store computed both from the right curve.
Call engineUpdate(const Settings& s) {
  return {Kind::update, s.filterGains(), s.preampDB()};
}
Call engineStart(const Settings& s) {
  return {Kind::start, s.filterGains(), s.preampDB()};
}

PropertyListValue json(const QJsonValue& value) {
  return PropertyListValue(jsonText(value));
}

QJsonValue perOutputJson(bool isOn, const std::map<QString, Settings>& curves) {
  return JsonObjectWriter().encode("isOn", isOn).encode("curves", curves).object();
}

class SystemEqualizerStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trace is configured globally, so it goes to a folder of this test's own, and TearDown
    // resets it to keep notes from running over into later tests.
    ProtocolTrace::configure({.enabled = true, .toFile = true, .folder = traceDir.path()});
  }
  void TearDown() override { ProtocolTrace::configure({}); }

  // Calling this again stands for a new launch: engine and defaults stay, the store is rebuilt
  // from what is stored. The previous store is destroyed, so a reference from an earlier call must
  // not be used afterwards.
  SystemEqualizerStore& makeStore() {
    store = std::make_unique<SystemEqualizerStore>(engine, defaults);
    return *store;
  }

  // Dereferences the stored data directly, so a test may call this once something has been written
  // under the key.
  Settings storedSettings() const { return decodeJson<Settings>(*defaults.data(settingsKey)); }
  std::map<QString, Settings> storedCurves() const {
    const JsonObjectReader r(parseJsonText(*defaults.data(perOutputKey)));
    return r.decode<std::map<QString, Settings>>("curves");
  }
  bool storedSwitch() const {
    return JsonObjectReader(parseJsonText(*defaults.data(perOutputKey))).decode<bool>("isOn");
  }
  // The trace notes written so far, without their times.
  QStringList traceNotes() const {
    QFile file(traceDir.path() + QStringLiteral("/trace.log"));
    QStringList notes;
    if (!file.open(QIODevice::ReadOnly)) return notes;
    // Cuts the 13 bytes of time at the start of a line. The size check also drops the empty piece
    // after the last line break, which sliced could not cut.
    for (const QByteArray& line : file.readAll().split('\n'))
      if (line.size() > 13) notes.append(QString::fromUtf8(line.sliced(13)));
    return notes;
  }

  // Members are destroyed in reverse order, so the store goes first, while the engine, the
  // defaults and the trace folder it was set up with still exist.
  QTemporaryDir traceDir;
  test::RecordingDefaults defaults;
  std::shared_ptr<Engine> engine = std::make_shared<Engine>();
  std::unique_ptr<SystemEqualizerStore> store;
};

TEST_F(SystemEqualizerStoreTest, StoredCurveThatCannotBeReadGivesTheDefaults) {
  QJsonObject nine = toJson(curve("rock", true)).toObject();
  nine.insert("bands", QJsonArray{1, 2, 3, 4, 5, 6, 7, 8, 9});
  const struct {
    const char* what;
    PropertyListValue stored;
    Settings expected;
  } cases[] = {
      {"nine bands", json(nine), Settings()},
      {"malformed JSON", PropertyListValue(QByteArray(R"({"isEnabled":true,)")), Settings()},
      {"not bytes", PropertyListValue(QStringLiteral("rock")), Settings()},
      {"ten bands", json(toJson(curve("rock", true))), curve("rock", true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    defaults.setObject(settingsKey, c.stored);
    // Storing the case was itself recorded as a write; clearing the list makes the check below
    // speak for the store alone.
    defaults.writes.clear();
    EXPECT_EQ(makeStore().settings(), c.expected);
    // Unreadable data is not overwritten by the defaults at load. It stays until the user makes a
    // change.
    EXPECT_EQ(defaults.object(settingsKey), c.stored);  // left as it is
    EXPECT_TRUE(defaults.writes.isEmpty());
  }
  EXPECT_TRUE(engine->calls().empty());
}

TEST_F(SystemEqualizerStoreTest, PerOutputRecordLoading) {
  QJsonObject eleven = toJson(curve("pop")).toObject();
  eleven.insert("bands", QJsonArray{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  QJsonObject curves{{"dac", toJson(curve("rock"))}, {"hdmi", eleven}, {"jack", toJson(curve("jazz"))}};
  // There are two levels of failure. A curve with the wrong number of bands is dropped by itself
  // and the other two survive, but a curve that is no settings object makes the whole record
  // unreadable, and the switch falls back to off with it.
  const struct {
    const char* what;
    QByteArray stored;
    bool isOn;
    std::int64_t curves;
  } cases[] = {
      {"a curve of eleven bands is dropped", jsonText(QJsonObject{{"isOn", true}, {"curves", curves}}), true,
       2},
      {"no curves key", jsonText(QJsonObject{{"isOn", true}}), false, 0},
      {"a curve that is no settings",
       jsonText(QJsonObject{{"isOn", true}, {"curves", QJsonObject{{"dac", 1}}}}), false, 0},
      {"not JSON", "isOn", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    defaults.setObject(perOutputKey, PropertyListValue(c.stored));
    auto& s = makeStore();
    EXPECT_EQ(s.separateCurves(), c.isOn);
    EXPECT_EQ(s.outputsWithOwnCurve(), c.curves);
  }
  // The kept curves are the ones stored: switching to them loads them.
  defaults.setObject(perOutputKey,
                     PropertyListValue(jsonText(QJsonObject{{"isOn", true}, {"curves", curves}})));
  auto& s = makeStore();
  s.outputChanged(output("jack", "Headphones"));
  EXPECT_EQ(s.settings(), curve("jazz"));
  s.outputChanged(output("hdmi", "TV"));  // its curve was dropped: it takes the current one
  EXPECT_EQ(s.settings(), curve("jazz"));
  // The count rises from two to three because the TV, having no curve left, was given a copy of
  // the current one.
  EXPECT_EQ(s.outputsWithOwnCurve(), 3);
}

TEST_F(SystemEqualizerStoreTest, UpdateIsTheOneMutationPath) {
  auto& s = makeStore();
  QSignalSpy spy(&s, &SystemEqualizerStore::changed);

  // Band 0 is 0 and the flat preset is selected from the start, so both calls end in equal
  // settings. The store compares values, not whether it was called.
  s.update([](Settings& v) { v.bands[0] = 0; });  // equal: nothing at all
  s.select(EqualizerPresetLibrary::flat());
  EXPECT_TRUE(defaults.writes.isEmpty());
  EXPECT_TRUE(engine->calls().empty());
  EXPECT_EQ(spy.count(), 0);

  s.update([](Settings& v) { v.preventClipping = false; });  // any field, the engine told even while off
  Settings expected;
  expected.preventClipping = false;
  EXPECT_EQ(s.settings(), expected);
  EXPECT_EQ(storedSettings(), expected);
  EXPECT_EQ(defaults.writes, QStringList{"set systemEqualizer.v1"});  // no per-output record while it is off
  // The engine gets the new values even while the equalizer is off, as an update and not as a
  // start.
  EXPECT_EQ(engine->calls(), std::vector<Call>{engineUpdate(expected)});
  EXPECT_EQ(spy.count(), 1);
}

TEST_F(SystemEqualizerStoreTest, BandsAndPresets) {
  auto& s = makeStore();
  EXPECT_EQ(s.selectedPreset(), EqualizerPresetLibrary::flat());
  EXPECT_EQ(s.presets().size(), 22u);

  // The valid indexes are 0 to 9; one past either end is ignored rather than reported.
  s.setBand(10, 3);
  s.setBand(-1, 3);
  EXPECT_EQ(s.settings(), Settings());
  EXPECT_TRUE(engine->calls().empty());

  s.setBand(2, 30);  // kept as given; the effective gain is clamped
  EXPECT_EQ(s.settings().bands[2], 30);
  EXPECT_EQ(s.settings().effectiveGains()[2], 24);
  // Editing a band by hand means the curve no longer is the preset, so the preset id is cleared.
  EXPECT_EQ(s.settings().presetID, std::nullopt);
  EXPECT_EQ(s.selectedPreset(), std::nullopt);

  s.update([](Settings& v) {
    v.mode = Settings::Mode::basic;
    v.bass = 4;
    v.isEnabled = true;
  });
  s.select(preset("rock"));
  // The expected value has the advanced mode, although basic was set before: selecting a preset
  // switches the mode, as its bands would otherwise have no effect.
  Settings expected = curve("rock", true);
  expected.bass = 4;  // the sliders, the switch and the clipping switch stay
  EXPECT_EQ(s.settings(), expected);
  EXPECT_EQ(s.selectedPreset(), preset("rock"));
  EXPECT_EQ(engine->calls().back(), engineUpdate(expected));

  // An id the library does not know, as an older record might hold, is kept in the settings but
  // yields no selected preset.
  s.update([](Settings& v) { v.presetID = QStringLiteral("gone"); });
  EXPECT_EQ(s.selectedPreset(), std::nullopt);
}

TEST_F(SystemEqualizerStoreTest, GainThatIsNoFiniteNumberIsRefused) {
  auto& s = makeStore();
  s.select(preset("rock"));
  defaults.writes.clear();
  engine->clearCalls();

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"setBand not a number", [&] { s.setBand(3, nan); }},
      {"setBand infinite", [&] { s.setBand(0, inf); }},
      {"setBand minus infinite", [&] { s.setBand(9, -inf); }},
      {"update a band", [&] { s.update([&](Settings& v) { v.bands[5] = nan; }); }},
      {"update a slider", [&] { s.update([&](Settings& v) { v.mid = inf; }); }},
      {"update a curve of nine bands", [&] { s.update([](Settings& v) { v.bands.pop_back(); }); }},
  };
  // A refused change is dropped as a whole: nothing is clamped, stored or sent. NaN and infinity
  // could not be written as JSON, and nine bands would be written but read back as the defaults.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(s.settings(), curve("rock"));
    EXPECT_TRUE(defaults.writes.isEmpty());
    EXPECT_TRUE(engine->calls().empty());
  }
  EXPECT_EQ(SystemEqualizerStore(engine, defaults).settings(), curve("rock"));  // the next start reads it
}

TEST_F(SystemEqualizerStoreTest, StartMirrorsTheStatusesOnce) {
  // Without an engine the store still edits and saves, while the status stays off. Its record,
  // with band 0 at 6 and the switch off, is what the next store loads.
  SystemEqualizerStore withoutEngine(nullptr, defaults);
  EXPECT_FALSE(withoutEngine.isAvailable());
  test::await(withoutEngine.start());
  withoutEngine.setBand(0, 6);  // still works and is stored
  EXPECT_EQ(storedSettings().bands[0], 6);
  EXPECT_EQ(withoutEngine.status(), SystemEqualizerStatus::off());

  auto& s = makeStore();
  EXPECT_TRUE(s.isAvailable());
  QSignalSpy spy(&s, &SystemEqualizerStore::changed);
  test::await(s.start());
  test::await(s.start());
  // The second start must not subscribe again, or a status would be handled twice.
  EXPECT_EQ(engine->statusReads(), 1);
  EXPECT_TRUE(engine->calls().empty());  // off: not started

  engine->publish(SystemEqualizerStatus::failed("No output"));
  engine->publish(SystemEqualizerStatus::running("Speakers", 48000));
  engine->publish(SystemEqualizerStatus::running("Speakers", 48000));
  // Statuses arrive through the event loop, so they have to be processed before the store can be
  // asked about them.
  test::drainEvents();
  EXPECT_EQ(s.status(), SystemEqualizerStatus::running("Speakers", 48000));
  EXPECT_EQ(spy.count(), 2);  // the repeat is no change

  store.reset();  // statuses after the store went are dropped
  // The engine outlives the store here. A status and the end of the stream that arrive later must
  // not touch the destroyed object.
  engine->publish(SystemEqualizerStatus::off());
  test::drainEvents();
  engine->finishStatusUpdates();
  test::drainEvents();
}

TEST_F(SystemEqualizerStoreTest, StartStartsAnEqualizerThatIsOn) {
  defaults.setObject(settingsKey, json(toJson(curve("rock", true))));
  auto& s = makeStore();
  // Building a store that is switched on does not touch the engine yet; start does, with one start
  // call that already carries the curve, so no update comes before it.
  EXPECT_TRUE(engine->calls().empty());
  test::await(s.start());
  EXPECT_EQ(engine->calls(), std::vector<Call>{engineStart(curve("rock", true))});
}

TEST_F(SystemEqualizerStoreTest, SetEnabledWaitsForTheEngineEveryTime) {
  auto& s = makeStore();
  s.select(preset("pop"));
  engine->clearCalls();
  defaults.writes.clear();
  // Held starts do not finish until release, which opens a window in which the tests can see what
  // the store does during a start.
  engine->holdStarts(true);

  test::Started<void> first(s.setEnabled(true));
  EXPECT_FALSE(first.done());
  // The switch is set and sent before the engine has finished, so the interface does not wait for
  // it.
  EXPECT_TRUE(s.settings().isEnabled);
  s.setBand(0, -3);  // reaches the engine while its start is in progress
  const Settings now = s.settings();
  engine->release();
  test::drainEvents();
  EXPECT_TRUE(first.done());
  // The start carries the curve from the moment of the call, and the band changed meanwhile
  // follows as an update of its own. Without that last update the engine would run on the old
  // curve.
  EXPECT_EQ(engine->calls(), (std::vector<Call>{engineUpdate(curve("pop", true)),
                                                engineStart(curve("pop", true)), engineUpdate(now)}));

  engine->clearCalls();
  defaults.writes.clear();
  // Starting again although the switch is already on allows another attempt after the engine
  // failed; the caller waits for this one too.
  test::Started<void> again(s.setEnabled(true));  // no change to write, but started again
  EXPECT_FALSE(again.done());
  engine->release();
  test::drainEvents();
  EXPECT_TRUE(again.done());
  EXPECT_EQ(engine->calls(), std::vector<Call>{engineStart(now)});
  EXPECT_TRUE(defaults.writes.isEmpty());

  engine->clearCalls();
  test::await(s.setEnabled(false));
  // Switching off also passes through update first, so the new state is stored and sent before the
  // engine is stopped.
  EXPECT_EQ(engine->callKinds(), (std::vector<Kind>{Kind::update, Kind::stop}));
  EXPECT_FALSE(storedSettings().isEnabled);
}

TEST_F(SystemEqualizerStoreTest, OutputChangesWithoutSeparateCurves) {
  auto& s = makeStore();
  s.outputChanged(std::nullopt);  // none to none: nothing
  s.outputChanged(output("dac", "USB DAC"));
  s.outputChanged(output("dac", "Renamed DAC"));  // the same output: only the record
  EXPECT_EQ(s.currentOutput(), output("dac", "Renamed DAC"));
  s.outputChanged(std::nullopt);
  // Five calls or fewer leave two notes: going from none to none and renaming the same id are not
  // output changes.
  EXPECT_EQ(traceNotes(), (QStringList{"[trace] [EQ] output USB DAC, separate curves off",
                                       "[trace] [EQ] output none, separate curves off"}));
  EXPECT_EQ(s.outputsWithOwnCurve(), 0);
  EXPECT_TRUE(defaults.writes.isEmpty());
  EXPECT_TRUE(engine->calls().empty());
}

TEST_F(SystemEqualizerStoreTest, SeparateCurvesFollowTheOutput) {
  auto& s = makeStore();
  s.outputChanged(output("dac", "USB DAC"));
  // Turning the switch on saves the current curve for the current output at once, so coming back
  // to it later finds something to load.
  s.setSeparateCurves(true);  // the current output keeps the current curve
  EXPECT_EQ(storedCurves(), (std::map<QString, Settings>{{"dac", Settings()}}));
  EXPECT_TRUE(storedSwitch());

  s.select(preset("rock"));  // every change is also the current output's curve
  EXPECT_EQ(storedCurves(), (std::map<QString, Settings>{{"dac", curve("rock")}}));

  defaults.writes.clear();
  engine->clearCalls();
  s.outputChanged(output("hdmi", "TV"));  // a new output receives a copy; nothing else moves
  EXPECT_EQ(s.settings(), curve("rock"));
  EXPECT_EQ(storedCurves(), (std::map<QString, Settings>{{"dac", curve("rock")}, {"hdmi", curve("rock")}}));
  // The current curve did not change, so the main record and the engine are left alone; just the
  // per-output record gains an entry.
  EXPECT_EQ(defaults.writes, QStringList{"set systemEqualizer.perOutput.v1"});
  EXPECT_TRUE(engine->calls().empty());

  s.select(preset("jazz"));
  defaults.writes.clear();
  engine->clearCalls();
  s.outputChanged(output("dac", "USB DAC"));  // an output with a curve of its own loads it
  EXPECT_EQ(s.settings(), curve("rock"));
  EXPECT_EQ(storedSettings(), curve("rock"));
  // Loading a curve is the reverse: the main record and the engine get it, while the per-output
  // record already holds it and needs no write.
  EXPECT_EQ(defaults.writes, QStringList{"set systemEqualizer.v1"});  // the record is not written
  EXPECT_EQ(engine->calls(), std::vector<Call>{engineUpdate(curve("rock"))});

  s.outputChanged(std::nullopt);  // no output: the curves stay
  EXPECT_EQ(s.outputsWithOwnCurve(), 2);
  // The first two notes, the DAC with separate curves off and the TV with them on, are skipped. A
  // load adds a second note that names the preset.
  EXPECT_EQ(traceNotes().mid(2), (QStringList{"[trace] [EQ] output USB DAC, separate curves on",
                                              "[trace] [EQ] loaded this output's curve: rock",
                                              "[trace] [EQ] output none, separate curves on"}));

  s.outputChanged(output("hdmi", "TV"));
  s.setBand(1, 2);  // the TV's curve is now one of the user's own
  // Leaving the TV and coming back is what forces a load; the curve has no preset id after
  // setBand, so the note says custom.
  s.outputChanged(output("dac", "USB DAC"));
  s.outputChanged(output("hdmi", "TV"));
  EXPECT_EQ(traceNotes().last(), "[trace] [EQ] loaded this output's curve: custom");

  s.setSeparateCurves(false);  // off keeps the curves
  EXPECT_FALSE(storedSwitch());
  EXPECT_EQ(s.outputsWithOwnCurve(), 2);
  s.select(preset("pop"));
  // With the switch off, the TV's stored curve still is the hand-edited one, without a preset id,
  // although pop is now current.
  EXPECT_EQ(storedCurves().at("hdmi").presetID, std::nullopt);  // changes while off are not kept per output
  s.setSeparateCurves(true);  // on again: the current curve replaces the stored one
  EXPECT_EQ(storedCurves().at("hdmi"), curve("pop"));
}

TEST_F(SystemEqualizerStoreTest, OnOffSwitchStaysGlobalWhenACurveLoads) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "on, the output's curve was kept while off"
                    : "off, the output's curve was kept while on");
    defaults.removeObject(settingsKey);
    // The stored curve holds the opposite of the switch in use, so taking it over unchanged would
    // flip the equalizer on or off.
    defaults.setObject(perOutputKey, json(perOutputJson(true, {{"dac", curve("rock", !on)}})));
    auto& s = makeStore();
    test::await(s.start());
    test::await(s.setEnabled(on));
    engine->clearCalls();

    s.outputChanged(output("dac", "USB DAC"));
    EXPECT_EQ(s.settings(), curve("rock", on));
    EXPECT_EQ(storedSettings().isEnabled, on);
    // A single update with the new curve: the engine keeps running or stays stopped, because the
    // switch in the loaded curve is replaced by the current one.
    EXPECT_EQ(engine->calls(),
              std::vector<Call>{engineUpdate(curve("rock", on))});  // neither started nor stopped
    EXPECT_EQ(SystemEqualizerStore(engine, defaults).settings().isEnabled,
              on);  // nor does the next launch flip
  }
  // A curve that differs only by its switch is the current curve: nothing to load.
  defaults.removeObject(settingsKey);
  // This curve equals the default settings apart from its switch. Once the switch is ignored
  // nothing differs, so there is no write and no engine call.
  defaults.setObject(perOutputKey, json(perOutputJson(true, {{"dac", curve("flat", true)}})));
  auto& s = makeStore();
  defaults.writes.clear();
  engine->clearCalls();
  s.outputChanged(output("dac", "USB DAC"));
  EXPECT_FALSE(s.settings().isEnabled);
  EXPECT_TRUE(defaults.writes.isEmpty());
  EXPECT_TRUE(engine->calls().empty());
}

TEST_F(SystemEqualizerStoreTest, RestoredBackupTakesEffectAtOnce) {
  auto& s = makeStore();
  test::await(s.start());
  s.outputChanged(output("dac", "USB DAC"));
  engine->clearCalls();

  test::RecordingDefaults other;
  {
    // The backup is made by a separate store over its own defaults and without an engine, so what
    // the store under test shows can only have come from the restore.
    SystemEqualizerStore source(nullptr, other);
    source.select(preset("jazz"));
    test::await(source.setEnabled(true));
    source.outputChanged(output("tv", "TV"));
    source.setSeparateCurves(true);
  }
  const auto contents =
      SettingsBackup::read(SettingsBackup::exportSettings(other, {}, QDateTime::currentDateTimeUtc()));
  QSignalSpy spy(&s, &SystemEqualizerStore::changed);
  // Restoring replaces the stored values behind the store's back; passing the store along is what
  // makes it read them again.
  contents.restore(defaults, {&s});
  test::drainEvents();

  EXPECT_EQ(s.settings(), curve("jazz", true));
  EXPECT_TRUE(s.separateCurves());
  EXPECT_EQ(s.outputsWithOwnCurve(), 1);
  // Curve, switch and per-output record arrive together as one change, so listeners do not see a
  // half-restored state.
  EXPECT_EQ(spy.count(), 1);
  // The curve went to the engine, and the switch that came with it started it.
  EXPECT_EQ(engine->calls(),
            (std::vector<Call>{engineUpdate(curve("jazz", true)), engineStart(curve("jazz", true))}));

  // The next change starts from the restored state: the current output now keeps its own curve.
  s.setBand(0, 1);
  // The DAC had no curve in the backup and receives one with this first change, next to the TV's,
  // which stays as restored.
  EXPECT_EQ(storedCurves().size(), 2u);
  EXPECT_EQ(storedCurves().at("tv"), curve("jazz", true));

  engine->clearCalls();
  // Reloading compares with the current values first. Otherwise a repeated reload would start an
  // engine that is already running once more.
  s.reloadFromDefaults();  // the same values again: nothing to do
  test::drainEvents();
  EXPECT_TRUE(engine->calls().empty());
}

}  // namespace
}  // namespace zor
