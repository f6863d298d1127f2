// Renders of the buttons page in its main states and of the per-application sample, in every look.

#include <gtest/gtest.h>

#include "Support/Async.h"
#include "Support/ZorFeatures/Snapshot.h"
#include "ZorFeatures/Capabilities/ButtonRow.h"
#include "ZorFeatures/Capabilities/ButtonsPanel.h"
#include "ZorFeatures/Capabilities/ButtonsPerAppSample.h"
#include "ZorFeatures/Capabilities/ShortcutRecorder.h"
#include "ZorFeaturesTests/Capabilities/ButtonsFixture.h"

namespace zor {
namespace {

using namespace Qt::StringLiterals;
using test::ButtonsFixture;

const QString key = ButtonsFixture::key;

// What is stored before the page is built: the choices for all apps and those per application.
struct Stored {
  ButtonAssignments global;
  PerAppButtonAssignments perApp;
};

// A fresh page per look over one mouse, read and refreshed before it is drawn.
struct SnapshotScene {
  ButtonsFixture f;
  explicit SnapshotScene(const Stored& stored) {
    // Middle can only be remapped, so the render for one application has a row less than the one
    // for all apps.
    f.driver->script().controls[1].isDivertable = false;
    f.settings().setButtonAssignments({{key, stored.global}});
    if (!stored.perApp.empty()) f.settings().setAppButtonAssignments({{key, stored.perApp}});
  }
  // Loads and refreshes by hand, since a page that is not shown starts neither. The first
  // refreshNow() creates the rows that prepare may click; the second draws what prepare changed.
  // The fixed width keeps the renders comparable.
  std::unique_ptr<ButtonsPanel> page(const std::function<void(ButtonsPanel&)>& prepare = {}) {
    auto page = std::make_unique<ButtonsPanel>(f.h->model, f.device, f.h->devices.clock, f.apps);
    f.finish(page->panelModel()->load());
    page->panelModel()->refreshStatus();
    page->refreshNow();
    if (prepare) prepare(*page);
    page->refreshNow();
    page->setFixedWidth(760);
    return page;
  }
};

const ButtonAssignment copy = ButtonAssignment::action(ButtonAction::system(SystemAction::copy));

// One scene serves three renders. Each look gets a new page from the lambda, so an opened details
// card or a chosen scope does not carry over into the next render.
TEST(ButtonsSnapshots, AllAppsWithGesturesAndAnAppOfItsOwn) {
  SnapshotScene scene({{{0xC3, ButtonAssignment::defaultGestures(ButtonAction::click(MouseClick::middle))}},
                       {{u"org.example.Browser"_s, {{0x53, copy}}}}});
  test::forEveryLook("ButtonsPanel/all-apps", [&] { return scene.page(); });
  test::forEveryLook("ButtonsPanel/details",
                     [&] { return scene.page([](ButtonsPanel& p) { p.detailsToggle()->click(); }); });
  test::forEveryLook("ButtonsPanel/one-app", [&] {
    return scene.page([](ButtonsPanel& p) { p.panelModel()->setScope(u"org.example.Browser"_s); });
  });
}

// Forward has an action while the permission is missing, and macOS has taken the back click, so
// both conditions show in one picture.
TEST(ButtonsSnapshots, AConflictWithoutThePermission) {
  SnapshotScene scene({{{0x56, copy}}, {}});
  scene.f.performer->allowed = false;
  scene.f.performer->takenClicks = {MouseClick::back};
  test::forEveryLook("ButtonsPanel/conflict", [&] { return scene.page(); });
}

TEST(ButtonsSnapshots, RecordingAShortcutAndTheLiveTestFlash) {
  SnapshotScene scene({{{0x53, copy}}, {}});
  // Sent once, before any page exists, so the pages of all looks are built after the same press.
  scene.f.session()->emitEvent(DriverEvent::divertedControlsDown({0x53}));
  scene.f.h->devices.settle();
  test::forEveryLook("ButtonsPanel/recording-flash", [&] {
    return scene.page([](ButtonsPanel& p) {
      ButtonRow* row = p.rows()[1];
      row->menu()->open();
      const auto& sections = row->menu()->sections();
      const auto& more = sections.back().rows;
      // Finds the entry by its title in the last section. Sections and buttons run in parallel, so
      // the index of the row is also that of its button.
      for (std::size_t r = 0; r < more.size(); ++r) {
        if (more[r].title == u"Record a keyboard shortcut…"_s) row->menu()->rowButtons().back()[r]->click();
      }
      // Set to full by hand: a flash that is fading would look different in each render.
      p.liveTest()->flash().setImmediately(1);
    });
  });
}

// The sample needs a model but no mouse. The folder holds an entry for its first application
// alone.
TEST(ButtonsSnapshots, ThePerAppSample) {
  test::ModelHarness h;
  QTemporaryDir folder;
  test::writeEntry(folder.path(), QString::fromLatin1(ButtonsPerAppSample::firstApp),
                   test::appEntry("Firefox"));
  AppDirectory apps({folder.path()});
  test::forEveryLook("ButtonsPerAppSample/sample", [&] {
    auto sample = std::make_unique<ButtonsPerAppSample>(h.model, apps);
    sample->setFixedWidth(760);
    return sample;
  });
}

}  // namespace
}  // namespace zor
