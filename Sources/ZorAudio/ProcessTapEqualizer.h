#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ZorAudio/AudioBufferList.h"
#include "ZorAudio/AudioTapPlatform.h"
#include "ZorAudio/BiquadEqualizer.h"
#include "ZorAudio/LevelAccumulator.h"
#include "ZorCore/Audio/SystemEqualizerEngine.h"
#include "ZorCore/Support/Clock.h"
#include "ZorCore/Support/TaskHandle.h"

namespace zor {

class WorkerThread;

// The system's equalizer engine: a tap takes the playback of every application but ours, the IO
// procedure filters it through the 31-band bank and plays it on the output the user had. The apps'
// own playback keeps going until processed audio really flows; only then does the tap take it over.
//
// Control work (start, stop, following the default output, the start-up monitor) runs on one serial
// control thread, "app.zorvane.system-eq"; the IO procedure runs the render path on the sound
// server's real-time thread. The two share only the bank's try-lock hand-over, the meter's try-lock,
// two atomic flags and three atomic counters.
class ProcessTapEqualizer final : public SystemEqualizerEngine,
                                  public std::enable_shared_from_this<ProcessTapEqualizer> {
  struct Private {};

 public:
  static constexpr std::int64_t scratchFrames = 16384;
  static constexpr float signalThreshold = 1e-6f;
  static constexpr int layoutSlots = 32;
  static constexpr int layoutBuffers = 7;
  // System-wide equalizers of other vendors whose processes are left out of the tap, so the two
  // never filter each other's output.
  static const std::vector<QString>& otherEqualizerApplications();

  // `clock` drives the start-up monitor and must outlive the engine. Control work runs on a thread
  // of the engine's own, or on `controlContext`'s thread when one is given (tests pass the main
  // thread's object to run it on virtual time).
  static std::shared_ptr<ProcessTapEqualizer> create(std::shared_ptr<AudioTapPlatform> platform, Clock& clock,
                                                     QObject* controlContext = nullptr);
  ProcessTapEqualizer(Private, std::shared_ptr<AudioTapPlatform> platform, Clock& clock,
                      QObject* controlContext);
  // Stops the IO procedure before the buffers it uses go, and ends the status stream.
  ~ProcessTapEqualizer() override;
  ProcessTapEqualizer(const ProcessTapEqualizer&) = delete;
  ProcessTapEqualizer& operator=(const ProcessTapEqualizer&) = delete;

  std::shared_ptr<AsyncChannel<SystemEqualizerStatus>> statusUpdates() const override { return statuses_; }
  Task<void> start(std::vector<double> gains, double preampDB, std::stop_token token) override;
  void update(const std::vector<double>& gains, double preampDB) override;
  Task<void> stop(std::stop_token token) override;

  // The mean power of the processed left channel since the previous call, in dB of full scale;
  // nothing when nothing was processed.
  std::optional<double> takeOutputLevelDB();
  // One line on the IO cycles, the first cycle's buffers and the tap. Not on the control thread's
  // own work (it waits for that thread).
  QString diagnostics();

  std::uint64_t framesProcessed() const { return framesProcessed_.load(std::memory_order_relaxed); }
  std::uint64_t framesCaptured() const { return framesCaptured_.load(std::memory_order_relaxed); }
  std::uint64_t ioCycles() const { return ioCycles_.load(std::memory_order_relaxed); }

  // The render path, IO thread only: one call of render per IO cycle.
  void render(AudioBufferList input, AudioBufferList output, std::int64_t tapIndex) noexcept;
  void captureLayout(AudioBufferList input, AudioBufferList output) noexcept;
  std::int64_t readTap(AudioBufferList input, std::int64_t tapIndex) noexcept;
  static void write(const float* left, const float* right, std::int64_t frames,
                    AudioBufferList output) noexcept;
  static void zero(AudioBufferList output) noexcept;

 private:
  friend struct ProcessTapEqualizerTestAccess;

  static void renderEntry(void* context, AudioBufferList input, AudioBufferList output,
                          std::int64_t tapBuffers) noexcept;
  static Task<void> monitorLoop(std::weak_ptr<ProcessTapEqualizer> engine, Clock* clock,
                                std::uint64_t generation, std::stop_token token);

  // On the control thread.
  void startOnControl();
  void stopOnControl();
  void publish(const SystemEqualizerStatus& status);
  void installOutputListener();
  void removeOutputListener();
  void teardown();
  void rebuild();
  void startMonitor();
  void monitorTick();
  void pipelineFailed(std::uint64_t generation, std::int32_t status);
  // Runs fn on the control thread later, while the engine still exists.
  void post(std::function<void(ProcessTapEqualizer&)> fn);

  const std::shared_ptr<AudioTapPlatform> platform_;
  Clock& clock_;
  std::shared_ptr<AsyncChannel<SystemEqualizerStatus>> statuses_;
  BiquadEqualizer dsp_;
  std::shared_ptr<WorkerThread> worker_;  // when the engine runs its own control thread
  QObject* control_;

  // Control thread only.
  std::unique_ptr<AudioTapPipeline> pipeline_;
  bool wanted_ = false;
  bool mutingOriginal_ = false;
  Duration startedAt_{Duration::min()};
  TaskHandle monitor_;
  std::optional<AudioTapPlatform::ListenerID> outputListener_;
  SystemEqualizerStatus lastStatus_;
  std::uint64_t generation_ = 0;  // of the current pipeline; late reports of older ones are ignored

  // Shared with the IO thread.
  std::atomic<bool> signalSeen_{false};
  std::atomic<bool> outputEnabled_{false};
  std::atomic<std::uint64_t> framesProcessed_{0};
  std::atomic<std::uint64_t> framesCaptured_{0};
  std::atomic<std::uint64_t> ioCycles_{0};
  std::atomic<bool> layoutCaptured_{false};
  std::int64_t layoutScratch_[layoutSlots] = {};
  LevelAccumulator outputMeter_;  // the processed left channel
  // Allocated once, zeroed: a cycle never reads a sample it did not write or clear.
  std::unique_ptr<float[]> scratchLeft_;
  std::unique_ptr<float[]> scratchRight_;
};

}  // namespace zor
