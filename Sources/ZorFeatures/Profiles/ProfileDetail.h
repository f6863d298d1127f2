#pragma once

// One profile: "Apply now", deletion after a confirmation, the settings stored per device (each
// removable), the capture of a connected device's current settings, the switch for applying the profile
// when one of its devices connects, and the report of the last "Apply now" in this view.
//
//   auto* detail = new ProfileDetail(model, profile);
//   detail->setProfile(newerValueOfTheSameProfile);    // keeps report and working state
//   connect(detail, &ProfileDetail::deleteConfirmed, page, &ProfilesView::remove);
//
// A stored profile is never changed in place: every change is made on the store's current value of the
// profile and handed to ProfileStore::save; the new value comes back through setProfile. Work started
// by a button runs to its end when the detail goes; only what it shows is dropped then.

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ZorCore/Manager/ProfileStore.h"
#include "ZorCore/Persistence/DeviceProfile.h"
#include "ZorCore/Support/Task.h"

class QAction;

namespace zor {

class AppModel;
class DeferredRefresh;
class DeviceManager;
class InlineMessage;
class ManagedDevice;
class ZorButton;
class ZorLabel;
class ZorSwitch;

class ProfileDetail final : public QWidget {
  Q_OBJECT

 public:
  // `model` outlives the detail.
  ProfileDetail(AppModel& model, DeviceProfile profile, QWidget* parent = nullptr);

  const DeviceProfile& profile() const { return profile_; }
  // A newer value of the same profile (same id).
  void setProfile(DeviceProfile profile);

  // An application or a capture is running.
  bool isWorking() const { return working_; }
  const std::optional<ProfileStore::ApplyReport>& report() const { return report_; }
  // What went wrong with the last capture or save, shown under the cards until the next one succeeds.
  const std::optional<QString>& error() const { return error_; }

  // The actions behind the buttons.
  void applyNow();
  void capture(const std::shared_ptr<ManagedDevice>& device);
  void removeSettings(const DeviceID& id);
  void setApplyOnConnect(bool on);
  // Shows the confirmation; its "Delete" emits deleteConfirmed.
  void askToDelete();

  ZorLabel* title() const { return title_; }
  ZorButton* applyButton() const { return apply_; }
  QAction* deleteAction() const { return deleteAction_; }
  QMessageBox* confirmation() const { return confirmation_; }
  // The stored devices' names in their row order, and each row's "Remove".
  QStringList storedNames() const;
  ZorButton* removeButton(const DeviceID& id) const;
  // The line under "Stored settings" when nothing is stored, else null.
  ZorLabel* emptyNote() const { return emptyNote_; }
  // The capturable devices' buttons, in order.
  std::vector<ZorButton*> captureButtons() const;
  ZorButton* captureButton(const DeviceID& id) const;
  ZorLabel* noDevicesNote() const { return noDevicesNote_; }
  ZorSwitch* applyOnConnectSwitch() const { return autoSwitch_; }
  // The report's messages, in order.
  std::vector<InlineMessage*> reportMessages() const;
  InlineMessage* errorMessage() const { return errorMessage_; }

 signals:
  // The user confirmed the deletion of this profile.
  void deleteConfirmed(const DeviceProfile& profile);

 private:
  using Self = QPointer<ProfileDetail>;
  static Task<void> runApply(Self self, QPointer<ProfileStore> store, QPointer<DeviceManager> manager,
                             DeviceProfile profile);
  static Task<void> runCapture(Self self, QPointer<ProfileStore> store, QPointer<DeviceManager> manager,
                               std::shared_ptr<ManagedDevice> device, QUuid profileID);
  static Task<void> runSave(Self self, QPointer<ProfileStore> store, DeviceProfile profile);

  // The store's value of this profile, else the one shown.
  DeviceProfile current() const;
  void setWorking(bool working);
  void setError(std::optional<QString> error);
  void refresh();
  void refreshStored();
  void refreshCapturable();
  void refreshReport();

  AppModel& model_;
  DeviceProfile profile_;
  bool working_ = false;
  std::optional<ProfileStore::ApplyReport> report_;
  std::optional<QString> error_;

  ZorLabel* title_;
  ZorButton* apply_;
  QAction* deleteAction_;
  QPointer<QMessageBox> confirmation_;
  QWidget* storedList_;
  ZorLabel* emptyNote_ = nullptr;
  std::map<DeviceID, ZorButton*> removeButtons_;
  std::vector<DeviceID> storedOrder_;
  QStringList storedNames_;
  QWidget* captureList_;
  ZorLabel* noDevicesNote_ = nullptr;
  std::vector<std::pair<DeviceID, ZorButton*>> captureButtons_;
  ZorSwitch* autoSwitch_;
  QWidget* reportList_;
  std::vector<InlineMessage*> reportMessages_;
  InlineMessage* errorMessage_;
  DeferredRefresh* deferred_;
};

}  // namespace zor
