#pragma once

// The device page's last section: the device record itself (name, automatic connection, driver, report,
// forgetting it).

#include <QPointer>
#include <QWidget>
#include <memory>

namespace zor {

class AppModel;
class ManagedDevice;

class DeviceSettingsTab final : public QWidget {
  Q_OBJECT

 public:
  DeviceSettingsTab(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent = nullptr);

 private:
  std::shared_ptr<ManagedDevice> device_;
};

}  // namespace zor
