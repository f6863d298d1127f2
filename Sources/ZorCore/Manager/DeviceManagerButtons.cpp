// Button assignments and remaps: the three stored layers of every device, the operations that change
// them and bring the device in line, and their re-application after a connection.
//
// Each operation takes the maps it changes, does its device work and then stores. Two of them
// interleaving on one device would act on maps the other is about to replace (a user change during
// the re-application on connect, say), so every operation of a device waits for that device's turn.
// Stores change only the entries the operation is about, so that the one operation outside the turns
// (listing an application) is never overwritten.

#include <QCoreApplication>
#include <algorithm>
#include <set>

#include "ZorCore/Drivers/DriverError.h"
#include "ZorCore/Manager/DeviceManager.h"
#include "ZorCore/Manager/ZorSettings.h"
#include "ZorCore/Support/Log.h"

namespace zor {

namespace {

using Remaps = std::map<std::uint16_t, std::uint16_t>;

// Looks the text up in the translation context "Zorvane". Text without a translation comes back as
// it was passed in.
QString tr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

// A device key without an entry reads as an empty map.
template <typename Map>
Map entryOf(const std::map<QString, Map>& maps, const QString& key) {
  const auto it = maps.find(key);
  return it == maps.end() ? Map{} : it->second;
}

// An empty map is stored as no entry.
template <typename Map>
void storeOrErase(std::map<QString, Map>& maps, const QString& key, Map value) {
  // Since entryOf reads a missing key as an empty map, dropping the entry loses nothing for
  // readers. It would lose a listed application, though, if a caller removed the application's
  // empty map first.
  if (value.empty()) {
    maps.erase(key);
  } else {
    maps.insert_or_assign(key, std::move(value));
  }
}

// The control's assignments: the global one first, then one per application.
std::vector<ButtonAssignment> assignmentsOf(std::uint16_t control, const ButtonAssignments& defaults,
                                            const PerAppButtonAssignments& perApp) {
  std::vector<ButtonAssignment> found;
  if (const auto it = defaults.find(control); it != defaults.end()) found.push_back(it->second);
  for (const auto& [app, map] : perApp) {
    // An application that is listed with an empty map, or assigns only other controls, contributes
    // nothing.
    if (const auto it = map.find(control); it != map.end()) found.push_back(it->second);
  }
  return found;
}

// True when the control has an assignment in the global map or in at least one application's map.
// Callers take this stored state as the sign that the control is diverted on the device.
bool isHandled(std::uint16_t control, const ButtonAssignments& defaults,
               const PerAppButtonAssignments& perApp) {
  return !assignmentsOf(control, defaults, perApp).empty();
}

// The result points into the vector passed in, so that vector must outlive it and stay unchanged.
// Null means that the device's list has no such control.
const ProgrammableControl* firstWithID(const std::vector<ProgrammableControl>& controls, std::uint16_t id) {
  const auto it = std::find_if(controls.begin(), controls.end(),
                               [id](const ProgrammableControl& c) { return c.controlID == id; });
  return it == controls.end() ? nullptr : &*it;
}

QString remapDescription(const ProgrammableControl& control, const ProgrammableControl& target) {
  return tr("%1 now acts as %2").arg(control.name, target.name);
}

// --- device steps, each run whole under one operation timeout ---

Task<ProgrammableControl> divertSteps(CapabilityHandles handles, ProgrammableControl control, bool assigned,
                                      bool rawXY, std::stop_token token) {
  if (!handles.buttons) throw DriverError::noButtons();
  // A diverted control carries no remap.
  if (control.remappedTo) co_await handles.buttons->remap(control.controlID, control.controlID, token);
  // The diversion comes last, so the returned record is the one reported after both steps. The
  // result of undoing the remap is dropped.
  if (assigned) co_return co_await handles.buttons->divert(control.controlID, rawXY, token);
  co_return co_await handles.buttons->clearDiversion(control.controlID, token);
}

// Passing the control's own ID as the target gives it back its default function. The caller
// derives the diverted flag from the stored assignments; nothing is asked of the device here.
Task<ProgrammableControl> remapSteps(CapabilityHandles handles, std::uint16_t control, std::uint16_t target,
                                     bool diverted, std::stop_token token) {
  if (!handles.buttons) throw DriverError::noButtons();
  // The diversion has to go before the remap is written, because a control that is still diverted
  // would not perform the target's function.
  if (diverted) co_await handles.buttons->clearDiversion(control, token);
  co_return co_await handles.buttons->remap(control, target, token);
}

Task<ProgrammableControl> clearSteps(CapabilityHandles handles, std::uint16_t control,
                                     std::stop_token token) {
  if (!handles.buttons) throw DriverError::noButtons();
  co_return co_await handles.buttons->clearDiversion(control, token);
}

Task<std::vector<ProgrammableControl>> readSteps(CapabilityHandles handles, std::stop_token token) {
  if (!handles.buttons) throw DriverError::noButtons();
  co_return co_await handles.buttons->readControls(token);
}

// An exception_ptr can only be examined by throwing it again. The pointer must not be null, so
// callers check that there is an error first.
bool isCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const CancellationError&) {
    return true;
  } catch (...) {
    return false;
  }
}

