/*
 * Checks that symbol names lead to icons that exist and are drawn in the requested colour. Names
 * are gathered from two sides: those the sources and the activity log use must be found by the
 * lookup, and those the table lists must have a loadable SVG or a glyph in the icon font. The
 * remaining tests paint symbols and read pixels back, first one by one into an image, then as a
 * sheet of the whole table in every look.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRawFont>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <set>

#include "Support/ZorFeatures/Snapshot.h"
#include "ZorCore/Capabilities/DeviceCapability.h"
#include "ZorCore/Events/ActivityLog.h"
#include "ZorCore/Model/BatteryParts.h"
#include "ZorCore/Model/ButtonAction.h"
#include "ZorCore/Model/DeviceClass.h"
#include "ZorFeatures/Design/Symbols.h"
#include "ZorFeatures/Design/ZorLabel.h"

namespace zor {
namespace {

using namespace zor::literals;

// Every symbol name written in the sources: the symbol column of the enum tables, and every
// "…"_sym literal of the user interface.
std::set<QString> symbolNamesInSources() {
  // Matches a table row of the form {Enum::value, "raw", title, "symbol"}, where the title is a
  // QT_TRANSLATE_NOOP call or nullptr, and captures the last column. A table laid out differently
  // is not picked up, which the checks on the enum cases below would show.
  static const QRegularExpression tableRow(QStringLiteral(
      R"re(\{\s*[\w:]+,\s*"[^"]*",\s*(?:QT_TRANSLATE_NOOP\(\s*"Zorvane",\s*"(?:[^"\\]|\\.)*"\s*\)|nullptr),\s*"([^"]+)"\s*\})re"));
  // Accepts lower-case letters and digits in parts joined by single dots, such as
  // "arrow.clockwise"_sym; a name with other characters is not collected.
  static const QRegularExpression literal(QStringLiteral(R"re("([a-z0-9]+(?:\.[a-z0-9]+)*)"_sym)re"));
  std::set<QString> names;
  QDirIterator it(QStringLiteral(ZOR_SOURCES_DIR), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                  QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(file.readAll());
    for (const auto* re : {&tableRow, &literal}) {
      // Both patterns keep the name in capture group 1, so one loop serves them; the set drops
      // repeats.
      for (auto m = re->globalMatch(text); m.hasNext();) names.insert(m.next().captured(1));
    }
  }
  return names;
}

// The activity log picks its symbols in code, per event.
std::set<QString> activityLogSymbols() {
  const DeviceID id(QStringLiteral("dev"));
  const BatteryReading reading(10, std::nullopt, BatteryReading::ChargingState::discharging,
                               BatteryReading::Source::operatingSystem(),
                               BatteryReading::Precision::percentage, QDateTime::currentDateTimeUtc());
  // One event for each kind listed here; a new kind whose symbol is chosen in code has to be added
  // by hand to be checked.
  const ZorEvent events[] = {
      ZorEvent::deviceDiscovered(id, "n"),      ZorEvent::deviceConnected(id, "n"),
      ZorEvent::deviceDisconnected(id, "n"),    ZorEvent::driverStatusChanged(id, "n", DriverStatus::ready()),
      ZorEvent::lowBattery(id, "n", reading),   ZorEvent::settingApplied(id, "n", "s"),
      ZorEvent::failure(id, QString("n"), "m"),
  };
  std::set<QString> names;
  for (const ZorEvent& e : events) {
    // An event may have no log entry, and then it adds no name.
    if (auto entry = ActivityLog::entry(e)) names.insert(entry->symbolName);
  }
  return names;
}

TEST(Symbols, EveryNameTheCodeUsesIsMapped) {
  std::set<QString> used = symbolNamesInSources();
  // The scan must see what the enum tables hold; otherwise it proves nothing.
  for (DeviceClass c : allCases<DeviceClass>())
    EXPECT_TRUE(used.contains(symbolName(c))) << rawValue(c).toStdString();
  for (DeviceCapability c : allCases<DeviceCapability>()) EXPECT_TRUE(used.contains(symbolName(c)));
  for (SystemAction a : allCases<SystemAction>()) EXPECT_TRUE(used.contains(symbolName(a)));
  for (BatteryParts::Part p : allCases<BatteryParts::Part>()) EXPECT_TRUE(used.contains(symbolName(p)));

  // These names are merged only after the scan has been checked, so they can't hide an enum symbol
  // that the scan missed.
  used.merge(activityLogSymbols());
  ASSERT_TRUE(used.contains("sparkle.magnifyingglass"));
  for (const QString& name : used) {
    EXPECT_TRUE(Symbols::lookup(name).has_value()) << "no icon for \"" << name.toStdString() << "\"";
  }
}

TEST(Symbols, EveryIconOfTheTableIsBundled) {
  const QRawFont mdiFont = QRawFont::fromFont(QFont(Symbols::materialDesignFamily()));
  // Without a family name the raw font above would come from some default font, and its glyphs
  // would say nothing about the icon font.
  ASSERT_FALSE(Symbols::materialDesignFamily().isEmpty());
  std::set<QString> seen;
  for (const QString& name : Symbols::names()) {
    SCOPED_TRACE(name.toStdString());
    // insert() reports false in second when the name is already there, which is how a duplicate
    // row shows up.
    EXPECT_TRUE(seen.insert(name).second) << "listed twice";
    const auto source = Symbols::lookup(name);
    ASSERT_TRUE(source);
    if (source->kind == Symbols::Source::Kind::adwaita) {
      QSvgRenderer svg(Symbols::adwaitaResource(source->icon));
      EXPECT_TRUE(svg.isValid()) << source->icon;
    } else {
      // A codepoint of 0 means the icon name was not found. The glyph is checked separately, since
      // a name can map to a codepoint that the loaded font lacks.
      const char32_t cp = Symbols::materialDesignCodepoint(QString::fromLatin1(source->icon));
      EXPECT_NE(cp, 0u) << source->icon;
      EXPECT_TRUE(mdiFont.supportsCharacter(cp)) << source->icon;
    }
  }
}

// Draws `name` in a 24-point box and counts the pixels that took the colour.
int paintedPixels(const QString& name, const QColor& color, QImage* out = nullptr) {
  // 48 pixels at a device pixel ratio of 2 give the painter a box of 24 by 24 points. The ratio
  // must be set before the painter is opened.
  QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(2);
  // A new QImage holds uninitialised memory, so it must be cleared before pixels are counted.
  image.fill(Qt::transparent);
  QPainter p(&image);
  Symbols::paint(p, QRectF(0, 0, 24, 24), name, color);
  p.end();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Faint edge pixels from antialiasing are left out. The expected colour borrows the pixel's
      // own alpha, so only red, green and blue are compared, with a little room for rounding.
      if (c.alpha() > 200) {
        EXPECT_TRUE(test::near(c, QColor(color.red(), color.green(), color.blue(), c.alpha()), 3));
        ++count;
      }
    }
  }
  if (out) *out = image;
  return count;
}

TEST(Symbols, DrawnTintedAndUnknownNamesAsAQuestionMark) {
  const QColor red(200, 30, 40);
  EXPECT_GT(paintedPixels("computermouse"_sym, red), 40);     // Adwaita
  EXPECT_GT(paintedPixels("earbud.left"_sym, Qt::blue), 40);  // Material Design
  QImage unknown, question;
  EXPECT_GT(paintedPixels("no.such.symbol"_sym, red, &unknown), 20);
  paintedPixels("questionmark"_sym, red, &question);
  // The whole images must match, so the fallback is the same drawing in the same tint and not
  // merely some mark.
  EXPECT_EQ(unknown, question);
  // With a fully transparent colour no pixel gets above the alpha limit, so the count is exactly
  // zero.
  EXPECT_EQ(paintedPixels("computermouse"_sym, QColor(0, 0, 0, 0)), 0);
}

}  // namespace
}  // namespace zor

namespace zor {
namespace {

// The whole table on one sheet, for review; each symbol in ink, which the probe checks.
TEST(Symbols, SheetInEveryLook) {
  for (const test::Look& look : test::allLooks()) {
    QWidget sheet;
    auto* grid = new QGridLayout(&sheet);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setSpacing(6);
    const std::vector<QString> names = Symbols::names();
    for (std::size_t i = 0; i < names.size(); ++i) {
      auto* cell = new QWidget;
      auto* row = new QHBoxLayout(cell);
      row->setContentsMargins(0, 0, 0, 0);
      row->addWidget(new SymbolView(names[i], 16, Zor::ink));
      row->addWidget(new ZorLabel(names[i], Zor::font(Zor::TextStyle::caption), Zor::secondary));
      // Four cells to a row: index 5 lands in row 1, column 1. Adding the cell also makes the
      // sheet its parent, which then deletes it.
      grid->addWidget(cell, int(i / 4), int(i % 4));
    }
    const QImage image = test::snapshot(sheet, "Symbols/sheet", look);
    // Somewhere inside the first symbol's box the ink colour shows.
    const QColor ink = look.color(Zor::ink);
    // The first cell starts at the 12-point margin, so scanning 12 to 31 covers its 16-point
    // symbol with some slack. A scan is used because a fixed point might fall in a gap of the
    // drawing.
    bool found = false;
    for (int y = 12; y < 32 && !found; ++y) {
      for (int x = 12; x < 32 && !found; ++x)
        found = test::near(test::pixel(image, {x + 0.25, y + 0.25}), ink, 3);
    }
    EXPECT_TRUE(found) << test::lookName(look).toStdString();
  }
}

}  // namespace
}  // namespace zor
