// Profiles and devices: capture, apply (order, skips, what each snapshot field writes, failures) and the
// automatic apply on connection, over the manager and fake sessions.

#include <gtest/gtest.h>

#include <stdexcept>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/ManagerHarness.h"
#include "Support/RecordingProfileRepository.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Manager/ProfileStore.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::await;

// The digit after "usb:" sets the sort order, and with it the order in which a profile's devices
// are written and reported: mouse, headset, idle mouse, unknown device.
const DeviceID mouseID("usb:1-mouse");
const DeviceID headsetID("usb:2-headset");
const DeviceID idleID("usb:3-idle");
const DeviceID unknownID("usb:9-gone");

// bright is the preset the headset starts with and warm the one the profiles ask for, so a preset
// that was really selected can be told from one left alone.
const EqualizerPreset bright{3, QStringLiteral("Bright")};
const EqualizerPreset warm{5, QStringLiteral("Warm")};

// A connected mouse (DPI), a connected headset (DPI too, noise control, equalizer, speak-to-chat) and a
// mouse that is listed but not connected; the store is the manager's.
struct Fixture {
  // The scripts are filled in before anything is listed, because a session takes its capabilities
  // from them when it connects. The store is set before the start, so that it is in place for the
  // first connection.
  Fixture() {
    mouse->script().offered = {DeviceCapability::dpiConfiguration};
    headset->script().offered = {DeviceCapability::dpiConfiguration, DeviceCapability::noiseCancellation,
                                 DeviceCapability::equalizer, DeviceCapability::speakToChat};
    headset->script().presets = {bright, warm};
    headset->script().equalizer =
        EqualizerState{.preset = bright,
                       .bands = {EqualizerBand{"400", -2, {-10, 10}}, EqualizerBand{"1k", 4, {-10, 10}}},
                       .clearBass = 1,
                       .clearBassRange = ClosedRange<std::int64_t>{-10, 10}};
    h.manager->setProfileStore(&store);
    h.start();
  }
  // Members are destroyed in reverse order, so the store goes before the harness whose manager
  // points to it. Stopping here ends sessions and tasks while the store is still alive.
  ~Fixture() { h.stop(); }

  void listAll() {
    h.listHID({test::usbDevice(mouseID.rawValue(), "Mouse"),
               test::usbDevice(headsetID.rawValue(), "Headset", 0x0A01),
               test::usbDevice(idleID.rawValue(), "Idle mouse", 0xB020, false)});
    // A failed ASSERT leaves this function, not the test that called it; the test goes on with
    // devices that are not ready.
    ASSERT_TRUE(device(mouseID)->status().isReady());
    ASSERT_TRUE(device(headsetID)->status().isReady());
    // Drops the events and calls caused by connecting, so that a test sees just what its own
    // action produced.
    h.takeEvents();
    mark();
  }
  std::shared_ptr<ManagedDevice> device(const DeviceID& id) const { return h.manager->device(id); }
  // The calls a session received since the last mark().
  QStringList since(const std::shared_ptr<test::FakeDriver>& driver) const {
    const auto& calls = h.lastSession(driver)->calls();
    // at() throws when the driver has no mark, so mark() must have run while the driver had a
    // session; listAll() sees to that.
    return calls.mid(marks.at(driver.get()));
  }
  void mark() {
    for (const auto& driver : {mouse, headset}) {
      if (const auto session = h.lastSession(driver)) marks[driver.get()] = session->calls().size();
    }
  }
  // Without a second argument the whole profile is applied; with one, just that device's entry is
  // considered.
  ProfileStore::ApplyReport apply(const DeviceProfile& profile, std::optional<DeviceID> only = std::nullopt) {
    return await(store.apply(profile, *h.manager, std::move(only)));
  }

