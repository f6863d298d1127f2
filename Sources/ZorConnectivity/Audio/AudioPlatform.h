#pragma once

// The sound server as the audio output source and the microphone mute use it: the whole set of
// outputs (sinks) with the default one, watched for changes, and the default input (source) with its
// mute switch. One platform object serves the whole process; the Linux one is
// pulse::PulseAudioPlatform (libpulse, which also speaks to PipeWire through pipewire-pulse), tests
// use test::FakeAudioPlatform.
//
// A platform without a sound server fails soft: it reports no outputs and no input.

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "ZorCore/Support/Task.h"

namespace zor {

// What an output's port leads to, as far as the outputs list cares.
enum class AudioPortType { unknown, headphones, hdmi, other };

struct AudioPort {
  QString name;
  AudioPortType type = AudioPortType::unknown;

  bool operator==(const AudioPort&) const = default;
};

// One output as the sound server reports it. Texts the server does not give are empty.
struct AudioSinkRecord {
  // The server's unique name of the output; stays the same while it exists.
  QString name;
  // The human-readable name; absent when the server gives none.
  std::optional<QString> description{};
  // The server's driver (module) of the output.
  QString driver{};
  // Backed by a card (a device of the machine), not made up by the server (null, filter or network
  // outputs).
  bool hasCard = false;
  // The output's property list, text values only ("device.bus", "device.vendor.name", …).
  std::map<QString, QString> properties{};
  std::optional<AudioPort> activePort{};

  bool operator==(const AudioSinkRecord&) const = default;
};

// Every output at one moment, and the name of the default one (absent when there is none).
struct AudioSinkSnapshot {
  std::vector<AudioSinkRecord> sinks;
  std::optional<QString> defaultSink;

  bool operator==(const AudioSinkSnapshot&) const = default;
};

// One input as the sound server reports it.
struct AudioSourceRecord {
  QString name;
  std::optional<QString> description{};
  // The input records what an output plays, it is no microphone.
  bool isMonitor = false;
  // The input has a mute switch that can be set.
  bool canMute = true;

  bool operator==(const AudioSourceRecord&) const = default;
};

// An ongoing watch; destroying it ends the reports. Once the destructor has returned, the handler is
// not running and is never called again.
class AudioWatch {
 public:
  virtual ~AudioWatch() = default;
};

class AudioPlatform {
 public:
  using SinkHandler = std::function<void(const AudioSinkSnapshot&)>;

  virtual ~AudioPlatform() = default;

  // Reports the whole current snapshot soon after the call, and again after every change of an
  // output, of its active port or of the default output, until the watch is destroyed. Calls come
  // one at a time on the platform's own thread; a snapshot may repeat the previous one. While no
  // sound server answers, the snapshot is empty. Never fails.
  virtual std::unique_ptr<AudioWatch> watchSinks(SinkHandler changed) = 0;

  // The default input as the server reports it now (monitors included); none when there is no
  // default input or no server answers. Throws only CancellationError, when token is stopped.
  virtual Task<std::optional<AudioSourceRecord>> defaultSource(std::stop_token token) = 0;
  // The input's mute switch (true: muted); none when it cannot be read. Throws only
  // CancellationError.
  virtual Task<std::optional<bool>> sourceMute(QString source, std::stop_token token) = 0;
  // Sets the input's mute switch; false when the server refused it or could not be reached. Throws
  // only CancellationError.
  virtual Task<bool> setSourceMute(QString source, bool muted, std::stop_token token) = 0;
};

}  // namespace zor
