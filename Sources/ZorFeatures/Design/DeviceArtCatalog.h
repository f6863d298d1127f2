#pragma once

// The fixed catalog of the device kinds Zorvane has a picture for, and the automatic match of a device
// against it (by identifiers, then name fragments, then vendor, then device class). DeviceArtStore
// loads the pictures and decides which one a device shows.

#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "ZorCore/Manager/ManagedDevice.h"
#include "ZorCore/Model/DeviceClass.h"
#include "ZorCore/Model/DiscoveredDevice.h"

namespace zor {

struct DeviceArtCatalog final {
  DeviceArtCatalog() = delete;

  // The picker's sections, in this order.
  enum class Category { headphones, mice, keyboards, other };

  struct Entry {
    QString id;     // catalog identifier; also the picture's file name without extension
    QString title;  // product names as they are; the generic rows translated when the table is built
    Category category;
    std::vector<QString> names;   // lower-case fragments looked for in the device's names
    std::set<std::uint32_t> ids;  // vendor ID × 65536 + product ID
    std::optional<std::uint16_t> vendor;
    std::optional<DeviceClass> deviceClass;
    bool operator==(const Entry&) const = default;
  };

  // All 41 entries in table order, built once.
  static const std::vector<Entry>& entries();
  // The entry with this id; null for an id the catalog does not have.
  static const Entry* entry(const QString& id);

  // The first entry, in table order, matching by vendor and product identifiers; else by a name
  // fragment found in the discovered name or the model name (lower-cased); else by vendor alone;
  // else by device class. None when nothing matches.
  static const Entry* automatic(const ManagedDevice& device);
  static const Entry* automatic(const DiscoveredDevice& record, const QString& modelName,
                                DeviceClass deviceClass);
};

}  // namespace zor
