#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <map>

#include "ZorCore/Model/DeviceID.h"
#include "ZorCore/Persistence/DeviceSettingsSnapshot.h"
#include "ZorCore/Support/CodingFwd.h"

namespace zor {

// A named set of device settings, applied together by hand or when one of its devices connects.
struct DeviceProfile {
  QUuid id;
  QString name;
  QString symbolName;  // SF Symbols name of its icon
  std::map<DeviceID, DeviceSettingsSnapshot> settings = {};
  bool applyOnConnect = false;
  QDateTime createdAt;
  QDateTime updatedAt;

  bool operator==(const DeviceProfile&) const = default;
};

// The 36-character hyphenated text, upper case; either case reads.
template <>
struct JsonCoding<QUuid> {
  static QJsonValue encode(const QUuid& v);
  static QUuid decode(const QJsonValue& json);
};

// "settings" is an array alternating DeviceID object and snapshot.
template <>
struct JsonCoding<DeviceProfile> {
  static QJsonValue encode(const DeviceProfile& v);
  static DeviceProfile decode(const QJsonValue& json);
};

}  // namespace zor
