#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "ZorAudio/AudioBufferList.h"
#include "ZorAudio/AudioTapPlatform.h"
#include "ZorAudio/LevelAccumulator.h"

namespace zor {

// Measures the playback of one process through a tap of its own: the tap copies that process's
// audio, mixed to stereo, into an IO procedure that only sums its power and plays silence, so the
// process stays audible exactly as before and nothing else is measured.
//
// Driven from one thread at a time (its caller's); the IO procedure runs on the sound server's
// real-time thread and shares only the accumulator's try-lock with the caller.
class ProcessLevelMeter {
 public:
  explicit ProcessLevelMeter(std::shared_ptr<AudioTapPlatform> platform);
  // Stops the IO procedure before the accumulator it adds to goes.
  ~ProcessLevelMeter();
  ProcessLevelMeter(const ProcessLevelMeter&) = delete;
  ProcessLevelMeter& operator=(const ProcessLevelMeter&) = delete;

  // Starts metering the process `processID` on a new tap, which replaces the running one only once
  // it runs. Throws AudioEngineError: ownProcessUnknown when the sound server knows no such
  // process, noOutput without a default output, the pipeline's creation errors, and coreAudio
  // "AudioDeviceStart" when its IO procedure does not start. A failed start leaves the running tap
  // as it was.
  void start(std::int32_t processID);
  // The mean power of the process's audio, over all its channels, since the previous call, in dB of
  // full scale; nothing when nothing, or only silence, was measured.
  std::optional<double> takeLevelDB() { return accumulator_.takeLevelDB(); }
  // Releases the tap; metering ends. Safe to call again.
  void stop();

 private:
  static void renderEntry(void* context, AudioBufferList input, AudioBufferList output,
                          std::int64_t tapBuffers) noexcept;

  const std::shared_ptr<AudioTapPlatform> platform_;
  LevelAccumulator accumulator_;
  std::unique_ptr<AudioTapPipeline> pipeline_;  // declared last: it goes before the accumulator
};

}  // namespace zor
