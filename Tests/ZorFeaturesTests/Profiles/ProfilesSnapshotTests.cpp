// Renders of the profiles page (empty, several profiles, after an apply) and of the new-profile sheet in
// every look, written to <build>/Snapshots/Profiles/…, with a few probes that catch a theme that breaks.

#include <gtest/gtest.h>

#include "Support/ZorFeatures/Snapshot.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Profiles/NewProfileSheet.h"
#include "ZorFeatures/Profiles/ProfileDetail.h"
#include "ZorFeatures/Profiles/ProfilesView.h"
#include "ZorFeaturesTests/Profiles/ProfilesScene.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using Scene = test::ProfilesScene;

constexpr QSize pageSize{1000, 1000};

std::unique_ptr<ProfilesView> page(Scene& scene) {
  auto view = std::make_unique<ProfilesView>(scene.model);
  view->resize(pageSize);
  return view;
}

QPointF centreIn(const QWidget& root, const QWidget& widget) {
  return QRectF(widget.mapTo(&root, QPoint(0, 0)), QSizeF(widget.size())).center();
}

// Three profiles, the second picked: two stored devices (one this computer has never seen, its name
// long enough to be cut), a third profile with a name too long for the list.
void fill(Scene& scene) {
  scene.connectAll();
  scene.add("Work", {{Scene::mouseID, {.dpi = 800}}});
  scene.add(
      "Gaming",
      {{Scene::mouseID, {.dpi = 1600}},
       {Scene::headsetID,
        {.noiseControl = NoiseControlState{NoiseControlMode::noiseCancelling, 0}, .speakToChat = false}},
       {Scene::awayID, {.dpi = 1000}},
       {DeviceID(u"bt:AA:BB:CC:DD:EE:FF"_s), {.dpi = 400, .deviceName = u"Old Desk Trackball"_s}}},
      "gamecontroller");
  scene.add("A profile with a rather long name for evenings", {}, "moon");
}

TEST(ProfilesSnapshot, Empty) {
  Scene scene;
  test::forEveryLook(
      u"Profiles/empty"_s, [&] { return page(scene); },
      [](const test::Look& look, QWidget& widget, const QImage& image) {
        auto& view = static_cast<ProfilesView&>(widget);
        EXPECT_TRUE(view.newButton()->isHidden());
        EXPECT_TRUE(test::near(test::pixel(image, {20, 900}), look.color(Zor::canvas)));
        // The empty state's button is the prominent one, ink.
        const auto* button = view.emptyStateButton();
        EXPECT_TRUE(
            test::near(test::pixel(image, centreIn(widget, *button) + QPointF(0, -button->height() / 2 + 3)),
                       look.color(Zor::ink), 8));
      });
}

TEST(ProfilesSnapshot, SeveralProfiles) {
  Scene scene;
  fill(scene);
  test::forEveryLook(
      u"Profiles/several"_s,
      [&] {
        auto view = page(scene);
        view->select(scene.profiles.profiles()[1].id);
        return view;
      },
      [](const test::Look& look, QWidget& widget, const QImage& image) {
        auto& view = static_cast<ProfilesView&>(widget);
        // The selected row is ink; another is the surface.
        const auto* selected = view.rows()[1];
        const auto* other = view.rows()[0];
        EXPECT_TRUE(test::near(
            test::pixel(image, centreIn(widget, *selected) + QPointF(-selected->width() / 2 + 5, 0)),
            look.color(Zor::ink), 8));
        EXPECT_TRUE(
            test::near(test::pixel(image, centreIn(widget, *other) + QPointF(-other->width() / 2 + 5, 0)),
                       look.color(Zor::surface), 8));
      });
}

TEST(ProfilesSnapshot, AfterAnApply) {
  Scene scene;
  fill(scene);
  scene.headset->script().failures[u"setNoiseControl"_s] =
      std::make_exception_ptr(DriverError::unsupported(u"Noise control"_s));
  test::forEveryLook(
      u"Profiles/applied"_s,
      [&] {
        auto view = page(scene);
        view->select(scene.profiles.profiles()[1].id);
        // On screen (off screen here) while the report arrives, as a page is when its button is pressed.
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        view->detail()->applyNow();
        TestClock::settle();
        return view;
      },
      [](const test::Look&, QWidget& widget, const QImage&) {
        auto& view = static_cast<ProfilesView&>(widget);
        EXPECT_EQ(view.detail()->reportMessages().size(), 4u);
      });
}

TEST(ProfilesSnapshot, NewProfileSheet) {
  test::forEveryLook(
      u"Profiles/sheet"_s,
      [] {
        auto sheet = std::make_unique<NewProfileSheet>([](const QString&, const QString&) {});
        sheet->pick(sheet->suggestions()[1]);
        return sheet;
      },
      [](const test::Look& look, QWidget& widget, const QImage& image) {
        auto& sheet = static_cast<NewProfileSheet&>(widget);
        EXPECT_TRUE(test::near(test::pixel(image, {6, 6}), look.color(Zor::surface)));
        const auto* chosen = sheet.symbolButton(u"gamecontroller"_s);
        EXPECT_TRUE(test::near(test::pixel(image, centreIn(widget, *chosen) + QPointF(-14, -12)),
                               look.color(Zor::ink), 8));
      });
}

}  // namespace
}  // namespace zor
