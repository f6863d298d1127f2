/*
 * Runs the SQLite-backed store against real files and compares whole records read back with the
 * ones written. The small builders at the top make those records, and the fixture opens a store in
 * a temporary folder for each of its tests. Store calls are asynchronous, so tests await them, and
 * the order in which they are called is itself part of what is checked. States that the store's
 * own calls cannot produce are planted through a second SQL connection to the same file. Closing
 * and reopening the store between writing and reading proves that the data came from disk. The
 * last tests need no fixture and cover the file location and the in-memory store.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>
#include <mutex>

#include "Support/Async.h"
#include "ZorPersistence/PersistentStore.h"

namespace zor {
namespace {

using test::await;
using Charging = BatteryReading::ChargingState;
using Level = BatteryReading::CoarseLevel;

// Lets tests use small numbers as times: at(20) is 1'700'000'020 seconds after the epoch, in UTC.
QDateTime at(qint64 seconds) {
  return QDateTime::fromSecsSinceEpoch(1'700'000'000 + seconds, Qt::UTC);
}

// One number sets both firstSeen and lastSeen. Fields not named here, such as alias and vendorID,
// keep their defaults, so a test that compares whole records must set them itself.
KnownDevice device(const QString& id, qint64 seen = 0) {
  return KnownDevice{.id = DeviceID(id),
                     .name = "Mouse " + id,
                     .transport = TransportKind::usb,
                     .deviceClass = DeviceClass::mouse,
                     .firstSeen = at(seen),
                     .lastSeen = at(seen),
                     .autoConnect = true};
}

// Leaves level unset, so the percentage is the only charge value. Passing a different percent
// tells apart two samples that share a time.
BatterySample sample(const QString& id, qint64 time, std::int64_t percent = 50) {
  return BatterySample{.deviceID = DeviceID(id),
                       .timestamp = at(time),
                       .percent = percent,
                       .charging = Charging::discharging,
                       .fromVendorProtocol = true};
}

// Each call makes a new id, so two calls with equal arguments still give different profiles. Keep
// the returned object when the same profile has to be saved again or compared.
DeviceProfile profile(const QString& name, qint64 created,
                      std::map<DeviceID, DeviceSettingsSnapshot> settings = {}) {
  return DeviceProfile{.id = QUuid::createUuid(),
                       .name = name,
                       .symbolName = "star",
                       .settings = std::move(settings),
                       .applyOnConnect = false,
                       .createdAt = at(created),
                       .updatedAt = at(created)};
}

// Undoes at() and keeps order and duplicates, so comparing the result checks sorting as well as
// content. Fractions of a second are dropped.
std::vector<qint64> times(const std::vector<BatterySample>& samples) {
  std::vector<qint64> result;
  for (const auto& s : samples) result.push_back(s.timestamp.toSecsSinceEpoch() - 1'700'000'000);
  return result;
}

// A store on a temporary data folder, with a second connection to the same file for looking at and
// tampering with the rows directly.
class PersistentStoreTest : public ::testing::Test {
 protected:
  // If the folder could not be made, the fatal assertion ends setup before a store exists and the
  // test body is skipped.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    store = PersistentStore::make(filePath());
  }
  // Both connections must be gone before dir deletes the folder. The inspection connection may
  // only be removed when no query uses it, which holds because the helpers keep their queries
  // local.
  void TearDown() override {
    store.reset();
    QSqlDatabase::removeDatabase("inspection");
  }

  // The Zorvane folder does not exist in a fresh temporary folder, so opening the store also has
  // to create it.
  QString filePath() const { return dir.path() + "/Zorvane/Zorvane.store"; }

  // Qt keeps the connection by name, so it is opened on first use and shared by later calls. After
  // removeDatabase the next call opens the file anew.
  QSqlDatabase inspection() {
    if (!QSqlDatabase::contains("inspection")) {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "inspection");
      db.setDatabaseName(filePath());
      EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    return QSqlDatabase::database("inspection");
  }

  // The assertion returns from this helper only. The calling test is marked as failed but goes on
  // with its next line.
  void sql(const QString& statement) {
    QSqlQuery q(inspection());
    ASSERT_TRUE(q.exec(statement)) << q.lastError().text().toStdString() << " in " << statement.toStdString();
  }

  // Gives the first column of the first row. A statement that fails or finds no row records a
  // failure and yields an invalid value.
  QVariant scalar(const QString& statement) {
    QSqlQuery q(inspection());
    EXPECT_TRUE(q.exec(statement) && q.next()) << q.lastError().text().toStdString();
    return q.value(0);
  }

  // The explicit reset closes the old store first. Assigning directly would open the new one while
  // the old one still held the file.
  void reopen() {
    store.reset();
    store = PersistentStore::make(filePath());
  }

  // Declared before the store, so it is destroyed after it.
  QTemporaryDir dir;
  std::unique_ptr<PersistentStore> store;
};

TEST_F(PersistentStoreTest, KeepsEverythingAcrossReopening) {
  // Fills the optional fields and moves transport and autoConnect away from the builder's values,
  // so a column that is lost or mixed up breaks the comparison.
  KnownDevice full = device("usb:1");
  full.alias = "Desk";
  full.vendorID = 0x046D;
  full.productID = 0xB020;
  full.transport = TransportKind::bluetoothLE;
  full.driverIdentifier = "logitech.mx-vertical";
  full.bluetoothAddress = "AA:BB:CC:DD:EE:FF";
  // The extra 250 ms would be lost if times were kept in whole seconds.
  full.lastConnected = at(5).addMSecs(250);
  full.autoConnect = false;
  // The reverse of sample(): a coarse level and no percentage. The missing percentage must come
  // back unset, not as 0.
  const BatterySample withLevel{.deviceID = DeviceID("usb:1"),
                                .timestamp = at(7),
                                .level = Level::low,
                                .charging = Charging::charging,
                                .fromVendorProtocol = false};
  DeviceSettingsSnapshot snapshot;
  snapshot.dpi = 1600;
  const DeviceProfile stored = profile("Work", 3, {{DeviceID("usb:1"), snapshot}});

  await(store->upsert(full, {}));
  await(store->append(withLevel, {}));
  await(store->save(stored, {}));
  reopen();

  EXPECT_EQ(await(store->knownDevices({})), std::vector<KnownDevice>{full});
  EXPECT_EQ(await(store->batteryHistory(DeviceID("usb:1"), at(0), {})),
            std::vector<BatterySample>{withLevel});
  EXPECT_EQ(await(store->profiles({})), std::vector<DeviceProfile>{stored});
}

TEST_F(PersistentStoreTest, EmptyStoreReadsEmpty) {
  EXPECT_TRUE(await(store->knownDevices({})).empty());
  EXPECT_TRUE(await(store->profiles({})).empty());
  EXPECT_TRUE(await(store->batteryHistory(DeviceID("usb:1"), at(0), {})).empty());
  // Deleting something that was never stored counts as done, not as an error.
  EXPECT_NO_THROW(await(store->forget(DeviceID("usb:9"), {})));
  EXPECT_NO_THROW(await(store->remove(QUuid::createUuid(), {})));
}

TEST_F(PersistentStoreTest, UpsertReplacesAllButIdAndFirstSeen) {
  await(store->upsert(device("usb:1", 0), {}));
  KnownDevice changed = device("usb:1", 100);
  changed.name = "Renamed";
  changed.alias = "Mine";
  changed.autoConnect = false;
  await(store->upsert(changed, {}));

  // Of the two dates only lastSeen moves on to at(100), while firstSeen stays at at(0) from the
  // first upsert.
  KnownDevice expected = changed;
  expected.firstSeen = at(0);
  EXPECT_EQ(await(store->knownDevices({})), std::vector<KnownDevice>{expected});
}

TEST_F(PersistentStoreTest, ForgetRemovesTheDeviceAndOnlyItsSamples) {
  await(store->upsert(device("usb:1"), {}));
  await(store->upsert(device("usb:2"), {}));
  await(store->append(sample("usb:1", 1), {}));
  await(store->append(sample("usb:2", 1), {}));
  // No device with this id was upserted, so appending must not depend on a device record.
  await(store->append(sample("orphan", 1), {}));

  await(store->forget(DeviceID("usb:1"), {}));
  await(store->forget(DeviceID("orphan"), {}));  // samples without a device record go too

  EXPECT_EQ(await(store->knownDevices({})), std::vector<KnownDevice>{device("usb:2")});
  EXPECT_TRUE(await(store->batteryHistory(DeviceID("usb:1"), at(0), {})).empty());
  EXPECT_TRUE(await(store->batteryHistory(DeviceID("orphan"), at(0), {})).empty());
  EXPECT_EQ(times(await(store->batteryHistory(DeviceID("usb:2"), at(0), {}))), std::vector<qint64>{1});
}

TEST_F(PersistentStoreTest, HistoryIsOneDevicesSamplesFromSinceInTimeOrder) {
  // Appended out of order, so that insertion order cannot pass for time order.
  for (qint64 t : {30, 10, 20, 40}) await(store->append(sample("usb:1", t), {}));
  // Its time of 25 lies inside the range read below, so it would show up if the device were
  // ignored.
  await(store->append(sample("usb:2", 25), {}));
  // Equal timestamps come back in the order they were appended.
  await(store->append(sample("usb:1", 20, 7), {}));

  // The start is inclusive: 20 is returned and 10 is not.
  const auto history = await(store->batteryHistory(DeviceID("usb:1"), at(20), {}));
  EXPECT_EQ(times(history), (std::vector<qint64>{20, 20, 30, 40}));
  // The first sample at 20 carries the default 50, so finding 7 in second place proves the order
  // among equal times.
  EXPECT_EQ(history[1].percent, 7);
  EXPECT_TRUE(await(store->batteryHistory(DeviceID("usb:1"), at(41), {})).empty());
}

TEST_F(PersistentStoreTest, PruneRemovesOlderSamplesOfEveryDeviceAndKeepsTheBoundary) {
  for (qint64 t : {10, 20, 30}) {
    await(store->append(sample("usb:1", t), {}));
    await(store->append(sample("usb:2", t), {}));
  }
  // The cutoff is exclusive: 10 is deleted, 20 stays. No device is passed, so one call covers
  // both.
  await(store->pruneBatteryHistory(at(20), {}));
  EXPECT_EQ(times(await(store->batteryHistory(DeviceID("usb:1"), at(0), {}))), (std::vector<qint64>{20, 30}));
  EXPECT_EQ(times(await(store->batteryHistory(DeviceID("usb:2"), at(0), {}))), (std::vector<qint64>{20, 30}));
}

TEST_F(PersistentStoreTest, ProfilesReplaceInPlaceKeepCreationAndSortByIt) {
  DeviceProfile later = profile("Later", 50);
  const DeviceProfile earlier = profile("Earlier", 10);
  // The newer profile is saved first, so the order read back must come from createdAt.
  await(store->save(later, {}));
  await(store->save(earlier, {}));

  DeviceSettingsSnapshot snapshot;
  snapshot.speakToChat = true;
  // The copy keeps the id, which is what makes the later save replace the stored profile instead
  // of adding one.
  DeviceProfile edited = later;
  edited.name = "Edited";
  edited.symbolName = "moon";
  edited.settings = {{DeviceID("bt:1"), snapshot}};
  edited.applyOnConnect = true;
  edited.createdAt = at(1);  // a creation date passed in does not replace the stored one
  edited.updatedAt = at(60);
  await(store->save(edited, {}));

  // The order checks the kept date too: with at(1) the edited profile would come before Earlier at
  // 10, with at(50) it comes after.
  DeviceProfile expected = edited;
  expected.createdAt = at(50);
  EXPECT_EQ(await(store->profiles({})), (std::vector<DeviceProfile>{earlier, expected}));

  await(store->remove(earlier.id, {}));
  EXPECT_EQ(await(store->profiles({})), std::vector<DeviceProfile>{expected});
}

TEST_F(PersistentStoreTest, EmptySettingsAreStoredAsAnEmptyJsonArray) {
  const DeviceProfile empty = profile("Empty", 1);
  await(store->save(empty, {}));
  // Looks at the raw column, because a round trip alone would also pass with another encoding of
  // no settings.
  EXPECT_EQ(scalar("SELECT settings_data FROM profiles").toByteArray(), QByteArray("[]"));
  EXPECT_EQ(await(store->profiles({})), std::vector<DeviceProfile>{empty});
}

TEST_F(PersistentStoreTest, StoredValuesNoRecordWritesReadBackTolerantly) {
  // The text is pasted into the INSERT as four column values; the other members are what reading
  // that row must give.
  struct Case {
    const char* columns;  // vendor_id, product_id, transport, device_class
    std::optional<std::uint16_t> vendorID, productID;
    TransportKind transport;
    DeviceClass deviceClass;
  };
  // Ids outside 0 to 65535 read as unset, so -1 and 65536 vanish while 0 and 65535 are kept. Names
  // are matched with case, so 'USB' is unknown although 'usb' is not.
  const Case devices[] = {
      {"-1, 65536, 'usb', 'mouse'", std::nullopt, std::nullopt, TransportKind::usb, DeviceClass::mouse},
      {"0, 65535, 'serial', 'toaster'", 0, 65535, TransportKind::unknown, DeviceClass::other},
      {"NULL, NULL, 'USB', ''", std::nullopt, std::nullopt, TransportKind::unknown, DeviceClass::other},
  };
  int n = 0;
  for (const auto& c : devices) {
    // Rows get the ids d1, d2 and d3 in table order.
    sql(QStringLiteral("INSERT INTO known_devices (id, name, vendor_id, product_id, transport, device_class, "
                       "first_seen, "
                       "last_seen, auto_connect) VALUES ('d%1', 'x', %2, 0, 0, 1)")
            .arg(++n)
            .arg(c.columns));
  }
  auto known = await(store->knownDevices({}));
  // Sorting by id restores the table order, so the check does not rely on the order in which
  // devices are returned.
  std::sort(known.begin(), known.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  ASSERT_EQ(known.size(), std::size(devices));
  for (size_t i = 0; i < known.size(); ++i) {
    SCOPED_TRACE(devices[i].columns);
    EXPECT_EQ(known[i].vendorID, devices[i].vendorID);
    EXPECT_EQ(known[i].productID, devices[i].productID);
    EXPECT_EQ(known[i].transport, devices[i].transport);
    EXPECT_EQ(known[i].deviceClass, devices[i].deviceClass);
  }

  struct SampleCase {
    const char* columns;  // percent, level, charging
    std::optional<std::int64_t> percent;
    std::optional<Level> level;
    Charging charging;
  };
  // Percentages are clamped, 150 to 100 and -5 to 0, but NULL stays unset. An unrecognised level
  // becomes unset, an unrecognised charging state becomes unknown.
  const SampleCase samples[] = {
      {"150, 'full', 'charging'", 100, Level::full, Charging::charging},
      {"-5, 'empty', 'plugged'", 0, std::nullopt, Charging::unknown},
      {"NULL, NULL, 'error'", std::nullopt, std::nullopt, Charging::error},
  };
  int t = 0;
  for (const auto& c : samples) {
    // The column holds milliseconds. Rising times of 1, 2 and 3 seconds make the history come back
    // in table order without sorting.
    sql(QStringLiteral("INSERT INTO battery_samples (device_id, timestamp, percent, level, charging, "
                       "from_vendor_protocol) "
                       "VALUES ('d', %1, %2, 0)")
            .arg(at(++t).toMSecsSinceEpoch())
            .arg(c.columns));
  }
  const auto history = await(store->batteryHistory(DeviceID("d"), at(0), {}));
  ASSERT_EQ(history.size(), std::size(samples));
  for (size_t i = 0; i < history.size(); ++i) {
    SCOPED_TRACE(samples[i].columns);
    EXPECT_EQ(history[i].percent, samples[i].percent);
    EXPECT_EQ(history[i].level, samples[i].level);
    EXPECT_EQ(history[i].charging, samples[i].charging);
  }
}

TEST_F(PersistentStoreTest, DamagedProfileIsSkippedAndLeftStored) {
  const DeviceProfile first = profile("First", 1);
  const DeviceProfile damaged = profile("Damaged", 2);
  const DeviceProfile third = profile("Third", 3);
  for (const auto& p : {first, damaged, third}) await(store->save(p, {}));
  // The text is valid JSON, but an object where the store expects an array.
  sql(QStringLiteral("UPDATE profiles SET settings_data = '{\"not\": \"an array\"}' WHERE name = 'Damaged'"));

  // Static because a message handler is a plain function pointer, so the lambda cannot capture.
  // The lock is there because the handler runs on whichever thread logs.
  static std::mutex mutex;
  static QStringList warnings;
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        std::lock_guard lock(mutex);
        if (type == QtWarningMsg) warnings << text;
      });
  EXPECT_EQ(await(store->profiles({})), (std::vector<DeviceProfile>{first, third}));
  qInstallMessageHandler(previous);
  {
    std::lock_guard lock(mutex);
    // One damaged row gives one warning, and the warning names the profile by its id.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(damaged.id.toString(QUuid::WithoutBraces))) << warnings[0].toStdString();
  }
  // Counted in SQL, since the store's own reading leaves the damaged row out.
  EXPECT_EQ(scalar("SELECT count(*) FROM profiles").toInt(), 3);
  // Saving it again mends it.
  await(store->save(damaged, {}));
  EXPECT_EQ(await(store->profiles({})), (std::vector<DeviceProfile>{first, damaged, third}));
}

TEST_F(PersistentStoreTest, FailedOperationLeavesNothingForALaterSaveToCommit) {
  await(store->upsert(device("usb:1"), {}));
  await(store->append(sample("usb:1", 1), {}));
  // The second half of forget fails after the device row is already deleted.
  sql("CREATE TRIGGER refuse BEFORE DELETE ON battery_samples BEGIN SELECT RAISE(ABORT, 'refused'); END");

  EXPECT_THROW(await(store->forget(DeviceID("usb:1"), {})), StoreError);
  // If the failed forget had left its device deletion pending, this commit would make it
  // permanent.
  await(store->upsert(device("usb:2"), {}));  // an unrelated change that commits
  reopen();

  // Two devices mean that usb:1 was restored by a rollback and usb:2 was committed.
  EXPECT_EQ(await(store->knownDevices({})).size(), 2u);
  EXPECT_EQ(await(store->batteryHistory(DeviceID("usb:1"), at(0), {})).size(), 1u);
}

TEST_F(PersistentStoreTest, OperationsRunInCallOrder) {
  // Neither write is awaited before the next call is made, yet the reads below must already see
  // both.
  test::Started<void> first(store->upsert(device("usb:1"), {}));
  test::Started<void> second(store->append(sample("usb:1", 1), {}));
  const auto devices = await(store->knownDevices({}));
  const auto history = await(store->batteryHistory(DeviceID("usb:1"), at(0), {}));
  EXPECT_TRUE(first.done() && second.done());
  EXPECT_EQ(devices.size(), 1u);
  EXPECT_EQ(history.size(), 1u);
}

TEST_F(PersistentStoreTest, StoppedCallerIsRefusedBeforeAnythingRuns) {
  std::stop_source stop;
  stop.request_stop();
  EXPECT_THROW(await(store->upsert(device("usb:1"), stop.get_token())), CancellationError);
  // The refused upsert must leave no row behind.
  EXPECT_TRUE(await(store->knownDevices({})).empty());
}

TEST_F(PersistentStoreTest, OpeningFailsForAFileThatIsNoStoreOfThisSchema) {
  store.reset();
  // SQLite keeps this number in the file for the application's use. The store does not accept a
  // file marked 2.
  sql("PRAGMA user_version = 2");
  // Closes the file again before the store tries it and before it is deleted below.
  QSqlDatabase::removeDatabase("inspection");
  EXPECT_THROW(PersistentStore::make(filePath()), StoreError);

  QFile::remove(filePath());
  QFile garbage(filePath());
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  // These bytes carry no SQLite header. SQLite reads the header only on first access, so opening
  // the store has to touch the content to notice.
  garbage.write(QByteArray(4096, 'x'));
  garbage.close();
  EXPECT_THROW(PersistentStore::make(filePath()), StoreError);
}

TEST_F(PersistentStoreTest, OpeningFailsWhenTheFolderCannotBeMade) {
  // A plain file stands where a parent folder is needed, so nothing can be created below it.
  QFile blocker(dir.path() + "/file");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_THROW(PersistentStore::make(dir.path() + "/file/Zorvane/Zorvane.store"), StoreError);
}

TEST(PersistentStoreLocation, IsTheStoreFileInTheDataFolder) {
  Locations locations;
  locations.data = "/data/Zorvane";
  // The file sits directly in the data folder, with no further Zorvane level added.
  EXPECT_EQ(PersistentStore::storeFilePath(locations), "/data/Zorvane/Zorvane.store");
}

TEST(PersistentStoreInMemory, WorksWithoutAFile) {
  {
    auto store = PersistentStore::makeInMemory();
    await(store->upsert(device("usb:1"), {}));
    EXPECT_EQ(await(store->knownDevices({})).size(), 1u);
  }
  // A second in-memory store starts empty, so nothing is shared with the one destroyed above.
  EXPECT_TRUE(await(PersistentStore::makeInMemory()->knownDevices({})).empty());
}

}  // namespace
}  // namespace zor
