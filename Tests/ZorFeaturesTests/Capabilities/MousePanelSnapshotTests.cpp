// Renders of the pointer sensitivity and mouse scrolling panels in their states, in every look
// (build/Snapshots/DPIPanel/…, build/Snapshots/MouseScrollingPanel/…).

#include <gtest/gtest.h>

#include "Support/TestClock.h"
#include "Support/ZorFeatures/ModelHarness.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorFeatures/Capabilities/DPIPanel.h"
#include "ZorFeatures/Capabilities/MouseScrollingPanel.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;

// One fake mouse with a scripted DPI state behind the model. The driver is declared before the
// harness because the harness is built from it, and device is filled in only after the mouse has
// been listed.
struct DPIScene {
  explicit DPIScene(DPIState dpi, bool ready = true) {
    // The script has to be complete before the devices start, since the mouse is attached from it.
    // Passing ready as false lists the mouse without it being ready.
    mouse->script().offered = {DeviceCapability::dpiConfiguration};
    mouse->script().dpi = std::move(dpi);
    h.devices.start();
    h.devices.listHID({test::usbDevice(u"usb:1"_s, u"Mouse"_s, 0xB020, ready)});
    device = h.devices.device(u"usb:1"_s);
  }
  ~DPIScene() { h.devices.stop(); }

  // A panel laid out at a page's width, shown and settled; `before` runs once it has read.
  std::unique_ptr<QWidget> panel(const std::function<void(DPIPanel&)>& after = {}, int width = 620) {
    auto panel = std::make_unique<DPIPanel>(h.model, device);
    panel->setAttribute(Qt::WA_DontShowOnScreen);
    panel->resize(width, 100);
    panel->show();
    // The first settle lets the panel finish reading, so that the callback works on loaded values.
    // The second lets a write started by the callback run until it ends, fails or is held.
    TestClock::settle();
    if (after) after(*panel);
    TestClock::settle();
    return panel;
  }

  std::shared_ptr<test::FakeDriver> mouse = test::fakeDriver(u"fake.mouse"_s, {0xB020});
  test::ModelHarness h{{mouse}};
  std::shared_ptr<ManagedDevice> device;
};

TEST(MousePanelSnapshots, DPIPanelStates) {
  {
    // Off the grid, with a default and the vendor's software running.
    DPIScene scene({1234, 1000, DPISupport::range(200, 4000, 50)});
    scene.h.services.vendorSoftwareRunning = true;
    test::forEveryLook(u"DPIPanel/narrow"_s, [&] { return scene.panel({}, 440); });
    // The range starts at 200 in steps of 50, so 1234 falls between the steps 1200 and 1250. The
    // current label must be visible for such a value.
    test::forEveryLook(
        u"DPIPanel/range-off-grid"_s, [&] { return scene.panel(); },
        [](const test::Look&, QWidget& widget, const QImage&) {
          auto& panel = static_cast<DPIPanel&>(widget);
          EXPECT_TRUE(panel.currentLabel()->isVisibleTo(&panel));
        });
  }
  {
    DPIScene scene({800, std::nullopt, DPISupport::list({400, 800, 1600, 3200})});
    test::forEveryLook(u"DPIPanel/list-written"_s, [&] {
      return scene.panel([](DPIPanel& panel) {
        panel.setDraft(1600);
        panel.pressApply();
      });
    });
  }
  {
    DPIScene scene({1000, 1000, DPISupport::range(200, 4000, 50)});
    // The held write never completes while the images are taken, so they show the panel in the
    // middle of writing.
    scene.mouse->script().held = {u"setDPI"_s};
    test::forEveryLook(u"DPIPanel/writing"_s, [&] {
      return scene.panel([](DPIPanel& panel) {
        panel.setDraft(2400);
        panel.pressApply();
      });
    });
    // The write is let go and settled before the scene's destructor stops the devices, so it is
    // not left waiting.
    scene.h.devices.lastSession(scene.mouse)->release(u"setDPI"_s);
    TestClock::settle();
  }
  {
    DPIScene scene({1000, 1000, DPISupport::range(200, 4000, 50)});
    // 2400 is a valid step of this range (200 + 44 × 50), so the panel accepts the draft and the
    // error comes from the scripted write alone.
    scene.mouse->script().failures[u"setDPI"_s] =
        std::make_exception_ptr(DriverError::valueOutOfRange(u"DPI 2400"_s));
    test::forEveryLook(u"DPIPanel/write-failed"_s, [&] {
      return scene.panel([](DPIPanel& panel) {
        panel.setDraft(2400);
        panel.pressApply();
      });
    });
  }
  {
    DPIScene scene({1000, 1000, DPISupport::range(200, 4000, 50)}, false);
    test::forEveryLook(u"DPIPanel/not-connected"_s, [&] { return scene.panel(); });
  }
  {
    // A list without values gives the panel nothing to offer as a choice.
    DPIScene scene({1000, 1000, DPISupport::list({})});
    test::forEveryLook(u"DPIPanel/reading"_s, [&] { return scene.panel(); });
  }
}

TEST(MousePanelSnapshots, MouseScrollingPanelStates) {
  struct State {
    const char* name;
    int width;
    bool enabled;
    MouseScrollStatus status;
    QStringList otherApps;
    bool natural;
  };
  const State states[] = {
      {"off-with-other-app", 620, false, MouseScrollStatus::off, {u"LinearMouse"_s, u"Mos"_s}, true},
      {"needs-permission", 620, true, MouseScrollStatus::needsAccessibility, {}, false},
      {"active", 620, true, MouseScrollStatus::active, {}, true},
      {"narrow", 440, true, MouseScrollStatus::needsAccessibility, {u"Mos"_s}, false},
  };
  for (const State& state : states) {
    test::ModelHarness h;
    // The status goes into both the service and the model. The service's value comes back when the
    // setting is applied, while the model's is what a new panel shows; with scrolling off nothing
    // is applied, so the model has to be set directly.
    h.services.scrollStatus = state.status;
    h.services.scrollApps = state.otherApps;
    h.services.naturalScrolling = state.natural;
    // Stored before the panel is built, so the controls start from these values: smooth scrolling
    // on and a speed of 1.25.
    h.devices.settings.setMouseScrolling(
        MouseScrollSettings(state.enabled, true, 1.25, MouseScrollDirection::followSystem));
    h.model.setMouseScrollStatus(state.status);
    test::forEveryLook(u"MouseScrollingPanel/"_s + QLatin1StringView(state.name), [&] {
      auto panel = std::make_unique<MouseScrollingPanel>(h.model, h.devices.clock);
      panel->setAttribute(Qt::WA_DontShowOnScreen);
      panel->resize(state.width, 100);
      panel->show();
      TestClock::settle();
      return panel;
    });
  }
}

}  // namespace
}  // namespace zor
