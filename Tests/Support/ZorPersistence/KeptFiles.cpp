/*
 * Writes one known device to a store and one setting to a settings file in a temporary directory,
 * keeps a copy of the settings file's bytes, and later checks that both survive being closed and
 * reopened. The constructor leaves both open; expectIntact gives them up, so it can run once per
 * object.
 */
#include "Support/ZorPersistence/KeptFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTimeZone>

#include "Support/Async.h"
#include "ZorCore/Manager/ZorSettings.h"

namespace zor::test {

namespace {
const QString storeName = QStringLiteral("Zorvane.store");
}

KeptFiles::KeptFiles()
    : device_{.id = DeviceID("usb:046D:C52B:loc-01200000"),
              .name = "USB Receiver",
              .transport = TransportKind::usb,
              .firstSeen = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc()),
              .lastSeen = QDateTime::fromSecsSinceEpoch(1700000100, QTimeZone::utc())} {
  store_ = PersistentStore::make(dir_.filePath(storeName));
  defaults_ = std::make_unique<FileDefaults>(FileDefaults::standardSuite, dir_.path());
  test::await(store_->upsert(device_, {}));
  ZorSettings settings(*defaults_);
  settings.setNotificationsEnabled(true);
  QFile file(defaults_->filePath());
  if (file.open(QIODevice::ReadOnly)) settingsBytes_ = file.readAll();
}

void KeptFiles::expectIntact() {
  store_.reset();
  // The path is read before the object that knows it goes away.
  const QString settingsPath = defaults_->filePath();
  defaults_.reset();
  auto reopened = PersistentStore::make(dir_.filePath(storeName));
  EXPECT_EQ(test::await(reopened->knownDevices({})), std::vector<KnownDevice>{device_});
  QFile file(settingsPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // An empty copy would mean the constructor read nothing, which would make the comparison below
  // meaningless.
  EXPECT_FALSE(settingsBytes_.isEmpty());
  EXPECT_EQ(file.readAll(), settingsBytes_);
  FileDefaults again(FileDefaults::standardSuite, dir_.path());
  EXPECT_TRUE(ZorSettings(again).notificationsEnabled());
}

}  // namespace zor::test
