#pragma once

// The header of a device's page.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "ZorFeatures/Design/Design.h"

namespace zor {

class AppModel;
class ManagedDevice;

class DeviceHero final : public QWidget {
  Q_OBJECT

 public:
  DeviceHero(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent = nullptr);

  void refresh();
  ZorLabel* nameView() const { return name_; }

 private:
  QPointer<AppModel> model_;
  std::shared_ptr<ManagedDevice> device_;
  ZorLabel* name_;
};

}  // namespace zor
