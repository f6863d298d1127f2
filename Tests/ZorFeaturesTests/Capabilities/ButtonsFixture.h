/*
 * Builds the surroundings in which button code can run without a real mouse: descriptions of
 * controls, desktop entries on disk, and a fake driver behind the model. The fixture scripts the
 * driver first, then starts the devices and lists one mouse, so the device is ready when a test
 * begins. From there a test creates a panel, changes the scripted controls to play the device's
 * part, and runs tasks on the harness's clock.
 */
#pragma once

// A connected mouse with programmable controls under a real root model, an action performer that
// records, and a folder of desktop entries standing for the installed applications.
//
//   test::ButtonsFixture f;
//   auto panel = f.panel();
//   f.finish(panel->load());

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "Support/Async.h"
#include "Support/FakeActionPerformer.h"
#include "Support/ZorFeatures/LiveMotion.h"
#include "Support/ZorFeatures/ModelHarness.h"
#include "ZorFeatures/Capabilities/AppInfo.h"
#include "ZorFeatures/Capabilities/ButtonsPanelModel.h"
#include "ZorFeatures/Design/Motion.h"

namespace zor::test {

// The defaults describe a control that can be remapped and diverted but reports no raw movement.
// Tests switch off what they want to be missing.
inline ProgrammableControl mouseControl(std::uint16_t id, const char* name, bool rawXY = false) {
  ProgrammableControl c;
  c.controlID = id;
  c.name = QString::fromUtf8(name);
  c.isReprogrammable = true;
  c.isDivertable = true;
  c.isDiverted = false;
  c.group = 2;
  c.groupMask = 3;
  c.supportsRawXY = rawXY;
  return c;
}

// Writes <folder>/<id>.desktop.
inline void writeEntry(const QString& folder, const QString& id, const QString& body) {
  // The id may hold a slash, as in kde4/okular, so the file's parent folder is created first.
  // Writing the same id again replaces the whole entry.
  QDir().mkpath(QFileInfo(QDir(folder).filePath(id)).path());
  QFile file(QDir(folder).filePath(id + QStringLiteral(".desktop")));
  file.open(QIODevice::WriteOnly);
  file.write(body.toUtf8());
}

inline QString appEntry(const char* name, const char* extra = "") {
  // Both texts are filled in with a single arg() call, so a name that contains %2 is left as it
  // is. Lines passed in extra bring their own line breaks.
  return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\n%2")
      .arg(QString::fromUtf8(name), QString::fromUtf8(extra));
}

struct ButtonsFixture {
  static inline const QString key = QStringLiteral("usb:1");

  // The order matters: the controls are scripted and the performer is set before start(), and the
  // device can be fetched only after the mouse has been listed.
  explicit ButtonsFixture(bool offersButtons = true) : driver(fakeDriver("fake.mouse", {0xB020})) {
    if (offersButtons) driver->script().offered = {DeviceCapability::buttonMapping};
    driver->script().controls = {mouseControl(0x50, "Left Click"), mouseControl(0x52, "Middle Button"),
                                 mouseControl(0x53, "Back"), mouseControl(0x56, "Forward"),
                                 mouseControl(0xC3, "Gesture Button", true)};
    h = std::make_unique<ModelHarness>(std::vector{driver});
    h->devices.manager->setActionPerformer(performer);
    writeEntry(folder.path(), QStringLiteral("org.example.Browser"), appEntry("Browser"));
    writeEntry(folder.path(), QStringLiteral("org.example.Editor"), appEntry("Editor"));
    h->devices.start();
    h->devices.listHID({usbDevice(key, QStringLiteral("Mouse"))});
    device = h->devices.device(key);
  }

  std::shared_ptr<ButtonsPanelModel> panel() { return ButtonsPanelModel::create(h->model, device, apps); }
  std::shared_ptr<FakeSession> session() const { return h->devices.lastSession(driver); }
  // Returns a reference into the driver's script, so a change made through it alters the scripted
  // control itself. It goes stale if the list of controls is replaced. An unknown id throws.
  ProgrammableControl& onDevice(std::uint16_t id) const {
    for (auto& c : driver->script().controls) {
      if (c.controlID == id) return c;
    }
    throw std::logic_error("no such control");
  }
  ZorSettings& settings() const { return h->devices.settings; }
  // Runs the task to its end on the harness's virtual clock and returns its result, so waits
  // inside it need not take real time.
  template <typename T>
  T finish(Task<T> task) {
    return runVirtual(h->devices.clock, std::move(task));
  }

  std::shared_ptr<FakeDriver> driver;
  std::unique_ptr<ModelHarness> h;
  std::shared_ptr<FakeActionPerformer> performer = std::make_shared<FakeActionPerformer>();
  QTemporaryDir folder;
  // Has to follow folder, whose path it takes. No chooser is passed here, unlike in the scenes
  // that test choosing an application.
  AppDirectory apps{{folder.path()}};
  std::shared_ptr<ManagedDevice> device;
};

}  // namespace zor::test
