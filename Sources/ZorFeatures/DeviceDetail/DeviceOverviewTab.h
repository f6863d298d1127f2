#pragma once

// The device page's first section: a column of cards that says what is known about the device.

#include <QPointer>
#include <QWidget>
#include <memory>

namespace zor {

class AppModel;
class ManagedDevice;

class DeviceOverviewTab final : public QWidget {
  Q_OBJECT

 public:
  DeviceOverviewTab(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent = nullptr);

 private:
  std::shared_ptr<ManagedDevice> device_;
};

}  // namespace zor
