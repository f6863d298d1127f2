/*
 * Builds the shell's views from the concrete feature widgets and forwards icon drawing and
 * actions, so callers deal only in plain QWidget and QImage types.
 */
#include "Zorvane/ShellViews.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/HUD/ZorHUDView.h"
#include "ZorFeatures/MenuBar/MenuBarLabel.h"
#include "ZorFeatures/MenuBar/MenuBarView.h"
#include "ZorFeatures/Settings/SettingsWindow.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

std::unique_ptr<QWidget> makeNoticeView(const HUDContent& content) {
  auto view = std::make_unique<ZorHUDView>(content);
  view->resize(view->sizeHint());
  return view;
}

// The widget belongs to `parent`; with a null parent the caller has to take it over, as the
// snapshot renderer's window does.
QWidget* makeSettingsContent(AppModel& model, QWidget* parent) {
  return new SettingsWindow(model, parent);
}

QWidget* makeMenuBarContent(AppModel& model, QWidget* parent) {
  return new MenuBarView(model, parent);
}

QImage menuBarIcon(std::optional<int> percent, bool approximate, bool warning) {
  return MenuBarLabel::image(percent, approximate, warning);
}

void performAppAction(AppModel& model, ZorAction action) {
  model.perform(action);
}

}  // namespace zor