// A control that performs another control's function has no assignment: whatever diverted it would
// undo the remap, and the next re-application would remap it again and drop the assignment then.
// A remap to the control itself is its own function, which is never stored.
ButtonConfiguration normalised(ButtonConfiguration configuration) {
  // Self-remaps must go before the loop below, which would otherwise take them for real ones. With
  // remaps 80 to 80 and 82 to 83, and assignments for both 80 and 82, the result keeps the
  // assignment of 80, the remap of 82 and no assignment for 82.
  std::erase_if(configuration.remaps, [](const auto& entry) { return entry.first == entry.second; });
  for (const auto& [control, target] : configuration.remaps) {
    configuration.assignments.erase(control);
    // Only the control's entry is erased. An application whose map becomes empty through this
    // stays in the configuration.
    for (auto& [app, map] : configuration.appAssignments) map.erase(control);
  }
  return configuration;
}

}  // namespace

// Hands out the one gate on which a device's button operations queue. Operations exclude each
// other only because the same ID yields the same gate, which is created the first time it is asked
// for.
std::shared_ptr<AsyncSerialGate> DeviceManager::buttonTurns(const DeviceID& id) {
  auto& gate = buttonTurns_[id];
  // The lookup above inserts a null pointer for a device not seen before, and this fills it in.
  if (!gate) gate = std::make_shared<AsyncSerialGate>();
  return gate;
}

// --- public operations: each in the device's turn ---

Task<ProgrammableControl> DeviceManager::setButtonAssignment(std::optional<ButtonAssignment> assignment,
                                                             ProgrammableControl control, Device device,
                                                             std::stop_token token) {
  // The body may start long after this call has returned, when earlier operations are done. The
  // lambda therefore owns copies of its arguments, and the body checks self again because the
  // manager may be gone by then.
  return inButtonTurn(device, token,
                      [self = Self(this), assignment = std::move(assignment), control = std::move(control),
                       device, token] { return runSetAssignment(self, assignment, control, device, token); });
}

// The same operation for a single application: the assignment goes into that application's map,
// and an empty optional removes it from there. The global map changes only when a remap has to be
// kept as a click.
Task<ProgrammableControl> DeviceManager::setButtonAssignment(std::optional<ButtonAssignment> assignment,
                                                             ProgrammableControl control, QString app,
                                                             Device device, std::stop_token token) {
  return inButtonTurn(device, token,
                      [self = Self(this), assignment = std::move(assignment), control = std::move(control),
                       app = std::move(app), device,
                       token] { return runSetAppAssignment(self, assignment, control, app, device, token); });
}

