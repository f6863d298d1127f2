/*
 * Forms Bluetooth identities and stores any identity as a JSON object with one text member.
 */
#include "ZorCore/Model/DeviceID.h"

#include "ZorCore/Support/Coding.h"

namespace zor {

// "aa-bb" and "AA:BB" both give "bt:AA:BB", so either spelling finds the same device.
DeviceID DeviceID::bluetooth(const QString& address) {
  return DeviceID(QStringLiteral("bt:") + address.toUpper().replace(QLatin1Char('-'), QLatin1Char(':')));
}

QJsonValue JsonCoding<DeviceID>::encode(const DeviceID& id) {
  return JsonObjectWriter().encode("rawValue", id.rawValue()).object();
}

DeviceID JsonCoding<DeviceID>::decode(const QJsonValue& json) {
  return DeviceID(JsonObjectReader(json).decode<QString>("rawValue"));
}

}  // namespace zor
