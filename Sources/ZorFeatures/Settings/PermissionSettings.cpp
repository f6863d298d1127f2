/*
 * Turns the device manager's permission map into one action for each row and shows the single
 * trailing widget that belongs to it. A press either opens the desktop's settings or starts a task
 * that asks the manager, and neither path changes the row directly. The row changes when the
 * manager signals a change and refresh() derives the action anew from the map.
 */
#include "ZorFeatures/Settings/PermissionSettings.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

using namespace zor::literals;

namespace {

// The manager stores the answer; the row follows its map.
Task<void> requestPermission(QPointer<AppModel> model, ConnectionRequirement requirement) {
  // The model may be gone before the task runs, so it is tested here too. Both parameters are
  // taken by value, which keeps them in the coroutine's frame after the calling lambda has
  // returned.
  if (!model) co_return;
  co_await model->manager().requestPermission(requirement);
}

}  // namespace

PermissionStatus PermissionRow::status(const std::map<ConnectionRequirement, PermissionStatus>& permissions,
                                       ConnectionRequirement requirement) {
  // Uses find() because a lookup must not add an entry. With an empty map the result is
  // notDetermined, which action() turns into a request.
  auto it = permissions.find(requirement);
  return it == permissions.end() ? PermissionStatus::notDetermined : it->second;
}

// Everything that is neither granted nor denied ends in a request, including notApplicable.
PermissionRow::Action PermissionRow::action(PermissionStatus status) {
  switch (status) {
    case PermissionStatus::granted:
      return Action::none;
    case PermissionStatus::denied:
      return Action::openSystemSettings;
    case PermissionStatus::notDetermined:
    case PermissionStatus::notApplicable:
      break;
  }
  return Action::request;
}

PermissionRow::PermissionRow(AppModel& model, ConnectionRequirement requirement, const QString& purpose,
                             QWidget* parent)
    : QWidget(parent), model_(&model), requirement_(requirement) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 10, 14, 10);
  row->setSpacing(Zor::Spacing::m);
  auto* labels = new QVBoxLayout;
  labels->setSpacing(2);
  labels->addWidget(new ZorLabel(displayName(requirement), Zor::font(Zor::TextStyle::body)));
  auto* why = new ZorLabel(purpose, Zor::font(Zor::TextStyle::caption), Zor::secondary);
  why->setWordWrap(true);
  labels->addWidget(why);
  row->addLayout(labels, 1);
  pill_ = new StatusPill(tr("Allowed"), Zor::success, "checkmark"_sym);
  request_ = new ZorButton(tr("Request"));
  open_ = new ZorButton(tr("Open System Settings"));
  // All three widgets sit in the layout from the start, and refresh() leaves exactly one of them
  // visible. The casts give the braced list a single element type.
  for (QWidget* trailing :
       {static_cast<QWidget*>(pill_), static_cast<QWidget*>(request_), static_cast<QWidget*>(open_)}) {
    row->addWidget(trailing, 0, Qt::AlignVCenter);
  }
  connect(request_, &QAbstractButton::clicked, this, &PermissionRow::pressed);
  connect(open_, &QAbstractButton::clicked, this, &PermissionRow::pressed);
  connect(&model.manager(), &DeviceManager::changed, this, &PermissionRow::refresh);
  refresh();
}

StatusPill* PermissionRow::grantedPill() const {
  return action_ == Action::none ? pill_ : nullptr;
}

// Decided by the stored action and not by widget visibility, so the answer is also right while the
// page itself is not on screen.
ZorButton* PermissionRow::button() const {
  switch (action_) {
    case Action::request:
      return request_;
    case Action::openSystemSettings:
      return open_;
    case Action::none:
      break;
  }
  return nullptr;
}

void PermissionRow::refresh() {
  // Without a model the row keeps the last state it showed.
  if (!model_) return;
  action_ = action(status(model_->manager().permissions(), requirement_));
  pill_->setVisible(action_ == Action::none);
  request_->setVisible(action_ == Action::request);
  open_->setVisible(action_ == Action::openSystemSettings);
}

// Both buttons arrive here, and the current action decides what happens, not which button sent the
// click.
void PermissionRow::pressed() {
  if (!model_) return;
  if (action_ == Action::openSystemSettings) {
    model_->services().openSystemSettings(requirement_);
  } else if (action_ == Action::request) {
    // Not tied to the page: the devices waiting for the answer connect also when the window closes.
    QPointer<AppModel> model = model_;
    const ConnectionRequirement requirement = requirement_;
    // The lambda captures copies and not the row, because the row can be destroyed while the
    // request is still waiting for its answer.
    spawn([model, requirement](std::stop_token) { return requestPermission(model, requirement); });
  }
}

PermissionSettings::PermissionSettings(AppModel& model, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* form = new SettingsForm;
  column->addWidget(form);
  FormSection* section = form->addSection(
      std::nullopt, tr("System audio recording is asked for only when you turn on the system equalizer."));
  footer_ = section->footerView();
  const std::pair<ConnectionRequirement, QString> rows[] = {
      {ConnectionRequirement::inputMonitoring,
       tr("Needed to change settings of mice and keyboards (for example Logitech).")},
      {ConnectionRequirement::bluetooth,
       tr("Needed for the control channel of Bluetooth headphones (for example Sony).")},
  };
  // The array fixes the order on screen; the map only serves lookups by row(), which gives null
  // for a requirement that is not listed.
  for (const auto& [requirement, purpose] : rows) {
    auto* row = new PermissionRow(model, requirement, purpose);
    section->addRow(row);
    rows_[requirement] = row;
  }
}

PermissionRow* PermissionSettings::row(ConnectionRequirement requirement) const {
  auto it = rows_.find(requirement);
  return it == rows_.end() ? nullptr : it->second;
}

}  // namespace zor
