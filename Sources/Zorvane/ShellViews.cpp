#include "Zorvane/ShellViews.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/HUD/ZorHUDView.h"
#include "ZorFeatures/MenuBar/MenuBarLabel.h"
#include "ZorFeatures/MenuBar/MenuBarView.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

namespace {

// A page that is shown while its own view is not part of the application.
QWidget* placeholder(const QString& title, QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* layout = new QVBoxLayout(page);
  layout->addStretch();
  auto* label = new ZorLabel(title, Zor::font(Zor::TextStyle::title3), Zor::secondary);
  label->setAlignment(Qt::AlignCenter);
  layout->addWidget(label);
  layout->addStretch();
  return page;
}

}  // namespace

std::unique_ptr<QWidget> makeNoticeView(const HUDContent& content) {
  auto view = std::make_unique<ZorHUDView>(content);
  view->resize(view->sizeHint());
  return view;
}

QWidget* makeSettingsContent(AppModel&, QWidget* parent) {
  return placeholder(QCoreApplication::translate("Zorvane", "Settings"), parent);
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