  std::shared_ptr<test::FakeDriver> mouse = test::fakeDriver("fake.mouse", {0xB020});
  std::shared_ptr<test::FakeDriver> headset = test::fakeDriver("fake.headset", {0x0A01});
  // The order of these members matters: the harness is built from the two drivers, and the store
  // from the repository and the harness's clock.
  test::ManagerHarness h{{mouse, headset}};
  std::shared_ptr<test::RecordingProfileRepository> repository =
      std::make_shared<test::RecordingProfileRepository>();
  ProfileStore store{repository, h.clock};
  std::map<const test::FakeDriver*, qsizetype> marks;
};

// Each profile gets a fresh ID, so saving several keeps them apart. applyOnConnect is left at its
// default, and a test that needs the automatic apply sets it.
DeviceProfile named(const char* name, std::map<DeviceID, DeviceSettingsSnapshot> settings) {
  DeviceProfile profile;
  profile.id = QUuid::createUuid();
  profile.name = QString::fromUtf8(name);
  profile.symbolName = QStringLiteral("star");
  profile.settings = std::move(settings);
  return profile;
}

TEST(ProfileApply, DevicesInIDOrderWithSkipsAndEachSettingWrittenInTurn) {
  Fixture f;
  f.listAll();
  // Written in reverse ID order on purpose; the map sorts the entries, and the report has to
  // follow the sorted order.
  const auto profile =
      named("Desk", {
                        {unknownID, {.dpi = 800}},
                        {idleID, {.dpi = 800}},
                        {headsetID,
                         {.noiseControl = NoiseControlState{NoiseControlMode::ambientSound, 7},
                          .equalizerPresetID = warm.id,
                          .equalizerBands = std::vector<std::int64_t>{5, -5},
                          .clearBass = 3,
                          .speakToChat = true}},
                        {mouseID, {.dpi = 1600}},
                    });
  const auto report = f.apply(profile);

  EXPECT_EQ(report.profileName, QStringLiteral("Desk"));
  EXPECT_EQ(report.applied, (QStringList{"Mouse", "Headset"}));
  // A device that is unknown or not connected is skipped with a reason and is not counted as a
  // failure. One without a known name is reported by its ID.
  EXPECT_EQ(report.skipped, (QStringList{"Idle mouse: not connected", "usb:9-gone: unknown device"}));
  EXPECT_TRUE(report.failures.empty());
  EXPECT_EQ(report.date, f.h.clock.now());
  EXPECT_EQ(f.store.lastApplyReport(), report);

  EXPECT_EQ(f.since(f.mouse), QStringList{"setDPI"});
  // Non-empty bands beat the preset; the headset's DPI is not in its snapshot.
  EXPECT_EQ(f.since(f.headset), (QStringList{"setNoiseControl", "setCustomBands", "setSpeakToChat"}));
  // The fake keeps its device state in the script, so the written values can be read back here:
  // the bands go from -2 and 4 to 5 and -5, clear bass from 1 to 3.
  const auto& eq = f.headset->script().equalizer;
  EXPECT_EQ(eq.bands[0].value, 5);
  EXPECT_EQ(eq.bands[1].value, -5);
  EXPECT_EQ(eq.clearBass, 3);
  // The snapshot also names warm, but with custom bands written the preset is not selected and
  // stays as it was.
  EXPECT_EQ(eq.preset, bright);
  EXPECT_EQ(f.headset->script().noiseControl.ambientLevel, 7);
  EXPECT_TRUE(f.headset->script().speakToChat);
  EXPECT_EQ(f.mouse->script().dpi.current, 1600);
  // One logged success per device written.
  const auto description = QStringLiteral("Apply profile “Desk”");
  // The mouse and the headset get one event each, however many settings were written; the skipped
  // devices get none.
  EXPECT_EQ(f.h.takeEvents(),
            (std::vector{ZorEvent::settingApplied(mouseID, QStringLiteral("Mouse"), description),
                         ZorEvent::settingApplied(headsetID, QStringLiteral("Headset"), description)}));
}

