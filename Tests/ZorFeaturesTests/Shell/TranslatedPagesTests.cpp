#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QRegularExpression>

#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Overview/DevicesHomeView.h"
#include "ZorFeatures/Settings/FeedbackTab.h"
#include "ZorFeatures/Settings/SettingsWindow.h"
#include "ZorFeatures/Shell/InterfaceLanguage.h"
#include "ZorFeaturesTests/Overview/HomeScene.h"
#include "ZorFeaturesTests/Settings/FeedbackFormServer.h"
#include "ZorFeaturesTests/Shell/TranslationFiles.h"

// Pages built in Portuguese and Spanish show no English text: every text a widget shows or reads out
// is compared with the English source texts (their arguments matching anything). Renders of each page
// in both languages go to <build>/Snapshots/Translated/…, to look at for texts that do not fit.

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using test::Kind;
using Charging = BatteryReading::ChargingState;

// The English source texts whose translation into `language` differs from them, as patterns of the
// whole text.
std::vector<std::pair<QString, QRegularExpression>> englishTexts(const QString& language) {
  std::vector<std::pair<QString, QRegularExpression>> patterns;
  const auto file = test::readTranslationFile(test::committedTranslationFile(language));
  if (!file) return patterns;
  static const QRegularExpression argument(u"%L?(\\d{1,2}|n)"_s);
  for (const test::TranslationMessage& m : file->messages) {
    const QStringList translations = m.numerus ? m.forms : QStringList{m.translation};
    if (translations.contains(m.source)) continue;  // the same in both languages ("USB", "%1: %2")
    QString pattern;
    qsizetype at = 0;
    for (auto it = argument.globalMatch(m.source); it.hasNext();) {
      const auto match = it.next();
      pattern += QRegularExpression::escape(m.source.mid(at, match.capturedStart() - at)) + u".+"_s;
      at = match.capturedEnd();
    }
    pattern += QRegularExpression::escape(m.source.mid(at));
    patterns.emplace_back(m.source, QRegularExpression(QRegularExpression::anchoredPattern(pattern)));
  }
  return patterns;
}

// Every text `root` and its visible children show or read out, as single lines and " · " parts.
QStringList shownTexts(QWidget& root) {
  QList<QWidget*> widgets = root.findChildren<QWidget*>();
  widgets.prepend(&root);
  QStringList texts;
  for (QWidget* w : widgets) {
    if (w != &root && !w->isVisibleTo(&root)) continue;
    QStringList own{w->accessibleName(), w->accessibleDescription(), w->toolTip(), w->windowTitle()};
    if (auto* label = qobject_cast<QLabel*>(w)) own << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) own << button->text();
    for (const QString& text : own) {
      for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        texts << line.trimmed();
        if (line.contains(u" · "_s)) {
          for (const QString& part : line.split(u" · "_s)) texts << part.trimmed();
        }
      }
    }
  }
  texts.removeAll(QString());
  texts.removeDuplicates();
  return texts;
}

// `data` are texts the fixture hands in as they are (product names), not texts of the application.
void expectNoEnglish(QWidget& page, const QString& language, const char* what, const QStringList& data = {}) {
  SCOPED_TRACE(what);
  const auto english = englishTexts(language);
  ASSERT_FALSE(english.empty());
  const QStringList texts = shownTexts(page);
  EXPECT_GT(texts.size(), 5);
  for (const QString& text : texts) {
    if (data.contains(text)) continue;
    for (const auto& [source, pattern] : english) {
      EXPECT_FALSE(pattern.match(text).hasMatch())
          << "“" << text.toStdString() << "” is the English “" << source.toStdString() << "”";
    }
  }
}

