#pragma once

#include <chrono>
#include <memory>
#include <mutex>

#include "ZorAudio/AudioTapPlatform.h"

namespace zor::pipewire {

// The equalizer's taps on PipeWire, with WirePlumber (or another session manager) deciding where
// streams play.
//
// A pipeline is a filter node of ours whose output ports we link to the output's playback ports,
// and, for the equalizer, a null sink of ours. While unmuted, the playback streams that go to the
// output are also linked into the filter's tap ports: the apps keep playing, the filter sees a
// copy. Muting asks the session manager to move those streams to our null sink (the "target.object"
// of each stream in the "default" metadata, as a user's move would), and the filter then reads the
// null sink's monitor: the apps reach the output only through the filter, once each. Destroying the
// pipeline puts each stream's previous target back. Everything the pipeline makes belongs to our
// connection and does not outlive it: when this process or its nodes go, the session manager sends
// the streams back to the default output by itself.
//
// All PipeWire work runs on the connection's own thread ("app.zorvane.pipewire"); the filter's
// process callback runs on PipeWire's real-time data thread.
class PipeWireTapPlatform final : public AudioTapPlatform {
 public:
  // Connects to the sound server of this session. Throws AudioEngineError (coreAudio
  // "pw_context_connect") when none answers. When the server goes away, the registry reads empty
  // and every pipeline fails; once it is back, the next call connects again.
  static std::shared_ptr<PipeWireTapPlatform> connect();
  ~PipeWireTapPlatform() override;

  AudioRegistry registry() override;
  std::int32_t processIdentifier() override;
  std::unique_ptr<AudioTapPipeline> createPipeline(const TapDescription& description,
                                                   std::uint32_t outputDevice, const QString& aggregateName,
                                                   RenderFunction render,
                                                   std::function<void(std::int32_t)> failed) override;
  std::int32_t addDefaultOutputListener(std::function<void()> changed, ListenerID& id) override;
  void removeDefaultOutputListener(ListenerID id) override;

  struct Impl;

 private:
  explicit PipeWireTapPlatform(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
  static std::shared_ptr<Impl> open();
  // The connection, made again when the server went away and answers again (tried at most once
  // every reconnectInterval). Pipelines keep the connection they were made on.
  std::shared_ptr<Impl> current();

  std::mutex mutex_;  // guards impl_ and lastAttempt_
  std::shared_ptr<Impl> impl_;
  std::chrono::steady_clock::time_point lastAttempt_{};
};

}  // namespace zor::pipewire
