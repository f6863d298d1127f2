/*
 * Runs each storage operation as one transaction on a thread of its own and gives the result to
 * the awaiting caller. A public method wraps its SQL in a lambda and passes it to run(), which
 * queues it for the worker; perform() then begins the transaction, calls the lambda, commits and
 * resumes the caller with the value or the exception. Operations execute one at a time in the
 * order they were queued. The constructor waits until the database is open and its schema is in
 * place, and the destructor waits until the connection is closed.
 */
#include "ZorPersistence/PersistentStore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <exception>
#include <filesystem>
#include <system_error>

#include "ZorCore/Support/Coding.h"
#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/Log.h"
#include "ZorPersistence/Entities.h"

namespace zor {

namespace {

// Thrown inside an operation, this leads to the rollback in perform() and reaches the caller as a
// StoreError.
[[noreturn]] void fail(const QSqlError& error) {
  throw StoreError(error.text());
}

// Prepares with bound values only; outside text never becomes part of a statement.
QSqlQuery prepared(QSqlDatabase& db, const QString& sql) {
  QSqlQuery query(db);
  // SQLite compiles the statement here, so a missing table or column already fails at this point,
  // before values are bound.
  if (!query.prepare(sql)) fail(query.lastError());
  return query;
}

void exec(QSqlQuery& query) {
  if (!query.exec()) fail(query.lastError());
}

void exec(QSqlDatabase& db, const QString& sql) {
  QSqlQuery query = prepared(db, sql);
  exec(query);
}

// SQLite reports user_version 0 for a new file, so 0 means the tables have yet to be made and the
// current version means there is nothing to do.
void createSchemaIfNew(QSqlDatabase& db) {
  QSqlQuery version = prepared(db, QStringLiteral("PRAGMA user_version"));
  exec(version);
  const int found = version.next() ? version.value(0).toInt() : 0;
  // Ends the read before the transaction below starts.
  version.finish();
  if (found == entity::schemaVersion) return;
  if (found != 0) {
    // Written by another version of the schema; left untouched rather than guessed at.
    throw StoreError(QStringLiteral("The store has schema version %1, expected %2.")
                         .arg(found)
                         .arg(entity::schemaVersion));
  }
  if (!db.transaction()) fail(db.lastError());
  try {
    for (const QString& statement : entity::schemaStatements()) exec(db, statement);
    exec(db, QStringLiteral("PRAGMA user_version = %1").arg(entity::schemaVersion));
    if (!db.commit()) fail(db.lastError());
  } catch (...) {
    db.rollback();
    throw;
  }
}

}  // namespace

// Owns the connection; lives on the store's thread, and every use of the connection happens there.
class PersistentStore::Worker final : public QObject {
 public:
  // Runs on the creating thread and so only keeps the name; the connection is made in open(), on
  // the thread that will use it.
  explicit Worker(QString connectionName) : connectionName_(std::move(connectionName)) {}

  void open(const QString& databaseName) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(databaseName);
    if (!db.open()) fail(db.lastError());
    createSchemaIfNew(db);
  }

