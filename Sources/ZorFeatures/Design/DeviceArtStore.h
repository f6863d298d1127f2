#pragma once

// The device pictures bundled with the application (one per catalog id), and the picture a device
// shows, in this order: the user's stored choice (ZorSettings::deviceArtwork, "art:" followed by a
// catalog id), then the catalog's automatic match, then none (the views draw the device-class
// symbol). A stored choice is outside input (settings files, imported backups): its id is looked up
// in the catalog and never used to form a resource path; an id the catalog lacks counts as no choice.

#include <QHash>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

#include "ZorCore/Manager/ManagedDevice.h"
#include "ZorCore/Manager/ZorSettings.h"
#include "ZorFeatures/Design/DeviceArtCatalog.h"

namespace zor {

// The bundled pictures, cached (failed loads included), and the picture a device shows. Main thread.
class DeviceArtStore {
 public:
  // Reads the picture of a catalog id; a null image when there is none.
  using Loader = std::function<QImage(const QString& id)>;
  // The resource path of a catalog id's picture: ":/DeviceArt/<id>.png".
  static QString resourcePath(const QString& id);

  // The process's store, over the bundled resources.
  static DeviceArtStore& shared();

  explicit DeviceArtStore(Loader loader);

  // The picture of a catalog id, from the cache or the loader. Null for a missing or unreadable
  // picture, and for an id that is not in the catalog (which is never looked up).
  QImage bundled(const QString& id);
  // The stored choice's picture when it names a catalog entry with a picture; otherwise the
  // automatic match's picture; null when there is neither. The stored choice is left as it is.
  QImage image(const ManagedDevice& device, const ZorSettings& settings);
  // The catalog id a stored choice text names ("art:<id>" with a known id), if any.
  static std::optional<QString> chosenID(const std::optional<QString>& choice);

 private:
  Loader loader_;
  QHash<QString, QImage> cache_;  // "art:<id>" → picture (null: remembered as missing)
};

}  // namespace zor
