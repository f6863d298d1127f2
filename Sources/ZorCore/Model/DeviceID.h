#pragma once

#include <QHash>
#include <QString>
#include <compare>
#include <cstddef>
#include <functional>

#include "ZorCore/Support/CodingFwd.h"

namespace zor {

// The stable text identity of a device. Treated as opaque text everywhere except where it is formed.
class DeviceID {
 public:
  DeviceID() = default;
  explicit DeviceID(QString rawValue) : rawValue_(std::move(rawValue)) {}

  // "bt:" + the address upper-cased with "-" turned into ":"; the address is not checked otherwise.
  static DeviceID bluetooth(const QString& address);

  const QString& rawValue() const { return rawValue_; }
  const QString& description() const { return rawValue_; }

  bool operator==(const DeviceID&) const = default;
  std::strong_ordering operator<=>(const DeviceID& other) const {
    return QString::compare(rawValue_, other.rawValue_, Qt::CaseSensitive) <=> 0;
  }

 private:
  QString rawValue_;
};

inline size_t qHash(const DeviceID& id, size_t seed = 0) {
  return ::qHash(id.rawValue(), seed);
}

// {"rawValue": text}; a bare string does not read.
template <>
struct JsonCoding<DeviceID> {
  static QJsonValue encode(const DeviceID& id);
  static DeviceID decode(const QJsonValue& json);
};

}  // namespace zor

template <>
struct std::hash<zor::DeviceID> {
  size_t operator()(const zor::DeviceID& id) const noexcept { return qHash(id.rawValue()); }
};