  // Also works after a failed open(), when the connection is registered but not open.
  void close() {
    {
      // The inner scope ends this handle before removeDatabase, which requires that no handle to
      // the connection is left. The `false` stops the lookup from opening the database.
      QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
      if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
  }

  // Resumes the caller only after the commit, so a reported success is already in the database. A
  // failed commit takes the same way as a failed statement: rollback, then the exception.
  template <typename T>
  void perform(const std::function<T(QSqlDatabase&)>& work, Continuation<T>& done) {
    try {
      QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
      if (!db.isOpen()) throw StoreError(QStringLiteral("The store is closed."));
      if (!db.transaction()) fail(db.lastError());
      try {
        // A void result cannot be held in a variable, hence the two branches.
        if constexpr (std::is_void_v<T>) {
          work(db);
          if (!db.commit()) fail(db.lastError());
          done.resume();
        } else {
          T result = work(db);
          if (!db.commit()) fail(db.lastError());
          done.resume(std::move(result));
        }
      } catch (...) {
        // Nothing of a failed operation may reach the file, now or with a later commit.
        db.rollback();
        // On to the outer handler, which also receives failures from before the transaction began,
        // where there is nothing to roll back.
        throw;
      }
    } catch (...) {
      // The exception goes to the awaiting coroutine; it must not escape into the thread's event
      // loop.
      done.resumeThrowing(std::current_exception());
    }
  }

 private:
  // The connection is looked up by name at each use. A handle kept as a member would still be
  // alive when close() removes the connection.
  QString connectionName_;
};

QString PersistentStore::storeFilePath(const Locations& locations) {
  return locations.data + QStringLiteral("/Zorvane.store");
}

std::unique_ptr<PersistentStore> PersistentStore::make(const QString& filePath) {
  const std::filesystem::path folder = std::filesystem::path(filePath.toStdString()).parent_path();
  std::error_code error;
  // Creates missing parents too, and an existing folder is no error. With the error code, a
  // failure becomes a StoreError naming the folder instead of a filesystem exception.
  std::filesystem::create_directories(folder, error);
  if (error) {
    throw StoreError(QStringLiteral("%1: %2").arg(QString::fromStdString(folder.string()),
                                                  QString::fromStdString(error.message())));
  }
  return std::unique_ptr<PersistentStore>(new PersistentStore(filePath));
}

std::unique_ptr<PersistentStore> PersistentStore::makeInMemory() {
  // SQLite's name for a database in memory: each store gets its own, and it is gone when the
  // connection closes.
  return std::unique_ptr<PersistentStore>(new PersistentStore(QStringLiteral(":memory:")));
}

PersistentStore::PersistentStore(const QString& databaseName) {
  // Qt's connection names are shared by the whole process, so each store needs its own: the first
  // gets the suffix 1, the next 2. The counter is atomic because stores may be made on different
  // threads.
  static std::atomic<int> counter{0};
  worker_ = std::make_unique<Worker>(QStringLiteral("app.zorvane.persistence.%1").arg(++counter));
  thread_.setObjectName(QStringLiteral("app.zorvane.persistence"));
  worker_->moveToThread(&thread_);
  thread_.start();
  std::exception_ptr error;
  Worker* worker = worker_.get();
  // Blocking, so the lambda may refer to this function's locals, and the constructor returns only
  // once the database is ready.
  QMetaObject::invokeMethod(
      worker,
      [worker, &databaseName, &error] {
        try {
          worker->open(databaseName);
        } catch (...) {
          // Carried across as a pointer and rethrown on the caller's thread. The close() that
          // follows removes the connection name the failed open left behind.
          error = std::current_exception();
          worker->close();
        }
      },
      Qt::BlockingQueuedConnection);
  if (error) {
    // The destructor does not run when the constructor throws, and a QThread must not be destroyed
    // while running, so the thread is ended here first.
    thread_.quit();
    thread_.wait();
    std::rethrow_exception(error);
  }
}

PersistentStore::~PersistentStore() {
  // Queued after every operation already called, so those finish first.
  Worker* worker = worker_.get();
  // The connection has to be closed on its own thread. Because this call blocks, the store must
  // not be destroyed from that thread; it would wait for itself.
  QMetaObject::invokeMethod(
      worker, [worker] { worker->close(); }, Qt::BlockingQueuedConnection);
  thread_.quit();
  // After this no code runs on the thread, so the worker can be destroyed from here.
  thread_.wait();
}

// The public methods are plain functions that return this task, so the lambda must own what it
// uses: it runs after they have returned. That is why they capture their arguments by value.
template <typename T>
Task<T> PersistentStore::run(std::function<T(QSqlDatabase&)> work, std::stop_token token) {
  // The single point where a stop request is looked at, before anything is queued.
  if (token.stop_requested()) throw CancellationError();
  // Once queued, the operation runs to its end even when the caller stops: its effect is then
  // reported rather than guessed at.
  Worker* worker = worker_.get();
  auto start = [worker, work = std::move(work)](Continuation<T> done) {
    // Queued even if called from the store's own thread, which keeps operations in call order and
    // never nests one transaction in another.
    QMetaObject::invokeMethod(
        worker, [worker, work, done]() mutable { worker->perform(work, done); }, Qt::QueuedConnection);
  };
  if constexpr (std::is_void_v<T>) {
    co_await suspend<void>(std::move(start));
  } else {
    co_return co_await suspend<T>(std::move(start));
  }
}

// --- known devices and battery history ---

Task<std::vector<KnownDevice>> PersistentStore::knownDevices(std::stop_token token) {
  return run<std::vector<KnownDevice>>(
      [](QSqlDatabase& db) {
        // The text filled into the statement is a constant of the program, and its order is the
        // one read() relies on. No ORDER BY: callers get no promise about the order of devices.
        QSqlQuery q =
            prepared(db, QStringLiteral("SELECT %1 FROM known_devices").arg(entity::knownDevice::columns));
        exec(q);
        std::vector<KnownDevice> result;
        while (q.next()) result.push_back(entity::knownDevice::read(q));
        return result;
      },
      std::move(token));
}

Task<void> PersistentStore::upsert(KnownDevice device, std::stop_token token) {
  return run<void>(
      [device = std::move(device)](QSqlDatabase& db) {
        // The id and the first-seen date stay those of the first upsert.
        QSqlQuery update = prepared(
            db,
            QStringLiteral(
                "UPDATE known_devices SET name = ?, alias = ?, vendor_id = ?, product_id = ?, transport = ?, "
                "device_class = ?, driver_identifier = ?, bluetooth_address = ?, last_seen = ?, "
                "last_connected = ?, "
                "auto_connect = ? WHERE id = ?"));
        entity::knownDevice::bindUpdatable(update, device);
        // Bound last, for the WHERE clause behind the eleven updated columns.
        update.addBindValue(device.id.rawValue());
        exec(update);
        // Zero means no row has this id. SQLite counts matched rows even when their values stay
        // the same, so saving an unchanged device does not go on to the insert and break the
        // UNIQUE rule.
        if (update.numRowsAffected() > 0) return;
        QSqlQuery insert = prepared(
            db,
            QStringLiteral("INSERT INTO known_devices (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(entity::knownDevice::columns));
        insert.addBindValue(device.id.rawValue());
        insert.addBindValue(entity::date(device.firstSeen));
        entity::knownDevice::bindUpdatable(insert, device);
        exec(insert);
      },
      std::move(token));
}

// Both deletes share one transaction, so a failure of the second also brings the device back. An
// unknown id deletes nothing and is no error.
Task<void> PersistentStore::forget(DeviceID id, std::stop_token token) {
  return run<void>(
      [id = std::move(id)](QSqlDatabase& db) {
        QSqlQuery devices = prepared(db, QStringLiteral("DELETE FROM known_devices WHERE id = ?"));
        devices.addBindValue(id.rawValue());
        exec(devices);
        QSqlQuery samples = prepared(db, QStringLiteral("DELETE FROM battery_samples WHERE device_id = ?"));
        samples.addBindValue(id.rawValue());
        exec(samples);
      },
      std::move(token));
}

// Does not ask whether the device is known, and a repeated sample is stored as a further row.
Task<void> PersistentStore::append(BatterySample sample, std::stop_token token) {
  return run<void>(
      [sample = std::move(sample)](QSqlDatabase& db) {
        QSqlQuery insert =
            prepared(db, QStringLiteral("INSERT INTO battery_samples (%1) VALUES (?, ?, ?, ?, ?, ?)")
                             .arg(entity::batterySample::columns));
        entity::batterySample::bind(insert, sample);
        exec(insert);
      },
      std::move(token));
}

Task<std::vector<BatterySample>> PersistentStore::batteryHistory(DeviceID id, QDateTime since,
                                                                 std::stop_token token) {
  return run<std::vector<BatterySample>>(
      [id = std::move(id), since = std::move(since)](QSqlDatabase& db) {
        // Equal timestamps keep the order they were appended in.
        QSqlQuery q = prepared(
            db, QStringLiteral("SELECT %1 FROM battery_samples WHERE device_id = ? AND timestamp >= ? "
                               "ORDER BY timestamp, pk")
                    .arg(entity::batterySample::columns));
        q.addBindValue(id.rawValue());
        // The bound is inclusive: with 1000, a sample at 1000 is returned and one at 999 is not.
        // An invalid date binds NULL, which no timestamp compares with, so the result is empty.
        q.addBindValue(entity::date(since));
        exec(q);
        std::vector<BatterySample> result;
        while (q.next()) result.push_back(entity::batterySample::read(q));
        return result;
      },
      std::move(token));
}

// Applies to all devices. The limit is exclusive, so a sample exactly at `before` stays, and a
// history asked for since the same date loses nothing.
Task<void> PersistentStore::pruneBatteryHistory(QDateTime before, std::stop_token token) {
  return run<void>(
      [before = std::move(before)](QSqlDatabase& db) {
        QSqlQuery q = prepared(db, QStringLiteral("DELETE FROM battery_samples WHERE timestamp < ?"));
        q.addBindValue(entity::date(before));
        exec(q);
      },
      std::move(token));
}

// --- profiles ---

Task<std::vector<DeviceProfile>> PersistentStore::profiles(std::stop_token token) {
  return run<std::vector<DeviceProfile>>(
      [](QSqlDatabase& db) {
        // Oldest first; pk decides between equal creation dates.
        QSqlQuery q = prepared(
            db,
            QStringLiteral("SELECT %1 FROM profiles ORDER BY created_at, pk").arg(entity::profile::columns));
        exec(q);
        std::vector<DeviceProfile> result;
        while (q.next()) {
          // The handler sits inside the loop so reading goes on with the next row. It covers
          // decoding errors alone; a failed query still fails the whole call.
          try {
            result.push_back(entity::profile::read(q));
          } catch (const DecodingError& e) {
            // One damaged row must not hide every other profile; it stays stored as it is.
            qCWarning(Log::persistence()).noquote()
                << "Skipped a stored profile that could not be read:"
                << Log::pub(QUuid::fromRfc4122(q.value(0).toByteArray()).toString(QUuid::WithoutBraces))
                << Log::pub(e.message());
          }
        }
        return result;
      },
      std::move(token));
}

Task<void> PersistentStore::save(DeviceProfile profile, std::stop_token token) {
  return run<void>(
      [profile = std::move(profile)](QSqlDatabase& db) {
        // The id and the creation date stay those of the first save.
        QSqlQuery update =
            prepared(db, QStringLiteral("UPDATE profiles SET name = ?, symbol_name = ?, settings_data = ?, "
                                        "apply_on_connect = ?, updated_at = ? WHERE id = ?"));
        // Settings that cannot be encoded throw here, before the statement runs, and the stored
        // profile stays as it was.
        entity::profile::bindUpdatable(update, profile);
        update.addBindValue(entity::uuid(profile.id));
        exec(update);
        // As in upsert, a matched row counts even if nothing changed, so only a new id reaches the
        // insert.
        if (update.numRowsAffected() > 0) return;
        QSqlQuery insert =
            prepared(db, QStringLiteral("INSERT INTO profiles (%1) VALUES (?, ?, ?, ?, ?, ?, ?)")
                             .arg(entity::profile::columns));
        // The id and created_at lead the column list, so they are bound before the five shared
        // values.
        insert.addBindValue(entity::uuid(profile.id));
        insert.addBindValue(entity::date(profile.createdAt));
        entity::profile::bindUpdatable(insert, profile);
        exec(insert);
      },
      std::move(token));
}

// Removing an id that is not stored succeeds without changing anything.
Task<void> PersistentStore::remove(QUuid id, std::stop_token token) {
  return run<void>(
      [id](QSqlDatabase& db) {
        QSqlQuery q = prepared(db, QStringLiteral("DELETE FROM profiles WHERE id = ?"));
        q.addBindValue(entity::uuid(id));
        exec(q);
      },
      std::move(token));
}

}  // namespace zor
