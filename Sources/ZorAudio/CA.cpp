/*
 * Answers questions about a registry snapshot by walking its objects in id order and comparing
 * their text properties. Ownership is not stored as a structure: it is worked out from the client
 * or node id that an object carries as text. Nothing is cached between calls, so a result holds
 * only for the snapshot it was read from.
 */
#include "ZorAudio/CA.h"

#include <QSet>

namespace zor::CA {

namespace {

bool isDeviceClass(const QString& mediaClass) {
  return mediaClass == QLatin1String("Audio/Sink") || mediaClass == QLatin1String("Audio/Source") ||
         mediaClass == QLatin1String("Audio/Duplex");
}

// A missing key reads as empty text, which fails to parse, so absence stays distinct from a real
// id of 0.
std::optional<std::uint32_t> number(const AudioObject& object, const QString& key) {
  bool ok = false;
  const auto value = object.properties.value(key).toUInt(&ok);
  return ok ? std::optional<std::uint32_t>(value) : std::nullopt;
}

// An empty application id counts as missing and falls through to the program name; the result is
// empty when both are.
QString identifierOf(const AudioObject& client) {
  const auto id = client.properties.value(AudioKeys::applicationID);
  return id.isEmpty() ? client.properties.value(AudioKeys::applicationBinary) : id;
}

}  // namespace

std::optional<QString> string(const AudioRegistry& registry, std::uint32_t object, const QString& key) {
  const auto* found = registry.find(object);
  if (!found) return std::nullopt;
  const auto value = found->properties.value(key);
  return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

std::vector<std::uint32_t> objectList(const AudioRegistry& registry, std::uint32_t object,
                                      AudioObjectType type, Scope scope) {
  std::vector<std::uint32_t> list;
  for (const auto& [id, candidate] : registry.objects) {
    if (candidate.type != type) continue;
    if (type == AudioObjectType::port) {
      // An empty optional equals no id, so a port without a readable node id is skipped even when
      // `object` is 0.
      if (number(candidate, AudioKeys::nodeID) != object) continue;
      const auto direction = candidate.properties.value(AudioKeys::portDirection);
      if (scope == Scope::input && direction != QLatin1String("in")) continue;
      if (scope == Scope::output && direction != QLatin1String("out")) continue;
    } else if (type == AudioObjectType::node) {
      if (number(candidate, AudioKeys::clientID) != object) continue;
    } else {
      // Clients, links and other objects have no owner in this lookup, so asking for them gives an
      // empty list.
      continue;
    }
    list.push_back(id);
  }
  return list;
}

std::optional<std::uint32_t> processObject(const AudioRegistry& registry, std::int32_t processID) {
  const auto wanted = QString::number(processID);
  for (const auto& [id, object] : registry.objects) {
    // The process id is compared as decimal text. The map is ordered by id, so the first match is
    // the lowest, and an object with id 0 is never returned.
    if (object.type == AudioObjectType::client && object.properties.value(AudioKeys::securityPID) == wanted &&
        id != 0)
      return id;
  }
  return std::nullopt;
}

std::vector<std::int32_t> processesOf(const AudioRegistry& registry, const QString& identifier) {
  std::vector<std::int32_t> pids;
  for (const auto& [id, object] : registry.objects) {
    if (object.type != AudioObjectType::client) continue;
    // Either property may match, unlike in identifierOf, where the application id hides the
    // program name. A process with several connected clients appears once for each.
    if (object.properties.value(AudioKeys::applicationID) != identifier &&
        object.properties.value(AudioKeys::applicationBinary) != identifier)
      continue;
    bool ok = false;
    const auto pid = object.properties.value(AudioKeys::securityPID).toInt(&ok);
    if (ok) pids.push_back(pid);
  }
  return pids;
}

std::map<std::uint32_t, QString> pluginOwners(const AudioRegistry& registry) {
  std::map<std::uint32_t, QString> owners;
  for (const auto& [clientID, client] : registry.objects) {
    if (client.type != AudioObjectType::client) continue;
    const auto identifier = identifierOf(client);
    if (identifier.isEmpty()) continue;
    // Each identified client costs one pass over the whole registry. The ids come from that same
    // registry, so the find below cannot return null.
    for (const auto node : objectList(registry, clientID, AudioObjectType::node, Scope::global)) {
      if (isDeviceClass(registry.find(node)->properties.value(AudioKeys::mediaClass)))
        owners[node] = identifier;
    }
  }
  return owners;
}

bool isSystemService(const QString& identifier) {
  static const QSet<QString> services = {QStringLiteral("pipewire"), QStringLiteral("wireplumber"),
                                         QStringLiteral("pipewire-pulse"),
                                         QStringLiteral("pipewire-media-session")};
  // The trailing dot keeps the prefix to whole name components: org.pipewire.x matches,
  // org.pipewirex does not.
  return services.contains(identifier) || identifier.startsWith(QLatin1String("org.pipewire."));
}

std::optional<std::uint32_t> defaultOutputDevice(const AudioRegistry& registry) {
  if (!registry.defaultOutputName || registry.defaultOutputName->isEmpty()) return std::nullopt;
  for (const auto& [id, object] : registry.objects) {
    if (object.type != AudioObjectType::node || id == 0) continue;
    const auto mediaClass = object.properties.value(AudioKeys::mediaClass);
    if (mediaClass != QLatin1String("Audio/Sink") && mediaClass != QLatin1String("Audio/Duplex")) continue;
    if (object.properties.value(AudioKeys::nodeName) != *registry.defaultOutputName) continue;
    // Ends the search instead of moving on: when the default name leads to an engine node there is
    // no default output, even if a later node has the same name.
    if (object.properties.value(AudioKeys::zorvanePrivate) == QLatin1String("true")) return std::nullopt;
    return id;
  }
  return std::nullopt;
}

std::optional<Transport> transportType(const AudioRegistry& registry, std::uint32_t node) {
  const auto* object = registry.find(node);
  if (!object || object->type != AudioObjectType::node) return std::nullopt;
  // The presence of the key decides; its value, even an empty one, is not looked at.
  return object->properties.contains(AudioKeys::linkGroup) ? Transport::aggregate : Transport::device;
}

std::optional<QString> name(const AudioRegistry& registry, std::uint32_t node) {
  // Since `string` treats empty text as missing, a blank description falls through to the nick and
  // then to the node name.
  for (const auto& key : {AudioKeys::nodeDescription, AudioKeys::nodeNick, AudioKeys::nodeName}) {
    if (auto text = string(registry, node, key)) return text;
  }
  return std::nullopt;
}

}  // namespace zor::CA
