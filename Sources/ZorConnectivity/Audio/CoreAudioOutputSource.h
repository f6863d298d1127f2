#pragma once

// The system's audio output source: follows the sound server's outputs and delivers the complete
// current list of them, default output first and then by name, once after start() and again after
// every change of an output, of its active port or of the default output.
//
//   auto source = std::make_unique<CoreAudioOutputSource>(platform);
//   store.start(*source);   // AudioOutputStore consumes source->start() on the main thread
//
// The lists are made on the platform's thread and handed over through the stream, which keeps only
// the newest one; a list equal to the one delivered before is not delivered again. The equalizer's
// own output (a sink marked "zorvane.private") is never listed.
//
// start(), stop() and destruction happen on one thread, the owner's (the main thread).

#include <memory>
#include <optional>
#include <stop_token>

#include "ZorConnectivity/Audio/AudioPlatform.h"
#include "ZorCore/Model/AudioOutputSource.h"

namespace zor {

class CoreAudioOutputSource final : public AudioOutputSource {
 public:
  explicit CoreAudioOutputSource(std::shared_ptr<AudioPlatform> platform);
  // Ends the watch and finishes the stream.
  ~CoreAudioOutputSource() override;
  CoreAudioOutputSource(const CoreAudioOutputSource&) = delete;
  CoreAudioOutputSource& operator=(const CoreAudioOutputSource&) = delete;

  // A new stream whose first list follows without waiting for a change. A second start() ends the
  // first stream and starts over.
  std::shared_ptr<AsyncChannel<AudioOutputList>> start() override;
  // Ends the watch (no list is made afterwards) and finishes the stream; returns when both are done.
  Task<void> stop(std::stop_token token) override;

  // The outputs of one snapshot, filtered, mapped and ordered as the stream delivers them.
  static AudioOutputList outputs(const AudioSinkSnapshot& snapshot);
  // One output's record; none for an output that is not listed.
  static std::optional<AudioOutputDevice> output(const AudioSinkRecord& sink, bool isDefault);
  static AudioTransportKind transport(const AudioSinkRecord& sink);

  struct State;

 private:
  std::shared_ptr<AudioPlatform> platform_;
  std::shared_ptr<State> state_;
  std::unique_ptr<AudioWatch> watch_;
};

}  // namespace zor