// Lists an application without assigning anything. It needs no turn because it does no device work
// and finishes without suspending. The device must not be null.
void DeviceManager::addButtonApp(const QString& app, const Device& device) {
  const QString key = device->id().rawValue();
  const auto& stored = settings_.appButtonAssignments();
  // Returning early spares a settings edit that would change nothing.
  if (const auto it = stored.find(key); it != stored.end() && it->second.contains(app)) return;
  // Indexing alone creates the empty map, and that empty map is what being listed means. Code that
  // changes application maps must therefore not prune empty ones.
  settings_.editAppButtonAssignments([&](ZorSettings::AppButtonAssignments& maps) { maps[key][app]; });
}

// The controls are the caller's records of the device's buttons. An assignment whose control is
// not among them is still removed from the settings, but no device work is done for it.
Task<void> DeviceManager::removeButtonApp(QString app, std::vector<ProgrammableControl> controls,
                                          Device device, std::stop_token token) {
  return inButtonTurn(device, token,
                      [self = Self(this), app = std::move(app), controls = std::move(controls), device,
                       token] { return runRemoveApp(self, app, controls, device, token); });
}

Task<ProgrammableControl> DeviceManager::remapButton(ProgrammableControl control, ProgrammableControl target,
                                                     Device device, std::stop_token token) {
  return inButtonTurn(device, token,
                      [self = Self(this), control = std::move(control), target = std::move(target), device,
                       token] { return runRemap(self, control, target, device, token); });
}

// Changes the device only and leaves the settings alone. A control that still has a stored
// assignment is diverted again by the next re-application.
Task<ProgrammableControl> DeviceManager::clearButtonDiversion(ProgrammableControl control, Device device,
                                                              std::stop_token token) {
  return inButtonTurn(device, token, [self = Self(this), control = std::move(control), device, token] {
    return runClearDiversion(self, control, device, token);
  });
}

ButtonConfiguration DeviceManager::buttonConfiguration(const ManagedDevice& device) const {
  const QString key = device.id().rawValue();
  // The values are matched by position: remaps, global assignments, application assignments. They
  // are copies, so later edits of the settings do not reach a configuration already handed out.
  return ButtonConfiguration{entryOf(settings_.buttonRemaps(), key),
                             entryOf(settings_.buttonAssignments(), key),
                             entryOf(settings_.appButtonAssignments(), key)};
}

// Replaces all three layers of the device at once, whereas the operations above change the entries
// of one control or one application.
Task<void> DeviceManager::applyButtonConfiguration(ButtonConfiguration configuration, Device device,
                                                   std::stop_token token) {
  return inButtonTurn(device, token,
                      [self = Self(this), configuration = std::move(configuration), device, token] {
                        return runApplyConfiguration(self, configuration, device, token);
                      });
}

Task<void> DeviceManager::reapplyButtonRemaps(Device device, std::stop_token token) {
  // The wrapper is needed because a cancellation while waiting for the turn arises before
  // runReapply starts, and so outside the handler in that body.
  return reapplyInTurn(inButtonTurn(
      device, token, [self = Self(this), device, token] { return runReapply(self, device, token); }));
}

// Swallows cancellation only; other exceptions still reach the caller.
Task<void> DeviceManager::reapplyInTurn(Task<void> turn) {
  try {
    co_await std::move(turn);
  } catch (const CancellationError&) {
  }
}

// The settings are read on each call, so handlePress sees a stored change at the next press
// without any notification.
ButtonAssignments DeviceManager::effectiveButtonAssignments(const ManagedDevice& device,
                                                            const std::optional<QString>& app) const {
  const QString key = device.id().rawValue();
  return ButtonAssignment::effective(entryOf(settings_.buttonAssignments(), key),
                                     entryOf(settings_.appButtonAssignments(), key), app);
}

// --- bodies ---

