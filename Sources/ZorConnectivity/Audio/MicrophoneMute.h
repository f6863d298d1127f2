#pragma once

// Flips the mute switch of the default input (the microphone) and says what happened, naming the
// device. It backs the application's own action toggleMicrophone:
//
//   const auto result = co_await MicrophoneMute::toggle(platform, token);
//   if (const auto* muted = std::get_if<MicrophoneMute::Muted>(&result.value)) ...
//
// "muted" and "unmuted" are only reported once the input has reported the new state back. The sound
// server is another process: the toggle waits for it without blocking the calling thread, and ends
// there.

#include <QString>
#include <memory>
#include <optional>
#include <stop_token>
#include <variant>

#include "ZorConnectivity/Audio/AudioPlatform.h"
#include "ZorCore/Support/Task.h"

namespace zor {

class MicrophoneMute {
 public:
  MicrophoneMute() = delete;

  struct Muted {
    QString device;
    bool operator==(const Muted&) const = default;
  };
  struct Unmuted {
    QString device;
    bool operator==(const Unmuted&) const = default;
  };
  // The input has no mute switch that could be set, or the change did not take.
  struct NotSupported {
    QString device;
    bool operator==(const NotSupported&) const = default;
  };
  // There is no default input (a monitor of an output does not count).
  struct NoInput {
    bool operator==(const NoInput&) const = default;
  };

  struct Result {
    std::variant<Muted, Unmuted, NotSupported, NoInput> value;

    static Result muted(QString device) { return {Muted{std::move(device)}}; }
    static Result unmuted(QString device) { return {Unmuted{std::move(device)}}; }
    static Result notSupported(QString device) { return {NotSupported{std::move(device)}}; }
    static Result noInput() { return {NoInput{}}; }

    bool operator==(const Result&) const = default;
  };

  // Reads the default input, mutes it when its switch reads unmuted or cannot be read and unmutes it
  // otherwise, then reads the switch back. Every answer of the platform leads to one of the four
  // results; it throws only CancellationError, when token is stopped (the switch may have been set
  // by then).
  static Task<Result> toggle(std::shared_ptr<AudioPlatform> platform, std::stop_token token);

  // The input's name as the server gives it (an empty one unchanged); none when it gives none.
  static std::optional<QString> deviceName(const AudioSourceRecord& source);
};

}  // namespace zor
