#pragma once

// What the permission banners of the devices home page show and do, decided without a display: which
// banners in which order, each banner's title, explanation, instruction steps and buttons, the note
// after a request the system did not grant, and the loop that retries the waiting devices while a
// banner is on screen.
//
//   for (ConnectionRequirement r : bannerOrder(model.blockedRequirements()))
//     banners.push_back(PermissionPresentation::make(r, bannerNames(blocked.at(r)),
//     services.isAdHocSigned()));

#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <vector>

#include "ZorCore/Support/Clock.h"
#include "ZorCore/Transport/ConnectionRequirement.h"
#include "ZorFeatures/Overview/HomePresentation.h"

namespace zor {

using BlockedRequirements = std::map<ConnectionRequirement, DeviceList>;

// The requirements at least one device waits for, sorted by the text of their raw values:
// bluetooth, deviceConnected, inputMonitoring. Requirements with an empty list are left out.
std::vector<ConnectionRequirement> bannerOrder(const BlockedRequirements& blocked);
// The devices' display names in order, joined by ", ".
QString bannerNames(const DeviceList& devices);

struct PermissionPresentation {
  enum class Button {
    openSystemSettings,  // prominent
    showInFinder,
    quitAndReopen,
    askAgain,  // starts a request
  };

  ConnectionRequirement requirement{};
  QString title;
  QString explanation;
  std::vector<QString> steps;   // numbered from 1; only for Input Monitoring
  std::vector<Button> buttons;  // in order; none for a device that must be connected
  // A request can leave a note under the buttons. Only banners that ask the system have one.
  bool asksSystem() const;

  bool operator==(const PermissionPresentation&) const = default;

  // `names` as bannerNames gives them; `isAdHocSigned` adds the steps and the button for a build the
  // system's privacy list does not recognise.
  static PermissionPresentation make(ConnectionRequirement requirement, const QString& names,
                                     bool isAdHocSigned);

  static QString buttonTitle(Button button);
  static bool isProminent(Button button) { return button == Button::openSystemSettings; }
  // The note after the system answered a request: none when it granted the permission.
  static std::optional<QString> feedback(PermissionStatus answer);
};

// The loop each banner runs while it is on screen: wait `interval`, then await `retry`, again and
// again. A stop during the wait ends the loop without another retry; so does the owner going away.
// `retry` is not handed the stop: the retry it started runs to its end (it connects devices).
//
//   spawn([self, &clock](std::stop_token t) {
//     return runPermissionRetries(clock, self, [self] { return retryOnce(self); }, t);
//   });
inline constexpr Duration permissionRetryInterval = std::chrono::seconds(2);
Task<void> runPermissionRetries(Clock& clock, QPointer<QObject> owner, std::function<Task<void>()> retry,
                                std::stop_token token, Duration interval = permissionRetryInterval);

}  // namespace zor