Task<ProgrammableControl> DeviceManager::applyDiversion(Self self, ProgrammableControl control, Device device,
                                                        ButtonAssignments defaults,
                                                        PerAppButtonAssignments perApp,
                                                        std::stop_token token) {
  // A result has to be returned, so a manager that is gone is reported as a cancellation rather
  // than by returning quietly.
  if (!self) throw CancellationError();
  // The maps come in as arguments because callers pass the state they are about to store. Reading
  // the settings here would divert according to the old state.
  const auto assignments = assignmentsOf(control.controlID, defaults, perApp);
  const bool assigned = !assignments.empty();
  // The device knows one diversion per control and nothing of applications, so a single gesture
  // assignment is enough to request movement. With a plain click globally and a gesture in one
  // application, rawXY is true everywhere; without support for it, it stays false.
  const bool rawXY = control.supportsRawXY && std::any_of(assignments.begin(), assignments.end(),
                                                          [](const auto& a) { return a.usesGestures(); });
  const QString description = assigned ? tr("%1 handled by Zorvane").arg(control.name)
                                       : tr("%1 handed back to the mouse").arg(control.name);
  co_return co_await self->perform(
      description, device, true,
      [control, assigned, rawXY](CapabilityHandles h, std::stop_token t) {
        return divertSteps(std::move(h), control, assigned, rawXY, std::move(t));
      },
      token);
}

Task<ProgrammableControl> DeviceManager::runSetAssignment(Self self,
                                                          std::optional<ButtonAssignment> assignment,
                                                          ProgrammableControl control, Device device,
                                                          std::stop_token token) {
  if (!self) throw CancellationError();
  const QString key = device->id().rawValue();
  const std::uint16_t id = control.controlID;
  // A working copy that describes the state after the change. The settings themselves stay
  // untouched until the device has accepted it.
  auto defaults = entryOf(self->settings_.buttonAssignments(), key);
  if (assignment) {
    defaults.insert_or_assign(id, *assignment);
  } else {
    defaults.erase(id);
  }
  const auto perApp = entryOf(self->settings_.appButtonAssignments(), key);

  // If this throws, nothing below runs and the settings still hold the earlier assignment and
  // remap.
  auto result = co_await applyDiversion(self, control, device, defaults, perApp, token);
  if (!self) throw CancellationError();

  self->settings_.editButtonAssignments([&](ZorSettings::DeviceButtonAssignments& maps) {
    // The entry is read afresh instead of writing back the copy made before the wait, and only
    // this control's assignment in it changes.
    auto entry = entryOf(maps, key);
    if (assignment) {
      entry.insert_or_assign(id, *assignment);
    } else {
      entry.erase(id);
    }
    storeOrErase(maps, key, std::move(entry));
  });
  // The remap goes even when the assignment was only being removed, because divertSteps has undone
  // it on the device in both cases. A leftover entry would bring it back at the next connection.
  self->settings_.editButtonRemaps([&](ZorSettings::ButtonRemaps& maps) {
    auto entry = entryOf(maps, key);
    entry.erase(id);
    storeOrErase(maps, key, std::move(entry));
  });
  co_return result;
}

