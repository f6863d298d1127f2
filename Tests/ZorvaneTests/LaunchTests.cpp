// The application started as a process on the private X server, over fake adapters: it opens its
// main window, runs the launch sequence to its trace line, and a SIGTERM ends it within the two
// seconds its shutdown may take, leaving no process behind.

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <csignal>
#include <optional>

#include "Support/Async.h"
#include "Support/ZorConnectivity/XvfbClient.h"
#include "ZorCore/Support/Defaults.h"

namespace zor {
namespace {

struct Window {
  QString title;
  QSize size;
  xcb_window_t id;
};

// Sends the request and blocks for its reply. A missing reply, for instance because the window has
// just gone, gives an empty string. The length 1024 counts 32-bit units, so up to 4096 bytes of
// text are read.
QString textProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  const auto cookie = xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
  if (!reply) return {};
  const QString text = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                         xcb_get_property_value_length(reply));
  // xcb hands the reply to the caller, who must free it. The value lies inside the reply, so the
  // text is copied into the QString first.
  free(reply);
  return text;
}

// The 0 asks the server to create the atom if it does not know the name yet. Without a reply the
// result is XCB_ATOM_NONE, and freeing a null reply does nothing.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
  free(reply);
  return value;
}

// The mapped top-level windows of the server.
std::vector<Window> mappedWindows(test::XvfbClient& x) {
  std::vector<Window> windows;
  xcb_connection_t* c = x.connection();
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, x.root()), nullptr);
  if (!tree) return windows;
  const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
  // This array lies inside the `tree` reply, so `tree` can be freed only after the loop.
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
    // A window can be destroyed between the tree query and the queries about it. Its replies are
    // then null and it is skipped.
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
    const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    if (!mapped) continue;
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
    if (!geometry) continue;
    windows.push_back(
        {textProperty(c, children[i], netName), QSize(geometry->width, geometry->height), children[i]});
    free(geometry);
  }
  free(tree);
  return windows;
}

// The processes of the process group `group` that are still there.
QStringList processesInGroup(pid_t group) {
  QStringList found;
  // /proc has one directory per process, named by its number; the other directories fail the
  // conversion to a number. For a process that ends during the scan `getpgid` returns -1, which
  // matches no group.
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool isPid = false;
    const pid_t pid = entry.toInt(&isPid);
    if (isPid && getpgid(pid) == group) {
      QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
      comm.open(QIODevice::ReadOnly);
      // The command name is added so that a failed comparison tells which process was left, not
      // just its number.
      found << entry + u' ' + QString::fromUtf8(comm.readAll()).trimmed();
    }
  }
  return found;
}

