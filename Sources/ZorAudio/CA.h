#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "ZorAudio/AudioRegistry.h"

namespace zor {

// Helpers over a registry snapshot that the engine, its pipeline and the level meter share. Named
// after the audio system's object model they stand in for. Nothing here fails: a missing object or
// property gives an empty result.
namespace CA {

enum class Scope { global, input, output };
enum class Transport { device, aggregate };

// A text property; none when the object or the property is missing, or the text is empty.
std::optional<QString> string(const AudioRegistry& registry, std::uint32_t object, const QString& key);

// The objects of `type` that belong to `object`, in id order: for ports, those of that node whose
// direction is the scope's (any for `global`); for nodes, those made by that client.
std::vector<std::uint32_t> objectList(const AudioRegistry& registry, std::uint32_t object,
                                      AudioObjectType type, Scope scope);

// The client the sound server has seen connect from that process (its own record of the peer's
// process id, not what the client claims); the lowest id when there are several.
std::optional<std::uint32_t> processObject(const AudioRegistry& registry, std::int32_t processID);

// The process ids of the connected clients that name themselves `identifier` (application id or
// program name), in client order.
std::vector<std::int32_t> processesOf(const AudioRegistry& registry, const QString& identifier);

// Device-like nodes (sinks, sources, duplex nodes) mapped to the identifier of the client that made
// them: its application id, else its program name; a client with neither contributes nothing.
// Nodes the server made itself have no client and are not in the map.
std::map<std::uint32_t, QString> pluginOwners(const AudioRegistry& registry);

// Whether an owner identifier is one of the sound system's own services (server, session manager,
// PulseAudio server), whose outputs are the user's devices.
bool isSystemService(const QString& identifier);

// The default output node, when the metadata names one that exists and is not the engine's own.
std::optional<std::uint32_t> defaultOutputDevice(const AudioRegistry& registry);

// aggregate: a node that forwards its audio to other nodes (a loopback, filter chain or combined
// sink, which carries a link group); device otherwise; none when the node is unknown.
std::optional<Transport> transportType(const AudioRegistry& registry, std::uint32_t node);

// The name to show for a node: its description, else its nick, else its node name.
std::optional<QString> name(const AudioRegistry& registry, std::uint32_t node);

}  // namespace CA

}  // namespace zor