Task<ProgrammableControl> DeviceManager::runSetAppAssignment(Self self,
                                                             std::optional<ButtonAssignment> assignment,
                                                             ProgrammableControl control, QString app,
                                                             Device device, std::stop_token token) {
  if (!self) throw CancellationError();
  const QString key = device->id().rawValue();
  const std::uint16_t id = control.controlID;
  auto defaults = entryOf(self->settings_.buttonAssignments(), key);
  // Diverting the control undoes its remap; in every other application it keeps doing what the remap
  // made it do, now as a click of the desktop.
  std::optional<ButtonAssignment> keptFunction;
  // This applies only without a global assignment, which would already decide what the control
  // does elsewhere. Suppose 82 is remapped to 83 and gets an action in one application: the click
  // that ownClick gives for 83 becomes the global assignment of 82. Without such a click the
  // operation throws before the device or the settings are touched.
  if (!defaults.contains(id) && control.remappedTo && *control.remappedTo != id) {
    const auto click = ownClick(*control.remappedTo);
    if (!click) {
      throw DriverError::unsupported(
          tr("This button does another button's function inside the mouse. Set it back to its own "
             "function before giving it per-app actions."));
    }
    keptFunction = ButtonAssignment::action(ButtonAction::click(*click));
    // Added to the working copy as well, so that applyDiversion counts the control as assigned
    // even if the application's own entry is being removed.
    defaults.insert_or_assign(id, *keptFunction);
  }
  auto perApp = entryOf(self->settings_.appButtonAssignments(), key);
  // A reference into the local copy, so the edits below reach the perApp passed to applyDiversion
  // but not the settings.
  auto& appMap = perApp[app];
  if (assignment) {
    appMap.insert_or_assign(id, *assignment);
  } else {
    appMap.erase(id);
  }

  auto result = co_await applyDiversion(self, control, device, defaults, perApp, token);
  if (!self) throw CancellationError();

  self->settings_.editButtonAssignments([&](ZorSettings::DeviceButtonAssignments& maps) {
    auto entry = entryOf(maps, key);
    // Stored only now that the device has taken the diversion. Without a kept function the global
    // entry is written back as it was.
    if (keptFunction) entry.insert_or_assign(id, *keptFunction);
    storeOrErase(maps, key, std::move(entry));
  });
  // The application stays listed, also with nothing left in its map.
  self->settings_.editAppButtonAssignments([&](ZorSettings::AppButtonAssignments& maps) {
    // Indexed directly instead of going through storeOrErase, which would drop a device entry that
    // has become empty.
    auto& entry = maps[key][app];
    if (assignment) {
      entry.insert_or_assign(id, *assignment);
    } else {
      entry.erase(id);
    }
  });
  // Usually there is no remap to drop, and the check then avoids an edit of the settings.
  if (entryOf(self->settings_.buttonRemaps(), key).contains(id)) {
    self->settings_.editButtonRemaps([&](ZorSettings::ButtonRemaps& maps) {
      auto entry = entryOf(maps, key);
      entry.erase(id);
      storeOrErase(maps, key, std::move(entry));
    });
  }
  co_return result;
}

Task<void> DeviceManager::runRemoveApp(Self self, QString app, std::vector<ProgrammableControl> controls,
                                       Device device, std::stop_token token) {
  if (!self) throw CancellationError();
  const QString key = device->id().rawValue();
  auto perApp = entryOf(self->settings_.appButtonAssignments(), key);
  const auto listed = perApp.find(app);
  // An application that is not listed ends the operation without device work or an error.
  if (listed == perApp.end()) co_return;
  // This has to be a copy: erasing the entry in the next line destroys the map that the iterator
  // refers to, and the loop below still needs it.
  const auto removed = listed->second;
  perApp.erase(listed);
  const auto defaults = entryOf(self->settings_.buttonAssignments(), key);

  // Controls still assigned elsewhere are diverted again, the others handed back.
  for (const auto& [id, assignment] : removed) {
    const auto* record = firstWithID(controls, id);
    if (!record) continue;
    // perApp no longer contains the application. If it assigned 80 and 82, and another application
    // also assigns 80, then 80 is diverted again with movement as the remaining assignments need
    // it, while 82 is handed back.
    co_await applyDiversion(self, *record, device, defaults, perApp, token);
    if (!self) throw CancellationError();
  }

  // Stored after the loop, so a failure on one control leaves the application listed with its
  // assignments, and the removal can be repeated.
  self->settings_.editAppButtonAssignments([&](ZorSettings::AppButtonAssignments& maps) {
    auto entry = entryOf(maps, key);
    entry.erase(app);
    storeOrErase(maps, key, std::move(entry));
  });
}

