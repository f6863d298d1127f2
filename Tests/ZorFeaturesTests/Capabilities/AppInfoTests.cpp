// Applications from desktop entries: names and locations, ids that are no file names, the running
// list and the chooser.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "Support/ZorFeatures/FakeAppServices.h"
#include "ZorFeatures/Capabilities/AppInfo.h"
#include "ZorFeaturesTests/Capabilities/ButtonsFixture.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using test::appEntry;
using test::writeEntry;

// Two folders of entries, the user's listed ahead of the system's, which is the order directory()
// hands on. org.example.Files stands in both, so a lookup shows which folder wins.
struct Folders {
  QTemporaryDir user, system;
  Folders() {
    writeEntry(system.path(), u"org.example.Files"_s, appEntry("Files"));
    writeEntry(user.path(), u"org.example.Files"_s, appEntry("My Files"));  // the user's wins
    // The slash puts the file in a kde4 subfolder. The directory knows such an entry by an id with
    // a dash, kde4-okular, and the form with the slash is refused as an id.
    writeEntry(system.path(), u"kde4/okular"_s, appEntry("Okular"));
    writeEntry(system.path(), u"org.example.Hidden"_s, appEntry("Hidden", "NoDisplay=true\n"));
    writeEntry(system.path(), u"org.example.Files2"_s, appEntry("files"));
    // "App 10" and "App 9" tell number order from character order: compared character by
    // character, 10 would come before 9.
    writeEntry(system.path(), u"app10"_s, appEntry("App 10"));
    writeEntry(system.path(), u"app9"_s, appEntry("App 9"));
    writeEntry(system.path(), u"app.zorvane.Zorvane"_s, appEntry("Zorvane"));
    writeEntry(system.path(), u"org.example.Link"_s, u"[Desktop Entry]\nType=Link\nName=Link\n"_s);
  }
  AppDirectory directory() const { return AppDirectory({user.path(), system.path()}); }
};

TEST(AppDirectory, NamesAndLocationsComeFromTheFirstEntryAndUnknownIdsStayIds) {
  Folders f;
  const AppDirectory apps = f.directory();
  EXPECT_EQ(apps.info(u"org.example.Files"_s), (AppInfo{u"org.example.Files"_s, u"My Files"_s,
                                                        f.user.filePath(u"org.example.Files.desktop"_s)}));
  EXPECT_EQ(apps.info(u"kde4-okular"_s).name, u"Okular"_s);
  EXPECT_EQ(apps.info(u"org.example.Gone"_s), (AppInfo{u"org.example.Gone"_s, u"org.example.Gone"_s, {}}));
  // Ids from settings never reach a path outside the folders.
  writeEntry(QFileInfo(f.system.path()).path(), u"outside"_s, appEntry("Outside"));
  // "../outside" and "kde4/okular" both name files that exist below or beside the folders, so a
  // missing file cannot explain the empty result: the id itself has to be refused. info() still
  // answers, with the id as the name, even for an empty one.
  for (const QString& id : {u"../outside"_s, u"kde4/okular"_s, u".."_s, QString()}) {
    EXPECT_EQ(apps.location(id), std::nullopt) << id.toStdString();
    EXPECT_EQ(apps.info(id).name, id);
  }
}

TEST(AppDirectory, RunningAppsAreShownAppsOnceEachByNameThenID) {
  Folders f;
  test::FakeAppServices services;
  services.runningApps = {u"org.example.Files2"_s,
                          u"app10"_s,
                          u"org.example.Files"_s,
                          u"app.zorvane.Zorvane"_s,
                          u"org.example.Hidden"_s,
                          u"no.entry"_s,
                          u"app9"_s,
                          u"org.example.Files"_s,
                          u"org.example.Link"_s};
  QStringList listed;
  // Of the nine ids, the repeated Files counts once, and Zorvane itself, the NoDisplay entry, the
  // Link and the id without an entry drop out, which leaves four.
  for (const AppInfo& app : f.directory().running(services)) listed << app.id;
  // "files" and "Files" compare equal but for case: the id decides.
  writeEntry(f.user.path(), u"org.example.Files"_s, appEntry("Files"));
  QStringList again;
  for (const AppInfo& app : f.directory().running(services)) again << app.id;
  // At first the names are "files" and "My Files", so Files2 comes ahead. Once the user's entry is
  // renamed to "Files" the two names tie, and org.example.Files sorts before org.example.Files2.
  EXPECT_EQ(listed, (QStringList{u"app9"_s, u"app10"_s, u"org.example.Files2"_s, u"org.example.Files"_s}));
  EXPECT_EQ(again, (QStringList{u"app9"_s, u"app10"_s, u"org.example.Files"_s, u"org.example.Files2"_s}));
}

TEST(AppDirectory, TheChooserGivesTheIdOfTheChosenEntry) {
  Folders f;
  QTemporaryDir elsewhere;
  writeEntry(elsewhere.path(), u"org.example.Files"_s, appEntry("Copy"));
  QFile plain(elsewhere.filePath(u"notes.txt"_s));
  plain.open(QIODevice::WriteOnly);

  const struct {
    std::optional<QString> chosen;
    std::optional<AppInfo> result;
  } cases[] = {
      {std::nullopt, std::nullopt},
      {f.system.filePath(u"kde4/okular.desktop"_s),
       AppInfo{u"kde4-okular"_s, u"Okular"_s, f.system.filePath(u"kde4/okular.desktop"_s)}},
      // The directory's own entry for that id, not the chosen file.
      {elsewhere.filePath(u"org.example.Files.desktop"_s),
       AppInfo{u"org.example.Files"_s, u"My Files"_s, f.user.filePath(u"org.example.Files.desktop"_s)}},
      {elsewhere.filePath(u"notes.txt"_s), std::nullopt},
      {f.system.filePath(u"org.example.Link.desktop"_s), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen.value_or(u"cancel"_s).toStdString());
    QString startedIn;
    // The callback stands in for the file dialog: it notes the folder it is told to start in and
    // returns the case's path, with nullopt meaning cancelled.
    AppDirectory apps({f.user.path(), f.system.path()}, [&](QWidget*, const QString& folder) {
      startedIn = folder;
      return c.chosen;
    });
    EXPECT_EQ(apps.choose(), c.result);
    EXPECT_EQ(startedIn, f.system.path());
  }
}

}  // namespace
}  // namespace zor
