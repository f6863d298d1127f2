// Button events: presses of diverted controls and the movement while one is held, resolved against
// the assignments of the frontmost application and carried out on the desktop, or handed to the
// application for its own actions.

#include <QStringList>

#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Support/ProtocolTrace.h"

namespace zor {

namespace {

QString controlList(const std::vector<std::uint16_t>& controls) {
  QStringList items;
  for (const auto id : controls)
    items << QStringLiteral("\"0x%1\"")
                 .arg(QString::number(id, 16).toUpper().rightJustified(4, QLatin1Char('0')));
  return QStringLiteral("[") + items.join(QStringLiteral(", ")) + QStringLiteral("]");
}

}  // namespace

void DeviceManager::handlePress(const std::vector<std::uint16_t>& controls, ManagedDevice& device) {
  const auto app = actionPerformer_ ? actionPerformer_->frontmostApplicationID() : std::nullopt;
  const auto assignments = effectiveButtonAssignments(device, app);
  if (ProtocolTrace::isEnabled()) {
    ProtocolTrace::note(QStringLiteral("[Buttons] down ") + controlList(controls) + QStringLiteral(" in ") +
                        app.value_or(QStringLiteral("?")));
  }
  const auto outputs = device.gestureTracker.update(controls, assignments);
  run(outputs, device, controls);
}

void DeviceManager::handleMovement(std::int64_t dx, std::int64_t dy, ManagedDevice& device) {
  const auto outputs = device.gestureTracker.move(dx, dy);
  if (!outputs.empty() && ProtocolTrace::isEnabled()) {
    ProtocolTrace::note(QStringLiteral("[Buttons] gesture after movement %1,%2").arg(dx).arg(dy));
  }
  run(outputs, device, {});
}

void DeviceManager::run(const std::vector<ButtonGestureTracker::Output>& outputs, ManagedDevice& device,
                        const std::vector<std::uint16_t>& pressed) {
  const bool allowed = actionPerformer_ && actionPerformer_->isAllowed();
  for (const auto& output : outputs) {
    const auto& action = output.action;
    if (ProtocolTrace::isEnabled()) {
      ProtocolTrace::note(QStringLiteral("[Buttons] %1 %2 (Accessibility allowed: %3)")
                              .arg(output.pressed ? QStringLiteral("perform") : QStringLiteral("release"),
                                   action.displayName(),
                                   allowed ? QStringLiteral("true") : QStringLiteral("false")));
    }
    if (const auto* own = action.as<ZorAction>()) {
      if (output.pressed && zorActionHandler_) zorActionHandler_(*own);
    } else if (actionPerformer_) {
      actionPerformer_->perform(action, output.pressed);
    }
    if (output.pressed) {
      // Opening an application, the application's own actions and nothing need no permission.
      setLastButtonActivity(ButtonActivity{device.id(), action.displayName(),
                                           !action.needsAccessibility() || allowed, clock_.now()});
    }
  }
  if (outputs.empty() && !pressed.empty()) {
    setLastButtonActivity(ButtonActivity{device.id(), std::nullopt, allowed, clock_.now()});
  }
}

void DeviceManager::resetGestures(ManagedDevice& device) {
  // A click still held on the desktop would stay down for ever once the tracker forgets it.
  const auto releases = device.gestureTracker.releaseAll();
  run(releases, device, {});
  device.gestureTracker = ButtonGestureTracker();
}

}  // namespace zor
