#pragma once

#include <QString>
#include <variant>

namespace zor {

// What the system equalizer's engine is doing, as the store mirrors it and the pages show it. Never
// persisted. A plain value: crosses threads freely.
class SystemEqualizerStatus {
 public:
  // Not processing; the store's initial status.
  struct Off {
    bool operator==(const Off&) const = default;
  };
  struct Starting {
    bool operator==(const Starting&) const = default;
  };
  // Set up on that output; no audio seen yet.
  struct WaitingForAudio {
    QString output;
    bool operator==(const WaitingForAudio&) const = default;
  };
  // The system does not let the application capture system audio.
  struct NeedsPermission {
    QString output;
    bool operator==(const NeedsPermission&) const = default;
  };
  // Processing audio on that output at that rate (Hz, positive and finite).
  struct Running {
    QString output;
    double sampleRate = 0;
    bool operator==(const Running&) const = default;
  };
  // It cannot run in the present situation; the message says why.
  struct Blocked {
    QString message;
    bool operator==(const Blocked&) const = default;
  };
  // Starting or running failed; the message describes the error.
  struct Failed {
    QString message;
    bool operator==(const Failed&) const = default;
  };
  using Case = std::variant<Off, Starting, WaitingForAudio, NeedsPermission, Running, Blocked, Failed>;

  SystemEqualizerStatus() = default;  // off
  explicit SystemEqualizerStatus(Case c) : case_(std::move(c)) {}

  static SystemEqualizerStatus off() { return SystemEqualizerStatus(Off{}); }
  static SystemEqualizerStatus starting() { return SystemEqualizerStatus(Starting{}); }
  static SystemEqualizerStatus waitingForAudio(QString output) {
    return SystemEqualizerStatus(WaitingForAudio{std::move(output)});
  }
  static SystemEqualizerStatus needsPermission(QString output) {
    return SystemEqualizerStatus(NeedsPermission{std::move(output)});
  }
  static SystemEqualizerStatus running(QString output, double sampleRate) {
    return SystemEqualizerStatus(Running{std::move(output), sampleRate});
  }
  static SystemEqualizerStatus blocked(QString message) {
    return SystemEqualizerStatus(Blocked{std::move(message)});
  }
  static SystemEqualizerStatus failed(QString message) {
    return SystemEqualizerStatus(Failed{std::move(message)});
  }

  const Case& value() const { return case_; }
  template <typename C>
  const C* as() const {
    return std::get_if<C>(&case_);
  }

  // Starting, waiting for audio, needing permission or running.
  bool isActive() const;
  // The status line under the equalizer, looked up for the current locale on every call; the
  // messages of `blocked` and `failed` are shown as they are.
  QString displayText() const;

  bool operator==(const SystemEqualizerStatus&) const = default;

 private:
  Case case_;
};

}  // namespace zor
