/*
 * Carries a row's choice to the mouse and turns the outcome back into what the rows show. apply()
 * sorts the choice into remap() or assign(); the asynchronous operations hand a shared pointer to
 * a static coroutine. For a button write, that coroutine marks the control in writing_, awaits the
 * device manager, re-reads through runLoad() and unmarks the control in endWrite(). The derived
 * getters combine the settings with controls_ and scope_ on each call, so a settings change needs
 * only the changed() signal. The model_ pointer turns null when the application model goes, so it
 * is tested before the settings or the manager are reached.
 */
#include "ZorFeatures/Capabilities/ButtonsPanelModel.h"

#include <QCoreApplication>
#include <exception>

#include "ZorCore/Capabilities/CapabilityContracts.h"
#include "ZorCore/Capabilities/CapabilityHandles.h"
#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Manager/ZorSettings.h"
#include "ZorCore/Support/ZorError.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

namespace {

QString t(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// Both parameters are taken by value, because the coroutine's frame then owns them across a
// suspension. A device without a buttons handle ends in an error, which runLoad() turns into
// error().
Task<std::vector<ProgrammableControl>> readControlsOf(CapabilityHandles handles, std::stop_token token) {
  if (!handles.buttons) throw DriverError::noButtons();
  co_return co_await handles.buttons->readControls(std::move(token));
}

}  // namespace

std::shared_ptr<ButtonsPanelModel> ButtonsPanelModel::create(AppModel& model,
                                                             std::shared_ptr<ManagedDevice> device,
                                                             const AppDirectory& apps) {
  // The constructor is private, so make_shared cannot reach it. A shared_ptr must own the object
  // before any operation starts, since shared_from_this() throws otherwise.
  return std::shared_ptr<ButtonsPanelModel>(new ButtonsPanelModel(model, std::move(device), apps));
}

ButtonsPanelModel::ButtonsPanelModel(AppModel& model, std::shared_ptr<ManagedDevice> device,
                                     const AppDirectory& apps)
    : model_(&model), device_(std::move(device)), apps_(apps) {
  // The lists of applications and choices are the settings'; a change there redraws the rows.
  connect(&model.settings(), &ZorSettings::changed, this, &ButtonsPanelModel::changed);
}

void ButtonsPanelModel::setScope(std::optional<QString> scope) {
  if (scope == scope_) return;
  scope_ = std::move(scope);
  emit changed();
}

// ---- derived ------------------------------------------------------------------------------------

ButtonAssignments ButtonsPanelModel::assignments() const {
  // A missing application model and a device without an entry both give an empty map, so callers
  // need not tell them apart.
  if (!model_) return {};
  const auto& all = model_->settings().buttonAssignments();
  const auto it = all.find(device_->id().rawValue());
  return it == all.end() ? ButtonAssignments{} : it->second;
}

PerAppButtonAssignments ButtonsPanelModel::appAssignments() const {
  if (!model_) return {};
  const auto& all = model_->settings().appButtonAssignments();
  const auto it = all.find(device_->id().rawValue());
  return it == all.end() ? PerAppButtonAssignments{} : it->second;
}

QString ButtonsPanelModel::appName(const QString& id) const {
  return apps_.info(id).name;
}

std::vector<AppInfo> ButtonsPanelModel::apps() const {
  std::vector<AppInfo> listed;
  // The key alone counts here: an application with an empty map is listed too, although
  // takesOverAnything() ignores it.
  for (const auto& [id, map] : appAssignments()) listed.push_back(apps_.info(id));
  sortByName(listed);
  return listed;
}

bool ButtonsPanelModel::takesOverAnything() const {
  if (!assignments().empty()) return true;
  for (const auto& [id, map] : appAssignments()) {
    if (!map.empty()) return true;
  }
  return false;
}

std::vector<ProgrammableControl> ButtonsPanelModel::editable() const {
  std::vector<ProgrammableControl> result;
  if (!controls_) return result;
  for (const ProgrammableControl& c : *controls_) {
    if (c.controlID == protectedControl || c.isVirtual) continue;
    // The search matters only for controls that cannot be diverted. A control with
    // isReprogrammable false and isDivertable true is kept without it; with both false it is
    // dropped.
    bool takesAnother = false;
    if (c.isReprogrammable) {
      for (const ProgrammableControl& other : *controls_)
        takesAnother = takesAnother || c.canTakeFunction(other);
    }
    if (takesAnother || c.isDivertable) result.push_back(c);
  }
  return result;
}

std::vector<ProgrammableControl> ButtonsPanelModel::rows() const {
  std::vector<ProgrammableControl> result = editable();
  if (scope_) std::erase_if(result, [](const ProgrammableControl& c) { return !c.isDivertable; });
  return result;
}

// An assignment in the settings wins over a remap inside the mouse, and the control's own name
// comes last. With no assignment, Back (0x0053) remapped to 0x0056 gives the name of control
// 0x0056. If that id is not among the controls read, the result is "Back".
QString ButtonsPanelModel::inheritedLabel(const ProgrammableControl& control) const {
  const ButtonAssignments global = assignments();
  if (const auto it = global.find(control.controlID); it != global.end()) {
    if (it->second.usesGestures()) return t("Gestures");
    return it->second.asAction()->displayName();
  }
  if (control.remappedTo && *control.remappedTo != control.controlID && controls_) {
    for (const ProgrammableControl& c : *controls_) {
      if (c.controlID == *control.remappedTo) return c.name;
    }
  }
  return control.name;
}

ButtonRowInputs ButtonsPanelModel::rowInputs(const ProgrammableControl& control) const {
  ButtonRowInputs in;
  in.control = control;
  in.all = controls_.value_or(std::vector<ProgrammableControl>{});
  in.isWorking = isWriting(control.controlID);
  in.takenByMacOS = takenByMacOS_;
  const PerAppButtonAssignments perApp = appAssignments();
  if (scope_) {
    // Without an entry of its own in this application, the assignment stays empty and the row has
    // the inherited label to show instead.
    if (const auto app = perApp.find(*scope_); app != perApp.end()) {
      if (const auto it = app->second.find(control.controlID); it != app->second.end())
        in.assignment = it->second;
    }
    in.appName = appName(*scope_);
    in.inherited = inheritedLabel(control);
  } else {
    const ButtonAssignments global = assignments();
    if (const auto it = global.find(control.controlID); it != global.end()) in.assignment = it->second;
    // The ids come from the keys of the same settings map that perApp copied, and nothing suspends
    // in between. at() therefore relies on AppDirectory::info() keeping the id it was given.
    for (const AppInfo& app : apps()) {
      if (perApp.at(app.id).contains(control.controlID)) in.ownActionIn.append(app.name);
    }
  }
  return in;
}

// ---- operations ---------------------------------------------------------------------------------

Task<void> ButtonsPanelModel::load() {
  return runLoad(shared_from_this());
}

// Static with the pointer as a parameter, so the coroutine's frame shares ownership of the model.
// A member coroutine would keep only a bare this pointer across the await.
Task<void> ButtonsPanelModel::runLoad(Self self) {
  if (!self->model_) co_return;
  std::vector<ProgrammableControl> read;
  std::exception_ptr failure;
  try {
    read = co_await self->model_->manager().perform(t("Read buttons"), self->device_, false, &readControlsOf);
  } catch (...) {
    failure = std::current_exception();
  }
  // A failed read leaves the previous controls_ in place, so the rows stay. A successful one
  // clears error_, which is why the write coroutines set their own failure message after awaiting
  // this one.
  if (failure) {
    self->error_ = DeviceManager::messageOf(failure);
  } else {
    self->controls_ = std::move(read);
    self->error_.reset();
  }
  emit self->changed();
}

Task<void> ButtonsPanelModel::apply(ButtonChoice choice, ProgrammableControl control) {
  if (const auto* native = choice.as<ButtonChoice::Native>())
    return remap(native->controlID, std::move(control));
  if (const auto* action = choice.as<ButtonAction>())
    return assign(ButtonAssignment::action(*action), std::move(control));
  if (choice.as<ButtonChoice::Gestures>()) return giveGestures(std::move(control));
  if (choice.as<ButtonChoice::Inherit>()) return assign(std::nullopt, std::move(control));
  // Choices that write nothing still need a task the caller can await.
  return nothing();
}

Task<void> ButtonsPanelModel::nothing() {
  co_return;
}

Task<void> ButtonsPanelModel::remap(std::uint16_t targetID, ProgrammableControl control) {
  return runRemap(shared_from_this(), targetID, std::move(control));
}

Task<void> ButtonsPanelModel::runRemap(Self self, std::uint16_t targetID, ProgrammableControl control) {
  std::optional<ProgrammableControl> target;
  // The control's own id needs no lookup, so returning to its own function works even if controls_
  // is empty. Another id is copied out of the list, because a load finishing during the write
  // replaces controls_.
  if (targetID == control.controlID) {
    target = control;
  } else if (self->controls_) {
    for (const ProgrammableControl& c : *self->controls_) {
      if (c.controlID == targetID) {
        target = c;
        break;
      }
    }
  }
  // Leaving here is balanced: the control has not been marked in writing_ yet, so no endWrite() is
  // due.
  if (!target || !self->model_) co_return;

  self->writing_.insert(control.controlID);
  emit self->changed();
  std::optional<ProgrammableControl> reported;
  std::exception_ptr failure;
  try {
    reported = co_await self->model_->manager().remapButton(control, *target, self->device_);
  } catch (...) {
    // The language forbids co_await inside a catch handler, so the exception is kept and the
    // re-read happens after the block.
    failure = std::current_exception();
  }
  if (!failure) {
    // The wording follows what the mouse reported, not what was asked. For control 0x0053, a
    // reported remappedTo of 0x0056 means it acts as another; none, or 0x0053 itself, means its
    // own function.
    const bool own = !reported->remappedTo || *reported->remappedTo == reported->controlID;
    self->confirmation_ =
        own ? t("%1 is back to its own function. Confirmed by the mouse.").arg(control.name)
            : t("%1 now acts as %2. Confirmed by the mouse.").arg(control.name, target->name);
    self->error_.reset();
    co_await runLoad(self);
  } else {
    // The re-read comes first because its success would erase the message. If it fails as well,
    // the error of the write replaces the error of the read.
    self->confirmation_.reset();
    co_await runLoad(self);
    self->error_ = DeviceManager::messageOf(failure);
  }
  self->endWrite(control.controlID);
}

Task<void> ButtonsPanelModel::giveGestures(ProgrammableControl control) {
  const MouseClick tap = ownClick(control.controlID).value_or(MouseClick::middle);
  return assign(ButtonAssignment::defaultGestures(ButtonAction::click(tap)), std::move(control));
}

Task<void> ButtonsPanelModel::assign(std::optional<ButtonAssignment> assignment,
                                     ProgrammableControl control) {
  return runAssign(shared_from_this(), std::move(assignment), std::move(control));
}

void ButtonsPanelModel::askForAccessIfMissing() {
  if (!model_) return;
  const auto& performer = model_->manager().actionPerformer();
  if (performer && !performer->isAllowed()) performer->requestAccess();
}

Task<void> ButtonsPanelModel::runAssign(Self self, std::optional<ButtonAssignment> assignment,
                                        ProgrammableControl control) {
  if (!self->model_) co_return;
  // The scope is copied before the first suspension, so the write and its message stay with the
  // application chosen then, even if the user switches scope meanwhile.
  const std::optional<QString> scope = self->scope_;
  QString message;
  std::exception_ptr failure;
  self->writing_.insert(control.controlID);
  emit self->changed();
  if (scope) {
    const QString name = self->appName(*scope);
    try {
      co_await self->model_->manager().setButtonAssignment(assignment, control, *scope, self->device_);
    } catch (...) {
      failure = std::current_exception();
    }
    message = assignment ? t("%1 has its own action in %2.").arg(control.name, name)
                         : t("%1 follows the choice for all apps in %2.").arg(control.name, name);
  } else {
    // Clearing the choice for all apps leaves the applications' own maps alone. If one of them
    // contains this control, the message must mention the exceptions rather than say the mouse
    // handles it again.
    bool usedByApps = false;
    for (const auto& [app, map] : self->appAssignments())
      usedByApps = usedByApps || map.contains(control.controlID);
    try {
      co_await self->model_->manager().setButtonAssignment(assignment, control, self->device_);
    } catch (...) {
      failure = std::current_exception();
    }
    message =
        assignment ? t("%1 is now handled by Zorvane. Confirmed by the mouse.").arg(control.name)
        : usedByApps
            ? t("%1 acts as itself in all apps, except the ones with their own action.").arg(control.name)
            : t("%1 is handled by the mouse again. Confirmed by the mouse.").arg(control.name);
  }
  if (!failure) {
    // Permission is asked for only once an action or gestures have been stored; clearing a choice
    // does not prompt.
    if (assignment) self->askForAccessIfMissing();
    self->confirmation_ = message;
    self->error_.reset();
    co_await runLoad(self);
  } else {
    self->confirmation_.reset();
    co_await runLoad(self);
    self->error_ = DeviceManager::messageOf(failure);
  }
  self->endWrite(control.controlID);
}

void ButtonsPanelModel::endWrite(std::uint16_t controlID) {
  // Erasing by iterator removes one entry, while erasing by value would remove all equal ones.
  // With two writes of 0x0052 under way, the first to end leaves one entry and isWriting() stays
  // true.
  if (const auto it = writing_.find(controlID); it != writing_.end()) writing_.erase(it);
  emit changed();
}

void ButtonsPanelModel::addApp(const AppInfo& app) {
  if (!model_) return;
  // The application is added before the scope moves, so listeners redrawn by setScope() can find
  // it in the list.
  model_->manager().addButtonApp(app.id, device_);
  setScope(app.id);
}

Task<void> ButtonsPanelModel::removeApp(QString appID) {
  return runRemove(shared_from_this(), std::move(appID));
}

Task<void> ButtonsPanelModel::runRemove(Self self, QString appID) {
  if (!self->model_) co_return;
  // A count rather than a flag, so that overlapping removals keep isRemovingApp() true until the
  // last one ends.
  ++self->removingApps_;
  emit self->changed();
  std::exception_ptr failure;
  try {
    co_await self->model_->manager().removeButtonApp(
        appID, self->controls_.value_or(std::vector<ProgrammableControl>{}), self->device_);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) {
    // The removed application can no longer be the scope, so the page returns to all applications.
    // On failure the scope is kept.
    self->scope_.reset();
    self->confirmation_.reset();
    self->error_.reset();
    co_await runLoad(self);
  } else {
    co_await runLoad(self);
    self->error_ = DeviceManager::messageOf(failure);
  }
  --self->removingApps_;
  emit self->changed();
}

void ButtonsPanelModel::refreshStatus() {
  if (!model_) return;
  const auto& performer = model_->manager().actionPerformer();
  // Without a performer, access counts as missing and no clicks count as taken.
  const bool allowed = performer && performer->isAllowed();
  std::set<MouseClick> taken = performer ? performer->clicksTakenByMacOS() : std::set<MouseClick>{};
  // This runs on every tick of runStatus(), so an unchanged result must not emit changed() and
  // make the page refresh.
  if (allowed == accessAllowed_ && taken == takenByMacOS_) return;
  accessAllowed_ = allowed;
  takenByMacOS_ = std::move(taken);
  emit changed();
}

Task<void> ButtonsPanelModel::runStatusRefresh(Clock& clock, std::stop_token token) {
  return runStatus(shared_from_this(), clock, std::move(token));
}

// The loop owns the model until the token stops, so the caller has to stop it to let the model go.
// The clock is held by reference and must outlive the loop.
Task<void> ButtonsPanelModel::runStatus(Self self, Clock& clock, std::stop_token token) {
  while (!token.stop_requested()) {
    self->refreshStatus();
    try {
      co_await clock.sleep(statusInterval, token);
    } catch (const CancellationError&) {
    }
  }
}

}  // namespace zor
