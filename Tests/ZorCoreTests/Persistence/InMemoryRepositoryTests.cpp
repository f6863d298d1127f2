/*
 * Exercises the in-memory store of battery samples, known devices and profiles through its awaited
 * calls. The fixture gives each test a fresh repository, and its helpers reduce stored samples to
 * lists of percentages, so the percentage doubles as a label that shows which samples came back
 * and in what order. Test times are small second offsets from one fixed date, which makes the
 * boundaries of the date filters easy to read.
 */
#include <gtest/gtest.h>

#include "Support/Async.h"
#include "ZorCore/Persistence/InMemoryRepository.h"

namespace zor {
namespace {

using test::await;

QDateTime at(qint64 seconds) {
  return QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(seconds);
}

BatterySample sample(const char* device, qint64 seconds, std::int64_t percent) {
  return BatterySample{.deviceID = DeviceID(device), .timestamp = at(seconds), .percent = percent};
}

KnownDevice known(const char* id, const char* name) {
  return KnownDevice{.id = DeviceID(id),
                     .name = name,
                     .transport = TransportKind::usb,
                     .deviceClass = DeviceClass::mouse,
                     .firstSeen = at(0),
                     .lastSeen = at(0),
                     .autoConnect = true};
}

// Each call creates a new random ID, so calling this twice with the same name gives two different
// profiles. To replace a saved profile, change a copy of it.
DeviceProfile profile(const char* name, qint64 created) {
  return DeviceProfile{.id = QUuid::createUuid(),
                       .name = name,
                       .symbolName = "star",
                       .createdAt = at(created),
                       .updatedAt = at(created)};
}

// A sample without a percentage shows up as -1, so it still takes a place in the list.
std::vector<std::int64_t> percents(const std::vector<BatterySample>& samples) {
  std::vector<std::int64_t> result;
  for (const auto& s : samples) result.push_back(s.percent.value_or(-1));
  return result;
}

class InMemoryRepositoryTest : public ::testing::Test {
 protected:
  // Awaits each append before the next one, which fixes the arrival order that ties are resolved
  // by.
  void appendAll(std::initializer_list<BatterySample> samples) {
    for (const auto& s : samples) await(repo.append(s, {}));
  }
  std::vector<std::int64_t> history(const char* device, qint64 since) {
    return percents(await(repo.batteryHistory(DeviceID(device), at(since), {})));
  }
  InMemoryRepository repo;
};

TEST_F(InMemoryRepositoryTest, HistoryIsOneDeviceSinceADateOldestFirstStableOnTies) {
  // The samples arrive out of time order. Percentages 21 and 22 share second 20 and must come back
  // in the order they were appended; 99 belongs to the other device and must not appear.
  appendAll({sample("a", 30, 3), sample("a", 10, 1), sample("b", 20, 99), sample("a", 20, 21),
             sample("a", 20, 22), sample("a", 5, 0)});
  EXPECT_EQ(history("a", 10), (std::vector<std::int64_t>{1, 21, 22, 3}));  // since is inclusive
  EXPECT_EQ(history("a", 0), (std::vector<std::int64_t>{0, 1, 21, 22, 3}));
  EXPECT_EQ(history("a", 31), std::vector<std::int64_t>{});
  EXPECT_EQ(history("c", 0), std::vector<std::int64_t>{});
}

TEST_F(InMemoryRepositoryTest, PruneRemovesStrictlyOlderSamplesOfEveryDevice) {
  // With a cutoff of 20, the samples at 10 and 19 of "a" and at 5 of "b" go, while the one at 20
  // of each device stays.
  appendAll(
      {sample("a", 10, 1), sample("b", 5, 2), sample("a", 20, 3), sample("b", 20, 4), sample("a", 19, 5)});
  await(repo.pruneBatteryHistory(at(20), {}));
  EXPECT_EQ(history("a", 0), std::vector<std::int64_t>{3});  // a sample at the date stays
  EXPECT_EQ(history("b", 0), std::vector<std::int64_t>{4});
}

TEST_F(InMemoryRepositoryTest, ForgetRemovesTheRecordAndItsSamples) {
  await(repo.upsert(known("a", "A"), {}));
  await(repo.upsert(known("b", "B"), {}));
  // Device "c" gets a sample but no record, which sets up the second call to forget below.
  appendAll({sample("a", 1, 1), sample("b", 2, 2), sample("c", 3, 3), sample("b", 4, 4)});

  await(repo.forget(DeviceID("a"), {}));
  EXPECT_EQ(await(repo.knownDevices({})), std::vector<KnownDevice>{known("b", "B")});
  EXPECT_EQ(history("a", 0), std::vector<std::int64_t>{});
  EXPECT_EQ(history("b", 0), (std::vector<std::int64_t>{2, 4}));

  await(repo.forget(DeviceID("c"), {}));  // samples without a record go too
  EXPECT_EQ(history("c", 0), std::vector<std::int64_t>{});
  // Forgetting an unknown ID is not an error and leaves the record of "b" in place.
  EXPECT_NO_THROW(await(repo.forget(DeviceID("nobody"), {})));
  EXPECT_EQ(await(repo.knownDevices({})).size(), 1u);
}

TEST_F(InMemoryRepositoryTest, UpsertReplacesTheWholeRecord) {
  await(repo.upsert(known("a", "Old"), {}));
  // The new record differs in the alias and the auto-connect flag as well as the name, so an
  // upsert that updated just the name would fail the comparison.
  KnownDevice renamed = known("a", "New");
  renamed.alias = "Mine";
  renamed.autoConnect = false;
  await(repo.upsert(renamed, {}));
  EXPECT_EQ(await(repo.knownDevices({})), std::vector<KnownDevice>{renamed});
}

TEST_F(InMemoryRepositoryTest, ProfilesComeOldestFirstAndSaveReplacesInPlace) {
  const DeviceProfile late = profile("late", 30), early = profile("early", 10),
                      middle = profile("middle", 20);
  // Saved as 30, 10, 20, so the expected order can come only from the creation date and not from
  // the order of saving.
  for (const auto& p : {late, early, middle}) await(repo.save(p, {}));

  auto names = [this] {
    QStringList result;
    for (const auto& p : await(repo.profiles({}))) result << p.name;
    return result;
  };
  EXPECT_EQ(names(), (QStringList{"early", "middle", "late"}));

  // The copy keeps its ID and creation date, so saving it replaces the middle profile and keeps
  // its place instead of adding a fourth.
  DeviceProfile changed = middle;
  changed.name = "renamed";
  await(repo.save(changed, {}));
  EXPECT_EQ(names(), (QStringList{"early", "renamed", "late"}));

  await(repo.remove(early.id, {}));
  // A fresh random ID matches no stored profile; removing it must change nothing.
  await(repo.remove(QUuid::createUuid(), {}));
  EXPECT_EQ(names(), (QStringList{"renamed", "late"}));
}

}  // namespace
}  // namespace zor
