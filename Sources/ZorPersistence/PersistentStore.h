#pragma once

// Known devices, battery history and profiles kept across launches in one SQLite file. The
// connection belongs to a worker thread of its own; callers await each operation, which runs there
// in one transaction, one at a time, in the order the calls were made.

#include <QString>
#include <QThread>
#include <QUuid>
#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

#include "ZorCore/Persistence/DeviceRepository.h"
#include "ZorCore/Persistence/ProfileRepository.h"
#include "ZorCore/Support/Locations.h"
#include "ZorCore/Support/Task.h"
#include "ZorPersistence/StoreError.h"

class QSqlDatabase;

namespace zor {

class PersistentStore final : public DeviceRepository, public ProfileRepository {
 public:
  // Opens (creating it and its folder when missing) the store file at `filePath`. Throws StoreError
  // when the folder cannot be made or the file cannot be opened as a store.
  static std::unique_ptr<PersistentStore> make(const QString& filePath);
  // A store that lives only in memory and touches no file.
  static std::unique_ptr<PersistentStore> makeInMemory();
  // "Zorvane.store" in the data folder.
  static QString storeFilePath(const Locations& locations);

  // Waits for the operations already called to finish, then closes the connection.
  ~PersistentStore() override;
  PersistentStore(const PersistentStore&) = delete;
  PersistentStore& operator=(const PersistentStore&) = delete;

  Task<std::vector<KnownDevice>> knownDevices(std::stop_token token) override;
  Task<void> upsert(KnownDevice device, std::stop_token token) override;
  Task<void> forget(DeviceID id, std::stop_token token) override;
  Task<void> append(BatterySample sample, std::stop_token token) override;
  Task<std::vector<BatterySample>> batteryHistory(DeviceID id, QDateTime since,
                                                  std::stop_token token) override;
  Task<void> pruneBatteryHistory(QDateTime before, std::stop_token token) override;

  Task<std::vector<DeviceProfile>> profiles(std::stop_token token) override;
  Task<void> save(DeviceProfile profile, std::stop_token token) override;
  Task<void> remove(QUuid id, std::stop_token token) override;

 private:
  class Worker;

  explicit PersistentStore(const QString& databaseName);

  // Runs work on the worker thread inside one transaction: committed when work returns, rolled
  // back when it (or the commit) throws, and the error passed to the caller.
  template <typename T>
  Task<T> run(std::function<T(QSqlDatabase&)> work, std::stop_token token);

  QThread thread_;
  std::unique_ptr<Worker> worker_;
};

}  // namespace zor
