#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "ZorCore/Capabilities/NoiseControl.h"
#include "ZorCore/Persistence/ButtonConfiguration.h"
#include "ZorCore/Support/CodingFwd.h"

namespace zor {

// The settings of one device as captured for a profile. An absent field was not captured and is left
// alone when the profile is applied.
struct DeviceSettingsSnapshot {
  std::optional<std::int64_t> dpi = std::nullopt;
  std::optional<NoiseControlState> noiseControl = std::nullopt;
  std::optional<std::uint8_t> equalizerPresetID = std::nullopt;
  std::optional<std::vector<std::int64_t>> equalizerBands = std::nullopt;
  std::optional<std::int64_t> clearBass = std::nullopt;
  std::optional<bool> speakToChat = std::nullopt;
  std::optional<ButtonConfiguration> buttons = std::nullopt;
  std::optional<QString> deviceName = std::nullopt;  // for display only

  // Nothing captured; deviceName does not count.
  bool isEmpty() const;
  // One short line per captured setting, for the profiles page; looked up for the current locale.
  QStringList summary() const;

  bool operator==(const DeviceSettingsSnapshot&) const = default;
};

template <>
struct JsonCoding<DeviceSettingsSnapshot> {
  static QJsonValue encode(const DeviceSettingsSnapshot& v);
  static DeviceSettingsSnapshot decode(const QJsonValue& json);
};

}  // namespace zor
