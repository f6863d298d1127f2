#pragma once

// The user's store and settings file, open while a test takes a peer away; reopened afterwards
// they must hold what was written before.
//
//   test::KeptFiles kept;     // a known device in the store, a setting in the settings file
//   ...                       // the peer goes away
//   kept.expectIntact();      // closes both, reopens them and compares

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>

#include "ZorCore/Persistence/KnownDevice.h"
#include "ZorCore/Support/Defaults.h"
#include "ZorPersistence/PersistentStore.h"

namespace zor::test {

class KeptFiles {
 public:
  KeptFiles();
  void expectIntact();

  FileDefaults& defaults() { return *defaults_; }

 private:
  QTemporaryDir dir_;
  KnownDevice device_;
  std::unique_ptr<PersistentStore> store_;
  std::unique_ptr<FileDefaults> defaults_;
  QByteArray settingsBytes_;
};

}  // namespace zor::test