Task<ProgrammableControl> DeviceManager::runRemap(Self self, ProgrammableControl control,
                                                  ProgrammableControl target, Device device,
                                                  std::stop_token token) {
  if (!self) throw CancellationError();
  const QString key = device->id().rawValue();
  const std::uint16_t id = control.controlID;
  const std::uint16_t targetID = target.controlID;
  const QString description =
      id == targetID ? tr("%1: default function").arg(control.name) : remapDescription(control, target);
  // Determined before the wait and used twice: it tells remapSteps whether to lift a diversion,
  // and afterwards whether stored assignments have to go.
  const bool handled = isHandled(id, entryOf(self->settings_.buttonAssignments(), key),
                                 entryOf(self->settings_.appButtonAssignments(), key));

  auto result = co_await self->perform(
      description, device, true,
      [id, targetID, handled](CapabilityHandles h, std::stop_token t) {
        return remapSteps(std::move(h), id, targetID, handled, std::move(t));
      },
      token);
  if (!self) throw CancellationError();

  if (handled) {
    self->settings_.editButtonAssignments([&](ZorSettings::DeviceButtonAssignments& maps) {
      auto entry = entryOf(maps, key);
      entry.erase(id);
      storeOrErase(maps, key, std::move(entry));
    });
    // Without this check, indexing by the key below would create an empty entry for a device that
    // has none.
    if (self->settings_.appButtonAssignments().contains(key)) {
      // The applications stay listed.
      self->settings_.editAppButtonAssignments([&](ZorSettings::AppButtonAssignments& maps) {
        for (auto& [app, map] : maps[key]) map.erase(id);
      });
    }
  }
  self->settings_.editButtonRemaps([&](ZorSettings::ButtonRemaps& maps) {
    auto entry = entryOf(maps, key);
    // The default function is stored as no entry: 82 to 83 is kept as a remap, while 82 to 82
    // removes whatever was there.
    if (id == targetID) {
      entry.erase(id);
    } else {
      entry.insert_or_assign(id, targetID);
    }
    storeOrErase(maps, key, std::move(entry));
  });
  co_return result;
}

Task<ProgrammableControl> DeviceManager::runClearDiversion(Self self, ProgrammableControl control,
                                                           Device device, std::stop_token token) {
  if (!self) throw CancellationError();
  const std::uint16_t id = control.controlID;
  co_return co_await self->perform(
      tr("%1 handed back to the mouse").arg(control.name), device, true,
      [id](CapabilityHandles h, std::stop_token t) { return clearSteps(std::move(h), id, std::move(t)); },
      token);
}

// Asks the device for its current controls, so the records carry the remaps in force now and not
// those an earlier caller saw.
Task<std::vector<ProgrammableControl>> DeviceManager::readButtons(Self self, Device device,
                                                                  std::stop_token token) {
  if (!self) throw CancellationError();
  co_return co_await self->read(
      tr("Read buttons"), device,
      [](CapabilityHandles h, std::stop_token t) { return readSteps(std::move(h), std::move(t)); }, token);
}

Task<void> DeviceManager::runApplyConfiguration(Self self, ButtonConfiguration configuration, Device device,
                                                std::stop_token token) {
  if (!self) throw CancellationError();
  const QString key = device->id().rawValue();
  // Normalised before the comparison, so a configuration that differs from the stored one only by
  // a self-remap counts as unchanged.
  const auto given = normalised(std::move(configuration));
  const auto current = self->buttonConfiguration(*device);
  if (current == given) co_return;

  // Read before anything is stored, so a device that cannot be read leaves the old configuration
  // in place.
  const auto controls = co_await readButtons(self, device, token);
  if (!self) throw CancellationError();

  // Stored before the device is brought in line: a failure part way leaves what was asked for stored.
  self->settings_.editButtonRemaps(
      [&](ZorSettings::ButtonRemaps& maps) { storeOrErase(maps, key, given.remaps); });
  self->settings_.editButtonAssignments(
      [&](ZorSettings::DeviceButtonAssignments& maps) { storeOrErase(maps, key, given.assignments); });
  self->settings_.editAppButtonAssignments(
      [&](ZorSettings::AppButtonAssignments& maps) { storeOrErase(maps, key, given.appAssignments); });
  // Actions still held belong to the old assignments. They are released here, before the
  // diversions change and the matching release might no longer be reported.
  self->resetGestures(*device);

  // Controls of the old configuration must be visited too, or one that the new configuration no
  // longer mentions would keep its old diversion or remap. Merging into a set means that a control
  // in both is handled once.
  std::set<std::uint16_t> ids = current.changedControls();
  ids.merge(given.changedControls());
  for (const auto id : ids) {
    const auto* record = firstWithID(controls, id);
    if (!record) continue;
    const auto remap = given.remaps.find(id);
    // A target that the device does not have gives null, and the control then takes the other
    // branch. Normalising has removed its assignments, so it is handed back to the mouse there.
    const auto* target = remap == given.remaps.end() ? nullptr : firstWithID(controls, remap->second);
    if (target) {
      // Judged by the old configuration, since the question is whether the device diverts the
      // control now. The new one never assigns a remapped control, so it would always say no.
      const bool wasHandled = isHandled(id, current.assignments, current.appAssignments);
      const std::uint16_t targetID = target->controlID;
      co_await self->perform(
          remapDescription(*record, *target), device, true,
          [id, targetID, wasHandled](CapabilityHandles h, std::stop_token t) {
            return remapSteps(std::move(h), id, targetID, wasHandled, std::move(t));
          },
          token);
    } else {
      // The record was read from the device above, so divertSteps sees a remap still in force and
      // undoes it first.
      co_await applyDiversion(self, *record, device, given.assignments, given.appAssignments, token);
    }
    // The manager may have gone during either wait, and the next round uses self again.
    if (!self) throw CancellationError();
  }
}

