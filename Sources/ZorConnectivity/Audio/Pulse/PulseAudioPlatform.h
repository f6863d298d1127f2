#pragma once

#include <QString>
#include <chrono>
#include <memory>

#include "ZorConnectivity/Audio/AudioPlatform.h"

namespace zor::pulse {

// The sound server over libpulse: PulseAudio itself, or PipeWire through pipewire-pulse.
//
// One connection with a threaded main loop of its own ("app.zorvane.pulse"): the watch's snapshots
// are read and handed out on that thread; every other call only queues its work there and is
// resumed on its own thread when the answer comes. The connection is made in the background; while
// it is being made the input calls answer "none"/false, and the watch reports once it stands. When
// the server goes, or cannot be reached, the watch reports an empty snapshot and the connection is
// tried again every retryDelay until the server answers.
class PulseAudioPlatform final : public AudioPlatform {
 public:
  struct Options {
    // The server's address; empty: the session's own (PULSE_SERVER, else the user's runtime folder).
    QString server;
    std::chrono::milliseconds retryDelay{2000};
  };

  static std::shared_ptr<PulseAudioPlatform> create(Options options);
  static std::shared_ptr<PulseAudioPlatform> create() { return create(Options{}); }
  // Ends the connection once no watch uses it any more; calls still waiting answer "none"/false.
  ~PulseAudioPlatform() override;
  PulseAudioPlatform(const PulseAudioPlatform&) = delete;
  PulseAudioPlatform& operator=(const PulseAudioPlatform&) = delete;

  std::unique_ptr<AudioWatch> watchSinks(SinkHandler changed) override;
  Task<std::optional<AudioSourceRecord>> defaultSource(std::stop_token token) override;
  Task<std::optional<bool>> sourceMute(QString source, std::stop_token token) override;
  Task<bool> setSourceMute(QString source, bool muted, std::stop_token token) override;

  struct Impl;

 private:
  explicit PulseAudioPlatform(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<Impl> impl_;
};

}  // namespace zor::pulse
