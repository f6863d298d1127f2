// The profile store's list and its repository: order, stamps, notifications, import counts, the backup
// copy, and repository failures that reach the caller and the log.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <stdexcept>

#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/LogCapture.h"
#include "Support/ManagerHarness.h"
#include "Support/RecordingProfileRepository.h"
#include "Support/TestClock.h"
#include "ZorCore/Manager/ProfileStore.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using test::await;

// Day 0 is no calendar date, so day(0) is an invalid QDateTime, which Qt orders before every valid
// one. The "Ancient" profiles depend on this to sort ahead of day 1.
QDateTime day(int d) {
  return QDateTime(QDate(2026, 3, d), QTime(9, 0), Qt::UTC);
}

// Each call makes a new id unless one is passed, so two calls with the same name are still
// different profiles. Pass an id to build a duplicate. Both dates start equal, which lets a later
// stamp show up as a changed updatedAt.
DeviceProfile profile(const char* name, int createdDay, QUuid id = QUuid::createUuid()) {
  return DeviceProfile{.id = id,
                       .name = QString::fromUtf8(name),
                       .symbolName = QStringLiteral("star"),
                       .createdAt = day(createdDay),
                       .updatedAt = day(createdDay)};
}

QStringList names(const std::vector<DeviceProfile>& profiles) {
  QStringList result;
  for (const auto& p : profiles) result << p.name;
  return result;
}

// The store is built from the repository and the clock, so it has to be declared after them:
// members are initialised in declaration order and destroyed in reverse. The clock starts at day
// 20, later than the creation days the tests pass in, so a stamp can't be mistaken for a given
// date.
struct Fixture {
  TestClock clock{day(20)};
  std::shared_ptr<test::RecordingProfileRepository> repository =
      std::make_shared<test::RecordingProfileRepository>();
  ProfileStore store{repository, clock};
};

// Two orders are compared here. importProfiles() sorts the visible list by creation time, turning
// Middle (day 5), Old (day 1) into Old, Middle. save() leaves positions alone: a known id is
// replaced where it stands and a new one goes to the end. The repository's list comes back oldest
// first, so Ancient is last in one and first in the other.
TEST(ProfileStore, SaveStampsAndReplacesInPlaceOrAppendsWhateverTheCreationTime) {
  Fixture f;
  const auto old = profile("Old", 1);
  await(f.store.importProfiles({profile("Middle", 5), old}));
  ASSERT_EQ(names(f.store.profiles()), (QStringList{"Old", "Middle"}));
  // Attached after the import, so the count of 2 below is one signal for each save().
  QSignalSpy changes(&f.store, &ProfileStore::changed);

  auto edited = old;
  edited.name = QStringLiteral("Old, edited");
  await(f.store.save(edited));
  // A profile older than every other one still goes to the end.
  await(f.store.save(profile("Ancient", 0)));

  EXPECT_EQ(names(f.store.profiles()), (QStringList{"Old, edited", "Middle", "Ancient"}));
  // save() replaces the passed updatedAt (day 1) with the clock's time, while createdAt stays as
  // given.
  EXPECT_EQ(f.store.profiles()[0].updatedAt, day(20));
  EXPECT_EQ(f.store.profiles()[0].createdAt, day(1));
  EXPECT_EQ(changes.count(), 2);
  EXPECT_EQ(names(f.repository->stored()), (QStringList{"Ancient", "Old, edited", "Middle"}));
}

// create() takes its times from the clock. Day 20 is later than First's day 1, so the new profile
// is last in the visible list and in the repository alike.
TEST(ProfileStore, CreateAppendsAnEmptyProfileAndStoresIt) {
  Fixture f;
  await(f.store.save(profile("First", 1)));
  const auto created = await(f.store.create(QStringLiteral("Work"), QStringLiteral("briefcase")));

  EXPECT_TRUE(created.settings.empty());
  EXPECT_FALSE(created.applyOnConnect);
  EXPECT_EQ(created.createdAt, day(20));
  ASSERT_EQ(f.store.profiles().size(), 2u);
  EXPECT_EQ(f.store.profiles().back().id, created.id);
  EXPECT_EQ(f.store.profiles().back().symbolName, QStringLiteral("briefcase"));
  EXPECT_EQ(f.repository->stored().back().id, created.id);
}

