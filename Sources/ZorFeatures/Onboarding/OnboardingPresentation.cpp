/*
 * Turns the state of devices, permissions, mouse buttons and audio outputs into the words and card
 * states the onboarding shows. The functions keep no state and touch no widget, so a result
 * depends on the arguments and, for its wording, on the translation and locale in force.
 * Permissions start with devicesNeeding, whose list then decides both the reason text and the card
 * state. Conflicts take the output found by thirdPartyAudio and the set of taken buttons, and
 * conflictCards builds the list from them.
 */
#include "ZorFeatures/Onboarding/OnboardingPresentation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include "ZorFeatures/Design/Symbols.h"

namespace zor {

namespace {

using namespace zor::literals;

QString translated(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

}  // namespace

// The range check comes before the cast, so callers can step past either end and get nothing:
// welcome is 0, so -1 gives none, and done is 4, so 5 gives none.
std::optional<OnboardingStep> onboardingStep(int raw) {
  if (raw < 0 || raw >= onboardingStepCount) return std::nullopt;
  return OnboardingStep(raw);
}

QString stepDotsLabel(OnboardingStep step) {
  return translated("Step %1 of %2").arg(int(step) + 1).arg(onboardingStepCount);
}

DeviceList devicesNeeding(const DeviceList& devices, ConnectionRequirement requirement) {
  DeviceList needing;
  for (const auto& device : devices) {
    // The driver is tested before its requirements are read, because a device can be without one;
    // such a device needs nothing here.
    if (device->isControllable() && device->driver() &&
        device->driver()->requirements.contains(requirement)) {
      needing.push_back(device);
    }
  }
  return needing;
}

QString permissionReason(const DeviceList& needing, const QString& generic) {
  if (needing.empty()) return generic;
  QStringList names;
  for (const auto& device : needing) names << device->displayName();
  return translated("Needed for %1.").arg(names.join(QStringLiteral(", ")));
}

PermissionCardState permissionCardState(const std::map<ConnectionRequirement, PermissionStatus>& permissions,
                                        ConnectionRequirement requirement, const DeviceList& needing) {
  const auto it = permissions.find(requirement);
  // A grant wins even when no device needs it. A missing entry and a status other than granted
  // fall through alike: with one device in `needing` the card is needed, with none it is optional.
  if (it != permissions.end() && it->second == PermissionStatus::granted) return PermissionCardState::allowed;
  return needing.empty() ? PermissionCardState::optional : PermissionCardState::needed;
}

std::optional<AudioOutputDevice> thirdPartyAudio(const std::vector<AudioOutputDevice>& outputs) {
  for (const auto& output : outputs) {
    // Both conditions must hold: a third-party output that is installed but not the default is
    // passed over.
    if (output.isThirdPartyDriver() && output.isDefault) {
      return output;
    }
  }
  return std::nullopt;
}

QString takenNames(const std::set<MouseClick>& taken) {
  QStringList names;
  // Walks the click list instead of the set, so the order of the names doesn't depend on how the
  // set sorts.
  for (MouseClick click : allCases<MouseClick>()) {
    if (taken.contains(click)) names << displayName(click);
  }
  // The "C" locale of a bare environment has no word for "and"; English stands in for it.
  QLocale locale;
  if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
  return locale.createSeparatedList(names);
}

std::vector<ConflictPresentation> conflictCards(bool vendorSoftwareRunning, const std::set<MouseClick>& taken,
                                                const std::optional<AudioOutputDevice>& audio) {
  std::vector<ConflictPresentation> cards;
  // The three checks are independent, so from none to three cards can come out, and their order
  // here is the order in the list.
  if (vendorSoftwareRunning) {
    cards.push_back(
        {"computermouse"_sym, translated("Logi Options+ is running"),
         translated("It takes over mouse buttons and can undo changes made here. Quit it (and remove "
                    "it from the login items) if you manage the mouse with Zorvane."),
         ConflictPresentation::Action::none, QString()});
  }
  if (!taken.empty()) {
    cards.push_back(
        {"rectangle.3.group"_sym, translated("macOS uses mouse buttons for Mission Control"),
         translated("These buttons trigger Mission Control shortcuts before any app sees them: %1. Take "
                    "them off the shortcuts in the desktop's keyboard settings if you want them back.")
             .arg(takenNames(taken)),
         ConflictPresentation::Action::openDesktopAndDock, translated("Open Keyboard Settings")});
  }
  if (audio) {
    cards.push_back(
        {"speaker.wave.2"_sym, translated("“%1” already processes the system audio").arg(audio->name),
         translated("Another equalizer app is the current output. Choose your headphones or speakers "
                    "as the output to use Zorvane's equalizer."),
         ConflictPresentation::Action::none, QString()});
  }
  return cards;
}

}  // namespace zor
