#pragma once

// The settings window's General page: language (with the offer to reopen when the chosen one is not
// the one in force), appearance and colour theme, opening at login (read back from the desktop after
// every change), the taskbar entry and the tray item with its battery figure, the notice for
// connecting devices, the settings backup and the welcome guide. Every choice but opening at login is
// a setting of the store, written at once.

#include <QPointer>
#include <QWidget>
#include <optional>

#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/Settings/BackupSection.h"
#include "ZorFeatures/Settings/SettingsForm.h"
#include "ZorFeatures/Settings/ThemePicker.h"

namespace zor {

class AppModel;

class GeneralSettings final : public QWidget {
  Q_OBJECT

 public:
  // Which of the three dependent switches can be changed. The menu-bar item can be switched off only
  // while the Dock icon is on and the Dock icon only while the menu-bar item is on, so the page never
  // lets both go; the battery figure only while the menu-bar item shows. With both already off
  // (written elsewhere) the menu-bar switch stays usable, the way back.
  struct Enabled {
    bool menuBar;
    bool dock;
    bool battery;
    bool operator==(const Enabled&) const = default;
  };
  static Enabled enabled(bool showMenuBarExtra, bool showInDock);

  // `model` outlives the page; `files` is handed to the backup section.
  explicit GeneralSettings(AppModel& model, BackupFiles files = BackupFiles::dialogs(),
                           QWidget* parent = nullptr);

  // The page's copy of whether the application opens at login, as last read from the desktop.
  bool launchAtLogin() const { return launchAtLogin_; }
  // The message of the last failed change of opening at login.
  const std::optional<QString>& launchError() const { return launchError_; }

  // What the controls do.
  void setLaunchAtLogin(bool on);
  void setShowInDock(bool on);
  void setTheme(ZorSettings::Theme theme);
  void showWelcomeGuide();

  ZorDropdown<ZorSettings::Language>* languagePicker() const { return language_; }
  QWidget* reopenRow() const { return reopenRow_; }
  QAbstractButton* reopenButton() const { return reopen_; }
  ZorDropdown<ZorSettings::Appearance>* appearancePicker() const { return appearance_; }
  FormRow* themeRow() const { return themeRow_; }
  ThemePicker* themePicker() const { return themePicker_; }
  ToggleRow* launchRow() const { return launchRow_; }
  ZorLabel* launchStatusView() const { return launchStatus_; }
  InlineMessage* launchErrorView() const { return launchErrorView_; }
  ToggleRow* menuBarRow() const { return menuBar_; }
  ToggleRow* dockRow() const { return dock_; }
  ToggleRow* announceRow() const { return announce_; }
  ToggleRow* batteryRow() const { return battery_; }
  BackupSection* backupSection() const { return backup_; }
  QAbstractButton* welcomeButton() const { return welcome_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();
  void readLaunchAtLogin();

  QPointer<AppModel> model_;
  bool launchAtLogin_ = false;
  std::optional<QString> launchError_;

  ZorDropdown<ZorSettings::Language>* language_;
  QWidget* reopenRow_;
  QAbstractButton* reopen_;
  ZorDropdown<ZorSettings::Appearance>* appearance_;
  FormRow* themeRow_;
  ThemePicker* themePicker_;
  ToggleRow* launchRow_;
  ZorLabel* launchStatus_;
  InlineMessage* launchErrorView_;
  ToggleRow* menuBar_;
  ToggleRow* dock_;
  ToggleRow* announce_;
  ToggleRow* battery_;
  BackupSection* backup_;
  QAbstractButton* welcome_;
};

}  // namespace zor
