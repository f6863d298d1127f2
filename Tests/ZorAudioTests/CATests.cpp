/*
 * Fills a small registry by hand with clients, nodes and ports and checks what the CA functions
 * read out of it: properties, child objects, processes, device owners, the default output and
 * kinds of transport. No sound server takes part. The tests start from their own result of
 * sample(), and where a case needs more they put in another object or set the default output's
 * name, so changes do not leak between tests. A separate test checks the texts that
 * AudioEngineError builds from a status.
 */
#include <gtest/gtest.h>

#include "ZorAudio/AudioEngineError.h"
#include "ZorAudio/CA.h"

namespace zor {
namespace {

// Objects refer to their parents through properties: a port's node.id holds the id of its node, a
// node's client.id that of the client that made it. Ids in the 30s are clients, in the 50s nodes,
// in the 60s ports.
AudioRegistry sample() {
  AudioRegistry r;
  r.put(30, AudioObjectType::client,
        {{"application.process.binary", "wireplumber"}, {"pipewire.sec.pid", "300"}});
  r.put(31, AudioObjectType::client,
        {{"application.id", "org.example.Mixer"},
         {"application.process.binary", "mixer"},
         {"pipewire.sec.pid", "310"}});
  r.put(32, AudioObjectType::client, {{"pipewire.sec.pid", "320"}});  // names itself nothing
  // Has the same binary as client 31 but no application.id, so a lookup by binary finds two
  // processes and a lookup by application.id finds one.
  r.put(33, AudioObjectType::client, {{"application.process.binary", "mixer"}, {"pipewire.sec.pid", "330"}});
  r.put(50, AudioObjectType::node,
        {{"node.name", "speakers"}, {"media.class", "Audio/Sink"}, {"client.id", "30"}});
  r.put(51, AudioObjectType::node,
        {{"node.name", "mixer-sink"}, {"media.class", "Audio/Sink"}, {"client.id", "31"}});
  r.put(52, AudioObjectType::node,
        {{"node.name", "anon"}, {"media.class", "Audio/Sink"}, {"client.id", "32"}});
  r.put(53, AudioObjectType::node,
        {{"node.name", "player"}, {"media.class", "Stream/Output/Audio"}, {"client.id", "31"}});
  r.put(54, AudioObjectType::node,
        {{"node.name", "ours"}, {"media.class", "Audio/Sink"}, {"zorvane.private", "true"}});
  r.put(55, AudioObjectType::node,
        {{"node.name", "loop"},
         {"media.class", "Audio/Sink"},
         {"node.link-group", "loopback-1"},
         {"node.nick", "Loop"}});
  r.put(60, AudioObjectType::port, {{"node.id", "50"}, {"port.direction", "in"}});
  r.put(61, AudioObjectType::port, {{"node.id", "50"}, {"port.direction", "out"}, {"port.monitor", "true"}});
  r.put(62, AudioObjectType::port, {{"node.id", "51"}, {"port.direction", "in"}});
  return r;
}

TEST(CA, ReadsPropertiesAndChildren) {
  const auto r = sample();
  EXPECT_EQ(CA::string(r, 50, "node.name"), "speakers");
  EXPECT_EQ(CA::string(r, 50, "node.nick"), std::nullopt);
  EXPECT_EQ(CA::string(r, 99, "node.name"), std::nullopt);
  // Port 61 belongs to the same node but its direction is "out", so the input scope drops it and
  // the global scope keeps it.
  EXPECT_EQ(CA::objectList(r, 50, AudioObjectType::port, CA::Scope::input), std::vector<std::uint32_t>{60});
  EXPECT_EQ(CA::objectList(r, 50, AudioObjectType::port, CA::Scope::global),
            (std::vector<std::uint32_t>{60, 61}));
  // For a client the children are matched by client.id. The stream 53 counts as well as the sink
  // 51, since the media class plays no part here.
  EXPECT_EQ(CA::objectList(r, 31, AudioObjectType::node, CA::Scope::global),
            (std::vector<std::uint32_t>{51, 53}));
  EXPECT_EQ(CA::objectList(r, 77, AudioObjectType::port, CA::Scope::output), std::vector<std::uint32_t>{});
  // Node 55 has both names and node.nick wins over node.name "loop"; node 52 has no nick and falls
  // back to node.name.
  EXPECT_EQ(CA::name(r, 55), "Loop");
  EXPECT_EQ(CA::name(r, 52), "anon");
}

TEST(CA, FindsProcessesByTheServersRecordOfTheirId) {
  auto r = sample();
  EXPECT_EQ(CA::processObject(r, 310), 31u);
  EXPECT_EQ(CA::processObject(r, 999), std::nullopt);
  // A client claiming a process id does not make it that process.
  r.put(34, AudioObjectType::client, {{"application.process.id", "999"}});
  EXPECT_EQ(CA::processObject(r, 999), std::nullopt);
  // The result holds process ids, not object ids: clients 31 and 33 give 310 and 330.
  EXPECT_EQ(CA::processesOf(r, "mixer"), (std::vector<std::int32_t>{310, 330}));
  EXPECT_EQ(CA::processesOf(r, "org.example.Mixer"), std::vector<std::int32_t>{310});
}

TEST(CA, OwnersAreTheClientsThatMadeTheDevices) {
  const auto owners = CA::pluginOwners(sample());
  // Streams are no devices; a client without a name contributes nothing; server-made nodes have no owner.
  EXPECT_EQ(owners, (std::map<std::uint32_t, QString>{{50, "wireplumber"}, {51, "org.example.Mixer"}}));
  EXPECT_TRUE(CA::isSystemService("wireplumber"));
  EXPECT_TRUE(CA::isSystemService("pipewire-pulse"));
  EXPECT_FALSE(CA::isSystemService("org.example.Mixer"));
}

TEST(CA, TheDefaultOutputIsNeverOneOfOurOwnNodes) {
  auto r = sample();
  EXPECT_EQ(CA::defaultOutputDevice(r), std::nullopt);
  r.defaultOutputName = "mixer-sink";
  EXPECT_EQ(CA::defaultOutputDevice(r), 51u);
  r.defaultOutputName = "player";  // a stream is no output
  EXPECT_EQ(CA::defaultOutputDevice(r), std::nullopt);
  // Node 54 has the media class of an output, so the class check that turns the stream away cannot
  // be what turns this one away.
  r.defaultOutputName = "ours";
  EXPECT_EQ(CA::defaultOutputDevice(r), std::nullopt);
  EXPECT_EQ(CA::transportType(r, 55), CA::Transport::aggregate);
  EXPECT_EQ(CA::transportType(r, 50), CA::Transport::device);
  EXPECT_EQ(CA::transportType(r, 60), std::nullopt);
}

TEST(AudioEngineError, TextsNameTheCallAndItsStatus) {
  // The status is read as four characters, highest byte first: 0x21 0x64 0x65 0x76 gives '!dev'.
  // The bytes 0x20 and 0x7E are the outermost ones accepted. A single byte beyond them, 0x1F in
  // front or 0x7F at the end, makes the whole code "-".
  struct Case {
    std::int32_t status;
    const char* code;
  } cases[] = {{0x21646576, "'!dev'"},
               {0x20207E7E, "'  ~~'"},
               {0x1F646576, "-"},
               {0x2164657F, "-"},
               {-1, "-"},
               {0, "-"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(AudioEngineError::fourCharacterCode(c.status), c.code);
  }
  EXPECT_EQ(AudioEngineError::coreAudio("AudioDeviceStart", -2).errorDescription(),
            "AudioDeviceStart failed (OSStatus -2 / -)");
  EXPECT_EQ(AudioEngineError::noOutput().errorDescription(), "No audio output device.");
  EXPECT_EQ(AudioEngineError::coreAudio("AudioDeviceStart", -2).textualForm(),
            "coreAudio(operation: \"AudioDeviceStart\", status: -2)");
}

}  // namespace
}  // namespace zor
