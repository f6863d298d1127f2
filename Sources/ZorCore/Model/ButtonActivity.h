#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "ZorCore/Model/DeviceID.h"

namespace zor {

// The last button press handled, for the buttons page's live test.
struct ButtonActivity {
  DeviceID deviceID;
  // Display name of the action performed; none when a press gave nothing to perform yet.
  std::optional<QString> action;
  // Whether it could be carried out: it needs no Accessibility permission, or that is granted.
  bool performed = false;
  QDateTime date;

  bool operator==(const ButtonActivity&) const = default;
};

}  // namespace zor