TEST(ProfileApply, EqualizerBandsOrPreset) {
  struct Case {
    const char* name;
    std::optional<std::vector<std::int64_t>> bands;
    std::optional<std::uint8_t> preset;
    QStringList calls;
    EqualizerPreset presetAfter;
  };
  // Non-empty bands win, and the preset is the fallback when bands are missing or empty. A preset
  // ID the headset does not list, here 42, is passed over without a call.
  const std::vector<Case> cases{
      {"bands and preset", std::vector<std::int64_t>{1, 2}, warm.id, {"setCustomBands"}, bright},
      {"empty bands", std::vector<std::int64_t>{}, warm.id, {"selectPreset"}, warm},
      {"no bands", std::nullopt, warm.id, {"selectPreset"}, warm},
      {"preset the device does not list", std::nullopt, 42, {}, bright},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case, so that every one starts from the bright preset and an empty
    // call record.
    Fixture f;
    f.listAll();
    const auto report =
        f.apply(named("EQ", {{headsetID, {.equalizerPresetID = c.preset, .equalizerBands = c.bands}}}));
    // The device counts as applied even when the unlisted preset left nothing to write.
    EXPECT_EQ(report.applied, QStringList{"Headset"});
    EXPECT_EQ(f.since(f.headset), c.calls);
    EXPECT_EQ(f.headset->script().equalizer.preset, c.presetAfter);
    // clearBass goes only with bands, and there was none here.
    EXPECT_EQ(f.headset->script().equalizer.clearBass, 1);
  }
}

TEST(ProfileApply, AFailedWriteEndsThatDeviceOnlyAndIsReported) {
  Fixture f;
  f.listAll();
  // DPI is the first setting written, so failing there shows that the ones after it are not
  // attempted.
  f.headset->script().failures["setDPI"] = std::make_exception_ptr(DriverError::valueOutOfRange("DPI 9"));
  const auto report = f.apply(named("Both", {
                                                {mouseID, {.dpi = 1200}},
                                                {headsetID,
                                                 {.dpi = 9,
                                                  .noiseControl = NoiseControlState{},
                                                  .equalizerPresetID = warm.id,
                                                  .speakToChat = true}},
                                            }));
  EXPECT_EQ(report.applied, QStringList{"Mouse"});
  EXPECT_EQ(report.failures, QStringList{"Headset: Value not supported by the device: DPI 9"});
  // The failing call itself is recorded, and nothing follows it: noise control, equalizer and
  // speak-to-chat keep their old values.
  EXPECT_EQ(f.since(f.headset), QStringList{"setDPI"});
  EXPECT_FALSE(f.headset->script().speakToChat);
  EXPECT_EQ(f.mouse->script().dpi.current, 1200);
}

TEST(ProfileApply, NothingToWriteStillReplacesTheLastReport) {
  Fixture f;
  f.listAll();
  // Leaves a report that names the mouse as applied, so that the empty reports below are seen to
  // replace it.
  f.apply(named("First", {{mouseID, {.dpi = 800}}}));

  // Two ways to have nothing to write: a profile without entries, and one whose single entry is
  // for another device than the one asked for.
  for (const auto& [profile, only] : std::vector<std::pair<DeviceProfile, std::optional<DeviceID>>>{
           {named("Empty", {}), std::nullopt},
           {named("Other device", {{mouseID, {.dpi = 900}}}), headsetID}}) {
    SCOPED_TRACE(profile.name.toStdString());
    f.mark();
    const auto report = f.apply(profile, only);
    // Name and date are filled in and the lists stay empty. A device ruled out by the restriction
    // is not even reported as skipped.
    EXPECT_EQ(f.store.lastApplyReport(),
              (ProfileStore::ApplyReport{.profileName = profile.name, .date = f.h.clock.now()}));
    EXPECT_EQ(report, f.store.lastApplyReport());
    EXPECT_TRUE(f.since(f.mouse).isEmpty());
  }
}

