// The composition root over fake adapters: what it opens, what the launch sequence runs in each
// mode, and that a snapshot run leaves the user's data alone.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Support/Async.h"
#include "Support/LogCapture.h"
#include "Support/TestClock.h"
#include "Support/Zorvane/FakeSystemAdapters.h"
#include "ZorCore/Persistence/InMemoryRepository.h"
#include "ZorCore/Support/ProtocolTrace.h"
#include "ZorPersistence/PersistentStore.h"
#include "Zorvane/Composition.h"

namespace zor {
namespace {

// Keeps data, state, config and autostart folders below one temporary home and replaces the system
// with fakes. The tests build the Composition themselves, because stored settings or a blocked
// folder must be in place before its constructor runs.
class CompositionTest : public ::testing::Test {
 protected:
  // Tracing is set through a static call, not per composition, so it is reset here to keep one
  // test's trace file out of the next.
  void TearDown() override { ProtocolTrace::configure({}); }

  // The two modes differ only in whether snapshotDirectory is set. The variable goes into the
  // options, so the environment of the test process stays unchanged.
  Composition::Options options(bool snapshot) {
    Composition::Options o;
    o.locations = {home_.path() + QStringLiteral("/data"), home_.path() + QStringLiteral("/state"),
                   home_.path() + QStringLiteral("/config"), home_.path() + QStringLiteral("/autostart")};
    o.environment.insert(QStringLiteral("ZV_TRACE"), QStringLiteral("1"));
    if (snapshot) o.snapshotDirectory = home_.path() + QStringLiteral("/snapshots");
    o.executablePath = home_.path() + QStringLiteral("/bin/zorvane");
    o.quit = [] {};
    return o;
  }
  // The user's own settings file, as the application keeps it.
  FileDefaults userDefaults() {
    // Uses the config folder given in options(), so a value written here is what the composition
    // finds. Each call makes a new object, and the values pass between them through the file.
    return FileDefaults(QString::fromLatin1(FileDefaults::standardSuite),
                        home_.path() + QStringLiteral("/config"));
  }
  // Gives empty bytes when the file cannot be opened.
  QByteArray userDefaultsFile() {
    QFile file(userDefaults().filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Cuts each line after its first space, so a test can compare the rest without the changing
  // first word. Lines with no space, such as the empty piece after the last newline, are left out.
  QStringList traceLines() {
    QFile file(home_.path() + QStringLiteral("/state/trace.log"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
      if (const auto space = line.indexOf(' '); space > 0) lines << QString::fromUtf8(line.sliced(space + 1));
    }
    return lines;
  }

  // One shortcut in the user's settings.
  void storeShortcut() {
    FileDefaults defaults = userDefaults();
    ZorSettings settings(defaults);
    settings.setHotKeys({{ZorAction::openZorvane, KeyShortcut{0x2D, 0x100000, QStringLiteral("⌘N")}}});
  }

  // Declared first and so destroyed last, after the fakes and the clock.
  QTemporaryDir home_;
  test::FakeSystem system_{1};
  TestClock clock_;
};

TEST_F(CompositionTest, LaunchRunsOnceWithTheShortcutsAndEndsWithTheLaunchLine) {
  // Stored before the composition is built. Without it the launch line would not be looked for in
  // a trace file that anyone had asked for.
  userDefaults().setBool(QStringLiteral("traceToFile"), true);
  storeShortcut();
  Composition composition(system_.adapters(), options(false), clock_);
  EXPECT_TRUE(composition.manager().allowsDriverSessions());
  EXPECT_TRUE(composition.model().onboardingAllowed());
  EXPECT_FALSE(composition.model().isPersistenceVolatile());
  EXPECT_NE(std::dynamic_pointer_cast<PersistentStore>(composition.repository()), nullptr);

  test::await(composition.start());
  // The second start must change nothing; the counts below would show a repeated registration or
  // launch line.
  test::await(composition.start());
  EXPECT_TRUE(composition.announcer().isListening());
  EXPECT_TRUE(composition.manager().isRunning());
  // Time is moved on by hand and pending events are run, so the device count needs no real
  // waiting.
  clock_.advance(std::chrono::milliseconds(300));
  test::drainEvents();
  EXPECT_EQ(composition.manager().devices().size(), 1u);
  // Only the first start registers the shortcut.
  EXPECT_EQ(system_.hotKeys->live.size(), 1u);
  // The live shortcuts alone could hide a shortcut that was registered again, so the calls are
  // counted as well.
  EXPECT_EQ(std::count(system_.hotKeys->log.begin(), system_.hotKeys->log.end(), "register 1"), 1);
  EXPECT_EQ(traceLines().filter(QStringLiteral("Launch:")),
            QStringList{QStringLiteral(
                "[trace] Launch: Input Monitoring granted, Accessibility (post events) true")});
  test::await(composition.manager().stop());
}

TEST_F(CompositionTest, AStoreThatCannotOpenLeavesTheDataInMemoryAndSaysSoOnce) {
  // The data folder's place is taken by a file, so the store's folder cannot be made.
  QFile blocker(home_.path() + QStringLiteral("/data"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // Must exist before the composition, because the fault is logged while that is being
  // constructed.
  test::LogCapture faults("app.zorvane.persistence", QtCriticalMsg);
  Composition composition(system_.adapters(), options(false), clock_);
  // The flag marks memory used as a fallback. A snapshot run also uses memory, but by choice, and
  // leaves the flag false.
  EXPECT_TRUE(composition.model().isPersistenceVolatile());
  EXPECT_NE(std::dynamic_pointer_cast<InMemoryRepository>(composition.repository()), nullptr);
  ASSERT_EQ(faults.lines().size(), 1);
  EXPECT_TRUE(faults.lines().front().startsWith(QLatin1String("Opening the store failed, using memory: ")));
}

TEST_F(CompositionTest, ASnapshotRunWorksOnACopyOfTheSettingsAndInMemoryOnly) {
  userDefaults().setObject(QStringLiteral("theme"), PropertyListValue(QStringLiteral("plum")));
  userDefaults().setBool(QStringLiteral("traceToFile"), true);
  storeShortcut();
  // Taken after the last write to the user's settings, so any later difference comes from the
  // composition.
  const QByteArray before = userDefaultsFile();
  // Lives outside the block so that the folder can be looked for after the composition is gone.
  std::optional<QString> folder;
  {
    Composition composition(system_.adapters(), options(true), clock_);
    folder = composition.isolatedSettingsFolder();
    ASSERT_TRUE(folder);
    // The user's settings are read, their changes stay in the copy.
    EXPECT_EQ(composition.settings().theme(), ZorSettings::Theme::plum);
    composition.settings().setTheme(ZorSettings::Theme::sand);
    // Switches scrolling on in the copy, so the checks that it is not allowed and that the wheel
    // is never started do not pass merely because the setting is off.
    composition.settings().setMouseScrolling(
        MouseScrollSettings(true, true, 2, MouseScrollDirection::natural));
    EXPECT_NE(std::dynamic_pointer_cast<InMemoryRepository>(composition.repository()), nullptr);
    EXPECT_FALSE(composition.model().isPersistenceVolatile());
    EXPECT_FALSE(composition.manager().allowsDriverSessions());
    EXPECT_FALSE(composition.model().onboardingAllowed());
    EXPECT_FALSE(composition.model().mouseScrollingAllowed());

    test::await(composition.start());
    EXPECT_FALSE(composition.announcer().isListening());
    EXPECT_TRUE(system_.hotKeys->log.empty());
    EXPECT_EQ(system_.wheel->starts, 0);
    // The launch line is still written in a snapshot run, although listening, shortcuts and
    // scrolling stay off.
    EXPECT_EQ(traceLines().filter(QStringLiteral("Launch:")).size(), 1);
    test::await(composition.manager().stop());
  }
  // Compares the raw bytes, so the theme and scrolling changes made above must not have reached
  // the user's file.
  EXPECT_EQ(userDefaultsFile(), before);
  EXPECT_FALSE(QFile::exists(home_.path() + QStringLiteral("/data/Zorvane.store")));
  // The settings copy is deleted together with the composition.
  EXPECT_FALSE(QDir(*folder).exists());
}

TEST(CompositionLaunchLine, NamesTheInputMonitoringStatusOrUnknown) {
  using P = PermissionStatus;
  // The last case has a Bluetooth entry but none for input monitoring. The line must then say
  // unknown and not borrow the granted status of the other permission.
  const struct {
    DeviceManager::Permissions permissions;
    bool accessibility;
    const char* line;
  } cases[] = {
      {{{ConnectionRequirement::inputMonitoring, P::denied}},
       true,
       "Launch: Input Monitoring denied, Accessibility (post events) true"},
      {{{ConnectionRequirement::inputMonitoring, P::notDetermined}},
       false,
       "Launch: Input Monitoring notDetermined, Accessibility (post events) false"},
      {{{ConnectionRequirement::bluetooth, P::granted}},
       false,
       "Launch: Input Monitoring unknown, Accessibility (post events) false"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Composition::launchLine(c.permissions, c.accessibility), QString::fromUtf8(c.line));
}

}  // namespace
}  // namespace zor
