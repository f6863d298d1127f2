/*
 * Drives the curve and slider widgets with synthetic mouse, key and accessibility events and
 * checks what they report, show and draw. A widget passes the wanted gain to its onChange handler,
 * and the handlers here usually write it back through setCurve or setValue, which closes the loop
 * the way an owner would. Pointer positions are taken from the view's own geometry and converted
 * with toView. Motion is a global setting, so the test that needs real animation turns instant
 * mode off and back on at its end.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include "Support/ZorFeatures/Snapshot.h"
#include "ZorCore/Audio/EqualizerResponse.h"
#include "ZorCore/Audio/SystemEqualizerSettings.h"
#include "ZorFeatures/Audio/BandControls.h"
#include "ZorFeatures/Audio/EqualizerCurveView.h"

// The curve's drag rules and pictures, and the sliders' pointer, keys and focus ring.

namespace zor {
namespace {

using namespace Qt::StringLiterals;

// Collects (band, gain) pairs in call order. The view's handler keeps a plain pointer to it, so it
// has to be declared before the view and outlive it.
struct Recorded {
  std::vector<std::pair<int, int>> changes;
};

// A curve that writes every change back, as the panel's store does.
std::unique_ptr<EqualizerCurveView> curve(std::vector<double> gains, Recorded* recorded = nullptr,
                                          bool writesBack = true) {
  auto view = std::make_unique<EqualizerCurveView>();
  view->resize(500, 190);
  SystemEqualizerSettings s;
  s.bands = gains;
  view->setCurve(s.effectiveGains(), s.filterGains());
  // The handler is stored in the view itself, so it holds the raw pointer; the unique_ptr is still
  // needed for the return.
  view->onChange([v = view.get(), recorded, writesBack](int band, int gain) {
    if (recorded) recorded->changes.emplace_back(band, gain);
    if (!writesBack) return;
    // Works on a copy with one band replaced. Going through SystemEqualizerSettings derives the
    // filter gains again, so that handles and line stay in step.
    std::vector<double> g = v->gains();
    g[std::size_t(band)] = gain;
    SystemEqualizerSettings next;
    next.bands = g;
    v->setCurve(next.effectiveGains(), next.filterGains());
  });
  return view;
}

TEST(EqualizerCurveView, DragMovesTheBandItStartedOn) {
  Recorded r;
  auto view = curve(std::vector<double>(10, 0), &r);
  // This copy stays valid for the whole drag: the gains reach 6 at most, so the scale remains ±12.
  const CurveGeometry g = view->curveGeometry();
  const double between = (g.x(250) + g.x(500)) / 2;
  // Nearer band 3 than band 4.
  QTest::mousePress(view.get(), Qt::LeftButton, {}, view->toView({between - 1, g.y(3)}).toPoint());
  EXPECT_EQ(view->dragBand(), 3);
  // Passing over band 5's handle keeps band 3.
  QTest::mouseMove(view.get(), view->toView({g.x(1000), g.y(6)}).toPoint());
  // The same gain again calls nothing.
  QTest::mouseMove(view.get(), view->toView({g.x(1000), g.y(6) + 1}).toPoint());
  QTest::mouseRelease(view.get(), Qt::LeftButton, {}, view->toView({g.x(1000), g.y(6)}).toPoint());
  EXPECT_EQ(view->dragBand(), std::nullopt);
  // One entry for the press at +3 and one for the first move to +6. The second move shifts the
  // pointer by 1 point, where a whole dB takes about 7, so it rounds to the same gain and is not
  // reported.
  EXPECT_EQ(r.changes, (std::vector<std::pair<int, int>>{{3, 3}, {3, 6}}));
  EXPECT_EQ(view->gains()[3], 6);
  EXPECT_EQ(view->gains()[5], 0);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(view.get());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(QAccessible::Name), u"Equalizer curve"_s);
  EXPECT_TRUE(a->text(QAccessible::Value).startsWith(u"32 0 dB, 64 0 dB, 125 0 dB, 250 6 dB"_s));
}

TEST(EqualizerCurveView, DragAboveThePlotWidensTheScaleAndStopsAtTwentyFour) {
  Recorded r;
  auto view = curve(std::vector<double>(10, 0), &r);
  const double x = view->toView({view->curveGeometry().x(1000), 0}).x();
  QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(int(x), 2));  // above +12 at y 10
  // Stops here on failure, because the next lines index into the list.
  ASSERT_EQ(r.changes.size(), 1u);
  EXPECT_GT(r.changes[0].second, 12);
  // The scale has already widened when the press returns, since the handler wrote the gain back
  // during the call.
  EXPECT_EQ(view->curveGeometry().range(), 24);
  // Far outside the widget: the drag goes on there, and the gain is held at 24.
  QTest::mouseMove(view.get(), QPoint(int(x), -400));
  EXPECT_EQ(r.changes.back().second, 24);
  QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(int(x), -400));
}

TEST(EqualizerCurveView, TooLowToPlotIgnoresDrags) {
  Recorded r;
  auto view = curve(std::vector<double>(10, 0), &r);
  // Fixing the height sets minimum and maximum to 18, so the resize cannot be held to a larger
  // minimum. At 18 points there is no plot height, and the geometry gives no gain for a pointer
  // position.
  view->setFixedHeight(18);
  view->resize(500, 18);
  QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(250, 2));
  QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(250, 2));
  EXPECT_TRUE(r.changes.empty());
}

TEST(EqualizerCurveView, GlidesTowardsANewCurveAndJumpsWithoutMotion) {
  Motion::setInstant(false);
  auto view = curve(std::vector<double>(10, 0));
  // gains() returns the target at once, while shownGains() returns what is drawn and follows with
  // the animation.
  view->setCurve(std::vector<double>(10, 6), std::vector<double>(31, 6), Motion::Curve::spring(0.45, 0.85));
  EXPECT_EQ(view->gains(), std::vector<double>(10, 6));
  EXPECT_EQ(view->shownGains(), std::vector<double>(10, 0));  // nothing has moved yet
  // Runs the event loop so that the animation can advance. Only the direction is checked
  // afterwards, as the exact position depends on timing.
  QTest::qWait(120);
  EXPECT_GT(view->shownGains()[0], 0);
  // Without a motion argument the new curve takes effect immediately, even in the middle of a
  // glide.
  view->setCurve(std::vector<double>(10, -3), std::vector<double>(31, -3));
  EXPECT_EQ(view->shownGains(), std::vector<double>(10, -3));
  Motion::setInstant(true);
}

// The curve's handles and line at several curves, with probes at the bands' handles.
TEST(EqualizerCurveViewSnapshot, Gains) {
  struct Case {
    const char* name;
    std::vector<double> gains;
    bool active;
  };
  const Case cases[] = {
      {"flat", std::vector<double>(10, 0), true},
      {"smile", {6, 5, 3, 0, -2, -2, 0, 3, 5, 6}, true},
      {"wide-scale", {18, 12, 6, 0, -6, -12, -18, -24, 0, 24}, true},
      {"off", {6, 5, 3, 0, -2, -2, 0, 3, 5, 6}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first callback builds the widget to be drawn, the second probes the resulting image. The
    // cast in the second relies on the first returning an EqualizerCurveView.
    test::forEveryLook(
        u"EqualizerCurve/"_s + QString::fromUtf8(c.name),
        [&] {
          auto view = curve(c.gains);
          view->setActive(c.active);
          return view;
        },
        [&](const test::Look& look, QWidget& widget, const QImage& image) {
          auto& view = static_cast<EqualizerCurveView&>(widget);
          const CurveGeometry g = view.curveGeometry();
          const QColor canvas = look.color(Zor::canvas);
          const QColor back = test::over(look.color(Zor::raised.opacity(0.6f)), canvas);
          for (std::size_t i = 0; i < 10; ++i) {
            const QPointF centre = view.toView(g.handleCentre(i, c.gains[i]));
            // The handle's ring is ink, its middle the surface; dimmed to 55 % when off.
            QColor ring = look.color(Zor::ink);
            QColor middle = look.color(Zor::surface);
            if (!c.active) {
              // The whole picture at 55 % over the page.
              ring = test::over(look.color(Zor::ink.opacity(0.55f)), canvas);
              middle = test::over(look.color(Zor::surface.opacity(0.55f)), canvas);
            }
            // Five points right of the centre hits the ring. It is thin and has blended edges,
            // hence the tolerance of 40 against 6 for the flat middle.
            EXPECT_TRUE(test::near(test::pixel(image, centre + QPointF(5, 0)), ring, 40)) << i;
            EXPECT_TRUE(test::near(test::pixel(image, centre), middle, 6)) << i;
          }
          // The background between the grid lines, away from the line.
          if (c.active)
            EXPECT_TRUE(
                test::near(test::pixel(image, view.toView({g.x(45), g.y(-1.5 * g.range() / 2)})), back, 6));
        });
  }
}

TEST(VerticalSlider, PointerJumpsKeysStepAndTheRingShowsOnlyForKeyboardFocus) {
  QWidget window;
  // Gives the focus somewhere else to go; both children belong to the window and are deleted with
  // it.
  auto* other = new QLineEdit(&window);
  auto* slider = new VerticalSlider(-24, 24, 130, &window);
  slider->move(0, 30);
  std::vector<double> asked;
  slider->onChange([&](double v) {
    asked.push_back(v);
    slider->setValue(v);
  });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  // A click jumps the value there and takes focus without the ring.
  QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(14, 8));
  EXPECT_EQ(asked, std::vector<double>{24});
  slider->setFocus(Qt::MouseFocusReason);
  EXPECT_FALSE(slider->showsFocusRing());
  // At the top the up arrow changes nothing but is taken.
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QCoreApplication::sendEvent(slider, &up);
  EXPECT_TRUE(up.isAccepted());
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_TRUE(slider->showsFocusRing());  // the keyboard is in use now
  QTest::keyClick(slider, Qt::Key_Down);
  EXPECT_EQ(asked.back(), 23);

  other->setFocus(Qt::TabFocusReason);
  EXPECT_FALSE(slider->showsFocusRing());
  slider->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(slider->showsFocusRing());
  // The ring depends on how the focus last arrived: keyboard focus earlier on does not carry over
  // to a later mouse focus.
  slider->setFocus(Qt::OtherFocusReason);
  other->setFocus(Qt::MouseFocusReason);
  slider->setFocus(Qt::MouseFocusReason);
  EXPECT_FALSE(slider->showsFocusRing());
}

TEST(VerticalSlider, OneValueRangeIgnoresThePointer) {
  VerticalSlider slider(5, 5, 150);
  slider.setValue(5);
  bool asked = false;
  slider.onChange([&](double) { asked = true; });
  QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(14, 20));
  EXPECT_FALSE(asked);
  EXPECT_DOUBLE_EQ(slider.geometry().thumbY(5), 75);
}

TEST(VerticalSlider, AccessibilityReadsDecibelsAndAdjustsInSteps) {
  VerticalSlider slider(-6, 6, 130);
  slider.onChange([&](double v) { slider.setValue(v); });
  // Reads "5 dB" because the text cuts the fraction, but the value stays 5.7. The first increase
  // therefore aims at 6.7 and stops at 6.
  slider.setValue(5.7);
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&slider);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::Slider);
  EXPECT_EQ(a->text(QAccessible::Value), u"5 dB"_s);
  ASSERT_NE(a->actionInterface(), nullptr);
  a->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
  EXPECT_EQ(slider.value(), 6);
  a->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());  // at the top
  EXPECT_EQ(slider.value(), 6);
  a->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
  EXPECT_EQ(slider.value(), 5);
  a->valueInterface()->setCurrentValue(-3);  // other adjustments do nothing
  EXPECT_EQ(slider.value(), 5);
}

TEST(BandSlider, ReadoutColourFollowsTheValue) {
  BandSlider band(u"Bass"_s, -24, 24, 130);
  // The colour goes by the exact value, not by the text: 0.4 shows a zero digit yet is drawn in
  // ink, and only a true 0 turns secondary here.
  band.setValue(0.4);
  EXPECT_EQ(band.readoutView()->text(), u"+0"_s);
  EXPECT_EQ(band.readoutView()->color(), Zor::ink);
  band.setValue(0);
  EXPECT_EQ(band.readoutView()->color(), Zor::secondary);
  EXPECT_EQ(band.slider()->accessibleName(), u"Bass"_s);
}

}  // namespace
}  // namespace zor
