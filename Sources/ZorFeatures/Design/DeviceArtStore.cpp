/*
 * Resolves a device to the picture its views draw. The settings' stored text goes through
 * chosenID, which strips "art:" and checks the rest against the catalog, and then to bundled,
 * which answers from cache_ or runs the loader and remembers the result. When that yields no
 * picture, the catalog's automatic match takes the same route through bundled.
 */
#include "ZorFeatures/Design/DeviceArtStore.h"

namespace zor {

namespace {
constexpr QStringView prefix = u"art:";
}

QString DeviceArtStore::resourcePath(const QString& id) {
  return QStringLiteral(":/DeviceArt/") + id + QStringLiteral(".png");
}

DeviceArtStore& DeviceArtStore::shared() {
  // Built on the first call and kept for the rest of the process, so callers that pass no store of
  // their own share one cache.
  static DeviceArtStore store([](const QString& id) { return QImage(resourcePath(id)); });
  return store;
}

DeviceArtStore::DeviceArtStore(Loader loader) : loader_(std::move(loader)) {}

QImage DeviceArtStore::bundled(const QString& id) {
  // Only catalog ids reach the loader: a text from outside never turns into a path, and the cache
  // holds at most one key per catalog entry.
  const DeviceArtCatalog::Entry* entry = DeviceArtCatalog::entry(id);
  if (!entry) return {};
  const QString key = prefix.toString() + entry->id;
  if (auto it = cache_.constFind(key); it != cache_.constEnd()) return *it;
  // Calling an empty std::function throws, so a store built without a loader gives null images
  // instead.
  QImage image = loader_ ? loader_(entry->id) : QImage();
  cache_.insert(key, image);
  return image;
}

std::optional<QString> DeviceArtStore::chosenID(const std::optional<QString>& choice) {
  if (!choice || !choice->startsWith(prefix)) return std::nullopt;
  const QString id = choice->mid(prefix.size());
  if (!DeviceArtCatalog::entry(id)) return std::nullopt;
  return id;
}

QImage DeviceArtStore::image(const ManagedDevice& device, const ZorSettings& settings) {
  const auto& choices = settings.deviceArtwork();
  std::optional<QString> choice;
  if (auto it = choices.find(device.id().rawValue()); it != choices.end()) choice = it->second;
  if (const auto id = chosenID(choice)) {
    QImage chosen = bundled(*id);
    if (!chosen.isNull()) return chosen;
  }
  const DeviceArtCatalog::Entry* entry = DeviceArtCatalog::automatic(device);
  return entry ? bundled(entry->id) : QImage();
}

}  // namespace zor
