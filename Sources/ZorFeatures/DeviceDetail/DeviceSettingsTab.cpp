/*
 * Builds the page once in the constructor and afterwards keeps only its changing parts current:
 * the device's change signal runs refresh(), which sets the switch and rebuilds the driver card
 * when its rows differ. Edits go the other way, through the model's manager, as a rename, an
 * auto-connect choice or a forget. The model is held by a guarded pointer and tested before use,
 * since it may be destroyed first; the device is shared, so it stays alive as long as the tab
 * holds it.
 */
#include "ZorFeatures/DeviceDetail/DeviceSettingsTab.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ZorFeatures/DeviceDetail/CopyReportButton.h"
#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

namespace {
QString zt(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}
}  // namespace

DeviceSettingsTab::DeviceSettingsTab(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent,
                                     Clock& clock)
    : QWidget(parent), model_(&model), device_(std::move(device)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Zor::Spacing::l);

  auto* general = new ZorCard(20);
  general->contentLayout()->setSpacing(Zor::Spacing::m);
  general->contentLayout()->addWidget(new SectionHeader(zt("General")));
  auto* nameRow = new QHBoxLayout;
  nameRow->setSpacing(Zor::Spacing::m);
  auto* nameLabel = new ZorLabel(zt("Name"), Zor::font(Zor::TextStyle::body));
  nameRow->addWidget(nameLabel);
  // Filled once as the tab appears; a rename elsewhere does not overwrite what is being typed.
  name_ = new ZorTextField();
  // The field holds only the alias; the snapshot's name stands behind it as the placeholder, so a
  // device without an alias shows an empty field with that name.
  name_->setText(device_->alias().value_or(QString()));
  name_->setPlaceholderText(device_->snapshot().name);
  name_->setMaximumWidth(280);
  name_->setAccessibleName(zt("Name"));
  nameRow->addWidget(name_, 1);
  nameRow->addStretch(0);
  general->contentLayout()->addLayout(nameRow);
  // Return is the only trigger connected here; text left in the field without it is not sent to
  // the manager.
  connect(name_, &QLineEdit::returnPressed, this, [this] {
    if (model_) model_->manager().rename(device_, name_->text());
  });
  // Tested once, while building: a tab made without a driver gets neither the switch nor the
  // driver card later, as refresh() only updates what exists.
  if (device_->hasDriver()) {
    autoConnect_ = new ZorSwitch(zt("Connect automatically when available"));
    // toggled also fires when refresh() flips the switch. If the device has just turned to true,
    // the handler gets true, finds autoConnect() already true and sends nothing, so a refresh is
    // not taken for a user's choice.
    connect(autoConnect_, &QAbstractButton::toggled, this, [this](bool on) {
      if (model_ && on != device_->autoConnect()) model_->manager().setAutoConnect(on, device_);
    });
    general->contentLayout()->addWidget(autoConnect_, 0, Qt::AlignLeft);
  }
  column->addWidget(general);

  if (device_->hasDriver()) {
    driverCard_ = new ZorCard(20);
    driverCard_->contentLayout()->setSpacing(Zor::Spacing::s);
    column->addWidget(driverCard_);
  }

  auto* support = new ZorCard(20);
  support->contentLayout()->setSpacing(Zor::Spacing::s);
  support->contentLayout()->addWidget(new SectionHeader(zt("Support report")));
  report_ = new CopyReportButton(device_, clock);
  support->contentLayout()->addWidget(report_);
  column->addWidget(support);

  auto* forgetCard = new ZorCard(20);
  auto* forgetRow = new QHBoxLayout;
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(new ZorLabel(zt("Forget device"), Zor::font(Zor::TextStyle::headline)));
  auto* explanation = new ZorLabel(
      zt("Removes the device and its battery history from Zorvane. It does not unpair it from macOS."),
      Zor::font(Zor::TextStyle::subheadline), Zor::secondary);
  explanation->setWordWrap(true);
  texts->addWidget(explanation);
  forgetRow->addLayout(texts, 1);
  auto* forget = new ZorButton(zt("Forget\u2026"));
  forget_ = forget;
  forgetRow->addWidget(forget, 0, Qt::AlignVCenter);
  forgetCard->contentLayout()->addLayout(forgetRow);
  connect(forget, &QAbstractButton::clicked, this, &DeviceSettingsTab::askToForget);
  column->addWidget(forgetCard);

  // With this as the receiver the connection ends with the tab, even if the device lives on. The
  // first refresh() comes last because it fills the card and sets the switch made above.
  connect(device_.get(), &ManagedDevice::changed, this, &DeviceSettingsTab::refresh);
  refresh();
}

