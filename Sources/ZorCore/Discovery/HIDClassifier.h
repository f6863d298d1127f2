#pragma once

#include <vector>

#include "ZorCore/Model/DeviceClass.h"
#include "ZorCore/Model/HIDUsage.h"

namespace zor::HIDClassifier {

// The class HID discovery gives a device from the usages of all its interfaces together.
DeviceClass deviceClass(const std::vector<HIDUsage>& usages);

}  // namespace zor::HIDClassifier
