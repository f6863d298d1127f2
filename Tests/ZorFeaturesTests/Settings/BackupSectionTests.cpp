/*
 * Exports settings and profiles to a property list file and restores them, driving the section's
 * widgets over a model with in-memory defaults and a temporary folder. Scene stands in for the
 * file panels: both answer with its chosen path, and an empty one means the panel was cancelled.
 * An import either ends at once with a message or leaves a pending restore behind a question.
 * Nothing is written until that question is accepted, which Scene::replace() does before it waits
 * for the work to settle. The last test renders the failed and the restored state.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "Support/Async.h"
#include "Support/ZorFeatures/ModelHarness.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorCore/Manager/SettingsBackup.h"
#include "ZorFeatures/Settings/BackupSection.h"
#include "ZorFeatures/Shell/InterfaceLanguage.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Dict = PropertyListValue::Dictionary;
using List = PropertyListValue::List;

// Each call makes a new id, so two profiles from here count as different even under the same name.
// To get the same profile twice, copy one, as the restore test does.
DeviceProfile profile(const char* name, bool applyOnConnect = false) {
  const QDateTime created = QDateTime::fromString(u"2025-01-02T03:04:05Z"_s, Qt::ISODate);
  return DeviceProfile{.id = QUuid::createUuid(),
                       .name = QString::fromLatin1(name),
                       .symbolName = u"briefcase"_s,
                       .settings = {},
                       .applyOnConnect = applyOnConnect,
                       .createdAt = created,
                       .updatedAt = created};
}

// A backup file of these values and profiles, as another installation would export it.
QByteArray backupOf(Dict values, const std::vector<DeviceProfile>& profiles = {}) {
  const InMemoryDefaults defaults(std::move(values));
  return SettingsBackup::exportSettings(defaults, profiles, QDateTime::currentDateTimeUtc());
}

// The section over a model, with files chosen in a folder of its own.
struct Scene {
  // The order of the members matters: the section is built over h.model and its callbacks use
  // chosen and proposed. Being last, it is created after them and destroyed before them.
  test::ModelHarness h;
  QTemporaryDir folder;
  std::optional<QString> chosen;  // what the next panel answers
  std::vector<QString> proposed;
  // The first callback is the save panel, which is given a proposed file name; the second is the
  // open panel. Both capture this, so a Scene has to stay at its address.
  BackupSection section{h.model, BackupFiles{[this](QWidget*, const QString& name) {
                                               proposed.push_back(name);
                                               return chosen;
                                             },
                                             [this](QWidget*) { return chosen; }}};

  // An EXPECT is used because an ASSERT can't return from a function with a result. The file is
  // closed when it goes out of scope, so the bytes are on disk before the path is used.
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // The path stays chosen afterwards and would also answer a later export.
  void import(const QString& path) {
    chosen = path;
    section.chooseFile();
  }
  // Needs an open question, so import() comes first. The restore goes on after the click, which is
  // why the devices are settled before anything is checked.
  void replace() {
    ASSERT_NE(section.confirmation(), nullptr);
    section.replaceButton()->click();
    h.devices.settle();
  }
};

TEST(BackupSection, ExportReportsTheFileAndTheProfilesAndACancelChangesNothing) {
  Scene s;
  s.section.exportSettings();  // the panel was cancelled
  EXPECT_FALSE(s.section.message());
  ASSERT_EQ(s.proposed, std::vector<QString>{u"Zorvane settings.plist"_s});

  // A theme other than the initial one, so that finding "sand" in the file proves the current
  // value was exported.
  s.h.devices.settings.setTheme(ZorSettings::Theme::sand);
  s.chosen = s.folder.filePath(u"Zorvane settings.plist"_s);
  s.section.exportSettings();
  EXPECT_FALSE(s.section.failed());
  EXPECT_EQ(s.section.message(), u"Saved to Zorvane settings.plist. Profiles included: 0."_s);
  EXPECT_FALSE(s.section.messageView()->isHidden());
  EXPECT_EQ(s.section.messageView()->color(), Zor::secondary);
  QFile file(*s.chosen);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The file is read back with the same reader a restore uses, not compared byte by byte.
  EXPECT_EQ(SettingsBackup::read(file.readAll()).values.at(u"theme"_s), PropertyListValue("sand"));

  // A place that cannot be written: the reason in the danger colour.
  s.chosen = s.folder.filePath(u"missing/folder/x.plist"_s);
  // The parent folders don't exist, and the export doesn't create them, so writing fails.
  s.section.exportSettings();
  EXPECT_TRUE(s.section.failed());
  EXPECT_EQ(s.section.messageView()->color(), Zor::danger);
}

TEST(BackupSection, HostileFilesAreRefusedWithoutAQuestionOrAWrite) {
  const QString notABackup = u"This file is not a Zorvane settings backup."_s;
  struct Case {
    const char* name;
    QByteArray bytes;
    QString message;
  };
  // The cases go from bytes that are no property list to a well-formed backup. The oversized one
  // is 64 bytes over the limit. The newer one has the right format name but version 2, and gets a
  // message of its own. The last is a valid file whose values would hide both the menu bar item
  // and the Dock icon.
  const Case cases[] = {
      {"text", "just some text", notABackup},
      {"oversized", QByteArray(SettingsBackup::maxFileSize + 64, ' '), notABackup},
      {"other format",
       PropertyListValue(Dict{{"format", "org.other"}, {"version", 1}, {"values", Dict{}}}).toXml(),
       notABackup},
      {"newer",
       PropertyListValue(Dict{{"format", "app.zorvane.settings"}, {"version", 2}, {"values", Dict{}}})
           .toXml(),
       u"This backup comes from a newer Zorvane (format 2). Update the app first."_s},
      {"hides everything", backupOf(Dict{{"showMenuBarExtra", false}, {"showInDock", false}}),
       SettingsBackup::BackupError::hidesApplication().message()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, so no message or setting of an earlier file can make a later one
    // pass.
    Scene s;
    s.import(s.write(u"file.plist"_s, c.bytes));
    EXPECT_TRUE(s.section.failed());
    EXPECT_EQ(s.section.message(), c.message);
    EXPECT_EQ(s.section.messageView()->color(), Zor::danger);
    EXPECT_EQ(s.section.confirmation(), nullptr);
    EXPECT_FALSE(s.section.pending());
    // Empty defaults show that neither building the section nor refusing the file stored anything.
    EXPECT_TRUE(s.h.devices.defaults.dictionaryRepresentation().empty());
  }
}

TEST(BackupSection, RestoreTakesEffectAtOnceAndImportsTheProfiles) {
  const InterfaceLanguage english(u"en"_s);  // its plural forms
  Scene s;
  DeviceProfile existing = profile("Work");
  test::await(s.h.profiles.save(existing));
  // Same id, different name: the restore has to match profiles by id and count this one as
  // replaced, not added.
  DeviceProfile sameID = existing;
  sameID.name = u"Work from the file"_s;
  // Besides a good theme, the file has numbers beyond both ends of their ranges and a string where
  // a switch belongs. None of these makes the whole file invalid.
  const QByteArray file = backupOf(Dict{{"theme", "ocean"},
                                        {"lowBatteryThreshold", std::int64_t(1000)},
                                        {"batteryPollMinutes", std::int64_t(0)},
                                        {"showInDock", "NO"}},
                                   {sameID, profile("Travel", true), profile("Games")});
  s.import(s.write(u"backup.plist"_s, file));
  ASSERT_TRUE(s.section.pending());
  ASSERT_NE(s.section.confirmation(), nullptr);
  const QString question = s.section.confirmation()->informativeText();
  // All three profiles in the file are counted, including the one that will replace an existing
  // profile. Only Travel applies on connect, hence the 1 in the second sentence.
  EXPECT_TRUE(question.contains(u"Profiles in the file (3) are added"_s)) << question.toStdString();
  EXPECT_TRUE(
      question.contains(u"1 of them applies on connect: it changes a device's settings and button "
                        "assignments as soon as it connects."_s))
      << question.toStdString();
  EXPECT_TRUE(s.h.devices.defaults.dictionaryRepresentation().size() <= 1);  // nothing written yet

  // The restore changes Zor::theme(), which the whole process shares, so it runs inside a theme
  // scope.
  test::ThemeScope keep(Zor::theme());
  s.replace();
  EXPECT_EQ(s.section.confirmation(), nullptr);
  EXPECT_FALSE(s.section.pending());
  // In use at once, within the pages' bounds; the wrongly typed switch left the current value.
  const ZorSettings& settings = s.h.devices.settings;
  EXPECT_EQ(settings.theme(), ZorSettings::Theme::ocean);
  EXPECT_EQ(Zor::theme(), ZorSettings::Theme::ocean);
  // 1000 is cut to the upper bound of 50, and the 0 minutes below are raised to the lower bound of
  // 1.
  EXPECT_EQ(settings.lowBatteryThreshold(), 50);
  EXPECT_EQ(settings.batteryPollMinutes(), 1);
  EXPECT_TRUE(settings.showInDock());
  EXPECT_EQ(s.h.services.hotKeyRegistrations.size(), 1u);

  ASSERT_TRUE(s.section.restored());
  // Travel and Games are new and Work is replaced, so the store ends up with 1 + 2 = 3 profiles.
  EXPECT_EQ(s.section.importedProfiles().added, 2);
  EXPECT_EQ(s.section.importedProfiles().replaced, 1);
  EXPECT_EQ(s.h.profiles.profiles().size(), 3u);
  EXPECT_FALSE(s.section.profilesView()->isHidden());
  EXPECT_EQ(s.section.profilesView()->text(), u"Profiles added: 2. Replaced: 1. They are ready now."_s);
  EXPECT_FALSE(s.section.restoredRow()->isHidden());
  s.section.reopenButton()->click();
  // The fake service only records the request, so the test process itself is not restarted.
  EXPECT_EQ(s.h.services.calls.count(u"relaunch"_s), 1);

  // A later failure is kept but the restore's result stays on screen.
  s.import(s.write(u"bad.plist"_s, "nope"));
  EXPECT_TRUE(s.section.failed());
  EXPECT_TRUE(s.section.messageView()->isHidden());
}

TEST(BackupSection, WithoutProfilesTheShortQuestionAndNoCountsAndCancelWritesNothing) {
  Scene s;
  // One file is imported twice, first cancelled and then accepted, which also shows that a cancel
  // leaves the section ready for another try.
  const QString path = s.write(u"backup.plist"_s, backupOf(Dict{{"theme", "plum"}}));
  s.import(path);
  ASSERT_NE(s.section.confirmation(), nullptr);
  EXPECT_EQ(
      s.section.confirmation()->informativeText(),
      u"Button choices, shortcuts and equalizer settings on this Mac are overwritten by the ones in the "
      "file."_s);
  s.section.confirmation()->reject();  // Escape, or the window closed
  EXPECT_FALSE(s.section.pending());
  // Graphite is the theme of untouched settings; the "plum" in the file had no effect.
  EXPECT_EQ(s.h.devices.settings.theme(), ZorSettings::Theme::graphite);
  EXPECT_TRUE(s.h.devices.defaults.dictionaryRepresentation().empty());

  s.import(path);
  test::ThemeScope keep(Zor::theme());
  s.replace();
  EXPECT_TRUE(s.section.restored());
  // The file has no profiles, so the line with the counts stays hidden although the restore
  // succeeded.
  EXPECT_TRUE(s.section.profilesView()->isHidden());
  EXPECT_FALSE(s.section.restoredRow()->isHidden());
  EXPECT_EQ(s.h.devices.settings.theme(), ZorSettings::Theme::plum);
}

// A section with its scene, as one widget for the renders.
class Rendered final : public QWidget {
 public:
  // The scene is prepared first, so the section enters the layout already in its final state. Of
  // the fixed width of 580, the margins of 20 on each side leave 540 for the section.
  explicit Rendered(const std::function<void(Scene&)>& prepare) : scene_(std::make_unique<Scene>()) {
    prepare(*scene_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    scene_->section.setParent(nullptr);
    column->addWidget(&scene_->section);
    setFixedWidth(580);
  }
  // The layout made the section a child of this widget, and a QWidget deletes its children. But
  // the section is a member of the scene and no allocation of its own, so it is detached here and
  // scene_ remains its only owner.
  ~Rendered() override {
    layout()->removeWidget(&scene_->section);
    scene_->section.setParent(nullptr);
  }

 private:
  std::unique_ptr<Scene> scene_;
};

TEST(BackupSectionSnapshot, AFailureAndARestore) {
  test::ThemeScope keep(Zor::theme());
  test::forEveryLook(u"Settings/Backup/failed"_s, [] {
    // The callback builds a new widget, and with it a new scene, on every call, so no state passes
    // from one look to the next.
    return std::make_unique<Rendered>([](Scene& s) { s.import(s.write(u"notes.plist"_s, "plain text")); });
  });
  test::forEveryLook(u"Settings/Backup/restored"_s, [] {
    return std::make_unique<Rendered>([](Scene& s) {
      // Both profiles have new ids, so the picture shows the line with the counts as well as the
      // restored row.
      s.import(s.write(u"b.plist"_s,
                       backupOf(Dict{{"autoConnect", false}}, {profile("Work"), profile("Travel")})));
      s.replace();
    });
  });
}

}  // namespace
}  // namespace zor
