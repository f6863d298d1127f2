#pragma once

// What the device page shows under each section tab.
//
//   QWidget* content = makeSectionContent(DeviceSection::buttons, model, device, parent);
//
// Every panel but the scrolling one is given the device; each reads what it needs of the model
// itself. Lighting has no panel: its content is empty.

#include <QWidget>
#include <memory>

#include "ZorFeatures/DeviceDetail/DeviceSection.h"

namespace zor {

class AppModel;
class ManagedDevice;

QWidget* makeSectionContent(DeviceSection section, AppModel& model,
                            const std::shared_ptr<ManagedDevice>& device, QWidget* parent);

}  // namespace zor
