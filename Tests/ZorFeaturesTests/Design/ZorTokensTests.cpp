/*
 * Pins the design tokens: palette colours per theme and appearance, hairlines, semantic colours,
 * fonts, and the rules that map battery readings and driver statuses to a colour. A DynamicColor
 * holds no fixed value; it is resolved against the theme that is current at that moment and an
 * appearance. Theme and default appearance are shared by the whole process, so the tests that
 * change them put them back, through a ThemeScope or by hand. Without that, the test that expects
 * graphite at its start would depend on the order of the run.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <thread>

#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Design/Zor.h"

namespace zor {
namespace {

using Theme = ZorSettings::Theme;
using Charging = BatteryReading::ChargingState;
using Level = BatteryReading::CoarseLevel;
using Precision = BatteryReading::Precision;

struct Rgb {
  double r, g, b;
};

// Compares with a tolerance because 16-bit storage rounds the numbers. For example 0.953 * 65535
// is 62454.855, stored as 62455, which is off by less than one step. Alpha must be exactly 1, so
// this helper fits opaque colours only.
void expectComponents(const QColor& c, Rgb expected, const char* what) {
  // Components are kept in 16 bits: within one step of the three-decimal numbers.
  constexpr double step = 1.0 / 65535;
  EXPECT_NEAR(c.redF(), expected.r, step) << what;
  EXPECT_NEAR(c.greenF(), expected.g, step) << what;
  EXPECT_NEAR(c.blueF(), expected.b, step) << what;
  EXPECT_EQ(c.alphaF(), 1.0) << what;
}

TEST(ZorPalette, EveryThemeRoleAndAppearance) {
  // The rows below are filled by position, a light value followed by its dark one for each role.
  // Moving a field here without moving the numbers would still compile and compare the wrong
  // roles.
  struct Row {
    Theme theme;
    Rgb canvasL, canvasD, surfaceL, surfaceD, raisedL, raisedD, inkL, inkD, onInkL, onInkD, plateL, plateD;
  };
  const Row rows[] = {
      {Theme::graphite,
       {0.953, 0.945, 0.929},
       {0.063, 0.063, 0.078},
       {1, 1, 1},
       {0.106, 0.106, 0.129},
       {0.965, 0.961, 0.949},
       {0.145, 0.145, 0.173},
       {0.086, 0.086, 0.11},
       {0.944, 0.931, 0.918},
       {0.953, 0.945, 0.929},
       {0.086, 0.086, 0.11},
       {0.925, 0.918, 0.902},
       {0.925, 0.914, 0.898}},
      {Theme::ocean,
       {0.937, 0.953, 0.973},
       {0.051, 0.067, 0.102},
       {1, 1, 1},
       {0.082, 0.106, 0.153},
       {0.945, 0.957, 0.976},
       {0.114, 0.141, 0.196},
       {0.09, 0.341, 0.792},
       {0.494, 0.698, 1},
       {1, 1, 1},
       {0.039, 0.067, 0.133},
       {0.918, 0.929, 0.945},
       {0.91, 0.922, 0.941}},
      {Theme::plum,
       {0.961, 0.945, 0.961},
       {0.078, 0.055, 0.09},
       {1, 1, 1},
       {0.122, 0.09, 0.137},
       {0.965, 0.949, 0.965},
       {0.161, 0.122, 0.18},
       {0.455, 0.188, 0.596},
       {0.804, 0.643, 0.961},
       {1, 1, 1},
       {0.11, 0.055, 0.149},
       {0.933, 0.918, 0.937},
       {0.925, 0.91, 0.933}},
      {Theme::sand,
       {0.961, 0.937, 0.894},
       {0.09, 0.075, 0.059},
       {1, 0.992, 0.973},
       {0.133, 0.114, 0.09},
       {0.965, 0.945, 0.91},
       {0.173, 0.149, 0.118},
       {0.584, 0.314, 0.098},
       {0.949, 0.749, 0.494},
       {1, 0.973, 0.933},
       {0.149, 0.09, 0.035},
       {0.937, 0.914, 0.875},
       {0.929, 0.906, 0.867}},
      {Theme::highContrast,
       {1, 1, 1},
       {0, 0, 0},
       {1, 1, 1},
       {0.055, 0.055, 0.055},
       {0.929, 0.929, 0.929},
       {0.125, 0.125, 0.125},
       {0, 0, 0},
       {1, 1, 1},
       {1, 1, 1},
       {0, 0, 0},
       {0.941, 0.941, 0.941},
       {0.941, 0.941, 0.941}},
  };
  for (const Row& row : rows) {
    // Adds the theme's name to the failures of this pass, since the labels further down name just
    // the role and L or D.
    SCOPED_TRACE(rawValue(row.theme).toStdString());
    const Zor::Palette& p = Zor::palette(row.theme);
    expectComponents(p.canvas.light, row.canvasL, "canvas L");
    expectComponents(p.canvas.dark, row.canvasD, "canvas D");
    expectComponents(p.surface.light, row.surfaceL, "surface L");
    expectComponents(p.surface.dark, row.surfaceD, "surface D");
    expectComponents(p.raised.light, row.raisedL, "raised L");
    expectComponents(p.raised.dark, row.raisedD, "raised D");
    expectComponents(p.ink.light, row.inkL, "ink L");
    expectComponents(p.ink.dark, row.inkD, "ink D");
    expectComponents(p.onInk.light, row.onInkL, "onInk L");
    expectComponents(p.onInk.dark, row.onInkD, "onInk D");
    expectComponents(p.plate.light, row.plateL, "plate L");
    expectComponents(p.plate.dark, row.plateD, "plate D");

    // The role colours resolve to this palette while its theme is current.
    test::ThemeScope scope(row.theme);
    // Pairs a role colour with the palette entry it must resolve to. The pointers refer into the
    // palette bound to p above, so nothing is copied, and the comparison below can be exact.
    const std::pair<DynamicColor, const Zor::Palette::Pair*> roles[] = {
        {Zor::canvas, &p.canvas}, {Zor::surface, &p.surface}, {Zor::raised, &p.raised},
        {Zor::ink, &p.ink},       {Zor::onInk, &p.onInk},     {Zor::plate, &p.plate},
    };
    for (const auto& [color, pair] : roles) {
      EXPECT_EQ(color.resolve(Appearance::light), pair->light);
      EXPECT_EQ(color.resolve(Appearance::dark), pair->dark);
    }
    // Compares the two dynamic colours themselves, not one resolved value, so the accent has to be
    // the ink role as such.
    EXPECT_EQ(Zor::accent, Zor::ink);
  }
}

// Asking for a palette by theme must not depend on the current theme, while resolving a role must.
// Plum is current here, so ocean's ink comes from the explicit lookup and plum's from the role.
TEST(ZorPalette, PaletteOfAnotherThemeWhileOneIsCurrent) {
  test::ThemeScope scope(Theme::plum);
  EXPECT_EQ(Zor::palette(Theme::ocean).ink.light, QColor::fromRgbF(0.09f, 0.341f, 0.792f));
  EXPECT_EQ(Zor::ink.resolve(Appearance::light), Zor::palette(Theme::plum).ink.light);
}

// A colour object kept by a widget must not freeze the theme it was fetched under. The same copy
// is resolved before and during the ocean scope and has to give a different palette's surface.
TEST(ZorTheme, ColoursHandedOutEarlierFollowTheTheme) {
  ASSERT_EQ(Zor::theme(), Theme::graphite);  // nobody set one yet
  const DynamicColor kept = Zor::surface;
  EXPECT_EQ(kept.resolve(Appearance::dark), Zor::palette(Theme::graphite).surface.dark);
  {
    test::ThemeScope scope(Theme::ocean);
    EXPECT_EQ(Zor::theme(), Theme::ocean);
    EXPECT_EQ(kept.resolve(Appearance::dark), Zor::palette(Theme::ocean).surface.dark);
    EXPECT_EQ(kept.resolve(Appearance::light), Zor::palette(Theme::ocean).surface.light);
  }
  // Leaving the block destroyed the scope, which must have put the earlier theme back.
  EXPECT_EQ(Zor::theme(), Theme::graphite);
}

// Nothing is asserted about the colours, since the interleaving is not predictable. The test shows
// that concurrent reads and writes of the theme run to the end, and it gives a thread checker
// something to watch.
TEST(ZorTheme, ReadAndSetFromOtherThreads) {
  // Painting may resolve colours on any thread while the settings page sets the theme.
  std::thread painter([] {
    for (int i = 0; i < 2000; ++i) (void)Zor::ink.resolve(Appearance::dark);
  });
  for (int i = 0; i < 2000; ++i) Zor::setTheme(i % 2 ? Theme::sand : Theme::graphite);
  // The thread has to be joined before its object is destroyed, or the program terminates.
  painter.join();
  // The last pass has i = 1999, which is odd and leaves sand current, so graphite is set again for
  // the tests that follow.
  Zor::setTheme(Theme::graphite);
}

TEST(ZorColors, HairlinesAndSemanticColours) {
  // A hairline is black or white with a low alpha. The field white holds the channel value, 0 in
  // light and 255 in dark, and the other two hold the alphas of the normal and the strong line.
  struct Case {
    Theme theme;
    Appearance appearance;
    int white;
    double hairline, strong;
  };
  const Case cases[] = {
      {Theme::graphite, Appearance::light, 0, 0.09, 0.18},
      {Theme::graphite, Appearance::dark, 255, 0.08, 0.2},
      {Theme::sand, Appearance::light, 0, 0.09, 0.18},
      {Theme::ocean, Appearance::dark, 255, 0.08, 0.2},
      {Theme::highContrast, Appearance::light, 0, 0.25, 0.5},
      {Theme::highContrast, Appearance::dark, 255, 0.22, 0.45},
  };
  // Graphite, sand and ocean share one set of alphas per appearance, while highContrast has
  // stronger ones, for example 0.25 instead of 0.09 in light.
  for (const Case& c : cases) {
    SCOPED_TRACE(test::lookName({c.theme, c.appearance}).toStdString());
    test::ThemeScope scope(c.theme);
    const QColor hairline = Zor::hairline.resolve(c.appearance);
    const QColor strong = Zor::strongHairline.resolve(c.appearance);
    EXPECT_EQ(hairline.red(), c.white);
    EXPECT_EQ(hairline.green(), c.white);
    EXPECT_NEAR(hairline.alphaF(), c.hairline, 0.001);
    EXPECT_EQ(strong.blue(), c.white);
    EXPECT_NEAR(strong.alphaF(), c.strong, 0.001);
  }

  struct Semantic {
    DynamicColor color;
    Rgb light, dark;
  };
  const Semantic semantic[] = {
      {Zor::success, {0.16, 0.6, 0.36}, {0.36, 0.8, 0.54}},
      {Zor::warning, {0.75, 0.47, 0.04}, {0.96, 0.72, 0.3}},
      {Zor::danger, {0.8, 0.2, 0.22}, {0.96, 0.4, 0.42}},
  };
  // Success, warning and danger must keep the same numbers under each theme, so the whole table is
  // repeated for all of them.
  for (Theme theme : allCases<Theme>()) {
    test::ThemeScope scope(theme);
    for (const Semantic& s : semantic) {
      expectComponents(s.color.resolve(Appearance::light), s.light, "semantic light");
      expectComponents(s.color.resolve(Appearance::dark), s.dark, "semantic dark");
    }
  }
}

// The factor is applied to the alpha the colour already has: opaque ink gives 0.6, and the light
// hairline gives 0.09 * 0.5 = 0.045. The second number relies on a theme whose light hairline is
// 0.09, so it would fail under highContrast.
TEST(ZorColors, OpacityMultipliesAlpha) {
  EXPECT_NEAR(Zor::ink.opacity(0.6f).resolve(Appearance::light).alphaF(), 0.6, 0.001);
  EXPECT_NEAR(Zor::hairline.opacity(0.5f).resolve(Appearance::light).alphaF(), 0.045, 0.001);
  // The opacity is part of a colour's identity, so a faded ink does not compare equal to plain
  // ink.
  EXPECT_NE(Zor::ink.opacity(0.6f), Zor::ink);
}

// The lookup goes from the widget up through its parents and takes the first appearance set on the
// way. It ends at the default when none is set or the widget is null.
TEST(ZorAppearance, FromTheNearestAncestorElseTheDefault) {
  // The default belongs to the whole process, so it is saved here and restored in the last line.
  const Appearance before = Zor::defaultAppearance();
  QWidget window;
  auto* panel = new QWidget(&window);
  auto* leaf = new QWidget(panel);
  Zor::setDefaultAppearance(Appearance::light);
  EXPECT_EQ(Zor::appearance(leaf), Appearance::light);
  EXPECT_EQ(Zor::appearance(nullptr), Appearance::light);
  Zor::setAppearance(&window, Appearance::dark);
  EXPECT_EQ(Zor::appearance(leaf), Appearance::dark);
  EXPECT_EQ(Zor::surface.resolve(leaf), Zor::surface.resolve(Appearance::dark));
  // The panel is nearer to the leaf than the window, so it wins for the leaf, while the window
  // keeps its own value.
  Zor::setAppearance(panel, Appearance::light);
  EXPECT_EQ(Zor::appearance(leaf), Appearance::light);
  EXPECT_EQ(Zor::appearance(&window), Appearance::dark);
  // nullopt removes the panel's own setting, and the leaf sees the window's dark again.
  Zor::setAppearance(panel, std::nullopt);
  EXPECT_EQ(Zor::appearance(leaf), Appearance::dark);
  Zor::setDefaultAppearance(before);
}

// An explicit light or dark setting ignores the second argument. The system setting passes it
// through.
TEST(ZorAppearance, FromTheSetting) {
  using Setting = ZorSettings::Appearance;
  EXPECT_EQ(Zor::appearanceFor(Setting::dark, Appearance::light), Appearance::dark);
  EXPECT_EQ(Zor::appearanceFor(Setting::light, Appearance::dark), Appearance::light);
  EXPECT_EQ(Zor::appearanceFor(Setting::system, Appearance::dark), Appearance::dark);
  EXPECT_EQ(Zor::appearanceFor(Setting::system, Appearance::light), Appearance::light);
}

// The defaults describe a discharging device with an exact percentage, so most cases below need
// just the number. The timestamp is the real current time, which the colour rule is not tested on.
BatteryReading reading(std::optional<int> percent, std::optional<Level> level = std::nullopt,
                       Charging charging = Charging::discharging,
                       Precision precision = Precision::percentage) {
  return BatteryReading(percent, level, charging, BatteryReading::Source::operatingSystem(), precision,
                        QDateTime::currentDateTimeUtc());
}

// Charging comes first and gives success even at 5 %. Otherwise a level up to and including the
// threshold is danger, and up to 15 points above it warning: with a threshold of 20, 20 is danger,
// 35 warning and 36 ink. A coarse good counts as 50, so a threshold of 40 puts it within 55. A
// coarse low is danger even with a threshold of 5. Full and error get no special colour.
TEST(ZorRules, BatteryColour) {
  struct Case {
    const char* what;
    std::optional<BatteryReading> reading;
    int threshold;
    DynamicColor expected;
  };
  const Case cases[] = {
      {"no reading", std::nullopt, 20, Zor::secondary},
      {"charging at 5 %", reading(5, std::nullopt, Charging::charging), 20, Zor::success},
      {"10 % discharging", reading(10), 20, Zor::danger},
      {"20 % is low", reading(20), 20, Zor::danger},
      {"35 % is not above 35", reading(35), 20, Zor::warning},
      {"36 %", reading(36), 20, Zor::ink},
      {"coarse good, 50 > 35",
       reading(std::nullopt, Level::good, Charging::discharging, Precision::coarseLevel), 20, Zor::ink},
      {"coarse good, 50 <= 55",
       reading(std::nullopt, Level::good, Charging::discharging, Precision::coarseLevel), 40, Zor::warning},
      {"coarse low", reading(std::nullopt, Level::low, Charging::discharging, Precision::coarseLevel), 5,
       Zor::danger},
      {"neither percentage nor level", reading(std::nullopt), 20, Zor::ink},
      {"full state at 30 %", reading(30, std::nullopt, Charging::full), 20, Zor::warning},
      {"error state at 10 %", reading(10, std::nullopt, Charging::error), 20, Zor::danger},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Zor::batteryColor(c.reading, c.threshold), c.expected) << c.what;
  }
}

// Statuses that need nothing from the user and are not yet usable, such as idle and connecting,
// share the muted secondary colour.
TEST(ZorRules, DriverStatusColour) {
  EXPECT_EQ(Zor::color(DriverStatus::waitingForPermission(ConnectionRequirement::bluetooth)), Zor::warning);
  EXPECT_EQ(Zor::color(DriverStatus::failed("x")), Zor::danger);
  EXPECT_EQ(Zor::color(DriverStatus::ready()), Zor::success);
  EXPECT_EQ(Zor::color(DriverStatus::connecting()), Zor::secondary);
  EXPECT_EQ(Zor::color(DriverStatus::idle()), Zor::secondary);
  EXPECT_EQ(Zor::color(DriverStatus::noDriver()), Zor::secondary);
}

// QFont holds what was asked for, QFontInfo the font the system really matched. Asking the latter
// catches a missing monospaced family that was silently replaced. The body font is the
// counter-check.
TEST(ZorFonts, EyebrowAndNumbersAreMonospaced) {
  const QFont eyebrow = Zor::eyebrow();
  EXPECT_EQ(eyebrow.pixelSize(), 11);
  EXPECT_EQ(eyebrow.weight(), QFont::Medium);
  EXPECT_TRUE(QFontInfo(eyebrow).fixedPitch());
  const QFont number = Zor::number(12, QFont::Medium);
  EXPECT_EQ(number.pixelSize(), 12);
  EXPECT_TRUE(QFontInfo(number).fixedPitch());
  EXPECT_FALSE(QFontInfo(Zor::font(Zor::TextStyle::body)).fixedPitch());
}

}  // namespace
}  // namespace zor
