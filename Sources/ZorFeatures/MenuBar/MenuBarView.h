#pragma once

// The menu-bar window: the devices connected now (and the headphones on the jack), each with its
// battery and, for ready headphones with noise control, a row of quick mode buttons; the system
// equalizer's switch; and buttons to look for devices again, open the main window and quit. A click
// on a device opens the main window on its page.
//
//   auto* view = new MenuBarView(model);            // 340 points wide, its height follows the rows
//   connect(view, &MenuBarView::quitRequested, qApp, &QApplication::quit, Qt::QueuedConnection);
//
// Rows are kept by device and updated in place, so a quick control keeps its state across a refresh.

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>

#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/MenuBar/MenuBarPresentation.h"
#include "ZorFeatures/Overview/DeferredRefresh.h"

class QVBoxLayout;

namespace zor {

class AppModel;

// A device's battery in its row: the value over a 52-point bar, with a bolt while charging. A new
// value rolls in.
class MenuBatteryColumn final : public QWidget {
  Q_OBJECT

 public:
  explicit MenuBatteryColumn(QWidget* parent = nullptr);

  void setBattery(std::optional<MenuBattery> battery);
  const std::optional<MenuBattery>& battery() const { return battery_; }
  // While a new value rolls in: the value it rolls from.
  bool isRolling() const;
  const QString& rolledFrom() const { return rolledFrom_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::optional<MenuBattery> battery_;
  QString rolledFrom_;
  Motion::Value roll_{this, 1};
};

// One device: its picture, name, subtitle (or earbud levels) and battery column. Clicking it opens
// the device's page in the main window.
class MenuDeviceRow final : public QAbstractButton {
  Q_OBJECT

 public:
  MenuDeviceRow(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent = nullptr);

  const std::shared_ptr<ManagedDevice>& device() const { return device_; }
  const MenuRowPresentation& presentation() const { return presentation_; }
  bool isHovering() const { return hovering_; }
  void refresh();

  ZorLabel* nameView() const { return name_; }
  ZorLabel* subtitleView() const { return subtitle_; }
  BatteryPartsRow* partsView() const { return parts_; }
  MenuBatteryColumn* batteryView() const { return battery_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  AppModel& model_;
  std::shared_ptr<ManagedDevice> device_;
  MenuRowPresentation presentation_;
  bool hovering_ = false;
  ZorLabel* name_;
  ZorLabel* subtitle_;
  BatteryPartsRow* parts_ = nullptr;
  QVBoxLayout* texts_;
  MenuBatteryColumn* battery_;
};

// The quick noise-control buttons under a device: one per supported mode. Disabled (at 50 %) until
// the device's state has been read when the control is shown. A press shows the new mode at once;
// the device's answer replaces it, and a failed write brings back the mode it had before.
class QuickNoiseControl final : public QWidget {
  Q_OBJECT

 public:
  QuickNoiseControl(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent = nullptr);
  ~QuickNoiseControl() override;

  const std::optional<NoiseControlState>& state() const { return state_; }
  const std::vector<NoiseControlMode>& modes() const { return modes_; }
  QAbstractButton* button(NoiseControlMode mode) const;
  // Asks the device for `mode`; nothing while the state is unknown or already `mode`.
  void select(NoiseControlMode mode);

 protected:
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;
  void paintEvent(QPaintEvent*) override;

 private:
  class ModeButton;
  void setState(std::optional<NoiseControlState> state);
  static Task<void> read(QPointer<QuickNoiseControl> self, std::shared_ptr<ManagedDevice> device,
                         std::stop_token token);
  static Task<void> write(QPointer<QuickNoiseControl> self, QPointer<AppModel> model,
                          std::shared_ptr<ManagedDevice> device, NoiseControlState previous,
                          NoiseControlState wanted);

  AppModel& model_;
  std::shared_ptr<ManagedDevice> device_;
  std::vector<NoiseControlMode> modes_;
  std::vector<ModeButton*> buttons_;
  std::optional<NoiseControlState> state_;
  std::optional<TaskHandle> reading_;
};

// "System equalizer", its preset or state, and its switch.
class EqualizerRow final : public QWidget {
  Q_OBJECT

 public:
  explicit EqualizerRow(AppModel& model, QWidget* parent = nullptr);

  ZorSwitch* switchView() const { return switch_; }
  ZorLabel* subtitleView() const { return subtitle_; }
  void refresh();

 private:
  AppModel& model_;
  ZorLabel* subtitle_;
  ZorSwitch* switch_;
};

class MenuBarView final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int width = 340;

  explicit MenuBarView(AppModel& model, QWidget* parent = nullptr);

  // The rows in order, and the quick control under a row when it has one.
  std::vector<MenuDeviceRow*> rows() const;
  QuickNoiseControl* quickControl(const DeviceID& id) const;
  ZorLabel* emptyView() const { return empty_; }
  EqualizerRow* equalizerRow() const { return equalizer_; }
  QAbstractButton* rescanButton() const { return rescan_; }
  ZorButton* openButton() const { return open_; }
  ZorButton* quitButton() const { return quit_; }
  // Shows the current state at once (the view otherwise catches up on the next turn).
  void refresh();

 signals:
  // "Quit" was pressed; the owner ends the application.
  void quitRequested();
  // A row or "Open Zorvane" brought the main window forward; the popup closes.
  void mainWindowActivated();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  struct Entry {
    MenuDeviceRow* row = nullptr;
    QuickNoiseControl* quick = nullptr;
  };

  AppModel& model_;
  QVBoxLayout* list_;
  ZorLabel* empty_;
  QWidget* equalizerDivider_;
  EqualizerRow* equalizer_;
  QAbstractButton* rescan_;
  ZorButton* open_;
  ZorButton* quit_;
  std::map<DeviceID, Entry> entries_;
  std::vector<DeviceID> order_;
  DeferredRefresh* deferred_;
};

}  // namespace zor
