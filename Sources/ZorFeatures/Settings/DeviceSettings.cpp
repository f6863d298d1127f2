/*
 * Shows the settings for connecting, battery alerts and battery history, and writes the user's
 * changes back. Data goes round in one direction: a control writes to ZorSettings, whose changed
 * signal calls refresh(), which sets the controls from the stored values. The page therefore also
 * follows changes made elsewhere, such as a restored backup. Its model is held through a QPointer
 * and checked before use, both here and in the task that asks for notification permission.
 */
#include "ZorFeatures/Settings/DeviceSettings.h"

#include <QVBoxLayout>

#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

namespace {

// The answer is not used: the switch stays as the user set it.
Task<void> askForNotifications(QPointer<AppModel> model) {
  if (!model) co_return;
  co_await model->services().requestNotificationAuthorization();
}

}  // namespace

QString DeviceSettings::pollText(std::int64_t minutes) {
  return tr("%1 min").arg(minutes);
}

QString DeviceSettings::thresholdText(std::int64_t percent) {
  return QString::number(percent) + u'%';
}

QString DeviceSettings::historyText(std::int64_t days) {
  // %n lets a translation choose its plural form by the number, and tr() takes that number as an
  // int, hence the cast.
  return tr("%n days", nullptr, int(days));
}

DeviceSettings::DeviceSettings(AppModel& model, QWidget* parent) : QWidget(parent), model_(&model) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* form = new SettingsForm;
  column->addWidget(form);
  ZorSettings& settings = model.settings();

  FormSection* connection = form->addSection();
  autoConnect_ =
      new ToggleRow(tr("Connect to devices automatically"),
                    tr("Zorvane opens a session as soon as a supported device appears. It never asks "
                       "for permissions on its own."));
  // clicked comes from the user's action and not from setting the state in code, so refresh() does
  // not write the value back.
  connect(autoConnect_->toggle(), &QAbstractButton::clicked, this, [this](bool on) {
    if (model_) model_->settings().setAutoConnect(on);
  });
  connection->addRow(autoConnect_);
  poll_ = new StepperRow(tr("Check battery every"), pollBounds);
  connect(poll_->stepper(), &Stepper::stepped, this, [this](std::int64_t value) {
    if (model_) model_->settings().setBatteryPollMinutes(value);
  });
  connection->addRow(poll_);

  FormSection* notifications = form->addSection(tr("Notifications"));
  alerts_ = new ToggleRow(tr("Low battery alerts"));
  connect(alerts_->toggle(), &QAbstractButton::clicked, this, &DeviceSettings::setNotificationsEnabled);
  notifications->addRow(alerts_);
  threshold_ = new StepperRow(tr("Alert at or below"), thresholdBounds);
  connect(threshold_->stepper(), &Stepper::stepped, this, [this](std::int64_t value) {
    if (model_) model_->settings().setLowBatteryThreshold(value);
  });
  notifications->addRow(threshold_);

  FormSection* data = form->addSection(tr("Data"));
  history_ = new StepperRow(tr("Keep battery history for"), historyBounds);
  connect(history_->stepper(), &Stepper::stepped, this, [this](std::int64_t value) {
    if (model_) model_->settings().setBatteryHistoryDays(value);
  });
  data->addRow(history_);
  warning_ = new InlineMessage(InlineMessage::Kind::warning,
                               tr("Database unavailable: data is kept in memory only."));
  warning_->setContentsMargins(14, 9, 14, 9);
  data->addRow(warning_);

  connect(&settings, &ZorSettings::changed, this, &DeviceSettings::refresh);
  // The model's own signal is needed too, because the database warning depends on the model and
  // not on the settings.
  connect(&model, &AppModel::changed, this, &DeviceSettings::refresh);
  // Comes last, as refresh() uses all the rows made above.
  refresh();
}

void DeviceSettings::setNotificationsEnabled(bool on) {
  if (!model_) return;
  // The choice is stored before the system is asked, so it does not wait for an answer. Switching
  // off ends after this and asks nothing.
  model_->settings().setNotificationsEnabled(on);
  if (!on) return;
  // Not tied to the page: it runs to its end also when the window closes.
  QPointer<AppModel> model = model_;
  spawn([model](std::stop_token) { return askForNotifications(model); });
}

void DeviceSettings::refresh() {
  if (!model_) return;
  const ZorSettings& s = model_->settings();
  autoConnect_->setOn(s.autoConnect());
  poll_->setValue(s.batteryPollMinutes(), pollText(s.batteryPollMinutes()));
  alerts_->setOn(s.notificationsEnabled());
  threshold_->setValue(s.lowBatteryThreshold(), thresholdText(s.lowBatteryThreshold()));
  // With alerts off the threshold stays readable but cannot be stepped.
  threshold_->stepper()->setEnabled(s.notificationsEnabled());
  history_->setValue(s.batteryHistoryDays(), historyText(s.batteryHistoryDays()));
  warning_->setVisible(model_->isPersistenceVolatile());
}

}  // namespace zor
