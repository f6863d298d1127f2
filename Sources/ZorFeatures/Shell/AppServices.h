#pragma once

// What the pages, the menu-bar window and the application's own actions need from the desktop: the
// login item, notifications, the desktop's settings pages, the file manager, the taskbar presence,
// relaunching, the on-screen notice, global shortcuts, the microphone, wheel scrolling and the other
// applications running. The root model holds one (`AppModel::services()`); the shell implements it
// (`SystemAppServices`), tests use `test::FakeAppServices`.
//
// Main thread only. Nothing here fails unless it says so.

#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <stop_token>

#include "ZorCore/Model/ButtonAction.h"
#include "ZorCore/Model/MouseScrollSettings.h"
#include "ZorCore/Support/Task.h"
#include "ZorCore/Transport/ConnectionRequirement.h"
#include "ZorFeatures/HUD/HUDContent.h"

namespace zor {

class AppServices {
 public:
  virtual ~AppServices() = default;

  // Whether the application opens when the user logs in. False outside an installed copy.
  virtual bool launchAtLoginEnabled() const = 0;
  // The login item's state in words, for the settings page.
  virtual QString launchAtLoginStatus() const = 0;
  // Registers (true) or removes (false) the login item. Outside an installed copy it does nothing.
  // Throws a ZorError whose message the caller shows when the desktop refuses the change.
  virtual void setLaunchAtLogin(bool on) = 0;

  // Whether notifications can be shown: false outside an installed copy (without asking anyone) and
  // when no notification server answers. Never throws; a stop of `token` answers false.
  virtual Task<bool> requestNotificationAuthorization(std::stop_token token = {}) = 0;
  // Opens the desktop's settings page for the permission, where the desktop has one.
  virtual void openSystemSettings(ConnectionRequirement requirement) = 0;
  // Whether the mouse vendor's own software runs (and may change the buttons back).
  virtual bool isLogitechSoftwareRunning() const = 0;
  // Brings the main window to the front, or opens it.
  virtual void activateMainWindow() = 0;
  // Starts a new instance of the application a second from now and quits this one; when the new
  // one cannot be started, this one keeps running (the failure is logged).
  virtual void relaunch() = 0;
  // The application's own file (the executable).
  virtual QString appLocation() const = 0;
  // Whether every build is a different program to the desktop's permissions. Always false here.
  virtual bool isAdHocSigned() const = 0;
  // Shows the application's own file selected in the file manager.
  virtual void revealAppInFinder() = 0;
  virtual void openSystemAudioRecordingSettings() = 0;
  virtual void openAccessibilitySettings() = 0;
  virtual void openDesktopAndDockSettings() = 0;

  // Writes a trace note, then shows the on-screen notice.
  virtual void showHUD(const HUDContent& content) = 0;
  // Replaces every global shortcut by these; returns the actions whose shortcut was refused.
  virtual std::set<ZorAction> registerHotKeys(const std::map<ZorAction, KeyShortcut>& shortcuts) = 0;
  // Flips the default microphone's mute and describes the outcome; the caller shows it. The sound
  // server answers in its own time; a stop of `token` ends the wait with CancellationError.
  virtual Task<HUDContent> toggleMicrophoneMute(std::stop_token token = {}) = 0;
  // Shows the application in the taskbar (true) or keeps it in the tray only (false).
  virtual void setShowsInDock(bool shows) = 0;
  virtual MouseScrollStatus applyMouseScrolling(const MouseScrollSettings& settings) = 0;
  // Names of other running scrolling utilities, sorted; a name twice when it runs twice.
  virtual QStringList otherScrollAppsRunning() const = 0;
  // Whether the desktop scrolls mice naturally, which is what following the system's direction
  // means for the wheel. Read anew on every call; true where the desktop cannot be asked.
  virtual bool systemScrollsNaturally() const { return true; }
  // The desktop application ids of the applications running now, in no order, an id once per
  // process (so possibly several times).
  virtual QStringList runningApplicationIDs() const = 0;
};

}  // namespace zor
