#include <gtest/gtest.h>

#include "Support/ZorFeatures/ModelHarness.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Settings/SettingsWindow.h"
#include "ZorFeaturesTests/Settings/SettingsFixtures.h"

// Renders of the settings window on each of its tabs in every look, written to
// <build>/Snapshots/Settings/<tab>/…, with probes that catch a theme that breaks.

namespace zor {
namespace {

using namespace Qt::StringLiterals;

TEST(SettingsSnapshot, EveryTab) {
  test::ModelHarness h;
  h.model.setCommunity(test::sampleCommunity());
  for (SettingsTab tab : SettingsWindow::tabs(true)) {
    h.model.setSettingsTab(tab);
    test::forEveryLook(
        u"Settings/"_s + SettingsWindow::title(tab),
        [&] {
          auto window = std::make_unique<SettingsWindow>(h.model);
          window->resize(SettingsWindow::preferredSize);
          return window;
        },
        [&](const test::Look& look, QWidget& widget, const QImage& image) {
          auto& window = static_cast<SettingsWindow&>(widget);
          EXPECT_EQ(window.currentTab(), tab);
          // The selected tab sits on the raised plate.
          QAbstractButton* button = window.tabButton(tab);
          const QPoint corner = button->mapTo(&window, QPoint(4, button->height() / 2));
          EXPECT_TRUE(test::near(test::pixel(image, corner), look.color(Zor::raised), 4));
        });
  }
}

}  // namespace
}  // namespace zor
