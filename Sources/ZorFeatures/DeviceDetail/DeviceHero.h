#pragma once

// The header of a device's page: the picture (a button that opens the picture picker), the line
// saying what the device is, its name with the rename button, the status pills, the battery level,
// the earbud levels and the actions for the session's status. The rename popover edits the alias.
//
//   auto* hero = new DeviceHero(model, device);
//
// Connect, Refresh and Disconnect start tasks that run to their end also when the page goes; the
// device's own state redraws the hero.

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Design/RollingText.h"
#include "ZorFeatures/DeviceDetail/HeroPresentation.h"
#include "ZorFeatures/DeviceDetail/Popover.h"

class QHBoxLayout;

namespace zor {

class AppModel;
class ManagedDevice;

// "Name", the field (its placeholder the name the system reports), the hint, Cancel and Save.
class RenamePopover final : public QWidget {
  Q_OBJECT

 public:
  // `name` is the text to edit; `changed` hears every edit; `done` closes the popover.
  RenamePopover(AppModel& model, std::shared_ptr<ManagedDevice> device, const QString& name,
                std::function<void(const QString&)> changed, std::function<void()> done,
                QWidget* parent = nullptr);

  QLineEdit* field() const { return field_; }
  QAbstractButton* saveButton() const { return save_; }
  QAbstractButton* cancelButton() const { return cancel_; }
  // Renames the device to the trimmed text (empty: back to the reported name), then closes.
  void save();

 private:
  QPointer<AppModel> model_;
  std::shared_ptr<ManagedDevice> device_;
  std::function<void()> done_;
  QLineEdit* field_;
  QAbstractButton* save_;
  QAbstractButton* cancel_;
};

class DeviceHero final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int artSize = 190;

  DeviceHero(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent = nullptr);

  void refresh();

  QAbstractButton* artButton() const { return artButton_; }
  DeviceArtwork* artwork() const { return artwork_; }
  // The "Change picture" badge over the picture (shown while the pointer is over it).
  QWidget* artBadge() const { return badge_; }
  ZorLabel* eyebrowView() const { return eyebrow_; }
  ZorLabel* nameView() const { return name_; }
  QAbstractButton* renameButton() const { return rename_; }
  const std::vector<HeroPill>& pills() const { return pills_; }
  // Hidden without a reading; a new reading rolls in.
  RollingText* batteryValue() const { return batteryValue_; }
  ZorLabel* chargingView() const { return charging_; }
  // Shown only with earbud parts while connected.
  BatteryPartsRow* partsRow() const { return partsRow_; }
  HeroActions actions() const { return actions_; }
  // The buttons of the current actions, in order.
  std::vector<QAbstractButton*> actionButtons() const;
  // The open popovers, if any.
  Popover* renamePopover() const { return renamePopover_; }
  Popover* pickerPopover() const { return pickerPopover_; }
  const QString& draftName() const { return draftName_; }

  void openRename();
  void openPicker();

  // The name's font size: 34, shrunk to fit `width` down to 70 % of it (then the name is cut).
  static qreal nameSize(const QString& name, int width);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitName();
  void rebuildPills();
  void rebuildActions();
  void rebuildParts();

  QPointer<AppModel> model_;
  std::shared_ptr<ManagedDevice> device_;
  QString draftName_;

  QAbstractButton* artButton_;
  DeviceArtwork* artwork_;
  QWidget* badge_;
  ZorLabel* eyebrow_;
  ZorLabel* name_;
  QAbstractButton* rename_;
  QHBoxLayout* pillsRow_;
  std::vector<HeroPill> pills_;
  QWidget* batteryRow_;
  RollingText* batteryValue_;
  ZorLabel* charging_;
  QWidget* partsSlot_;
  BatteryPartsRow* partsRow_ = nullptr;
  QWidget* actionsRow_;
  HeroActions actions_ = HeroActions::none;
  std::optional<HeroActions> builtActions_;
  QPointer<Popover> renamePopover_;
  QPointer<Popover> pickerPopover_;
};

}  // namespace zor
