// The menu-bar label: which battery it shows, when it warns, what it reads out, its image sizes and
// renders.

#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>

#include "Support/ZorFeatures/ModelHarness.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/MenuBar/MenuBarLabel.h"
#include "ZorFeaturesTests/Overview/OverviewFixtures.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Level = BatteryReading::CoarseLevel;
using Charging = BatteryReading::ChargingState;
using test::homeDevice;

// A reading whose percentage stands for a coarse level, as the operating system reports some.
std::shared_ptr<ManagedDevice> approximate(const char* name, int percent, Level level) {
  // The device starts without a reading and gets one that holds both a percentage and a level. The
  // precision is what marks the number as approximate; the percentage alone would look exact.
  auto device = homeDevice({.name = name});
  device->setBattery(BatteryReading(percent, level, Charging::discharging,
                                    BatteryReading::Source::operatingSystem(),
                                    BatteryReading::Precision::coarseLevel, QDateTime::currentDateTimeUtc()));
  return device;
}

// Three results are kept apart here: the warning, the lowest battery shown and the spoken text.
// They can concern different devices, so each case states all of them.
TEST(MenuBarLabel, LowestWarningAndSpokenText) {
  struct Case {
    const char* what;
    MenuBarLabel::Devices devices;
    bool showsBattery;
    bool warning;
    std::optional<int> lowest;
    const char* lowestName;  // when lowest
    bool approximate;
    const char* spoken;
  };
  // The warning does not depend on the display setting: with the display off, a mouse at 10% still
  // warns, but no number or name is given. Charging devices can be the lowest yet are not low, so
  // with a pad charging at 5% and a mouse at 10% the label shows 5 while the speech names the
  // mouse. At equal percentages the first device wins. A device with only a coarse level can raise
  // the warning but cannot be the lowest, as it has no number.
  const Case cases[] = {
      {"display off, one low",
       {homeDevice({.name = "Mouse", .percent = 10})},
       false,
       true,
       std::nullopt,
       "",
       false,
       "Zorvane: low battery"},
      {"display off, none low",
       {homeDevice({.name = "Mouse", .percent = 80})},
       false,
       false,
       std::nullopt,
       "",
       false,
       "Zorvane"},
      {"two at 30: the first",
       {homeDevice({.name = "A", .percent = 30}), homeDevice({.name = "B", .percent = 30})},
       true,
       false,
       30,
       "A",
       false,
       "Zorvane: lowest battery A at 30%"},
      {"the lowest is low",
       {homeDevice({.name = "A", .percent = 50}), homeDevice({.name = "B", .percent = 12})},
       true,
       true,
       12,
       "B",
       false,
       "Zorvane: low battery, B at 12%"},
      {"coarse lowest",
       {approximate("Buds", 50, Level::good), homeDevice({.name = "Mouse", .percent = 70})},
       true,
       false,
       50,
       "Buds",
       true,
       "Zorvane: lowest battery Buds at 50%"},
      // The spoken low-battery form never names a device that is not low.
      {"coarse-only low beside 60 %",
       {homeDevice({.name = "Keys", .level = Level::low}), homeDevice({.name = "Mouse", .percent = 60})},
       true,
       true,
       60,
       "Mouse",
       false,
       "Zorvane: low battery"},
      {"low at 10 behind a charging 5",
       {homeDevice({.name = "Pad", .percent = 5, .charging = Charging::charging}),
        homeDevice({.name = "Mouse", .percent = 10})},
       true,
       true,
       5,
       "Pad",
       false,
       "Zorvane: low battery, Mouse at 10%"},
      {"charging at 5 is lowest, not low",
       {homeDevice({.name = "Pad", .percent = 5, .charging = Charging::charging})},
       true,
       false,
       5,
       "Pad",
       false,
       "Zorvane: lowest battery Pad at 5%"},
      {"not connected counts for nothing",
       {homeDevice({.name = "Away", .connected = false, .percent = 3}),
        homeDevice({.name = "Mouse", .percent = 40})},
       true,
       false,
       40,
       "Mouse",
       false,
       "Zorvane: lowest battery Mouse at 40%"},
      {"no readings", {homeDevice({.name = "Mouse"})}, true, false, std::nullopt, "", false, "Zorvane"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second argument is the low-battery threshold: at 20, the devices with 10% and 12% warn
    // and those with 30% and more do not.
    const auto p = MenuBarLabel::present(c.devices, 20, c.showsBattery);
    EXPECT_EQ(p.warning, c.warning);
    // Fatal, since the block below dereferences the result whenever a lowest battery is expected.
    ASSERT_EQ(p.lowest.has_value(), c.lowest.has_value());
    if (c.lowest) {
      EXPECT_EQ(p.lowest->percent, *c.lowest);
      EXPECT_EQ(p.lowest->device->displayName(), QString::fromUtf8(c.lowestName));
      EXPECT_EQ(p.lowest->approximate, c.approximate);
    }
    EXPECT_EQ(p.spoken, QString::fromUtf8(c.spoken));
  }
}

// Sizes are held in points and turned into pixels by the scale. The logo alone is 18 points
// square, so 36 pixels at scale 2.
TEST(MenuBarLabel, ImageSizes) {
  const qreal scale = 2;
  const QImage alone = MenuBarLabel::image(std::nullopt, false, false, scale);
  EXPECT_EQ(alone.size(), QSize(36, 36));
  const QImage withText = MenuBarLabel::image(30, false, true, scale);
  const qreal width = MenuBarLabel::imageWidth(30, false);
  // The text adds width only; the height stays at 18 points.
  EXPECT_EQ(withText.size(), QSize(qRound(width * scale), 36));
  EXPECT_EQ(width, std::ceil(width)) << "the text's width is rounded up to a whole point";
  EXPECT_GT(width, 18 + 3 + 10);
  // The same number marked as approximate gets a sign in front and therefore a wider image.
  EXPECT_GT(MenuBarLabel::imageWidth(30, true), width) << "≈ takes room";
  EXPECT_TRUE(MenuBarLabel::logo().has_value());

  const QImage square = MenuBarLabel::squared(withText);
  // Squaring extends the shorter side. The image is more than 31 points wide, over 62 pixels at
  // scale 2, against a height of 36, so the width is kept and the height grows to match.
  EXPECT_EQ(square.width(), square.height());
  EXPECT_EQ(square.width(), withText.width());
}

TEST(MenuBarLabel, FollowsTheModel) {
  test::ModelHarness h;
  MenuBarLabel label(h.model);
  QSignalSpy changes(&label, &MenuBarLabel::changed);
  h.devices.settings.setMenuBarShowsBattery(false);
  // At least one signal is required, not exactly one, so the label may announce a change more than
  // once.
  EXPECT_GE(changes.size(), 1);
  EXPECT_EQ(label.accessibleText(), u"Zorvane"_s);
  // With the battery display off the image falls back to the logo alone, 18 pixels square at scale
  // 1.
  EXPECT_EQ(label.currentImage(1).size(), QSize(18, 18));
}

// The label's images side by side, tinted as a panel would show them.
class LabelStrip final : public QWidget {
 public:
  // The height fits an image of 18 points with the 6 points left above and below it. The width has
  // to hold all six images with their gaps.
  LabelStrip() { setFixedSize(310, 30); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    qreal x = 6;
    // These cover the logo alone, the logo with a warning, and numbers of one, two and three
    // digits, one of them approximate and one of them low.
    const struct {
      std::optional<int> percent;
      bool approximate, warning;
    } images[] = {{std::nullopt, false, false},
                  {std::nullopt, false, true},
                  {82, false, false},
                  {9, false, true},
                  {50, true, false},
                  {100, false, false}};
    for (const auto& i : images) {
      // The image is coloured only after it has been drawn, with the primary colour resolved for
      // this widget, so the strip follows the look being rendered.
      const QImage image = MenuBarLabel::tinted(MenuBarLabel::image(i.percent, i.approximate, i.warning),
                                                Zor::primary.resolve(this));
      p.drawImage(QPointF(x, 6), image);
      // The image's width is in pixels while the painter works in points, hence the division. At a
      // ratio of 2 a 36-pixel logo takes 18 points, and with the gap of 10 the next image starts
      // at 6 + 28 = 34. Without the division the images would drift apart and run off the strip.
      x += image.width() / image.devicePixelRatio() + 10;
    }
  }
};

TEST(MenuBarLabelSnapshot, Images) {
  test::forEveryLook(
      u"MenuBarLabel/images"_s, [] { return std::make_unique<LabelStrip>(); },
      [](const test::Look& look, QWidget&, const QImage& image) {
        // This point lies in the 6-point margin, where no image is drawn, so it shows the bare
        // background.
        EXPECT_TRUE(test::near(test::pixel(image, {2, 2}), look.color(Zor::canvas)));
      });
}

}  // namespace
}  // namespace zor
