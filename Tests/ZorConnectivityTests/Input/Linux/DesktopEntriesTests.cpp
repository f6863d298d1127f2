/*
 * Checks how desktop entries are looked up, launched, parsed and matched to window classes, using
 * real files in a temporary directory. The fixture hands DesktopEntries two folders, the user's
 * before the system's, and each test writes its .desktop files afterwards, so a lookup has to see
 * files that did not exist at construction. Tests of the static command line and folder functions
 * need no files and use no fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Support/Async.h"
#include "ZorConnectivity/Input/Linux/DesktopEntries.h"

namespace zor {
namespace {

using linuxinput::DesktopEntries;
using ::testing::ElementsAre;

// Members are initialised in this order: both paths are built from root, and entries takes the
// finished paths, so root must stay first and entries last.
struct DesktopEntriesTest : ::testing::Test {
  QTemporaryDir root;
  QString user = root.path() + QStringLiteral("/user/applications");
  QString system = root.path() + QStringLiteral("/system/applications");
  DesktopEntries entries{{user, system}};

  void SetUp() override {
    QDir().mkpath(user);
    QDir().mkpath(system);
  }
  // The file is closed when out goes out of scope, so its text is on disk before the test's next
  // lookup. A failed ASSERT_TRUE leaves only this helper, not the test that called it.
  void write(const QString& folder, const QString& file, const QByteArray& text) {
    QFile out(folder + QLatin1Char('/') + file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
  }
  // The extra text lands after the Exec line in the same group, so it has to be whole key=value
  // lines.
  QByteArray application(const QByteArray& exec, const QByteArray& extra = {}) {
    return "[Desktop Entry]\nType=Application\nName=Test\nExec=" + exec + "\n" + extra;
  }
};

TEST_F(DesktopEntriesTest, OnlyAnIdOfLettersDigitsDotsUnderscoresAndDashesIsLookedUp) {
  // Entries a careless lookup would reach: one beside the folders, one by its full path.
  write(root.path() + QStringLiteral("/user"), QStringLiteral("evil.desktop"),
        application("/usr/bin/touch /tmp/x"));
  write(system, QStringLiteral("org.example.Editor.desktop"), application("/bin/true"));
  // From the user folder "../evil" leads to user/evil.desktop, which exists, so a missing file
  // cannot explain the refusal. "-rf" and ".hidden" hold only permitted characters and are refused
  // for their first one; "ä" shows that only ASCII letters count.
  const QString refused[] = {
      QStringLiteral("../evil"),
      system + QStringLiteral("/org.example.Editor"),
      QStringLiteral("org.example Editor"),
      QStringLiteral("org.example.Editor;touch x"),
      QStringLiteral("$(touch x)"),
      QStringLiteral("`touch x`"),
      QStringLiteral("a|b"),
      QStringLiteral("a&b"),
      QStringLiteral("a>b"),
      QStringLiteral("-rf"),
      QStringLiteral(".hidden"),
      QStringLiteral("org.exämple"),
      QString(),
  };
  for (const QString& id : refused) {
    SCOPED_TRACE(id.toStdString());
    EXPECT_FALSE(DesktopEntries::isValidID(id));
    EXPECT_EQ(entries.find(id), std::nullopt);
    EXPECT_FALSE(entries.launch(id));
  }
  EXPECT_TRUE(DesktopEntries::isValidID(QStringLiteral("org.example.Editor_2-beta")));
  EXPECT_EQ(entries.find(QStringLiteral("org.example.Editor")),
            system + QStringLiteral("/org.example.Editor.desktop"));
}

TEST_F(DesktopEntriesTest, OnlyInstalledApplicationsAreFoundAndTheFirstFolderDecides) {
  // Each entry here fails for one reason: it is hidden, not an application, or without an Exec
  // line.
  write(system, QStringLiteral("hidden.desktop"), application("/bin/true", "Hidden=true\n"));
  write(system, QStringLiteral("link.desktop"), "[Desktop Entry]\nType=Link\nURL=https://example.org\n");
  write(system, QStringLiteral("noexec.desktop"), "[Desktop Entry]\nType=Application\nName=X\n");
  write(system, QStringLiteral("masked.desktop"), application("/bin/true"));
  // The user's copy is hidden while the system's is valid. The search must end at the first folder
  // that has the file; falling through to the next would bring a masked application back.
  write(user, QStringLiteral("masked.desktop"), application("/bin/true", "Hidden=true\n"));
  for (const char* id : {"hidden", "link", "noexec", "masked", "absent"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(entries.find(QString::fromLatin1(id)), std::nullopt);
  }
}

TEST_F(DesktopEntriesTest, LaunchStartsTheExecLineAsAnArgumentVector) {
  // The name holds a space, a semicolon and $( ), all of which a shell would act on. In the file
  // the dollar sign is preceded by two backslashes: unescaping the value leaves one, and unquoting
  // the argument removes that.
  const QString out = root.path() + QStringLiteral("/launched; and $(more)");
  write(system, QStringLiteral("org.example.Toucher.desktop"),
        application("/usr/bin/touch \"" + out.toUtf8().replace("$", "\\\\$") + "\" %U"));
  ASSERT_TRUE(entries.launch(QStringLiteral("org.example.Toucher")));
  // The launched program runs on its own, so its file is awaited for up to three seconds.
  EXPECT_TRUE(test::runUntil([&] { return QFile::exists(out); }, 3000));
  // A shell would have ended the command at the semicolon and created this shorter name instead.
  EXPECT_FALSE(QFile::exists(root.path() + QStringLiteral("/launched")));
}

TEST(DesktopEntriesCommandLine, SplitsQuotesAndDropsFieldCodes) {
  struct Case {
    const char* exec;
    QStringList argv;
  };
  // A field code disappears even inside an argument, so --name=x%c becomes --name=x, while %%
  // stands for one percent sign. An unclosed quote yields an empty list rather than a partial
  // command.
  const Case cases[] = {
      {"editor %U", {"editor"}},
      {"editor --new-window %f", {"editor", "--new-window"}},
      {"\"/opt/My App/run\" --name=x%c", {"/opt/My App/run", "--name=x"}},
      {"sh -c \"echo \\\"hi\\\" \\$HOME\"", {"sh", "-c", "echo \"hi\" $HOME"}},
      {"app 100%%", {"app", "100%"}},
      {"app \"unclosed", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exec);
    EXPECT_EQ(DesktopEntries::commandLine(QString::fromUtf8(c.exec)), c.argv);
  }
}

TEST_F(DesktopEntriesTest, AWindowClassNamesItsApplication) {
  write(system, QStringLiteral("org.example.Viewer.desktop"),
        application("/bin/true", "StartupWMClass=ViewerWindow\n"));
  write(system, QStringLiteral("firefox-esr.desktop"), application("/bin/true"));
  // StartupWMClass is compared without regard to case; an entry that lacks it is matched by its
  // file name, as the next case shows.
  EXPECT_EQ(entries.idForWindowClass(QStringLiteral("viewerwindow")), QStringLiteral("org.example.Viewer"));
  EXPECT_EQ(entries.idForWindowClass(QStringLiteral("Firefox-esr")), QStringLiteral("firefox-esr"));
  EXPECT_EQ(entries.idForWindowClass(QStringLiteral("Unknown")), std::nullopt);
}

TEST(DesktopEntriesFolders, FollowTheXdgDataFolders) {
  // A default-constructed environment is empty, so the variables of the machine running the test
  // have no influence and the standard folders are expected.
  QProcessEnvironment environment;
  EXPECT_THAT(DesktopEntries::applicationFolders(environment, QStringLiteral("/home/u")),
              ElementsAre("/home/u/.local/share/applications", "/usr/local/share/applications",
                          "/usr/share/applications"));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/data"));
  // The relative entry is dropped, and the data home stays ahead of the data folders.
  environment.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/a:relative:/b"));
  EXPECT_THAT(DesktopEntries::applicationFolders(environment, QStringLiteral("/home/u")),
              ElementsAre("/data/applications", "/a/applications", "/b/applications"));
}

}  // namespace
}  // namespace zor
