/*
 * Stands in for the application's services by recording calls and giving preset answers. Each
 * method here first adds its name to the common call list, then stores its argument, if it has
 * one, in a list of its own, and finally returns what the test configured. Nothing reaches the
 * real system.
 */
#include "Support/ZorFeatures/FakeAppServices.h"

namespace zor::test {

void FakeAppServices::setLaunchAtLogin(bool on) {
  calls << QStringLiteral("setLaunchAtLogin");
  loginItemChanges.push_back(on);
  // Thrown after recording, so a failed attempt still shows in both lists, while loginItemEnabled
  // keeps its old value.
  if (loginItemFailure) std::rethrow_exception(loginItemFailure);
  if (loginItemSticks) loginItemEnabled = on;
}

Task<bool> FakeAppServices::requestNotificationAuthorization(std::stop_token) {
  calls << QStringLiteral("requestNotificationAuthorization");
  co_return notificationsGranted;
}

void FakeAppServices::openSystemSettings(ConnectionRequirement requirement) {
  calls << QStringLiteral("openSystemSettings");
  settingsOpened.push_back(requirement);
}

void FakeAppServices::showHUD(const HUDContent& content) {
  calls << QStringLiteral("showHUD");
  notices.push_back(content);
}

std::set<ZorAction> FakeAppServices::registerHotKeys(const std::map<ZorAction, KeyShortcut>& shortcuts) {
  calls << QStringLiteral("registerHotKeys");
  hotKeyRegistrations.push_back(shortcuts);
  // The preset answer is returned whatever shortcuts were passed in.
  return refusedHotKeys;
}

Task<HUDContent> FakeAppServices::toggleMicrophoneMute(std::stop_token) {
  calls << QStringLiteral("toggleMicrophoneMute");
  co_return microphoneNotice;
}

void FakeAppServices::setShowsInDock(bool shows) {
  calls << QStringLiteral("setShowsInDock");
  dockChanges.push_back(shows);
}

MouseScrollStatus FakeAppServices::applyMouseScrolling(const MouseScrollSettings& settings) {
  calls << QStringLiteral("applyMouseScrolling");
  scrollSettings.push_back(settings);
  return scrollStatus;
}

}  // namespace zor::test
