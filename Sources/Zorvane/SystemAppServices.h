#pragma once

// The application services on a Linux desktop:
// - the login item is an autostart entry (AutostartEntry) in the user's autostart folder;
// - notifications go to the desktop's notification server: "permission" is whether one answers;
// - the settings panes are the desktop's own settings pages where it has one (SettingsPages), else
//   nothing happens and a line is logged;
// - the running applications come from /proc (RunningApplications);
// - "reveal in Finder" asks the file manager (org.freedesktop.FileManager1.ShowItems);
// - the Dock icon is the windows' taskbar entry;
// - relaunching starts `/bin/sh -c 'sleep 1; exec "$0"' <executable>`, the path as the shell's $0,
//   never inside the command text.
// Only an installed copy (AppInstallation) touches the login item or asks for notifications.
//
// The on-screen notice, the global shortcuts, wheel scrolling, the microphone and the taskbar entry
// are objects of their own, handed in by the composition root; without one its operation reports
// that nothing happened (tests leave out what they do not look at). Main thread only.

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "ZorConnectivity/Audio/AudioPlatform.h"
#include "ZorConnectivity/Audio/MicrophoneMute.h"
#include "ZorConnectivity/Input/GlobalHotKeys.h"
#include "ZorConnectivity/Input/MouseScrollController.h"
#include "ZorFeatures/Shell/AppServices.h"
#include "Zorvane/AppInstallation.h"
#include "Zorvane/AutostartEntry.h"
#include "Zorvane/HUDPresenter.h"
#include "Zorvane/NotificationCenter.h"
#include "Zorvane/ProcessLauncher.h"
#include "Zorvane/SettingsPages.h"
#include "Zorvane/TaskbarPresence.h"

namespace zor {

class SystemAppServices final : public AppServices {
 public:
  // Where the services find the desktop.
  struct Desktop {
    AppInstallation installation{};
    // Locations::autostart.
    QString autostartFolder{};
    // currentDesktops(): which desktop's settings pages to open.
    QStringList desktops{};
    QString procRoot = QStringLiteral("/proc");
    // The session bus, where the file manager answers.
    QDBusConnection bus{QString()};
    std::shared_ptr<NotificationCenter> notifications{};
    std::shared_ptr<ProcessLauncher> launcher{};
    // The application's ordinary termination (QCoreApplication::quit when none is given).
    std::function<void()> quit{};
  };

  // What the services drive besides the desktop.
  struct Controls {
    std::unique_ptr<HUDPresenter> hud{};
    std::unique_ptr<GlobalHotKeys> hotKeys{};
    std::unique_ptr<MouseScrollController> scroll{};
    // The sound server, for the microphone.
    std::shared_ptr<AudioPlatform> audio{};
    std::unique_ptr<TaskbarPresence> taskbar{};
  };

  // The text of relaunch's shell: it waits a second and replaces itself with the program given as
  // its $0.
  static constexpr const char* relaunchCommand = "sleep 1; exec \"$0\"";

  SystemAppServices(Desktop desktop, Controls controls);

  // Opens the main window when none exists; installed by the window that can open it.
  std::function<void()> openMainWindow;

  const Desktop& desktop() const { return desktop_; }
  HUDPresenter* hud() const { return controls_.hud.get(); }
  // The composition root sets its onPress.
  GlobalHotKeys* hotKeys() const { return controls_.hotKeys.get(); }
  MouseScrollController* scroll() const { return controls_.scroll.get(); }

  // The notice of a microphone toggle.
  static HUDContent microphoneNotice(const MicrophoneMute::Result& result);

  bool launchAtLoginEnabled() const override;
  QString launchAtLoginStatus() const override;
  void setLaunchAtLogin(bool on) override;
  Task<bool> requestNotificationAuthorization(std::stop_token token = {}) override;
  void openSystemSettings(ConnectionRequirement requirement) override;
  bool isLogitechSoftwareRunning() const override;
  void activateMainWindow() override;
  void relaunch() override;
  QString appLocation() const override;
  bool isAdHocSigned() const override { return false; }
  void revealAppInFinder() override;
  void openSystemAudioRecordingSettings() override;
  void openAccessibilitySettings() override;
  void openDesktopAndDockSettings() override;
  void showHUD(const HUDContent& content) override;
  std::set<ZorAction> registerHotKeys(const std::map<ZorAction, KeyShortcut>& shortcuts) override;
  Task<HUDContent> toggleMicrophoneMute(std::stop_token token = {}) override;
  void setShowsInDock(bool shows) override;
  MouseScrollStatus applyMouseScrolling(const MouseScrollSettings& settings) override;
  QStringList otherScrollAppsRunning() const override;
  // The direction the wheel tap itself follows for "same as the system".
  bool systemScrollsNaturally() const override;
  QStringList runningApplicationIDs() const override;

 private:
  AutostartEntry autostart() const;
  void open(SettingsPane pane);

  Desktop desktop_;
  Controls controls_;
  bool showsInTaskbar_ = true;
};

}  // namespace zor