ProgrammableControl control(std::uint16_t id, const char* name) {
  ProgrammableControl c;
  c.controlID = id;
  c.name = QString::fromUtf8(name);
  c.isReprogrammable = true;
  c.isDivertable = true;
  c.group = 1;
  c.groupMask = 1;
  return c;
}

// The button functions follow the settings' write, through the manager's button operations, and only
// after it succeeded; capture takes the stored ones.
TEST(ProfileApply, ButtonFunctionsFollowASuccessfulWrite) {
  Fixture f;
  // Has to happen before listAll(), since the session gets its capabilities when it connects.
  f.mouse->script().offered.insert(DeviceCapability::buttonMapping);
  f.mouse->script().controls = {control(0x53, "Back"), control(0x56, "Forward")};
  f.listAll();
  const auto mouse = f.device(mouseID);
  ButtonConfiguration swapped;
  // Gives the Back button (0x53) the function of Forward (0x56).
  swapped.remaps = {{0x53, 0x56}};

  const auto report = f.apply(named("Buttons", {{mouseID, {.dpi = 1600, .buttons = swapped}}}));
  EXPECT_EQ(report.applied, QStringList{"Mouse"});
  // The position of setDPI is checked, but for the remap only that it occurs, because the button
  // step may make further calls to the device.
  EXPECT_EQ(f.since(f.mouse).first(), QStringLiteral("setDPI"));
  EXPECT_TRUE(f.since(f.mouse).contains(QStringLiteral("remap")));
  EXPECT_EQ(f.mouse->script().controls[0].remappedTo, 0x56);
  // The manager also stores the configuration, and the capture on the next line takes its buttons
  // from there.
  EXPECT_EQ(f.h.manager->buttonConfiguration(*mouse), swapped);
  EXPECT_EQ(await(f.store.capture(mouse, *f.h.manager)).buttons, swapped);

  f.mouse->script().failures["setDPI"] = std::make_exception_ptr(DriverError::valueOutOfRange("DPI 9"));
  ButtonConfiguration other;
  other.remaps = {{0x56, 0x53}};
  // Leaves the calls of the first apply behind, so that the list checked below belongs to the
  // failing one.
  f.mark();
  const auto failed = f.apply(named("Buttons", {{mouseID, {.dpi = 9, .buttons = other}}}));
  EXPECT_EQ(failed.failures, QStringList{"Mouse: Value not supported by the device: DPI 9"});
  EXPECT_EQ(f.since(f.mouse), QStringList{"setDPI"});
  // The failed DPI write stops the entry before its buttons are touched, so both the device and
  // the stored configuration keep the earlier remap.
  EXPECT_EQ(f.h.manager->buttonConfiguration(*mouse), swapped);
}

TEST(ProfileCapture, AReadyDeviceGivesEveryOfferedSetting) {
  Fixture f;
  f.headset->script().equalizer.bands.clear();  // an equalizer without bands still records them
  f.headset->script().noiseControl = NoiseControlState{NoiseControlMode::noiseCancelling};
  f.headset->script().speakToChat = true;
  f.listAll();

  // The bands are recorded as an empty list, not as absent. When such a snapshot is applied, the
  // empty list falls back to the preset, as the "empty bands" case above shows.
  EXPECT_EQ(await(f.store.capture(f.device(headsetID), *f.h.manager)),
            (DeviceSettingsSnapshot{.dpi = 1000,
                                    .noiseControl = NoiseControlState{NoiseControlMode::noiseCancelling},
                                    .equalizerPresetID = bright.id,
                                    .equalizerBands = std::vector<std::int64_t>{},
                                    .clearBass = 1,
                                    .speakToChat = true,
                                    .deviceName = QStringLiteral("Headset")}));
  // The mouse offers DPI alone, so the other fields stay unset and a later apply will not write
  // them.
  EXPECT_EQ(await(f.store.capture(f.device(mouseID), *f.h.manager)),
            (DeviceSettingsSnapshot{.dpi = 1000, .deviceName = QStringLiteral("Mouse")}));
  // Reads are not logged as applied settings.
  EXPECT_TRUE(f.h.takeEvents().empty());
}