// Two stores share one repository, so a save through f.store changes what other will load without
// touching other's own list. The first load brings in A, the second finds the same list and stays
// silent, and the third finds B and signals once.
TEST(ProfileStore, LoadNotifiesOnlyWhenTheListDiffersAndKeepsItOnFailure) {
  Fixture f;
  await(f.store.save(profile("A", 1)));
  ProfileStore other(f.repository, f.clock);
  await(other.load());
  QSignalSpy changes(&other, &ProfileStore::changed);

  await(other.load());
  EXPECT_EQ(changes.count(), 0);

  await(f.store.save(profile("B", 2)));
  await(other.load());
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(names(other.profiles()), (QStringList{"A", "B"}));

  test::LogCapture log("app.zorvane.persistence", QtCriticalMsg);
  f.repository->loadFailure = std::make_exception_ptr(std::runtime_error("locked"));
  // A failed load doesn't throw, unlike a failed save or remove: await() returns normally and the
  // log line is the only sign of it.
  await(other.load());
  EXPECT_EQ(names(other.profiles()), (QStringList{"A", "B"}));
  EXPECT_EQ(log.lines(), QStringList{"Could not load profiles: locked"});
}

// A save or delete that the repository refused is not stored: the caller hears of it, the log has it.
TEST(ProfileStore, RepositoryFailuresOfSaveAndDeleteReachTheCallerAndTheLog) {
  Fixture f;
  const auto kept = profile("Kept", 1);
  await(f.store.save(kept));
  test::LogCapture log("app.zorvane.persistence", QtCriticalMsg);

  // The failure stays set for later calls too, so the create() further down fails with the same
  // error. That is why the log expects "disk full" twice.
  f.repository->saveFailure = std::make_exception_ptr(std::runtime_error("disk full"));
  auto edited = kept;
  edited.name = QStringLiteral("Edited");
  EXPECT_EQ(std::string(test::expectError<std::runtime_error>([&] { await(f.store.save(edited)); })->what()),
            "disk full");
  // The edit stays visible; it is only not stored.
  EXPECT_EQ(names(f.store.profiles()), QStringList{"Edited"});
  EXPECT_EQ(names(f.repository->stored()), QStringList{"Kept"});
  EXPECT_TRUE(test::expectError<std::runtime_error>(
      [&] { await(f.store.create(QStringLiteral("New"), QStringLiteral("star"))); }));

  f.repository->removeFailure = std::make_exception_ptr(std::runtime_error("read-only"));
  EXPECT_EQ(std::string(test::expectError<std::runtime_error>([&] { await(f.store.remove(kept)); })->what()),
            "read-only");
  // The list held Edited and New. remove() was given the profile under its earlier name, Kept, and
  // still took out Edited, so the match is not by name. As with a failed save, the visible list
  // changes although the repository refused.
  EXPECT_EQ(names(f.store.profiles()), QStringList{"New"});
  EXPECT_EQ(names(f.repository->stored()), QStringList{"Kept"});

  EXPECT_EQ(log.lines(),
            (QStringList{"Could not save profile: disk full", "Could not save profile: disk full",
                         "Could not delete profile: read-only"}));
}

// remove() doesn't stop when the id is missing from the visible list. The repository is still
// asked, and changed is emitted even though the list stays the same.
TEST(ProfileStore, RemovingAnUnknownProfileStillAsksTheRepositoryAndNotifies) {
  Fixture f;
  await(f.store.save(profile("A", 1)));
  QSignalSpy changes(&f.store, &ProfileStore::changed);
  const auto stranger = profile("Stranger", 2);
  await(f.store.remove(stranger));
  EXPECT_EQ(names(f.store.profiles()), QStringList{"A"});
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(f.repository->calls.back(), "remove " + stranger.id.toString(QUuid::WithoutBraces));
}

