/*
 * Turns a battery reading into a history sample and converts samples to and from JSON. Both
 * directions use the same keys and treat the same two fields, percent and level, as optional.
 */
#include "ZorCore/Persistence/BatterySample.h"

#include "ZorCore/Support/Coding.h"

namespace zor {

// Takes the id separately because the sample needs it beside the reading's values. Of the
// reading's source only one fact is kept: whether it is the VendorProtocol alternative, seen from
// a non-null result of as.
BatterySample BatterySample::fromReading(DeviceID deviceID, const BatteryReading& reading) {
  return BatterySample{
      .deviceID = std::move(deviceID),
      .timestamp = reading.timestamp,
      .percent = reading.percent,
      .level = reading.level,
      .charging = reading.charging,
      .fromVendorProtocol = reading.source.as<BatteryReading::Source::VendorProtocol>() != nullptr,
  };
}

QJsonValue JsonCoding<BatterySample>::encode(const BatterySample& v) {
  return JsonObjectWriter()
      .encode("deviceID", v.deviceID)
      .encode("timestamp", v.timestamp)
      .encodeIfPresent("percent", v.percent)
      .encodeIfPresent("level", v.level)
      .encode("charging", v.charging)
      .encode("fromVendorProtocol", v.fromVendorProtocol)
      .object();
}

BatterySample JsonCoding<BatterySample>::decode(const QJsonValue& json) {
  JsonObjectReader r(json);
  return BatterySample{
      .deviceID = r.decode<DeviceID>("deviceID"),
      .timestamp = r.decode<QDateTime>("timestamp"),
      .percent = r.decodeIfPresent<std::int64_t>("percent"),
      .level = r.decodeIfPresent<BatteryReading::CoarseLevel>("level"),
      .charging = r.decode<BatteryReading::ChargingState>("charging"),
      .fromVendorProtocol = r.decode<bool>("fromVendorProtocol"),
  };
}

}  // namespace zor
