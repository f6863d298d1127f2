/*
 * Copies a device's support report to the clipboard and confirms it by relabelling the button for
 * two seconds. A press runs copy(), which sets the copied state and spawns a task that waits on
 * the given clock and then sets it back. While that state lasts, further presses still renew the
 * clipboard but start no second task. The destructor cancels a wait that is still running.
 */
#include "ZorFeatures/DeviceDetail/CopyReportButton.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>

#include "ZorCore/Manager/ManagedDevice.h"
#include "ZorCore/Support/DiagnosticReport.h"
#include "ZorFeatures/Design/Design.h"

namespace zor {

namespace {
QString zt(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}
}  // namespace

CopyReportButton::CopyReportButton(std::shared_ptr<ManagedDevice> device, Clock& clock, QWidget* parent)
    : QWidget(parent), device_(std::move(device)), clock_(clock) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(Zor::Spacing::s);
  button_ = new ZorButton({});
  row->addWidget(button_, 0, Qt::AlignVCenter);
  auto* caption = new ZorLabel(zt("Share it to request support for this device. Serial number and Bluetooth "
                                  "address are not included."),
                               Zor::font(Zor::TextStyle::caption), Zor::secondary);
  caption->setWordWrap(true);
  row->addWidget(caption, 1, Qt::AlignVCenter);
  connect(button_, &QAbstractButton::clicked, this, &CopyReportButton::copy);
  // The button was created without text; this gives it its first label and symbol.
  setCopied(false);
}

CopyReportButton::~CopyReportButton() {
  if (reset_) reset_->cancel();
}

QAbstractButton* CopyReportButton::button() const {
  return button_;
}

QString CopyReportButton::reportText(const ManagedDevice& device) {
  return DiagnosticReport(device.snapshot(), device.driver(), device.status().displayName(), false).text;
}

void CopyReportButton::copy() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(reportText(*device_));
  // A press while "Copied" shows changes nothing and does not extend it.
  if (copied_) return;
  setCopied(true);
  QPointer<CopyReportButton> self(this);
  // A local reference lets the lambda capture the clock without capturing `this`. The clock has to
  // outlive the wait.
  Clock& clock = clock_;
  reset_ = spawn([self, &clock](std::stop_token token) { return resetLater(self, clock, token); });
}

Task<void> CopyReportButton::resetLater(QPointer<CopyReportButton> self, Clock& clock,
                                        std::stop_token token) {
  // A cancelled sleep ends in an exception; it is swallowed here so that the task ends normally.
  try {
    co_await clock.sleep(std::chrono::seconds(2), token);
  } catch (const CancellationError&) {
  }
  // The button may have been destroyed during the two seconds.
  if (self) self->setCopied(false);
}

void CopyReportButton::setCopied(bool copied) {
  copied_ = copied;
  button_->setText(copied ? zt("Copied") : zt("Copy device report"));
  button_->setSymbol(copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"));
}

}  // namespace zor