TEST(XvfbLaunch, OpensItsMainWindowWritesTheLaunchLineAndEndsSoonAfterSIGTERM) {
  const QString display = test::xvfbDisplay();
  ASSERT_FALSE(display.isEmpty());
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());

  // Built from nothing instead of from the test's own environment, so the application sees no
  // settings, display or session of the user running the tests.
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
  environment.insert(QStringLiteral("HOME"), home.path());
  environment.insert(QStringLiteral("DISPLAY"), display);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
  environment.insert(QStringLiteral("ZV_TRACE"), QStringLiteral("1"));
  // A session without a bus: libdbus would otherwise start one of its own (dbus-launch) for Qt's
  // tray and theme lookups, and that one outlives us by design.
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                     QStringLiteral("unix:path=") + home.path() + QStringLiteral("/no-bus"));
  environment.insert(QStringLiteral("ZOR_PROBE_DEVICES"), QStringLiteral("2"));
  QProcess app;
  app.setProcessEnvironment(environment);
  // Runs in the child before the program is loaded and makes it the leader of a new process group
  // whose id is its own pid. Helpers it starts inherit the group, which is how the end of the test
  // can look for leftovers.
  app.setChildProcessModifier([] { ::setpgid(0, 0); });
  QString output;
  // Both channels are collected in one string, because the test searches it while the application
  // runs and prints it when an expectation fails.
  QObject::connect(&app, &QProcess::readyReadStandardError,
                   [&] { output += QString::fromUtf8(app.readAllStandardError()); });
  QObject::connect(&app, &QProcess::readyReadStandardOutput,
                   [&] { output += QString::fromUtf8(app.readAllStandardOutput()); });
  app.start(QStringLiteral(ZOR_PROBE_PATH), {});
  ASSERT_TRUE(app.waitForStarted(5000));
  // Kept now because QProcess reports 0 as the id once the process has ended, and the group is
  // searched after that.
  const pid_t pid = pid_t(app.processId());

  test::XvfbClient x(display);
  ASSERT_TRUE(x.isConnected());
  // Title and size must both match, so another window of the application does not count as the
  // main one. The same check is used at the end to see that the window has gone.
  const auto hasMainWindow = [&] {
    for (const Window& w : mappedWindows(x)) {
      if (w.title == QLatin1String("Zorvane") && w.size == QSize(1120, 780)) return true;
    }
    return false;
  };
  // Under the sanitizers a start takes a few seconds.
  EXPECT_TRUE(test::runUntil(hasMainWindow, 30000)) << output.toStdString();
  EXPECT_TRUE(test::runUntil(
      [&] {
        return output.contains(
            QLatin1String("[trace] Launch: Input Monitoring granted, Accessibility (post events) true"));
      },
      30000))
      << output.toStdString();
  // Checked without waiting, so the first paint must have been traced by the time the launch line
  // is there.
  EXPECT_TRUE(output.contains(QLatin1String("painted")));

  QElapsedTimer sinceSignal;
  sinceSignal.start();
  ::kill(pid, SIGTERM);
  ASSERT_TRUE(app.waitForFinished(5000));
  // Two seconds for the shutdown and half a second of slack. The wait above is longer, so an end
  // after 3 seconds is still reported as finished but fails here with its measured time.
  EXPECT_LT(sinceSignal.elapsed(), 2500);
  // A process killed by SIGTERM's default action would be reported as CrashExit, so this shows
  // that the application handled the signal and left by itself.
  EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(app.exitCode(), 0) << output.toStdString();
  // The application itself has been reaped by now, so an entry here is a helper process that
  // outlived it.
  EXPECT_EQ(processesInGroup(pid), QStringList());
  EXPECT_FALSE(hasMainWindow());
}

// Asks the window to close, as a window manager's close button does.
void closeWindow(test::XvfbClient& x, xcb_window_t window) {
  xcb_connection_t* c = x.connection();
  // Zeroed first, since the whole 32-byte event is sent and just some of its fields are set below.
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = atom(c, "WM_PROTOCOLS");
  // With format 32 the data is read as 32-bit values: the protocol's atom first, then a timestamp.
  event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  // With no event mask the server delivers the message to the client that created the window, so
  // no window manager has to be running.
  xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  // xcb buffers requests, so without the flush the message could stay in this process while the
  // test waits for the application to quit.
  xcb_flush(c);
}

