#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "Support/Async.h"
#include "Support/Zorvane/DesktopSession.h"
#include "Zorvane/AutostartEntry.h"

namespace zor {
namespace {

void writeFile(const QString& path, const QByteArray& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(text);
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(AutostartEntry, ExecValueQuotesThePathAndEscapesWhatTheDesktopWouldRead) {
  struct Case {
    QString path;
    std::optional<QString> value;
  };
  const Case cases[] = {
      {"/usr/bin/zorvane", R"("/usr/bin/zorvane")"},
      {"/opt/My Apps/zorvane", R"("/opt/My Apps/zorvane")"},
      // Each of " ` $ \ gets a backslash inside the quotes; that backslash, like every backslash of
      // a string value, is then written twice.
      {R"(/opt/say "hi"/zorvane)", R"("/opt/say \\"hi\\"/zorvane")"},
      {"/opt/`id`/zorvane", R"("/opt/\\`id\\`/zorvane")"},
      {"/opt/$HOME/zorvane", R"("/opt/\\$HOME/zorvane")"},
      {R"(/opt/back\slash/zorvane)", R"("/opt/back\\\\slash/zorvane")"},
      // A field code would be replaced by the desktop.
      {"/opt/100%u/zorvane", R"("/opt/100%%u/zorvane")"},
      {"/opt/it's/zorvane", R"("/opt/it's/zorvane")"},
      {"/opt/line\nbreak\ttab", R"("/opt/line\nbreak\ttab")"},
      {QStringLiteral("/opt/bell\x07/zorvane"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(AutostartEntry::execValue(c.path), c.value);
  }
}

TEST(AutostartEntry, StatusFollowsTheEntryOnDisk) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("autostart");
  const QString program = "/opt/Zor vane/bin/zorvane";
  const AutostartEntry entry(folder, program);

  EXPECT_EQ(entry.status(), AutostartEntry::Status::notRegistered);
  entry.disable();  // nothing to remove

  entry.enable();
  EXPECT_EQ(entry.filePath(), folder + "/app.zorvane.Zorvane.desktop");
  EXPECT_EQ(readFile(entry.filePath()),
            "[Desktop Entry]\nType=Application\nName=Zorvane\nExec=\"/opt/Zor vane/bin/zorvane\"\n"
            "X-GNOME-Autostart-enabled=true\n");
  EXPECT_EQ(entry.status(), AutostartEntry::Status::enabled);
  // The same entry seen from another copy of the application.
  EXPECT_EQ(AutostartEntry(folder, "/usr/bin/zorvane").status(), AutostartEntry::Status::notFound);

  // Switched off in the desktop's startup settings.
  writeFile(entry.filePath(), "[Desktop Entry]\nExec=\"/opt/Zor vane/bin/zorvane\"\nHidden=true\n");
  EXPECT_EQ(entry.status(), AutostartEntry::Status::notRegistered);
  writeFile(entry.filePath(),
            "[Desktop Entry]\nExec=\"/opt/Zor vane/bin/zorvane\"\nX-GNOME-Autostart-enabled=false\n");
  EXPECT_EQ(entry.status(), AutostartEntry::Status::notRegistered);
  // Keys of other groups do not count.
  writeFile(entry.filePath(),
            "[Desktop Action x]\nExec=other\n[Desktop Entry]\nExec = \"/opt/Zor vane/bin/zorvane\"\n");
  EXPECT_EQ(entry.status(), AutostartEntry::Status::enabled);
  writeFile(entry.filePath(), "[Desktop Entry]\nName=Zorvane\n");
  EXPECT_EQ(entry.status(), AutostartEntry::Status::unknown);

  entry.disable();
  EXPECT_FALSE(QFile::exists(entry.filePath()));
  EXPECT_EQ(entry.status(), AutostartEntry::Status::notRegistered);

  // Something that cannot be read as a file.
  ASSERT_TRUE(QDir().mkpath(entry.filePath()));
  EXPECT_EQ(entry.status(), AutostartEntry::Status::unknown);
}

TEST(AutostartEntry, FailuresAreThrownWithTheirReason) {
  QTemporaryDir dir;
  writeFile(dir.filePath("autostart"), "a file where the folder should be");
  const AutostartEntry blocked(dir.filePath("autostart"), "/usr/bin/zorvane");
  try {
    blocked.enable();
    FAIL() << "enable() succeeded";
  } catch (const LoginItemError& error) {
    EXPECT_TRUE(error.message().contains(dir.filePath("autostart"))) << error.message().toStdString();
  }

  // A path no entry can carry is refused, not written.
  const AutostartEntry unwritable(dir.filePath("other"), QStringLiteral("/opt/\x01/zorvane"));
  EXPECT_THROW(unwritable.enable(), LoginItemError);
  EXPECT_FALSE(QFile::exists(unwritable.filePath()));
}

// The desktop's own launcher (GLib's, through `gio launch`) runs the entry: the program that starts
// is the one at the path, however the path is spelt. (GLib looks the program up before it undoes
// "%%", so it refuses an entry whose path holds a "%"; the table above covers that case.)
TEST(DesktopSessionAutostart, TheDesktopStartsExactlyTheProgramAtThePath) {
  const auto session = test::DesktopSession::join();
  ASSERT_TRUE(session);
  QTemporaryDir dir;
  const QString programDir = dir.filePath(R"(Zor vane "quoted" it's $HOME `id` ; back\slash)");
  ASSERT_TRUE(QDir().mkpath(programDir));
  const QString program = programDir + "/zorvane";
  const QString out = dir.filePath("started");
  writeFile(program, "#!/bin/sh\nprintf '%s|%s' \"$0\" \"$#\" > \"$ZOR_STARTED\"\n");
  QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  const AutostartEntry entry(dir.filePath("autostart"), program);
  entry.enable();

  QProcess gio;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DBUS_SESSION_BUS_ADDRESS", session->address());
  environment.insert("ZOR_STARTED", out);
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  gio.setProcessEnvironment(environment);
  gio.start("gio", {"launch", entry.filePath()});
  ASSERT_TRUE(gio.waitForFinished(10'000)) << "gio launch did not end";
  EXPECT_EQ(gio.exitCode(), 0) << gio.readAllStandardError().toStdString();
  ASSERT_TRUE(test::runUntil([&] { return QFile::exists(out) && !readFile(out).isEmpty(); }, 10'000));
  EXPECT_EQ(QString::fromUtf8(readFile(out)), program + "|0");
}

}  // namespace
}  // namespace zor
