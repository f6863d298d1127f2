#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Support/Zorvane/ProcTree.h"
#include "Zorvane/RunningApplications.h"

namespace zor {
namespace {

TEST(RunningApplications, ApplicationIDFromTheUnitTheDesktopStartedItIn) {
  struct Case {
    const char* cgroup;
    std::optional<QString> id;
  };
  const Case cases[] = {
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-org.gnome.Terminal-4242.scope\n",
       "org.gnome.Terminal"},
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
       "app-flatpak-com.logi.OptionsPlus-1234.scope\n",
       "com.logi.OptionsPlus"},
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-org.kde.konsole@1a2b.service\n",
       "org.kde.konsole"},
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-org.example.Plain.service\n",
       "org.example.Plain"},
      // Dashes of the id itself are escaped in unit names.
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
       "app-gnome-org.example.My\\x2dApp-77.scope\n",
       "org.example.My-App"},
      // cgroup v1: the systemd hierarchy among others.
      {"12:cpu,cpuacct:/\n1:name=systemd:/user.slice/user-1000.slice/user@1000.service/app.slice/"
       "app-kde-org.kde.dolphin-9.scope\n",
       "org.kde.dolphin"},
      {"0::/user.slice/user-1000.slice/session-2.scope\n", std::nullopt},
      {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/dbus.service\n", std::nullopt},
      {"0::/\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cgroup);
    EXPECT_EQ(applicationIDFromCgroup(QString::fromUtf8(c.cgroup)), c.id);
  }
}

TEST(RunningApplications, ReadsTheProcessesOfAProcTree) {
  test::ProcTree proc;
  proc.add(1, "systemd", {"/sbin/init", "splash"});
  proc.add(2, "kthreadd", {});  // a kernel thread: no command line
  // The kernel keeps 15 bytes of a command name; the program's file name has the rest.
  proc.add(310, "UnnaturalScroll", {"/opt/UnnaturalScrollWheels/UnnaturalScrollWheels"});
  // A script: the command name is the script's, the program the interpreter.
  proc.add(42, "solaar", {"/usr/bin/python3", "/usr/bin/solaar"});
  proc.add(
      77, "Smooze Pro", {"/opt/Smooze Pro/Smooze Pro"},
      "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-flatpak-com.logi.Options-77.scope\n");
  proc.addFile("self/cmdline", QByteArray("/bin/cat\0", 9));
  proc.addFile("sys/kernel", "x");

  const std::vector<RunningApplication> expected{
      {1, "systemd", std::nullopt},
      {42, "solaar", std::nullopt},
      {77, "Smooze Pro", QStringLiteral("com.logi.Options")},
      {310, "UnnaturalScrollWheels", std::nullopt},
  };
  EXPECT_EQ(runningApplications(proc.root()), expected);
  EXPECT_TRUE(runningApplications(proc.root() + "/missing").empty());
}

}  // namespace
}  // namespace zor
