#pragma once

// The device page's last section: the device record itself. The name the application shows for it,
// whether it connects automatically, the bound driver's details, the support report, and forgetting
// the device (after a confirmation; the page closes once the manager has finished).

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "ZorCore/Support/Clock.h"
#include "ZorFeatures/Design/Design.h"
#include "ZorFeatures/DeviceDetail/OverviewPresentation.h"

namespace zor {

class AppModel;
class CopyReportButton;
class ManagedDevice;

class DeviceSettingsTab final : public QWidget {
  Q_OBJECT

 public:
  DeviceSettingsTab(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent = nullptr,
                    Clock& clock = SystemClock::shared());

  // The driver card's rows; none without a driver.
  static std::vector<InfoRowContent> driverRows(const ManagedDevice& device);

  void refresh();

  QLineEdit* nameField() const { return name_; }
  // Null without a driver.
  ZorSwitch* autoConnectSwitch() const { return autoConnect_; }
  QWidget* driverCard() const { return driverCard_; }
  CopyReportButton* reportButton() const { return report_; }
  QAbstractButton* forgetButton() const { return forget_; }
  // The open confirmation, if any.
  QMessageBox* confirmation() const { return confirmation_; }

  void askToForget();
  // Forgets the device (what the confirmation's "Forget" does); the page closes once it is done.
  void forget();

 private:
  static Task<void> runForget(QPointer<AppModel> model, std::shared_ptr<ManagedDevice> device);

  QPointer<AppModel> model_;
  std::shared_ptr<ManagedDevice> device_;
  QLineEdit* name_;
  ZorSwitch* autoConnect_ = nullptr;
  ZorCard* driverCard_ = nullptr;
  std::vector<InfoRowContent> shownDriverRows_;
  CopyReportButton* report_;
  QAbstractButton* forget_;
  QPointer<QMessageBox> confirmation_;
};

}  // namespace zor
