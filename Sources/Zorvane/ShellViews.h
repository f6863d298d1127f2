#pragma once

// The views the shell shows outside the main window's pages, made in one place: the on-screen
// notice, the settings window's content and the tray's window. Also the way from a shortcut or a
// mouse button to one of the application's own actions.

#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>

#include "ZorCore/Model/ButtonAction.h"
#include "ZorFeatures/HUD/HUDContent.h"

namespace zor {

class AppModel;

// The view of one on-screen notice; its size hint is the panel's size.
std::unique_ptr<QWidget> makeNoticeView(const HUDContent& content);
// The settings window's content, on the model's settings tab.
QWidget* makeSettingsContent(AppModel& model, QWidget* parent);
// The content of the tray's window.
QWidget* makeMenuBarContent(AppModel& model, QWidget* parent);
// The tray icon, 18 points high: the logo (or, with warning, a warning triangle), then the
// percentage ("≈" before it when approximate) when there is one.
QImage menuBarIcon(std::optional<int> percent, bool approximate, bool warning);
// Carries out one of the application's own actions.
void performAppAction(AppModel& model, ZorAction action);

}  // namespace zor