Task<void> DeviceManager::runReapply(Self self, Device device, std::stop_token token) {
  if (!self) co_return;
  // Comes before the early return below, so gesture state is cleared even for a device without
  // stored functions.
  self->resetGestures(*device);
  const QString key = device->id().rawValue();
  const auto remaps = entryOf(self->settings_.buttonRemaps(), key);
  const auto defaults = entryOf(self->settings_.buttonAssignments(), key);
  const auto perApp = entryOf(self->settings_.appButtonAssignments(), key);
  // A set, so that a control assigned both globally and in several applications is diverted only
  // once.
  std::set<std::uint16_t> handled;
  for (const auto& [id, assignment] : defaults) handled.insert(id);
  for (const auto& [app, map] : perApp) {
    for (const auto& [id, assignment] : map) handled.insert(id);
  }
  // Ends without reading the controls when there is nothing to bring back, or when the session
  // offers no buttons.
  if ((remaps.empty() && handled.empty()) || !device->handles().buttons) co_return;

  std::exception_ptr error;
  try {
    const auto controls = co_await readButtons(self, device, token);
    for (const auto& [id, targetID] : remaps) {
      const auto* record = firstWithID(controls, id);
      // A control that already performs the target's function needs no write. One that the device
      // does not list is skipped, and its stored remap stays.
      if (!record || record->currentFunction() == targetID) continue;
      const auto* target = firstWithID(controls, targetID);
      if (!target) continue;
      // Calls the body directly because this coroutine already holds the device's turn. Going
      // through remapButton would queue for that same turn and wait on itself.
      co_await runRemap(self, *record, *target, device, token);
    }
    for (const auto id : handled) {
      const auto* record = firstWithID(controls, id);
      if (!record) continue;
      // Every control in the set has an assignment, so this always diverts and never hands back.
      // It is done without checking whether the device already diverts the control.
      co_await applyDiversion(self, *record, device, defaults, perApp, token);
    }
  } catch (...) {
    // The first failure ends both loops, so the remaining controls are not attempted. The
    // exception is kept so that it can be judged after the handler.
    error = std::current_exception();
  }
  if (!error || !self) co_return;
  // A stop ends the re-application quietly; it is no failure of the device.
  if (token.stop_requested() && isCancellation(error)) co_return;
  // Also reached when something other than a cancellation fails during a stop, or when a
  // cancellation arrives without this token being stopped. The error is logged and not passed on,
  // so the caller sees a normal end.
  qCCritical(Log::manager(), "Re-applying button functions failed: %s",
             qUtf8Printable(Log::pub(messageOf(error))));
}

}  // namespace zor
