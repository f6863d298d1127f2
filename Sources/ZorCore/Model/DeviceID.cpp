#include "ZorCore/Model/DeviceID.h"

namespace zor {

DeviceID DeviceID::bluetooth(const QString& address) {
  return DeviceID(QStringLiteral("bt:") + address.toUpper().replace(QLatin1Char('-'), QLatin1Char(':')));
}

}  // namespace zor
