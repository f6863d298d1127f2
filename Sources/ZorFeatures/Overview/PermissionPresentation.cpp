/*
 * Decides the text, steps, buttons and order of the permission banners without creating a widget,
 * and supplies the loop that retries waiting devices. A banner's content depends only on the
 * requirement, the joined device names and the signing flag, so equal input gives an equal
 * presentation and callers can compare two of them to see what changed. The loop knows nothing of
 * banners: it gets a clock, an owner to watch and a callback.
 */
#include "ZorFeatures/Overview/PermissionPresentation.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

#include "ZorCore/Support/ZorError.h"

namespace zor {
namespace {

QString translated(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

}  // namespace

std::vector<ConnectionRequirement> bannerOrder(const BlockedRequirements& blocked) {
  std::vector<ConnectionRequirement> order;
  for (const auto& [requirement, devices] : blocked) {
    // An empty list would otherwise produce a banner whose title names no device.
    if (!devices.empty()) order.push_back(requirement);
  }
  // The map iterates by enum value; sorting by raw text keeps the order on screen independent of
  // how the enum is declared.
  std::sort(order.begin(), order.end(), [](ConnectionRequirement a, ConnectionRequirement b) {
    return QString::compare(rawValue(a), rawValue(b), Qt::CaseSensitive) < 0;
  });
  return order;
}

QString bannerNames(const DeviceList& devices) {
  QStringList names;
  for (const auto& device : devices) names << device->displayName();
  return names.join(u", ");
}

// Derived from the buttons instead of stored, so it cannot disagree with them; of the
// presentations from make, only the Bluetooth one gives true.
bool PermissionPresentation::asksSystem() const {
  return std::find(buttons.begin(), buttons.end(), Button::askAgain) != buttons.end();
}

PermissionPresentation PermissionPresentation::make(ConnectionRequirement requirement, const QString& names,
                                                    bool isAdHocSigned) {
  PermissionPresentation banner;
  banner.requirement = requirement;
  switch (requirement) {
    case ConnectionRequirement::inputMonitoring:
      banner.title = translated("Allow Input Monitoring to control %1").arg(names);
      banner.explanation = translated(
          "macOS only lets apps open the settings channel of mice and keyboards with this permission. "
          "Zorvane "
          "does not record keystrokes or pointer movement.");
      banner.steps.push_back(translated("Install Zorvane's udev rule for device access (70-zorvane.rules)."));
      // The flag matters only for this requirement. With it set there are three steps and three
      // buttons, without it two of each; the first step is common to both.
      if (isAdHocSigned) {
        banner.steps.push_back(translated(
            "If an older 70-zorvane.rules is in /etc/udev/rules.d, it belongs to an earlier version: remove "
            "it."));
        banner.steps.push_back(translated(
            "Install this copy's rule (Show in File Manager points to it), reconnect, then use Quit & Reopen."));
      } else {
        banner.steps.push_back(translated("Reconnect the device, then use Quit & Reopen."));
      }
      banner.buttons.push_back(Button::openSystemSettings);
      if (isAdHocSigned) banner.buttons.push_back(Button::showInFinder);
      banner.buttons.push_back(Button::quitAndReopen);
      break;
    case ConnectionRequirement::bluetooth:
      banner.title = translated("Allow Bluetooth to control %1").arg(names);
      banner.explanation = translated("Needed to open the control channel of Bluetooth headphones and mice.");
      banner.buttons = {Button::openSystemSettings, Button::askAgain};
      break;
    case ConnectionRequirement::deviceConnected:
      // Not a permission: there is nothing to ask the system for and no settings page that helps.
      banner.title = translated("Connect %1").arg(names);
      banner.explanation = translated("Connect it to this Mac to change its settings.");
      break;
  }
  return banner;
}

QString PermissionPresentation::buttonTitle(Button button) {
  switch (button) {
    case Button::openSystemSettings:
      return translated("Open System Settings");
    case Button::showInFinder:
      return translated("Show in File Manager");
    case Button::quitAndReopen:
      return translated("Quit & Reopen");
    case Button::askAgain:
      // Leaves the switch for the shared return below, so every path returns a title.
      break;
  }
  return translated("Ask macOS again");
}

std::optional<QString> PermissionPresentation::feedback(PermissionStatus answer) {
  // Every answer other than granted, whatever the reason, gets the same note.
  if (answer == PermissionStatus::granted) return std::nullopt;
  return translated("Linux does not ask for this. The Bluetooth settings are open: switch it on.");
}

Task<void> runPermissionRetries(Clock& clock, QPointer<QObject> owner, std::function<Task<void>()> retry,
                                std::stop_token token, Duration interval) {
  // The wait comes first, so showing a banner does not retry at once. The interval counts from the
  // end of the previous retry: with 2 seconds and a retry lasting 1 second, retries start at 2, 5
  // and 8 seconds.
  while (!token.stop_requested() && owner) {
    try {
      // A cancelled sleep is not an error here: the exception is swallowed and the check below
      // ends the loop normally. Other exceptions pass through.
      co_await clock.sleep(interval, token);
    } catch (const CancellationError&) {
    }
    // The banner may have gone while we slept: no retry through a banner that is not there.
    if (token.stop_requested() || !owner) co_return;
    // Awaited, not started on the side, so two retries of one loop never overlap.
    co_await retry();
  }
}

}  // namespace zor
