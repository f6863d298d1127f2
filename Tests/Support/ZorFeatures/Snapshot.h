#pragma once

// Renders widgets to PNG for review and for pixel probes, in every theme and appearance.
//
//   for (const auto& look : test::allLooks()) {
//     ZorButton button(u"Save"_s, true);
//     const QImage image = test::snapshot(button, "ZorButton/prominent", look);
//     EXPECT_EQ(test::pixel(image, {20, 14}), look.color(Zor::ink));
//   }
//
// Each call writes <build>/Snapshots/<name>/<theme>-<appearance>.png (open them and look). The
// widget is shown off screen, laid out at its size hint unless it already has a size (a widget whose
// height follows its width, as wrapping text does, gets the height it needs at its width), painted over
// Zor::canvas of the look, at `scale` device pixels per point. The current theme is restored after
// the render; the appearance stays set on the widget.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "ZorFeatures/Design/Zor.h"

namespace zor::test {

struct Look {
  ZorSettings::Theme theme;
  Appearance appearance;
  // `color` as it resolves in this look (the current theme is left as it was).
  QColor color(DynamicColor color) const;
};

// The five themes × light and dark, graphite light first.
std::vector<Look> allLooks();
// "graphite-light", "highContrast-dark", …
QString lookName(const Look& look);

// Renders `widget` in `look` (see above) and writes the PNG; returns the image (device pixel ratio
// `scale`).
QImage snapshot(QWidget& widget, const QString& name, const Look& look, qreal scale = 2);
// Builds a fresh widget with `make` for every look, snapshots it as `name`, hands it to `check`
// (which probes pixels; SCOPED_TRACE names the look), and writes <name>/all.png: the ten looks on one
// sheet, light on the left, dark on the right, one theme per row.
//
//   test::forEveryLook("ZorCard/padding-20", [] { return std::make_unique<ZorCard>(20); },
//                      [](const test::Look& look, QWidget& card, const QImage& image) {
//                        EXPECT_TRUE(test::near(test::pixel(image, {40, 40}), look.color(Zor::surface)));
//                      });
void forEveryLook(const QString& name, const std::function<std::unique_ptr<QWidget>()>& make,
                  const std::function<void(const Look&, QWidget&, const QImage&)>& check = {});

// Renders without writing a file.
QImage render(QWidget& widget, const Look& look, qreal scale = 2);

// The colour at a point given in points (not device pixels) of an image from snapshot/render.
QColor pixel(const QImage& image, QPointF point);
// True when the two colours differ by at most `tolerance` in each 8-bit channel.
bool near(const QColor& a, const QColor& b, int tolerance = 2);
// `color` drawn over `background` (both as resolved colours), as it appears on screen.
QColor over(const QColor& color, const QColor& background);

// Sets a theme for the life of the object and restores the previous one.
class ThemeScope {
 public:
  explicit ThemeScope(ZorSettings::Theme theme) : previous_(Zor::theme()) { Zor::setTheme(theme); }
  ~ThemeScope() { Zor::setTheme(previous_); }
  ThemeScope(const ThemeScope&) = delete;
  ThemeScope& operator=(const ThemeScope&) = delete;

 private:
  ZorSettings::Theme previous_;
};

// Turns reduce motion on for the life of the object.
class ReduceMotionScope {
 public:
  explicit ReduceMotionScope(bool on = true) : previous_(Zor::reduceMotion()) { Zor::setReduceMotion(on); }
  ~ReduceMotionScope() { Zor::setReduceMotion(previous_); }
  ReduceMotionScope(const ReduceMotionScope&) = delete;
  ReduceMotionScope& operator=(const ReduceMotionScope&) = delete;

 private:
  bool previous_;
};

}  // namespace zor::test
