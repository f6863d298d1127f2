#pragma once

// The state and the operations of a mouse's buttons page: the controls read from the mouse, which of
// them the user may change, the scope shown (all applications or one), and every change a row asks
// for, carried out through the device manager and followed by a fresh read, so the rows always show
// what the mouse reports.
//
//   auto panel = ButtonsPanelModel::create(model, device);
//   connect(panel.get(), &ButtonsPanelModel::changed, this, &Page::refresh);
//   spawn([panel](std::stop_token) { return panel->load(); });
//
// Made only through create(): every operation holds the model for as long as it runs, so a write
// that ends after its page has gone still finishes its re-read and clears its progress, into the
// model alone. Operations never throw; they report through error() and confirmation(). Main thread
// only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <vector>

#include "ZorCore/Capabilities/ProgrammableControl.h"
#include "ZorCore/Manager/ManagedDevice.h"
#include "ZorCore/Model/ButtonAssignment.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/Task.h"
#include "ZorFeatures/Capabilities/ActionMenu.h"
#include "ZorFeatures/Capabilities/AppInfo.h"
#include "ZorFeatures/Capabilities/ButtonRowInputs.h"

namespace zor {

class AppModel;

class ButtonsPanelModel final : public QObject, public std::enable_shared_from_this<ButtonsPanelModel> {
  Q_OBJECT

 public:
  // Never shown and never changed: the left button.
  static constexpr std::uint16_t protectedControl = 0x0050;
  static constexpr Duration statusInterval = std::chrono::seconds(2);

  static std::shared_ptr<ButtonsPanelModel> create(AppModel& model, std::shared_ptr<ManagedDevice> device,
                                                   const AppDirectory& apps = AppDirectory::system());

  const std::shared_ptr<ManagedDevice>& device() const { return device_; }
  const AppDirectory& directory() const { return apps_; }

  // --- state ----------------------------------------------------------------------------------------
  // Every control the last successful read returned; none before the first one.
  const std::optional<std::vector<ProgrammableControl>>& controls() const { return controls_; }
  // The message of the last failed read or write.
  const std::optional<QString>& error() const { return error_; }
  // The message of the last successful write.
  const std::optional<QString>& confirmation() const { return confirmation_; }
  // Whether a write of this control (with its re-read) is under way.
  bool isWriting(std::uint16_t controlID) const { return writing_.contains(controlID); }
  // Whether an application is being removed from the list.
  bool isRemovingApp() const { return removingApps_ > 0; }
  // From the action performer, refreshed by refreshStatus(); allowed until the first refresh.
  bool accessAllowed() const { return accessAllowed_; }
  const std::set<MouseClick>& takenByMacOS() const { return takenByMacOS_; }
  // The application whose choices are shown; none for all applications.
  const std::optional<QString>& scope() const { return scope_; }
  void setScope(std::optional<QString> scope);

  // --- derived, from the settings and the state, afresh on every call --------------------------
  ButtonAssignments assignments() const;
  PerAppButtonAssignments appAssignments() const;
  // The applications with choices of their own, by name.
  std::vector<AppInfo> apps() const;
  // Some button of the mouse does something of ours somewhere.
  bool takesOverAnything() const;
  // The controls the user may change: not protected, not virtual, and divertable or able to take
  // another control's function.
  std::vector<ProgrammableControl> editable() const;
  // The rows of the scope shown: in an application scope only the divertable ones.
  std::vector<ProgrammableControl> rows() const;
  // What the control does in all applications.
  QString inheritedLabel(const ProgrammableControl& control) const;
  ButtonRowInputs rowInputs(const ProgrammableControl& control) const;
  // The name of the application with this id.
  QString appName(const QString& id) const;

  // --- operations -----------------------------------------------------------------------------------
  Task<void> load();
  // A row's menu choice: a function inside the mouse, an action, gestures, or following all apps.
  // Recording a shortcut and choosing an application are the row's own; they change nothing here.
  Task<void> apply(ButtonChoice choice, ProgrammableControl control);
  // The function of `targetID` inside the mouse (its own id: its own function). An id among no read
  // control changes nothing.
  Task<void> remap(std::uint16_t targetID, ProgrammableControl control);
  // Gestures from the default map, tapping the control's own click (the middle click without one).
  Task<void> giveGestures(ProgrammableControl control);
  // The action or gestures of the control in the current scope; none clears it there.
  Task<void> assign(std::optional<ButtonAssignment> assignment, ProgrammableControl control);
  // Lists the application and shows its choices.
  void addApp(const AppInfo& app);
  Task<void> removeApp(QString appID);
  // Reads the permission and the desktop's clicks from the action performer.
  void refreshStatus();
  // refreshStatus() now and every statusInterval until `token` stops.
  Task<void> runStatusRefresh(Clock& clock, std::stop_token token);

 signals:
  void changed();

 private:
  ButtonsPanelModel(AppModel& model, std::shared_ptr<ManagedDevice> device, const AppDirectory& apps);
  using Self = std::shared_ptr<ButtonsPanelModel>;
  static Task<void> runLoad(Self self);
  static Task<void> nothing();
  static Task<void> runRemap(Self self, std::uint16_t targetID, ProgrammableControl control);
  static Task<void> runAssign(Self self, std::optional<ButtonAssignment> assignment,
                              ProgrammableControl control);
  static Task<void> runRemove(Self self, QString appID);
  static Task<void> runStatus(Self self, Clock& clock, std::stop_token token);
  void askForAccessIfMissing();
  void endWrite(std::uint16_t controlID);

  QPointer<AppModel> model_;
  std::shared_ptr<ManagedDevice> device_;
  const AppDirectory& apps_;

  std::optional<std::vector<ProgrammableControl>> controls_;
  std::optional<QString> error_;
  std::optional<QString> confirmation_;
  // Controls being written, once per write under way.
  std::multiset<std::uint16_t> writing_;
  int removingApps_ = 0;
  bool accessAllowed_ = true;
  std::set<MouseClick> takenByMacOS_;
  std::optional<QString> scope_;
};

}  // namespace zor
