#pragma once

// What the onboarding shows, decided without a display: its steps, the permission cards' states and
// reasons, and the conflict cards.
//
//   const auto state = permissionCardState(manager.permissions(), devicesNeeding(manager.devices(), r));
//   const auto cards = conflictCards(services.isLogitechSoftwareRunning(), taken, thirdPartyAudio(outputs));

#include <QString>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "ZorCore/Model/AudioOutputDevice.h"
#include "ZorCore/Model/ButtonAction.h"
#include "ZorCore/Transport/ConnectionRequirement.h"
#include "ZorFeatures/Overview/HomePresentation.h"

namespace zor {

// The onboarding's steps, in order; each has its own page.
enum class OnboardingStep { welcome, devices, permissions, conflicts, done };
inline constexpr int onboardingStepCount = 5;
// The step of a raw value 0 … 4; none outside.
std::optional<OnboardingStep> onboardingStep(int raw);
// "Step %1 of %2", numbered from 1.
QString stepDotsLabel(OnboardingStep step);

// --- permissions ----------------------------------------------------------------------------------

enum class PermissionCardState { allowed, needed, optional, later };

// The configurable devices, in order, whose driver needs `requirement`.
DeviceList devicesNeeding(const DeviceList& devices, ConnectionRequirement requirement);
// `generic` without such devices, else "Needed for " and their names joined by ", ", and ".".
QString permissionReason(const DeviceList& needing, const QString& generic);
// Allowed when granted (a requirement not read yet is not); else needed when a device needs it; else
// optional.
PermissionCardState permissionCardState(const std::map<ConnectionRequirement, PermissionStatus>& permissions,
                                        ConnectionRequirement requirement, const DeviceList& needing);

// --- conflicts ------------------------------------------------------------------------------------

// The default output when its driver's identifier is present and not Apple's own; else none.
std::optional<AudioOutputDevice> thirdPartyAudio(const std::vector<AudioOutputDevice>& outputs);
// The taken buttons' names in the order of the click list, as a list joined with the locale's "and".
QString takenNames(const std::set<MouseClick>& taken);

struct ConflictPresentation {
  enum class Action { none, openDesktopAndDock };
  QString symbol;
  QString title;
  QString detail;
  Action action = Action::none;
  QString actionTitle;  // with an action

  bool operator==(const ConflictPresentation&) const = default;
};

// The cards for what is present, in order: vendor software, buttons the desktop takes, another
// equalizer as the output. Empty: nothing in the way.
std::vector<ConflictPresentation> conflictCards(bool vendorSoftwareRunning, const std::set<MouseClick>& taken,
                                                const std::optional<AudioOutputDevice>& thirdPartyAudio);

}  // namespace zor