TEST(ProfileStore, ImportCountsAddedAndReplacedLeavesFailuresOutAndSortsStably) {
  Fixture f;
  const auto stored = profile("Stored", 5);
  await(f.store.save(stored));
  await(f.store.save(profile("Late", 9)));
  test::LogCapture log("app.zorvane.persistence", QtCriticalMsg);
  // A refused profile doesn't end the import: Broken is logged and skipped, and the three entries
  // after it still go in.
  f.repository->failingNames = {"Broken"};

  auto replacement = stored;
  replacement.name = QStringLiteral("Stored, from backup");
  replacement.updatedAt = day(7);
  const QUuid twice = QUuid::createUuid();
  // Of the six entries, Oldest, the first Twice and Same day as Stored count as added. The
  // replacement for Stored and the second Twice, whose id the same import has just added, count as
  // replaced. Broken is in neither number, so the sum is 5.
  const auto counts = await(f.store.importProfiles({
      profile("Oldest", 1),
      replacement,
      profile("Broken", 2),
      profile("Twice, first", 9, twice),
      profile("Twice, second", 9, twice),
      profile("Same day as Stored", 5),
  }));

  EXPECT_EQ(counts, (ProfileStore::ImportCounts{.added = 3, .replaced = 2}));
  // Equal creation times keep the list's order: Stored before the import's own day-5 profile, Late
  // before the day-9 one.
  EXPECT_EQ(names(f.store.profiles()),
            (QStringList{"Oldest", "Stored, from backup", "Same day as Stored", "Late", "Twice, second"}));
  // Imported as given: not stamped.
  EXPECT_EQ(f.store.profiles()[1].updatedAt, day(7));
  EXPECT_EQ(log.lines(), QStringList{"Could not import profile: disk full"});

  // An empty import still sorts what save() appended.
  await(f.store.save(profile("Ancient", 0)));
  EXPECT_EQ(await(f.store.importProfiles({})), ProfileStore::ImportCounts{});
  EXPECT_EQ(f.store.profiles().front().name, QStringLiteral("Ancient"));
}

TEST(ProfileStore, TheBackupCopyFillsMissingDeviceNamesOnly) {
  auto driver = test::fakeDriver("fake.mouse", {0xB020});
  test::ManagerHarness h({driver});
  h.start();
  // The names come from the manager's devices, so these have to be listed before
  // profilesForBackup() is called.
  h.listHID({test::usbDevice("usb:1", "Desk mouse"), test::usbDevice("usb:2", "Travel mouse")});
  Fixture f;
  auto p = profile("P", 1);
  // Three cases: usb:1 is listed and has no saved name, usb:2 is listed but already has one, and
  // usb:9 is not listed, so there is no name to fill in.
  p.settings[DeviceID("usb:1")] = {.dpi = 800};
  p.settings[DeviceID("usb:2")] = {.dpi = 900, .deviceName = QStringLiteral("Old name")};
  p.settings[DeviceID("usb:9")] = {.dpi = 1000};
  await(f.store.save(p));

  const auto backup = f.store.profilesForBackup(*h.manager);
  ASSERT_EQ(backup.size(), 1u);
  const auto& settings = backup[0].settings;
  EXPECT_EQ(settings.at(DeviceID("usb:1")).deviceName, QStringLiteral("Desk mouse"));
  EXPECT_EQ(settings.at(DeviceID("usb:2")).deviceName, QStringLiteral("Old name"));
  EXPECT_EQ(settings.at(DeviceID("usb:9")).deviceName, std::nullopt);
  // The names are filled in on a copy; the store's own snapshot must stay without one.
  EXPECT_EQ(f.store.profiles()[0].settings.at(DeviceID("usb:1")).deviceName, std::nullopt);
  h.stop();
}

}  // namespace
}  // namespace zor
