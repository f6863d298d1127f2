#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "ZorAudio/AudioEngineError.h"
#include "ZorAudio/AudioTapPlatform.h"

namespace zor::test {

// A sound server that tests drive: its registry is a value the test edits, every pipeline it makes
// records what the engine does with it, and IO cycles run when the test says.
class FakeAudioTapPlatform final : public AudioTapPlatform {
 public:
  // What one created pipeline went through; outlives the pipeline.
  struct PipelineRecord {
    TapDescription description;
    std::uint32_t outputDevice = 0;
    QString aggregateName;
    RenderFunction render;
    std::function<void(std::int32_t)> failed;
    bool started = false;
    bool destroyed = false;
    TapMuteBehavior muteBehavior = TapMuteBehavior::unmuted;
  };

  // Our own process (4242) as client 40, WirePlumber as client 30, and one output made by the
  // server: node 50, "speakers", described "Speakers", the default.
  FakeAudioTapPlatform();

  AudioRegistry registry() override;
  std::int32_t processIdentifier() override { return processID; }
  std::unique_ptr<AudioTapPipeline> createPipeline(const TapDescription& description,
                                                   std::uint32_t outputDevice, const QString& aggregateName,
                                                   RenderFunction render,
                                                   std::function<void(std::int32_t)> failed) override;
  std::int32_t addDefaultOutputListener(std::function<void()> changed, ListenerID& id) override;
  void removeDefaultOutputListener(ListenerID id) override;

  // Adds an output node; `owner` is the client that made it (0: the server).
  void addOutput(std::uint32_t node, const QString& nodeName, const QString& description,
                 std::uint32_t owner = 0, bool linkGroup = false);
  void addClient(std::uint32_t client, std::int32_t pid, const QString& binary,
                 const QString& applicationID = {});
  // Makes another output the default and tells the listeners, as the session manager does.
  void changeDefaultOutput(std::optional<QString> nodeName);

  // Runs one IO cycle of the newest pipeline: `frames` stereo planar frames of `left`/`right`
  // (repeated), into two planar output buffers that the result holds.
  struct Cycle {
    std::vector<float> left, right;
  };
  Cycle runCycle(float left, float right, std::int64_t frames = 256);

  AudioRegistry state;
  std::int32_t processID = 4242;
  // Failures the next calls meet.
  std::optional<AudioEngineError> createError;
  std::int32_t startResult = 0;
  std::int32_t listenerResult = 0;
  std::optional<AudioEngineError> muteError;
  double sampleRate = 48000;

  std::vector<std::shared_ptr<PipelineRecord>> pipelines;
  // Every call in order: "create", "start", "mute", "destroy", "listen", "unlisten".
  QStringList calls;
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

 private:
  std::map<ListenerID, std::function<void()>> listeners_;
  ListenerID nextListener_ = 1;
};

}  // namespace zor::test
