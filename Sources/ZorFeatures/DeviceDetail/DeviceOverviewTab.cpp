#include "ZorFeatures/DeviceDetail/DeviceOverviewTab.h"

#include <QVBoxLayout>

#include "ZorFeatures/Shell/AppModel.h"

namespace zor {

DeviceOverviewTab::DeviceOverviewTab(AppModel&, std::shared_ptr<ManagedDevice> device, QWidget* parent)
    : QWidget(parent), device_(std::move(device)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(20);
}

}  // namespace zor
