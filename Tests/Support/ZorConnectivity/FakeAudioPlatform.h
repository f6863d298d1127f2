#pragma once

// A sound server for tests of the audio output source and the microphone mute.
//
//   auto platform = std::make_shared<test::FakeAudioPlatform>();
//   platform->publish({.sinks = {...}, .defaultSink = "speakers"});   // to every watch, at once
//   platform->inputs["mic"] = {.record = {.name = "mic", .description = "Mic"}, .muted = false};
//   platform->defaultInput = "mic";
//   co_await MicrophoneMute::toggle(platform, token);
//   platform->calls;   // "defaultSource", "sourceMute mic", "setSourceMute mic 1", in order
//
// Everything runs on the test's thread: a watch gets the current snapshot when it starts (once one
// was published) and every later one inside publish(); the input calls answer at once.

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

#include "ZorConnectivity/Audio/AudioPlatform.h"

namespace zor::test {

class FakeAudioPlatform final : public AudioPlatform {
 public:
  struct Input {
    AudioSourceRecord record;
    // The switch; none: it reads as unreadable.
    std::optional<bool> muted = false;
    // This many reads of the switch fail before reads work.
    int failingReads = 0;
    // Setting the switch is refused.
    bool writeFails = false;
    // Setting the switch is accepted and changes nothing.
    bool ignoresWrites = false;
  };

  // ---- Outputs
  void publish(AudioSinkSnapshot snapshot);
  int watchCount() const;

  // ---- Inputs
  std::map<QString, Input> inputs;
  std::optional<QString> defaultInput;
  QStringList calls;

  std::unique_ptr<AudioWatch> watchSinks(SinkHandler changed) override;
  Task<std::optional<AudioSourceRecord>> defaultSource(std::stop_token token) override;
  Task<std::optional<bool>> sourceMute(QString source, std::stop_token token) override;
  Task<bool> setSourceMute(QString source, bool muted, std::stop_token token) override;

 private:
  class Watch;
  std::shared_ptr<std::map<int, SinkHandler>> watchers_ = std::make_shared<std::map<int, SinkHandler>>();
  int nextWatcher_ = 1;
  std::optional<AudioSinkSnapshot> current_;
};

}  // namespace zor::test