std::vector<InfoRowContent> DeviceSettingsTab::driverRows(const ManagedDevice& device) {
  std::vector<InfoRowContent> rows;
  const auto& driver = device.driver();
  if (!driver) return rows;
  rows.push_back({zt("Driver"), driver->displayName, false});
  rows.push_back({zt("Identifier"), driver->identifier, true});
  rows.push_back({zt("Protocol"), driver->protocolName, false});
  rows.push_back({zt("Maturity"), displayName(driver->maturity), false});
  if (device.match()) rows.push_back({zt("Matched because"), device.match()->reason, false});
  // Sorted by display name, so the text does not depend on the order of the requirements and
  // refresh() sees no change where there is none.
  QStringList requirements;
  for (ConnectionRequirement r : driver->requirements) requirements << displayName(r);
  requirements.sort();
  rows.push_back({zt("Requires"),
                  requirements.isEmpty() ? zt("Nothing") : requirements.join(QStringLiteral(", ")), false});
  rows.push_back({zt("Tested firmware"),
                  driver->testedFirmware.isEmpty() ? zt("Not validated on hardware yet")
                                                   : driver->testedFirmware.join(QStringLiteral(", ")),
                  false});
  rows.push_back({zt("Sources"), driver->sourceNotes, false});
  if (device.lastError()) rows.push_back({zt("Last error"), *device.lastError(), false});
  return rows;
}

void DeviceSettingsTab::refresh() {
  // The switch's handler writes only a value that differs from the device's.
  if (autoConnect_) autoConnect_->setChecked(device_->autoConnect());
  if (!driverCard_) return;
  auto rows = driverRows(*device_);
  // Equal rows leave the widgets alone, however often the device signals a change. The count
  // covers the first call, when empty rows would equal the initial empty list although the card
  // has no header yet.
  if (rows == shownDriverRows_ && driverCard_->contentLayout()->count() > 0) return;
  shownDriverRows_ = std::move(rows);
  auto* stack = driverCard_->contentLayout();
  // takeAt() hands over the layout item, which does not own its widget, so both are deleted, the
  // widget first because it is reached through the item.
  while (QLayoutItem* item = stack->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  stack->addWidget(new SectionHeader(zt("Driver")));
  for (const InfoRowContent& r : shownDriverRows_)
    stack->addWidget(new InfoRow(r.label, r.value, r.monospaced));
}

void DeviceSettingsTab::askToForget() {
  // One confirmation at a time. The box deletes itself on closing, which clears this guarded
  // pointer, so the next click can open a new one.
  if (confirmation_) return;
  auto* box = new QMessageBox(this);
  confirmation_ = box;
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setIcon(QMessageBox::Warning);
  box->setWindowTitle(zt("Forget %1?").arg(device_->displayName()));
  box->setText(zt("Forget %1?").arg(device_->displayName()));
  box->setInformativeText(zt("Battery history for this device will be deleted. This cannot be undone."));
  box->addButton(QMessageBox::Cancel);
  QPushButton* confirm = box->addButton(zt("Forget"), QMessageBox::DestructiveRole);
  // Return picks Cancel, so deleting the history takes a deliberate choice.
  box->setDefaultButton(QMessageBox::Cancel);
  connect(confirm, &QAbstractButton::clicked, this, &DeviceSettingsTab::forget);
  // open() returns at once; the answer arrives through the connection above.
  box->open();
}

void DeviceSettingsTab::forget() {
  // The task captures copies and not the tab, which may be destroyed before the task ends.
  QPointer<AppModel> model = model_;
  std::shared_ptr<ManagedDevice> device = device_;
  spawn([model, device](std::stop_token) { return runForget(model, device); });
}

// Static and with parameters by value: the copies live in the coroutine's frame across the
// suspension, whatever happens to the tab. The model is tested again after the co_await because it
// can be destroyed while the task waits.
Task<void> DeviceSettingsTab::runForget(QPointer<AppModel> model, std::shared_ptr<ManagedDevice> device) {
  if (!model) co_return;
  const DeviceID id = device->id();
  co_await model->manager().forget(device);
  if (!model) co_return;
  // The user may have opened another device meanwhile: close the page only while it is this one.
  const auto& path = model->devicePath();
  if (!path.empty() && path.back() == id) model->setDevicePath({});
}

}  // namespace zor
