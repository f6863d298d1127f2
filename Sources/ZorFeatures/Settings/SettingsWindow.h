#pragma once

// The settings window's content: a bar of tabs (General, Devices, Shortcuts, Permissions, Drivers,
// Diagnostics and, while the build carries community links, Feedback) above the page of the selected
// one. The selection is the model's (`AppModel::settingsTab`): pressing a tab writes it there, and a
// value written there by anyone selects that tab, so a caller opens the window on a tab by writing it
// first:
//
//   model.setSettingsTab(SettingsTab::shortcuts);
//   auto* settings = new SettingsWindow(model);
//   settings->setFixedSize(SettingsWindow::preferredSize);
//   settings->show();        // every opening refreshes the permission states once
//
// A selected tab that has no page (Feedback without community links) shows General. The window keeps
// no settings of its own; each page binds to the settings store and the model.

#include <QAbstractButton>
#include <QPointer>
#include <QSize>
#include <QStackedWidget>
#include <QWidget>
#include <map>
#include <vector>

#include "ZorCore/Support/TaskHandle.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

class SettingsWindow final : public QWidget {
  Q_OBJECT

 public:
  static constexpr QSize preferredSize{620, 640};

  // The tabs in their order; Feedback only when `hasCommunity`.
  static std::vector<SettingsTab> tabs(bool hasCommunity);
  // The tab whose page shows for the model's selection.
  static SettingsTab shownTab(SettingsTab selected, bool hasCommunity);
  static QString title(SettingsTab tab);
  static QString symbol(SettingsTab tab);

  // `model` outlives the window.
  explicit SettingsWindow(AppModel& model, QWidget* parent = nullptr);
  ~SettingsWindow() override;

  // The tabs on the bar now, in order.
  std::vector<SettingsTab> shownTabs() const;
  // The tab whose page is on screen.
  SettingsTab currentTab() const;
  // The page of a tab on the bar; null for one that is not.
  QWidget* page(SettingsTab tab) const;
  QAbstractButton* tabButton(SettingsTab tab) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* makePage(SettingsTab tab);
  void rebuildTabs();
  void followSelection();
  static Task<void> refreshPermissions(QPointer<AppModel> model, std::stop_token token);

  QPointer<AppModel> model_;
  QWidget* bar_;
  QStackedWidget* stack_;
  std::map<SettingsTab, QAbstractButton*> buttons_;
  std::map<SettingsTab, QWidget*> pages_;
  bool hasCommunity_ = false;
  TaskHandle refresh_;
};

}  // namespace zor
