#pragma once

// A recording AppServices for tests of the root model and of whatever calls the services.
//
//   test::FakeAppServices services;
//   services.scrollStatus = MouseScrollStatus::needsAccessibility;
//   AppModel model(..., services, false);
//   model.applyMouseScrolling();
//   EXPECT_EQ(services.calls, QStringList{"applyMouseScrolling"});
//   EXPECT_EQ(services.notices, ...);   // what showHUD was given

#include <QString>
#include <QStringList>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "ZorFeatures/Shell/AppServices.h"

namespace zor::test {

class FakeAppServices final : public AppServices {
 public:
  // --- what the calls answer ---
  bool loginItemEnabled = false;
  QString loginItemStatus = QStringLiteral("Not registered as a login item.");
  // Thrown by setLaunchAtLogin; without one it sets loginItemEnabled, unless the change does not
  // stick (as outside an installed copy, where nothing is registered).
  std::exception_ptr loginItemFailure;
  bool loginItemSticks = true;
  bool notificationsGranted = true;
  bool vendorSoftwareRunning = false;
  bool adHocSigned = false;
  QString location = QStringLiteral("/usr/bin/zorvane");
  std::set<ZorAction> refusedHotKeys;
  HUDContent microphoneNotice{QStringLiteral("mic.slash"), QStringLiteral("No microphone connected"),
                              std::nullopt};
  MouseScrollStatus scrollStatus = MouseScrollStatus::active;
  QStringList scrollApps;
  bool naturalScrolling = true;
  // The desktop application ids runningApplicationIDs() reports.
  QStringList runningApps;

  // --- what was called ---
  // The name of every call, in order ("setLaunchAtLogin", "openSystemSettings", …); reads of the
  // properties are not recorded.
  QStringList calls;
  std::vector<bool> loginItemChanges;
  std::vector<ConnectionRequirement> settingsOpened;
  std::vector<HUDContent> notices;
  std::vector<std::map<ZorAction, KeyShortcut>> hotKeyRegistrations;
  std::vector<bool> dockChanges;
  std::vector<MouseScrollSettings> scrollSettings;

  bool launchAtLoginEnabled() const override { return loginItemEnabled; }
  QString launchAtLoginStatus() const override { return loginItemStatus; }
  void setLaunchAtLogin(bool on) override;
  Task<bool> requestNotificationAuthorization(std::stop_token token = {}) override;
  void openSystemSettings(ConnectionRequirement requirement) override;
  bool isLogitechSoftwareRunning() const override { return vendorSoftwareRunning; }
  void activateMainWindow() override { calls << QStringLiteral("activateMainWindow"); }
  void relaunch() override { calls << QStringLiteral("relaunch"); }
  QString appLocation() const override { return location; }
  bool isAdHocSigned() const override { return adHocSigned; }
  void revealAppInFinder() override { calls << QStringLiteral("revealAppInFinder"); }
  void openSystemAudioRecordingSettings() override {
    calls << QStringLiteral("openSystemAudioRecordingSettings");
  }
  void openAccessibilitySettings() override { calls << QStringLiteral("openAccessibilitySettings"); }
  void openDesktopAndDockSettings() override { calls << QStringLiteral("openDesktopAndDockSettings"); }
  void showHUD(const HUDContent& content) override;
  std::set<ZorAction> registerHotKeys(const std::map<ZorAction, KeyShortcut>& shortcuts) override;
  Task<HUDContent> toggleMicrophoneMute(std::stop_token token = {}) override;
  void setShowsInDock(bool shows) override;
  MouseScrollStatus applyMouseScrolling(const MouseScrollSettings& settings) override;
  QStringList otherScrollAppsRunning() const override { return scrollApps; }
  bool systemScrollsNaturally() const override { return naturalScrolling; }
  QStringList runningApplicationIDs() const override { return runningApps; }
};

}  // namespace zor::test
