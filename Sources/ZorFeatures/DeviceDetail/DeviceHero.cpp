#include "ZorFeatures/DeviceDetail/DeviceHero.h"

#include <QVBoxLayout>

#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

DeviceHero::DeviceHero(AppModel& model, std::shared_ptr<ManagedDevice> device, QWidget* parent)
    : QWidget(parent), model_(&model), device_(std::move(device)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  name_ = new ZorLabel(device_->displayName(), Zor::system(34, QFont::DemiBold));
  column->addWidget(name_);
  connect(device_.get(), &ManagedDevice::changed, this, &DeviceHero::refresh);
}

void DeviceHero::refresh() {
  name_->setText(device_->displayName());
}

}  // namespace zor
