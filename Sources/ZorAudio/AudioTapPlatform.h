#pragma once

#include <QString>
#include <QUuid>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ZorAudio/AudioBufferList.h"
#include "ZorAudio/AudioRegistry.h"

namespace zor {

// What the equalizer engine and the level meter need of the sound server: a look at its registry,
// and taps that copy the playback of chosen processes into an IO procedure of ours whose output
// plays on an output device. One implementation per sound server (PipeWire/), a fake in the tests.

// Whether the apps' own playback keeps playing beside the tap (unmuted) or only reaches the output
// through the tap's IO procedure (mutedWhenTapped).
enum class TapMuteBehavior { unmuted, mutedWhenTapped };

struct TapDescription {
  enum class Kind {
    globalExcluding,  // the playback of every process but `processes`, mixed to stereo
    mixdownOf,        // the playback of `processes` only, mixed to stereo
  };
  Kind kind = Kind::globalExcluding;
  std::vector<std::uint32_t> processes;  // process objects (CA::processObject)
  QUuid uuid;
  QString name;
  bool isPrivate = true;
  TapMuteBehavior muteBehavior = TapMuteBehavior::unmuted;
};

// Called once per IO cycle on the sound server's real-time thread with the cycle's input list (the
// tap's buffers are its last `tapBuffers`), its output list and `tapBuffers`. It must not allocate,
// lock, log or call into the sound server.
struct RenderFunction {
  void (*call)(void* context, AudioBufferList input, AudioBufferList output,
               std::int64_t tapBuffers) noexcept = nullptr;
  void* context = nullptr;
};

// The tap, the device that joins it to the output, and the IO procedure of one run. Made by
// AudioTapPlatform::createPipeline; the IO procedure runs from start() until destroy(). Used from one
// thread at a time (the engine's control thread).
class AudioTapPipeline {
 public:
  // Implementations destroy() here too.
  virtual ~AudioTapPipeline() = default;

  // The output device's name, or "Output".
  virtual QString outputName() const = 0;
  // The nominal sample rate of the IO cycles in Hz.
  virtual double sampleRate() const = 0;
  // How many buffers the tap occupies at the end of each cycle's input list.
  virtual std::int64_t tapBuffers() const = 0;
  // One line on the tap's format and the device's input, for the log and the diagnostics.
  virtual QString formatDescription() const = 0;

  // Starts the IO procedure: 0, or the sound server's failure status.
  virtual std::int32_t start() = 0;
  // Throws AudioEngineError (coreAudio "Set tap mute behaviour") when the change is refused.
  virtual void setMuteBehavior(TapMuteBehavior behavior) = 0;
  // Stops the IO procedure and releases everything, in reverse order of creation; the apps' playback
  // goes where it went before. Safe to call again.
  virtual void destroy() = 0;
};

class AudioTapPlatform {
 public:
  virtual ~AudioTapPlatform() = default;

  // A copy of the registry as it is now.
  virtual AudioRegistry registry() = 0;
  // This process's id as the sound server sees it (it may differ from getpid() in a container).
  virtual std::int32_t processIdentifier() = 0;

  // Creates the tap of `description`, the device that plays it on `outputDevice` and the IO
  // procedure calling `render`, without starting it. Throws AudioEngineError; a failed creation
  // leaves nothing behind. `failed` is called at most once, on any thread, when the pipeline's own
  // objects break down later (destroyed by someone else, or in error) with the server's status.
  virtual std::unique_ptr<AudioTapPipeline> createPipeline(
      const TapDescription& description, std::uint32_t outputDevice, const QString& aggregateName,
      RenderFunction render, std::function<void(std::int32_t status)> failed) = 0;

  // Calls `changed` (on any thread) whenever the default output changes. Returns 0 and sets `id`,
  // or the failure status, in which case nothing is registered.
  using ListenerID = std::uint64_t;
  virtual std::int32_t addDefaultOutputListener(std::function<void()> changed, ListenerID& id) = 0;
  virtual void removeDefaultOutputListener(ListenerID id) = 0;
};

}  // namespace zor
