// Snapshot mode: the files of one run in their order and pixel sizes, the settings it reads, and the
// sample sheets, which write their sample only into the run's own copy of the settings.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "Support/Async.h"
#include "Support/ZorFeatures/ModelHarness.h"
#include "ZorCore/Support/Defaults.h"
#include "Zorvane/ShellViews.h"
#include "Zorvane/SnapshotRenderer.h"
#include "Zorvane/SnapshotSheets.h"

namespace zor {
namespace {

TEST(SnapshotMode, FolderAndScaleComeFromTheEnvironment) {
  QProcessEnvironment none;
  EXPECT_EQ(SnapshotRenderer::directory(none), std::nullopt);
  QProcessEnvironment empty;
  empty.insert(QStringLiteral("ZV_SNAPSHOT_DIR"), QString());
  EXPECT_TRUE(SnapshotRenderer::directory(empty).has_value());

  const struct {
    const char* value;
    std::optional<double> scale;
  } cases[] = {{"2", 2.0},          {"2.5", 2.5},          {"5", 3.0},
               {"1", std::nullopt}, {"0.5", std::nullopt}, {"two", std::nullopt},
               {"", std::nullopt},  {"nan", std::nullopt}};
  for (const auto& c : cases) {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("ZV_SNAPSHOT_SCALE"), QString::fromUtf8(c.value));
    EXPECT_EQ(SnapshotRenderer::scale(environment), c.scale) << c.value;
  }
  EXPECT_EQ(SnapshotRenderer::scale(none), std::nullopt);
}

// A stem keeps letters and digits in lower case and drops the rest, so "WH-1000XM5" loses its
// dash. Letters outside ASCII count as letters: "Écouteurs №2" keeps its é, while the space and
// the № sign go.
TEST(SnapshotMode, StemsAndSheetSizes) {
  EXPECT_EQ(SnapshotRenderer::deviceStem(QStringLiteral("MX Vertical")), QStringLiteral("device-mxvertical"));
  EXPECT_EQ(SnapshotRenderer::deviceStem(QStringLiteral("WH-1000XM5")), QStringLiteral("device-wh1000xm5"));
  EXPECT_EQ(SnapshotRenderer::deviceStem(QStringLiteral("Écouteurs №2")),
            QStringLiteral("device-écouteurs2"));
  EXPECT_EQ(SnapshotRenderer::sheetSize(QStringLiteral("onboarding-3")), QSize(640, 560));
  EXPECT_EQ(SnapshotRenderer::sheetSize(QStringLiteral("hud")), QSize(560, 260));
  EXPECT_EQ(SnapshotRenderer::sheetSize(QStringLiteral("new-profile")), QSize(500, 360));
}

// A sheet whose text wraps at the sample width grows downwards; one that fits, or that has no
// height-for-width, keeps the sample size.
TEST(SnapshotMode, ASheetThatWrapsGrowsToItsHeightAtTheSampleWidth) {
  QWidget wrapping;
  auto* layout = new QVBoxLayout(&wrapping);
  auto* label = new QLabel(QString(QStringLiteral("A suggestion that wraps. ")).repeated(40));
  label->setWordWrap(true);
  layout->addWidget(label);
  // The needed height is measured, not written down, because it depends on the font. The assertion
  // makes sure the text needs more than the 100 offered below; otherwise there would be no growth
  // to test.
  const int needed = wrapping.heightForWidth(200);
  ASSERT_GT(needed, 100);
  EXPECT_EQ(SnapshotRenderer::fitted(wrapping, {200, 100}), QSize(200, needed));
  EXPECT_EQ(SnapshotRenderer::fitted(wrapping, {200, needed + 50}), QSize(200, needed + 50));
  // Without a layout this widget has no height-for-width, so its minimum height of 400 is left out
  // of account and the sample's 100 stands.
  QWidget plain;
  plain.setMinimumHeight(400);
  EXPECT_EQ(SnapshotRenderer::fitted(plain, {200, 100}), QSize(200, 100));
}

class SnapshotSheetsTest : public ::testing::Test {
 protected:
  test::ModelHarness h_{{test::fakeDriver("fake.mouse", {0xB020})}};
};

TEST_F(SnapshotSheetsTest, NamesInOrderWithTheArtPickerOnlyForAHomeDevice) {
  h_.devices.start();
  const auto names = [&] {
    QStringList result;
    for (const auto& sheet : SnapshotSheets::all(h_.model, nullptr)) result << sheet.first;
    return result;
  };
  const QStringList withoutPicker{
      "new-profile",     "buttons-per-app",    "earbuds-battery",      "profile-restored",
      "mouse-scrolling", "settings-shortcuts", "settings-diagnostics", "hud",
      "onboarding-1",    "onboarding-2",       "onboarding-3",         "onboarding-4",
      "onboarding-5"};
  EXPECT_EQ(names(), withoutPicker);
  // The device carries the id the fake driver was made with, 0xB020. Its arrival adds one entry at
  // index 1, right after "new-profile", and leaves the order of the others alone.
  h_.devices.listHID({test::usbDevice("usb:mouse", "Mouse", 0xB020)});
  QStringList withPicker = withoutPicker;
  withPicker.insert(1, QStringLiteral("art-picker"));
  EXPECT_EQ(names(), withPicker);
}

TEST_F(SnapshotSheetsTest, TheScrollingSampleIsWrittenOnlyIntoTheRunsOwnSettings) {
  const MouseScrollSettings before(false, false, 2.0, MouseScrollDirection::natural);
  h_.model.settings().setMouseScrolling(before);
  // Some other store: the user's own settings, say.
  InMemoryDefaults other;
  SnapshotSheets::all(h_.model, &other);
  SnapshotSheets::all(h_.model, nullptr);
  EXPECT_EQ(h_.model.settings().mouseScrolling(), before);

  // The pointer tells which store may be overwritten. The sample is written when that is the store
  // behind the model's settings; the other store and the null pointer above left them as they
  // were. Writing it does not ask the services to apply the new scrolling to the mouse.
  SnapshotSheets::all(h_.model, &h_.devices.defaults);
  EXPECT_EQ(h_.model.settings().mouseScrolling(), SnapshotSheets::sampleScrolling());
  EXPECT_EQ(h_.services.calls.filter(QStringLiteral("applyMouseScrolling")).size(), 0);
}

TEST(SnapshotSamples, EarbudsAndProfile) {
  const auto earbuds = SnapshotSheets::sampleEarbuds();
  EXPECT_TRUE(earbuds->isConnected());
  EXPECT_FALSE(earbuds->hasDriver());
  ASSERT_TRUE(earbuds->battery());
  // Of 80, 75 and 15 the single figure is 75, so it is neither the lowest part nor the average,
  // which would be about 57.
  EXPECT_EQ(earbuds->battery()->percent, 75);
  EXPECT_EQ(earbuds->snapshot().osBatteryParts, BatteryParts(80, 75, 15));

  const DeviceProfile profile = SnapshotSheets::sampleProfile();
  ASSERT_EQ(profile.settings.size(), 2u);
  const DeviceSettingsSnapshot& mouse =
      profile.settings.at(DeviceID::bluetooth(QStringLiteral("AA:BB:CC:DD:EE:02")));
  EXPECT_EQ(mouse.dpi, 1600);
  EXPECT_EQ(mouse.buttons->remaps, (std::map<std::uint16_t, std::uint16_t>{{0x0053, 0x0052}}));
  EXPECT_EQ(mouse.deviceName, QStringLiteral("MX Vertical"));
  // Comparing with a snapshot in which just speakToChat is set also proves that the sample leaves
  // the other compared fields at their defaults.
  DeviceSettingsSnapshot speakToChatOff;
  speakToChatOff.speakToChat = false;
  EXPECT_EQ(profile.settings.at(DeviceID::bluetooth(QStringLiteral("AA:BB:CC:DD:EE:03"))), speakToChatOff);
}

// Runs the renderer to its end on virtual time.
void runToEnd(Task<void> task, TestClock& clock) {
  // The flag is shared with the coroutine because the loop below may give up first; a late write
  // then still hits live memory.
  auto done = std::make_shared<bool>(false);
  // Task and flag are parameters, not captures: the lambda object is gone at the end of this
  // statement, while parameters live in the coroutine's frame until it ends.
  [](Task<void> t, std::shared_ptr<bool> flag) -> Task<void> {
    co_await t;
    *flag = true;
  }(std::move(task), done);
  // Each round moves the clock 2 seconds and then lets queued events run. The limit of 2000
  // rounds, or 4000 virtual seconds, turns a run that hangs into a failure.
  for (int i = 0; i < 2000 && !*done; ++i) {
    clock.advance(std::chrono::seconds(2));
    test::drainEvents();
  }
  ASSERT_TRUE(*done);
}

TEST(SnapshotRun, WritesEveryFileInOrderAtItsPixelSize) {
  test::ModelHarness h({test::fakeDriver("fake.mouse", {0xB020})});
  h.devices.start();
  // One device has a driver and two have none. Those two share a single "device-unknown" image, so
  // three devices give two device pages.
  h.devices.listHID({test::usbDevice("usb:mx", "MX Vertical", 0xB020),
                     test::usbDevice("usb:odd", "Odd Thing", 0x4444),
                     test::usbDevice("usb:odd2", "Other Odd", 0x4445)});
  h.model.setOnboardingAllowed(false);
  const ZorSettings::Appearance appearance = h.model.settings().appearance();
  const CommunityLinks links = h.model.community();
  QTemporaryDir folder;
  std::vector<QString> written;
  SnapshotRenderer::Options options;
  options.scale = 2;
  options.written = [&](const QString& file) { written.push_back(file); };
  options.settingsContent = makeSettingsContent;
  options.menuBarContent = makeMenuBarContent;
  options.menuBarIcon = menuBarIcon;
  options.isolated = &h.devices.defaults;
  // The renderer waits on the same clock that runToEnd advances; with another clock its waits
  // would not end.
  runToEnd(SnapshotRenderer::run(h.model, folder.path(), options, h.devices.clock), h.devices.clock);

  // Each appearance has 5 pages, 14 sheets and 2 settings images, 21 in all. Two appearances, 10
  // theme images and 2 menu bar images make 54 files with a known size; the four icons added below
  // by name alone make 58.
  std::vector<std::pair<QString, QSize>> expected;
  for (const char* appearanceName : {"dark", "light"}) {
    const QString a = QString::fromLatin1(appearanceName);
    for (const char* stem : {"devices", "sound", "profiles", "device-mxvertical", "device-unknown"}) {
      expected.emplace_back(QString::fromLatin1(stem) + u'-' + a + ".png", QSize(1180, 820));
    }
    for (const char* sheet :
         {"new-profile", "art-picker", "buttons-per-app", "earbuds-battery", "profile-restored",
          "mouse-scrolling", "settings-shortcuts", "settings-diagnostics", "hud", "onboarding-1",
          "onboarding-2", "onboarding-3", "onboarding-4", "onboarding-5"}) {
      const QString name = QString::fromLatin1(sheet);
      expected.emplace_back(name + u'-' + a + ".png", SnapshotRenderer::sheetSize(name));
    }
    expected.emplace_back("settings-" + a + ".png", QSize(620, 760));
    expected.emplace_back("settings-feedback-" + a + ".png", QSize(620, 760));
  }
  for (const char* theme : {"graphite", "ocean", "plum", "sand", "highContrast"}) {
    for (const char* a : {"dark", "light"}) {
      expected.emplace_back(
          QStringLiteral("theme-%1-%2.png").arg(QLatin1StringView(theme), QLatin1StringView(a)),
          QSize(1180, 820));
    }
  }
  expected.emplace_back("menubar-dark.png", QSize(340, 440));
  expected.emplace_back("menubar-light.png", QSize(340, 440));

  std::vector<QString> expectedNames;
  for (const auto& [name, size] : expected) expectedNames.push_back(name);
  for (const char* icon : {"logo", "battery", "approximate", "low"}) {
    expectedNames.push_back(QStringLiteral("menubar-icon-%1.png").arg(QLatin1StringView(icon)));
  }
  EXPECT_EQ(written, expectedNames);
  for (const auto& [name, size] : expected) {
    const QImage image(folder.filePath(name));
    // The listed sizes are before scaling, so 1180 × 820 has to be 2360 × 1640 in the file. A file
    // that is missing or unreadable loads as a null image of size 0 × 0 and fails here too.
    EXPECT_EQ(image.size(), size * 2) << name.toStdString();
  }
  // The logo's icon: (18 + 12) × 4 by 96.
  EXPECT_EQ(QImage(folder.filePath("menubar-icon-logo.png")).size(), QSize(120, 96));

  // What the run changed on the way is back.
  EXPECT_EQ(h.model.settings().appearance(), appearance);
  EXPECT_EQ(h.model.community(), links);
  EXPECT_EQ(h.model.settingsTab(), SettingsTab::general);
  EXPECT_EQ(h.model.tab(), AppTab::devices);
}

}  // namespace
}  // namespace zor
