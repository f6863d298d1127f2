#pragma once

#include <QMap>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>

namespace zor {

// What the sound server's registry holds at one moment, as the engine's helpers read it: every
// global object with its properties, and the two settings the engine needs from its metadata. A
// plain value: the platform hands out copies, tests build their own.
enum class AudioObjectType { client, node, port, link, other };

struct AudioObject {
  std::uint32_t id = 0;
  AudioObjectType type = AudioObjectType::other;
  QMap<QString, QString> properties;
  bool operator==(const AudioObject&) const = default;
};

struct AudioRegistry {
  std::map<std::uint32_t, AudioObject> objects;
  // The node name of the default output ("default.audio.sink" of the session manager), if any.
  std::optional<QString> defaultOutputName;
  // The graph's clock rate in Hz, if the server says.
  std::optional<double> clockRate;

  const AudioObject* find(std::uint32_t id) const {
    const auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
  }
  // Adds or replaces an object (for tests and the platform's cache).
  AudioObject& put(std::uint32_t id, AudioObjectType type, QMap<QString, QString> properties) {
    return objects[id] = AudioObject{id, type, std::move(properties)};
  }
  bool operator==(const AudioRegistry&) const = default;
};

// Property keys of the registry that the engine and its platform read or write.
namespace AudioKeys {
inline const QString nodeName = QStringLiteral("node.name");
inline const QString nodeDescription = QStringLiteral("node.description");
inline const QString nodeNick = QStringLiteral("node.nick");
inline const QString mediaClass = QStringLiteral("media.class");
inline const QString clientID = QStringLiteral("client.id");
inline const QString nodeID = QStringLiteral("node.id");
inline const QString objectSerial = QStringLiteral("object.serial");
inline const QString linkGroup = QStringLiteral("node.link-group");
inline const QString dontReconnect = QStringLiteral("node.dont-reconnect");
inline const QString portDirection = QStringLiteral("port.direction");
inline const QString portMonitor = QStringLiteral("port.monitor");
inline const QString audioChannel = QStringLiteral("audio.channel");
inline const QString linkOutputNode = QStringLiteral("link.output.node");
inline const QString linkOutputPort = QStringLiteral("link.output.port");
inline const QString linkInputNode = QStringLiteral("link.input.node");
inline const QString linkInputPort = QStringLiteral("link.input.port");
inline const QString securityPID = QStringLiteral("pipewire.sec.pid");
inline const QString applicationID = QStringLiteral("application.id");
inline const QString applicationBinary = QStringLiteral("application.process.binary");
inline const QString applicationPID = QStringLiteral("application.process.id");
// Set on the nodes the engine makes, so that output lists and the engine itself can leave them out.
inline const QString zorvanePrivate = QStringLiteral("zorvane.private");
}  // namespace AudioKeys

}  // namespace zor