// The home page with a device of each kind and state, the banners, the jack and the other devices.
void addHomeDevices(test::HomeScene& scene) {
  scene.add({.name = "MX Master 3S", .kind = Kind::mouse, .transport = TransportKind::wirelessReceiver});
  scene.add({.name = "MX Keys", .kind = Kind::keyboard, .transport = TransportKind::bluetoothLE});
  scene.add({.name = "WF-1000XM5",
             .kind = Kind::earbuds,
             .transport = TransportKind::bluetoothClassic,
             .vendorID = 0x054C,
             .parts = BatteryParts(60, 55, 15)});
  scene.add({.name = "WH-1000XM5",
             .kind = Kind::headphones,
             .transport = TransportKind::bluetoothClassic,
             .vendorID = 0x054C});
  scene.add({.name = "MX Vertical", .kind = Kind::mouse});
  scene.add(
      {.name = "Lift", .kind = Kind::mouse, .connected = false, .transport = TransportKind::bluetoothLE});
  scene.add({.name = "Unifying Receiver", .kind = Kind::receiver});
  scene.add({.name = "iPhone",
             .kind = Kind::unknown,
             .transport = TransportKind::bluetoothClassic,
             .vendorID = 0x004C,
             .discoveredClass = DeviceClass::phone});
  scene.publish();
  scene.model().setIsPersistenceVolatile(true);
  scene.setJack(u"ATH-M50x"_s);
  scene.device("MX Master 3S")->setStatus(DriverStatus::ready());
  scene.device("MX Master 3S")->setBattery(test::reading(82));
  scene.device("MX Keys")->setStatus(DriverStatus::connecting());
  scene.device("MX Keys")->setBattery(test::reading(45, Charging::charging));
  scene.device("WF-1000XM5")->setStatus(DriverStatus::failed(u"timeout"_s));
  scene.device("WH-1000XM5")->setStatus(DriverStatus::waitingForPermission(ConnectionRequirement::bluetooth));
  scene.device("MX Vertical")
      ->setStatus(DriverStatus::waitingForPermission(ConnectionRequirement::inputMonitoring));
  scene.device("Lift")->setBattery(
      test::reading(std::nullopt, Charging::discharging, BatteryReading::CoarseLevel::good));
  scene.device("iPhone")->setBattery(test::reading(64));
}

class TranslatedPages : public ::testing::TestWithParam<const char*> {};

TEST_P(TranslatedPages, HomeShowsNoEnglish) {
  const QString language = QString::fromLatin1(GetParam());
  const InterfaceLanguage installed(language);
  ASSERT_TRUE(installed.isLoaded());
  test::HomeScene scene;
  addHomeDevices(scene);
  DevicesHomeView page(scene.model(), scene.clock());
  page.setShowsOthers(true);
  page.resize(960, 1900);
  test::snapshot(page, u"Translated/home/"_s + language, test::allLooks().front());
  expectNoEnglish(page, language, "home");
}

TEST_P(TranslatedPages, SettingsWindowShowsNoEnglishOnAnyTab) {
  const QString language = QString::fromLatin1(GetParam());
  const InterfaceLanguage installed(language);
  ASSERT_TRUE(installed.isLoaded());
  static const char* const names[] = {"general", "devices",     "shortcuts", "permissions",
                                      "drivers", "diagnostics", "feedback"};
  for (const SettingsTab tab : SettingsWindow::tabs(true)) {
    // The scene's drivers fill the drivers tab; the form's links the feedback tab.
    test::HomeScene scene;
    test::FeedbackFormServer server(200);
    scene.model().setCommunity(server.links());
    // What the real services say, in the language of the run.
    scene.services().loginItemStatus =
        QCoreApplication::translate("Zorvane", "Not registered as a login item.");
    scene.model().setSettingsTab(tab);
    SettingsWindow window(scene.model());
    // The window has a fixed size: the tab bar's longer names must still fit in it.
    EXPECT_LE(window.minimumSizeHint().width(), SettingsWindow::preferredSize.width()) << names[int(tab)];
    window.resize(SettingsWindow::preferredSize);
    if (auto* feedback = qobject_cast<FeedbackTab*>(window.page(SettingsTab::feedback));
        feedback && feedback->form()) {
      feedback->form()->setKind(FeedbackSubmission::Kind::review);
    }
    test::snapshot(window, u"Translated/settings-%1/%2"_s.arg(QLatin1String(names[int(tab)]), language),
                   test::allLooks().front());
    // The drivers tab lists the model names of the scene's drivers.
    expectNoEnglish(
        window, language, names[int(tab)],
        {u"Mouse"_s, u"Keyboard"_s, u"Headphones"_s, u"Earbuds"_s, u"Receiver"_s, u"F75 keyboard"_s});
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedPages, ::testing::Values("pt_BR", "es"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace zor
