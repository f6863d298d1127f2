#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "ZorCore/Support/CodingFwd.h"

namespace zor {

// One line of device information, identified by its label.
struct InfoItem {
  QString label;
  QString value;

  const QString& id() const { return label; }
  bool operator==(const InfoItem&) const = default;
};

// What a session can tell about the device beyond its discovery record.
struct DeviceInformation {
  std::optional<QString> modelName = std::nullopt;
  std::optional<QString> deviceKind = std::nullopt;
  std::optional<QString> protocolVersion = std::nullopt;
  std::vector<InfoItem> items;

  bool operator==(const DeviceInformation&) const = default;
};

// One firmware entity of the device. Two entries of one kind with different versions are
// distinct; whether it is the running one is not part of the identity.
struct FirmwareComponent {
  QString kind;
  QString version;
  std::optional<bool> isActive = std::nullopt;

  QString id() const { return kind + QLatin1Char('-') + version; }
  bool operator==(const FirmwareComponent&) const = default;
};

template <>
struct JsonCoding<InfoItem> {
  static QJsonValue encode(const InfoItem& v);
  static InfoItem decode(const QJsonValue& json);
};

}  // namespace zor