TEST(XvfbLaunch, WithoutATrayClosingTheMainWindowQuits) {
  const QString display = test::xvfbDisplay();
  ASSERT_FALSE(display.isEmpty());
  QTemporaryDir home;
  // Onboarding done: its sheet would hold the window open.
  FileDefaults(QString::fromLatin1(FileDefaults::standardSuite),
               home.filePath(QStringLiteral(".config/Zorvane")))
      .setBool(QStringLiteral("onboardingCompleted.v1"), true);
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
  // The directory the onboarding setting was written under, so the application finds it at its
  // start.
  environment.insert(QStringLiteral("HOME"), home.path());
  environment.insert(QStringLiteral("DISPLAY"), display);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                     QStringLiteral("unix:path=") + home.path() + QStringLiteral("/no-bus"));
  QProcess app;
  app.setProcessEnvironment(environment);
  // One merged channel lets `readAll` give the complete output for the failure message.
  app.setProcessChannelMode(QProcess::MergedChannels);
  app.start(QStringLiteral(ZOR_PROBE_PATH), {});
  ASSERT_TRUE(app.waitForStarted(5000));
  test::XvfbClient x(display);
  ASSERT_TRUE(x.isConnected());
  // Stays empty until the window is found. Its id is needed afterwards to address the close
  // message.
  std::optional<xcb_window_t> main;
  ASSERT_TRUE(test::runUntil(
      [&] {
        for (const Window& w : mappedWindows(x)) {
          if (w.title == QLatin1String("Zorvane") && w.size == QSize(1120, 780)) main = w.id;
        }
        return main.has_value();
      },
      30000));
  // The private server has no tray, so nothing would be left to reach the application by.
  closeWindow(x, *main);
  QElapsedTimer sinceClose;
  sinceClose.start();
  EXPECT_TRUE(app.waitForFinished(10000)) << app.readAll().toStdString();
  // The 10-second wait leaves room to measure a slow exit; the exit has to come within 4 seconds.
  EXPECT_LT(sinceClose.elapsed(), 4000);
  EXPECT_EQ(app.exitCode(), 0);
}

// The environment names neither a display nor a Qt platform, so the run has to manage without the
// X server of the tests above.
TEST(Launch, ASnapshotRunWritesEveryPictureLeavesNoSettingsBehindAndEndsByItself) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("tmp")));
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
  environment.insert(QStringLiteral("HOME"), home.path());
  // A temporary directory of its own, created empty above, so whatever the run leaves there can be
  // noticed.
  environment.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                     QStringLiteral("unix:path=") + home.path() + QStringLiteral("/no-bus"));
  environment.insert(QStringLiteral("ZV_SNAPSHOT_DIR"), home.filePath(QStringLiteral("pictures")));
  environment.insert(QStringLiteral("ZOR_PROBE_QUICK_SNAPSHOTS"), QStringLiteral("1"));
  environment.insert(QStringLiteral("ZOR_PROBE_DEVICES"), QStringLiteral("1"));
  QProcess app;
  app.setProcessEnvironment(environment);
  app.setProcessChannelMode(QProcess::MergedChannels);
  app.start(QStringLiteral(ZOR_PROBE_PATH), {});
  // Nothing asks the process to stop: it has to finish its pictures and exit within two minutes.
  ASSERT_TRUE(app.waitForFinished(120000)) << app.readAll().toStdString();
  EXPECT_EQ(app.exitCode(), 0) << app.readAll().toStdString();

  const QStringList written = QDir(home.filePath(QStringLiteral("pictures"))).entryList(QDir::Files);
  // Two passes of the screens (the unknown mouse among them), the sheets (the art picker for the mouse too)
  // and the settings, the themes, the menu-bar window and its icons.
  EXPECT_EQ(written.size(), 2 * (4 + 14 + 2) + 10 + 2 + 4) << written.join(u' ').toStdString();
  // The count of 40 + 16 = 56 would also hold with wrongly named files, so one name from several
  // of the groups is checked as well.
  for (const char* file :
       {"devices-dark.png", "device-unknown-light.png", "onboarding-5-light.png",
        "settings-feedback-dark.png", "theme-highContrast-light.png", "menubar-icon-low.png"}) {
    EXPECT_TRUE(written.contains(QString::fromLatin1(file))) << file;
  }
  // The run's copy of the settings went with it; the user's own were never written.
  EXPECT_TRUE(QDir(home.filePath(QStringLiteral("tmp")))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                  .isEmpty());
  // The home directory held nothing but `tmp` before the run, so either file could exist only if
  // this run had written it.
  EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral(".config/Zorvane/app.zorvane.plist"))));
  EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral(".local/share/Zorvane/Zorvane.store"))));
}

}  // namespace
}  // namespace zor
