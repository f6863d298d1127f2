#pragma once

// Input Monitoring on Linux: granted when some /dev/hidraw* node opens for reading and writing,
// denied when there are nodes and every one refuses with a permission error, unknown otherwise (no
// node, or other errors). A request cannot prompt: it does nothing, and the page explains the udev
// rule that grants the access.

#include <QString>

#include "ZorConnectivity/System/InputMonitoringAccess.h"

namespace zor::hidraw {

class HidrawAccess final : public InputMonitoringAccess {
 public:
  explicit HidrawAccess(QString deviceFolder = QStringLiteral("/dev")) : folder_(std::move(deviceFolder)) {}

  HidAccess check() override;
  void request() override {}

 private:
  QString folder_;
};

}  // namespace zor::hidraw
