#pragma once

#include <QDateTime>
#include <cstdint>
#include <optional>

#include "ZorCore/Model/BatteryReading.h"
#include "ZorCore/Model/DeviceID.h"
#include "ZorCore/Support/CodingFwd.h"

namespace zor {

// One point of a device's battery history. Equal fields, equal samples; never merged.
struct BatterySample {
  DeviceID deviceID;
  QDateTime timestamp;
  std::optional<std::int64_t> percent = std::nullopt;
  std::optional<BatteryReading::CoarseLevel> level = std::nullopt;
  BatteryReading::ChargingState charging = BatteryReading::ChargingState::unknown;
  bool fromVendorProtocol = false;  // false: the operating system reported it

  static BatterySample fromReading(DeviceID deviceID, const BatteryReading& reading);

  bool operator==(const BatterySample&) const = default;
};

template <>
struct JsonCoding<BatterySample> {
  static QJsonValue encode(const BatterySample& v);
  static BatterySample decode(const QJsonValue& json);
};

}  // namespace zor
