#include "ZorFeatures/DeviceDetail/DeviceSettingsTab.h"

#include <QVBoxLayout>

#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

DeviceSettingsTab::DeviceSettingsTab(AppModel&, std::shared_ptr<ManagedDevice> device, QWidget* parent)
    : QWidget(parent), device_(std::move(device)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(20);
}

}  // namespace zor
