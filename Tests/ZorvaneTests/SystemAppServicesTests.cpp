/*
 * Checks what the application asks of a Linux desktop: the login item, notifications, relaunching,
 * settings pages, the process list, notices, the microphone, shortcuts, scrolling, the taskbar and
 * the main window. These requests go through one SystemAppServices object, built from a Desktop
 * bundle of paths and outside services and a Controls bundle of controllers. Many tests make a
 * Services struct, which points both bundles at a temporary home, a made-up process tree and
 * recording fakes; they call a method and then read what the fakes saw. One relaunch test runs the
 * real shell, and the last two tests talk to a D-Bus session.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "Support/Async.h"
#include "Support/TestClock.h"
#include "Support/ZorConnectivity/FakeAudioPlatform.h"
#include "Support/ZorConnectivity/FakeHotKeyPlatform.h"
#include "Support/ZorConnectivity/FakeWheelPlatform.h"
#include "Support/Zorvane/DesktopSession.h"
#include "Support/Zorvane/FakeDesktop.h"
#include "Support/Zorvane/NoticeView.h"
#include "Support/Zorvane/ProcTree.h"
#include "ZorCore/Support/ProtocolTrace.h"
#include "Zorvane/FreedesktopNotifications.h"
#include "Zorvane/SystemAppServices.h"

namespace zor {
namespace {

void writeFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(text);
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Collects the lines logged while it lives.
class LogLines {
 public:
  // Qt takes a plain function as its handler, so the object is reached through the static
  // current_. That allows one LogLines at a time: a second would take over the lines, and its end
  // would clear current_ for the first. Messages do not reach the previous handler meanwhile.
  LogLines() : previous_(qInstallMessageHandler(&LogLines::handle)) { current_ = this; }
  ~LogLines() {
    qInstallMessageHandler(previous_);
    current_ = nullptr;
  }
  QStringList lines;

 private:
  static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (current_) current_->lines << message;
  }
  static inline LogLines* current_ = nullptr;
  QtMessageHandler previous_;
};

// Services on a temporary home, with fakes for the notification server and the process launcher.
struct Services {
  // The members below are built before this body runs, so the home, the process tree and the
  // platform fakes can be handed over here. The struct keeps its own shared pointers to the fakes,
  // so a test can still change and read them once the services hold them.
  explicit Services(bool installed = true, QString program = "/opt/Zorvane/bin/zorvane") {
    notifications = std::make_shared<test::FakeNotificationCenter>();
    launcher = std::make_shared<test::FakeProcessLauncher>();
    SystemAppServices::Desktop desktop{
        .installation = {.executablePath = std::move(program), .isInstalled = installed},
        .autostartFolder = home.filePath("config/autostart"),
        .desktops = {"ubuntu", "GNOME"},
        .procRoot = proc.root(),
        .notifications = notifications,
        .launcher = launcher,
        .quit = [this] { ++quits; },
    };
    SystemAppServices::Controls controls;
    controls.hud = std::make_unique<HUDPresenter>(test::makeNoticeView, clock);
    controls.hotKeys = std::make_unique<GlobalHotKeys>(hotKeyPlatform);
    controls.scroll = std::make_unique<MouseScrollController>(wheelPlatform, clock);
    controls.audio = audio;
    controls.taskbar = std::make_unique<RecordingTaskbar>(taskbarChanges);
    services = std::make_unique<SystemAppServices>(std::move(desktop), std::move(controls));
  }

  // Records what the taskbar was told.
  struct RecordingTaskbar final : TaskbarPresence {
    explicit RecordingTaskbar(std::vector<bool>& changes) : changes(changes) {}
    void setShown(bool shown) override { changes.push_back(shown); }
    std::vector<bool>& changes;
  };

  // Destroyed last: runs out what the services' end cancelled.
  struct Settle {
    ~Settle() { TestClock::settle(); }
  } settle;
  QTemporaryDir home;
  test::ProcTree proc;
  TestClock clock;
  std::shared_ptr<test::FakeNotificationCenter> notifications;
  std::shared_ptr<test::FakeProcessLauncher> launcher;
  std::shared_ptr<test::FakeHotKeyPlatform> hotKeyPlatform = std::make_shared<test::FakeHotKeyPlatform>();
  std::shared_ptr<test::FakeWheelPlatform> wheelPlatform = std::make_shared<test::FakeWheelPlatform>();
  std::shared_ptr<test::FakeAudioPlatform> audio = std::make_shared<test::FakeAudioPlatform>();
  std::vector<bool> taskbarChanges;
  int quits = 0;
  // Declared last and so destroyed first: quit captures this struct and the taskbar holds a
  // reference to taskbarChanges, and both have to outlive the services. For the same reason a
  // Services object must stay where it was built.
  std::unique_ptr<SystemAppServices> services;
};

TEST(AppInstallation, InstalledWhenTheDesktopEntryIsBesideTheProgram) {
  QTemporaryDir prefix;
  writeFile(prefix.filePath("bin/zorvane"), "#!/bin/sh\n");
  EXPECT_FALSE(AppInstallation::detect(prefix.filePath("bin/zorvane")).isInstalled);
  writeFile(prefix.filePath("share/applications/app.zorvane.Zorvane.desktop"), "[Desktop Entry]\n");
  const AppInstallation installed = AppInstallation::detect(prefix.filePath("bin/zorvane"));
  EXPECT_TRUE(installed.isInstalled);
  EXPECT_EQ(installed.executablePath, QDir(prefix.path()).absoluteFilePath("bin/zorvane"));
  // A build tree's program, or one that is not there.
  writeFile(prefix.filePath("build/zorvane"), "#!/bin/sh\n");
  // Seen from build, the desktop entry written above is also at ../share/applications, so finding
  // the entry is not enough: the folder the program itself is in counts too.
  EXPECT_FALSE(AppInstallation::detect(prefix.filePath("build/zorvane")).isInstalled);
  EXPECT_FALSE(AppInstallation::detect(prefix.filePath("bin/missing")).isInstalled);
}

TEST(SystemAppServices, OutsideAnInstallationTheLoginItemAndNotificationsAreInert) {
  Services s(false);
  EXPECT_FALSE(s.services->launchAtLoginEnabled());
  EXPECT_EQ(s.services->launchAtLoginStatus(), "Available when running the bundled app.");
  s.services->setLaunchAtLogin(true);
  EXPECT_FALSE(QDir(s.home.filePath("config/autostart")).exists());
  EXPECT_FALSE(test::await(s.services->requestNotificationAuthorization()));
  EXPECT_EQ(s.notifications->availabilityQueries, 0);
}

TEST(SystemAppServices, TheLoginItemIsTheAutostartEntry) {
  Services s;
  EXPECT_FALSE(s.services->launchAtLoginEnabled());
  EXPECT_EQ(s.services->launchAtLoginStatus(), "Not registered as a login item.");
  s.services->setLaunchAtLogin(true);
  EXPECT_TRUE(s.services->launchAtLoginEnabled());
  EXPECT_EQ(s.services->launchAtLoginStatus(), "Zorvane opens when you log in.");
  EXPECT_TRUE(readFile(s.home.filePath("config/autostart/app.zorvane.Zorvane.desktop"))
                  .contains("Exec=\"/opt/Zorvane/bin/zorvane\"\n"));

  // An entry of another copy.
  Services moved(true, "/usr/local/bin/zorvane");
  writeFile(moved.home.filePath("config/autostart/app.zorvane.Zorvane.desktop"),
            "[Desktop Entry]\nExec=\"/opt/Zorvane/bin/zorvane\"\n");
  // The entry exists, but its Exec names another program than the one running, so the login item
  // counts as off. A copy therefore does not take the entry of another copy for its own.
  EXPECT_FALSE(moved.services->launchAtLoginEnabled());
  EXPECT_EQ(moved.services->launchAtLoginStatus(),
            "Login item not found. Install the app with make install and try again.");
  // Without an Exec line there is no program to compare with, which gives a status of its own
  // beside "absent" and "another copy". The status follows the file at once, though no method of
  // the services has been called to change it.
  writeFile(moved.home.filePath("config/autostart/app.zorvane.Zorvane.desktop"), "[Desktop Entry]\n");
  EXPECT_EQ(moved.services->launchAtLoginStatus(), "Unknown login item state.");

  s.services->setLaunchAtLogin(false);
  EXPECT_FALSE(s.services->launchAtLoginEnabled());
  EXPECT_EQ(s.services->launchAtLoginStatus(), "Not registered as a login item.");

  // A refusal reaches the caller.
  Services blocked;
  // A plain file takes the place of the autostart folder, so the folder cannot be made and the
  // entry cannot be written.
  writeFile(blocked.home.filePath("config/autostart"), "not a folder");
  EXPECT_THROW(blocked.services->setLaunchAtLogin(true), LoginItemError);
}

TEST(SystemAppServices, NotificationPermissionIsAServerThatAnswers) {
  Services s;
  EXPECT_TRUE(test::await(s.services->requestNotificationAuthorization()));
  s.notifications->available = false;
  EXPECT_FALSE(test::await(s.services->requestNotificationAuthorization()));
  // Two requests make two queries: the answer is not cached, so a server that goes away is noticed
  // at the next request.
  EXPECT_EQ(s.notifications->availabilityQueries, 2);
}

// The executable's path reaches the shell as its $0, never inside the command text.
TEST(SystemAppServices, RelaunchPassesThePathAsTheShellsArgument) {
  QTemporaryDir dir;
  // The folder name holds spaces, quotes, a semicolon and both forms of command substitution. As
  // part of the command text, the shell would split it and run pieces of it.
  const QString program = dir.filePath(R"(Zor vane "1"; rm -rf ~ $(id) `id`/zorvane)");
  writeFile(program, "#!/bin/sh\n");
  QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
  Services s(true, program);
  s.services->relaunch();
  ASSERT_EQ(s.launcher->started.size(), 1u);
  EXPECT_EQ(s.launcher->started[0].program, "/bin/sh");
  // With sh -c, the first argument after the command text becomes $0. The result of expanding it
  // is not parsed again as shell code, and the double quotes keep it one word. After the sleep,
  // exec replaces the shell with the program.
  EXPECT_EQ(s.launcher->started[0].arguments, (QStringList{"-c", "sleep 1; exec \"$0\"", program}));
  EXPECT_EQ(s.quits, 1);

  // When nothing can be started the application keeps running.
  Services failing(true, program);
  failing.launcher->failure = "Resource temporarily unavailable";
  // Nothing was written at this path. The launcher must not even be asked here: /bin/sh itself
  // would start well and fail on the missing program a second later, when the application had
  // already quit.
  Services missing(true, dir.filePath("moved away/zorvane"));
  LogLines log;
  failing.services->relaunch();
  missing.services->relaunch();
  EXPECT_EQ(failing.quits + missing.quits, 0);
  EXPECT_TRUE(missing.launcher->started.empty());
  ASSERT_EQ(log.lines.size(), 2) << log.lines.join('\n').toStdString();
  EXPECT_EQ(log.lines[0], "Relaunch failed: Resource temporarily unavailable");
  EXPECT_TRUE(log.lines[1].startsWith("Relaunch failed: ")) << log.lines[1].toStdString();
}

// The real shell with that argument vector starts exactly the program at the path. `sleep` is a stub
// here, so the test does not wait the second.
TEST(SystemAppServices, TheRelaunchShellStartsTheProgramAtThePath) {
  QTemporaryDir dir;
  writeFile(dir.filePath("stubs/sleep"), "#!/bin/sh\nexit 0\n");
  QFile::setPermissions(dir.filePath("stubs/sleep"), QFile::ReadOwner | QFile::ExeOwner);
  const QString program = dir.filePath(R"(Zor vane "q" it's $HOME `id` ; x/zorvane)");
  const QString out = dir.filePath("started");
  // The script writes its own path and its argument count. The expected "|0" shows that the path
  // arrived whole, not as a shorter path with extra words after it.
  writeFile(program, "#!/bin/sh\nprintf '%s|%s' \"$0\" \"$#\" > \"$ZOR_STARTED\"\n");
  QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);

  QProcessEnvironment environment;
  environment.insert("PATH", dir.filePath("stubs") + ":/usr/bin:/bin");
  environment.insert("ZOR_STARTED", out);
  int quits = 0;
  SystemAppServices services({.installation = {.executablePath = program, .isInstalled = true},
                              .launcher = std::make_shared<SystemProcessLauncher>(environment),
                              .quit = [&] { ++quits; }},
                             {});
  services.relaunch();
  EXPECT_EQ(quits, 1);
  // The program runs in a process of its own, so the test polls in real time. The redirection
  // creates the file before printf fills it, which is why the wait is for content and not for the
  // file.
  ASSERT_TRUE(test::runUntil([&] { return !readFile(out).isEmpty(); }, 10'000));
  EXPECT_EQ(QString::fromUtf8(readFile(out)), program + "|0");
}

TEST(SettingsPages, OnlyPagesTheDesktopHas) {
  struct Case {
    SettingsPane pane;
    QStringList desktops;
    std::optional<SettingsPage> page;
  };
  const SettingsPage gnomeBluetooth{"gnome-control-center", {"bluetooth"}};
  // The desktops are a list because XDG_CURRENT_DESKTOP can hold several names with colons between
  // them. One known name is enough and its case does not matter: {"ubuntu", "GNOME"} and {"gnome"}
  // give the same page. A pane the desktop has no page for gives nullopt, as privacy does for KDE
  // though GNOME has it.
  const Case cases[] = {
      {SettingsPane::bluetooth, {"ubuntu", "GNOME"}, gnomeBluetooth},
      {SettingsPane::bluetooth, {"gnome"}, gnomeBluetooth},
      {SettingsPane::privacy, {"GNOME"}, SettingsPage{"gnome-control-center", {"privacy"}}},
      {SettingsPane::bluetooth, {"KDE"}, SettingsPage{"systemsettings", {"kcm_bluetooth"}}},
      {SettingsPane::privacy, {"KDE"}, std::nullopt},
      {SettingsPane::inputMonitoring, {"GNOME"}, std::nullopt},
      {SettingsPane::accessibility, {"GNOME"}, std::nullopt},
      {SettingsPane::systemAudioRecording, {"KDE"}, std::nullopt},
      {SettingsPane::desktopAndDock, {"GNOME"}, std::nullopt},
      {SettingsPane::bluetooth, {"XFCE"}, std::nullopt},
      {SettingsPane::bluetooth, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.pane));
    SCOPED_TRACE(c.desktops.join(':').toStdString());
    EXPECT_EQ(settingsPage(c.pane, c.desktops), c.page);
  }
  QProcessEnvironment environment;
  environment.insert("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
  EXPECT_EQ(currentDesktops(environment), (QStringList{"ubuntu", "GNOME"}));
}

TEST(SystemAppServices, SettingsLinksOpenTheDesktopsPageOrLogThatThereIsNone) {
  Services s;
  s.services->openSystemSettings(ConnectionRequirement::bluetooth);
  s.services->openSystemSettings(ConnectionRequirement::deviceConnected);
  const std::vector<test::FakeProcessLauncher::Start> expected{{"gnome-control-center", {"bluetooth"}},
                                                               {"gnome-control-center", {"privacy"}}};
  EXPECT_EQ(s.launcher->started, expected);

  LogLines log;
  s.services->openSystemSettings(ConnectionRequirement::inputMonitoring);
  s.services->openAccessibilitySettings();
  s.services->openSystemAudioRecordingSettings();
  s.services->openDesktopAndDockSettings();
  EXPECT_EQ(s.launcher->started.size(), 2u);
  EXPECT_EQ(log.lines.size(), 4) << log.lines.join('\n').toStdString();

  // When the page is known but its program cannot be started, the reason goes to the log and the
  // caller gets no exception.
  s.launcher->failure = "not found";
  s.services->openSystemSettings(ConnectionRequirement::bluetooth);
  EXPECT_TRUE(log.lines.last().contains("not found")) << log.lines.last().toStdString();
}

TEST(SystemAppServices, RunningApplicationsFromProc) {
  Services s;
  EXPECT_FALSE(s.services->isLogitechSoftwareRunning());
  EXPECT_TRUE(s.services->otherScrollAppsRunning().isEmpty());

  // The tree is read at each call, so processes added after the services were built are seen.
  // Names are compared with their case, so "mos" is left out, and both "Mos" processes count. The
  // result is sorted by name: in process order "Smooze Pro", number 10, would come first instead
  // of last.
  s.proc.add(10, "Smooze Pro", {"/opt/Smooze Pro"});
  s.proc.add(11, "Mos", {"/opt/Mos"});
  s.proc.add(12, "mos", {"/usr/bin/mos"});
  s.proc.add(13, "Mos", {"/opt/Mos"});
  s.proc.add(14, "LinearMouse", {"/opt/LinearMouse"});
  // An application id that only looks like the vendor's.
  s.proc.add(
      15, "logi", {"/usr/bin/logi"},
      "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-com.logitech.X-15.scope\n");
  EXPECT_EQ(s.services->otherScrollAppsRunning(), (QStringList{"LinearMouse", "Mos", "Mos", "Smooze Pro"}));
  // The id of process 15 begins with the same letters as the vendor's ids, but goes on where those
  // have a dot. A prefix check that left out the dot would match it and wrongly report the
  // vendor's software as running.
  EXPECT_FALSE(s.services->isLogitechSoftwareRunning());

  s.proc.add(20, "options", {"/app/bin/options"},
             "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
             "app-flatpak-com.logi.OptionsPlus-20.scope\n");
  EXPECT_TRUE(s.services->isLogitechSoftwareRunning());
  // Only processes started as applications have an id; each process counts.
  EXPECT_EQ(s.services->runningApplicationIDs(), (QStringList{"com.logitech.X", "com.logi.OptionsPlus"}));
}

TEST(SystemAppServices, ShowHUDWritesATraceNoteThenShowsTheNotice) {
  QTemporaryDir traceDir;
  ProtocolTrace::configure({.enabled = true, .toFile = true, .folder = traceDir.path()});
  Services s;
  s.services->showHUD({"computermouse", "MX Vertical", "Battery 76%"});
  s.services->showHUD({"mic.slash", "No microphone connected", std::nullopt});
  // The trace configuration belongs to the whole process, not to this test. It is reset before the
  // first assertion, so a check that ends the test early cannot leave tracing on for the tests
  // after it.
  ProtocolTrace::configure({});

  const QList<QByteArray> lines = readFile(traceDir.filePath("trace.log")).split('\n');
  ASSERT_GE(lines.size(), 2);
  // \xC2\xB7 is the middle dot in UTF-8, which joins title and detail; the second notice has no
  // detail and so no dot. The space after the escape also ends it: without one, the "Ba" of
  // "Battery" would be read as more hex digits.
  EXPECT_TRUE(lines[0].endsWith(" [trace] [Notice] MX Vertical \xC2\xB7 Battery 76%"))
      << lines[0].toStdString();
  EXPECT_TRUE(lines[1].endsWith(" [trace] [Notice] No microphone connected")) << lines[1].toStdString();
  ASSERT_NE(s.services->hud()->panel(), nullptr);
  EXPECT_TRUE(s.services->hud()->panel()->isVisible());
  auto* view = s.services->hud()->panel()->findChild<test::NoticeView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->content().title, "No microphone connected");
}

TEST(SystemAppServices, MicrophoneTogglesBecomeNotices) {
  struct Case {
    MicrophoneMute::Result result;
    HUDContent notice;
  };
  const Case cases[] = {
      {MicrophoneMute::Result::muted("USB Mic"), {"mic.slash.fill", "Microphone muted", "USB Mic"}},
      {MicrophoneMute::Result::unmuted("USB Mic"), {"mic.fill", "Microphone on", "USB Mic"}},
      {MicrophoneMute::Result::notSupported("Microphone"),
       {"mic.badge.xmark", "This microphone has no mute control", "Microphone"}},
      {MicrophoneMute::Result::noInput(), {"mic.slash", "No microphone connected", std::nullopt}},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemAppServices::microphoneNotice(c.result), c.notice);

  // Through the sound server.
  Services s;
  EXPECT_EQ(test::await(s.services->toggleMicrophoneMute()),
            (HUDContent{"mic.slash", "No microphone connected", std::nullopt}));
  // From here the fake has a default input, so the call that found no microphone before now mutes
  // one. The call takes no wanted state but flips the present one, which is why the same call
  // further down unmutes it.
  s.audio->inputs["mic"] = {
      .record = {.name = "mic", .description = QStringLiteral("USB Mic"), .canMute = true}};
  s.audio->defaultInput = "mic";
  EXPECT_EQ(test::await(s.services->toggleMicrophoneMute()),
            (HUDContent{"mic.slash.fill", "Microphone muted", "USB Mic"}));
  EXPECT_EQ(s.audio->inputs["mic"].muted, true);
  EXPECT_EQ(test::await(s.services->toggleMicrophoneMute()),
            (HUDContent{"mic.fill", "Microphone on", "USB Mic"}));
}

TEST(SystemAppServices, ShortcutsAndScrollingGoToTheirControllers) {
  Services s;
  const std::map<ZorAction, KeyShortcut> shortcuts{{ZorAction::toggleEqualizer, {14, 0x080000, "⌥E"}},
                                                   {ZorAction::openZorvane, {31, 0x080000, "⌥O"}}};
  // Refusals are keyed by key code, and 31 is the key of openZorvane. The set that registerHotKeys
  // returns names the refused actions, not the registered ones, so an empty set would mean that
  // each shortcut was accepted.
  s.hotKeyPlatform->refusals[31] = -9878;
  EXPECT_EQ(s.services->registerHotKeys(shortcuts), std::set<ZorAction>{ZorAction::openZorvane});
  ASSERT_EQ(s.hotKeyPlatform->liveInOrder().size(), 1u);
  EXPECT_EQ(s.hotKeyPlatform->liveInOrder()[0].keyCode, 14);

  MouseScrollSettings scrolling;
  scrolling.isEnabled = true;
  EXPECT_EQ(s.services->applyMouseScrolling(scrolling), MouseScrollStatus::active);
  EXPECT_TRUE(s.wheelPlatform->running());
  scrolling.isEnabled = false;
  EXPECT_EQ(s.services->applyMouseScrolling(scrolling), MouseScrollStatus::off);
  EXPECT_FALSE(s.wheelPlatform->running());

  // Without them nothing is registered (every shortcut counts as refused) and nothing scrolls.
  SystemAppServices bare({}, {});
  EXPECT_EQ(bare.registerHotKeys(shortcuts),
            (std::set<ZorAction>{ZorAction::toggleEqualizer, ZorAction::openZorvane}));
  scrolling.isEnabled = true;
  EXPECT_EQ(bare.applyMouseScrolling(scrolling), MouseScrollStatus::off);
  EXPECT_FALSE(bare.isAdHocSigned());
  EXPECT_EQ(s.services->appLocation(), "/opt/Zorvane/bin/zorvane");
}

TEST(SystemAppServices, TheTaskbarEntryChangesOnlyWhenAskedForAnother) {
  Services s;
  s.services->setShowsInDock(true);  // already in the taskbar
  s.services->setShowsInDock(false);
  s.services->setShowsInDock(false);
  s.services->setShowsInDock(true);
  // Four calls make two changes: the entry starts out shown, so the first call asks for nothing
  // new, and the second false repeats the one before it.
  EXPECT_EQ(s.taskbarChanges, (std::vector<bool>{false, true}));
}

TEST(SystemAppServices, ActivateMainWindowBringsItForwardOrOpensIt) {
  Services s;
  int opened = 0;
  s.services->activateMainWindow();  // no window, no opener: nothing happens
  s.services->openMainWindow = [&] { ++opened; };
  s.services->activateMainWindow();
  EXPECT_EQ(opened, 1);

  // The main window is recognised by its object name, "main-window", so this widget has to stay
  // hidden. Once a main window exists it is shown and the opener is not called again, which keeps
  // the count at 1.
  QWidget settings;  // another window
  settings.setObjectName("settings");
  QWidget main;
  main.setObjectName("main-window");
  s.services->activateMainWindow();
  EXPECT_TRUE(main.isVisible());
  EXPECT_FALSE(settings.isVisible());
  EXPECT_EQ(opened, 1);
}

TEST(DesktopSessionServices, RevealAsksTheFileManagerToShowTheProgram) {
  const auto session = test::DesktopSession::join();
  ASSERT_TRUE(session);
  session->clearCalls(test::DesktopSession::fileManager);
  SystemAppServices services(
      {.installation = {.executablePath = "/opt/Zor vane/bin/zorvane#1", .isInstalled = true},
       .bus = session->bus()},
      {});
  services.revealAppInFinder();
  ASSERT_TRUE(test::runUntil([&] { return !session->calls(test::DesktopSession::fileManager).empty(); }));
  const auto calls = session->calls(test::DesktopSession::fileManager);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "ShowItems");
  // The path is sent as a file URI, in which the space becomes %20 and the # becomes %23. A bare #
  // would start a fragment and cut the path off after "zorvane".
  EXPECT_EQ(calls[0].arguments,
            (QVariantList{QStringList{"file:///opt/Zor%20vane/bin/zorvane%231"}, QString()}));
}

TEST(DesktopSessionServices, NotificationPermissionAsksTheServer) {
  const auto session = test::DesktopSession::join();
  ASSERT_TRUE(session);
  const auto desktop = [](QDBusConnection bus) {
    return SystemAppServices::Desktop{
        .installation = {.executablePath = "/usr/bin/zorvane", .isInstalled = true},
        .notifications = std::make_shared<FreedesktopNotifications>(bus)};
  };
  SystemAppServices withServer(desktop(session->bus()), {});
  EXPECT_TRUE(test::await(withServer.requestNotificationAuthorization()));
  // A QDBusConnection made from a name that was not registered before is an object without a
  // connection. The request then has to end with false instead of waiting for a server that cannot
  // answer.
  SystemAppServices withoutBus(desktop(QDBusConnection(QStringLiteral("no such bus"))), {});
  EXPECT_FALSE(test::await(withoutBus.requestNotificationAuthorization()));
}

}  // namespace
}  // namespace zor