// An empty snapshot would replace the device's stored settings with nothing: the caller is told instead.
TEST(ProfileCapture, ANotReadyDeviceOrAFailedReadIsReportedInsteadOfAnEmptySnapshot) {
  Fixture f;
  f.listAll();
  // The idle mouse is listed but has no ready session, so capture reports notConnected before
  // anything is read.
  EXPECT_EQ(test::expectError<DriverError>([&] { await(f.store.capture(f.device(idleID), *f.h.manager)); }),
            DriverError::notConnected());

  f.headset->script().failures["readEqualizer"] =
      std::make_exception_ptr(DriverError::invalidResponse(QStringLiteral("short frame")));
  EXPECT_EQ(
      test::expectError<DriverError>([&] { await(f.store.capture(f.device(headsetID), *f.h.manager)); }),
      DriverError::invalidResponse(QStringLiteral("short frame")));
  // The read stopped at the failure; perform recorded it on the device.
  EXPECT_EQ(f.since(f.headset), (QStringList{"readDPI", "readNoiseControl", "readEqualizer"}));
  EXPECT_TRUE(f.device(headsetID)->lastError().has_value());
}

TEST(ProfileAutomaticApply, TheNewestProfileForTheDeviceIsAppliedOnConnection) {
  Fixture f;
  // Four profiles compete. Two fit the mouse and apply on connection, one fits it but is manual,
  // and one is automatic but names the headset alone.
  auto older = named("Older", {{mouseID, {.dpi = 800}}});
  older.applyOnConnect = true;
  auto newer = named("Newer", {{mouseID, {.dpi = 1600}}, {headsetID, {.speakToChat = true}}});
  newer.applyOnConnect = true;
  auto manual = named("By hand", {{mouseID, {.dpi = 3200}}});
  auto otherDevice = named("Headset only", {{headsetID, {.speakToChat = true}}});
  otherDevice.applyOnConnect = true;
  await(f.store.save(older));
  // Moves the clock so that the saved profiles have different times and "newest" is well defined.
  f.h.advance(1min);
  await(f.store.save(newer));
  f.h.advance(1min);
  // Saved later than "Newer", as is the headset's profile. Going by the time alone would pick one
  // of these, so both conditions have to be checked as well.
  await(f.store.save(manual));
  await(f.store.save(otherDevice));

  // listAll() is not used here: the mouse has to connect after the profiles are saved, and the
  // headset must stay away.
  f.h.listHID({test::usbDevice(mouseID.rawValue(), "Mouse")});
  ASSERT_TRUE(f.device(mouseID)->status().isReady());
  EXPECT_EQ(f.mouse->script().dpi.current, 1600);
  ASSERT_TRUE(f.store.lastApplyReport().has_value());
  const auto report = *f.store.lastApplyReport();
  EXPECT_EQ(report.profileName, QStringLiteral("Newer"));
  // Only the connecting device's entry: the headset is neither written nor reported.
  EXPECT_EQ(report.applied, QStringList{"Mouse"});
  EXPECT_TRUE(report.skipped.isEmpty());
  // A single write means that the older profile was not applied first and then overwritten by the
  // newer one.
  EXPECT_EQ(std::count(f.h.lastSession(f.mouse)->calls().begin(), f.h.lastSession(f.mouse)->calls().end(),
                       QStringLiteral("setDPI")),
            1);

  // A device no automatic profile names leaves the report alone.
  f.h.advance(1min);
  f.h.listHID(
      {test::usbDevice(mouseID.rawValue(), "Mouse"), test::usbDevice(idleID.rawValue(), "Idle mouse")});
  ASSERT_TRUE(f.device(idleID)->status().isReady());
  // The clock moved on before the second mouse connected, so even an empty report written for it
  // would differ in its date.
  EXPECT_EQ(f.store.lastApplyReport(), report);
}

}  // namespace
}  // namespace zor
