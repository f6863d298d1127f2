#pragma once

#include <QString>
#include <cstdint>
#include <variant>

#include "ZorCore/Support/ZorError.h"

namespace zor {

// The one error of the system equalizer's engine; its description is what the user reads in the
// equalizer's `failed` status.
class AudioEngineError final : public ZorError {
 public:
  // A call into the sound server failed with `status` (a negative errno value on PipeWire).
  struct CoreAudio {
    QString operation;
    std::int32_t status = 0;
    bool operator==(const CoreAudio&) const = default;
  };
  struct NoOutput {
    bool operator==(const NoOutput&) const = default;
  };
  struct OwnProcessUnknown {
    bool operator==(const OwnProcessUnknown&) const = default;
  };
  using Case = std::variant<CoreAudio, NoOutput, OwnProcessUnknown>;

  static AudioEngineError coreAudio(QString operation, std::int32_t status) {
    return AudioEngineError(CoreAudio{std::move(operation), status});
  }
  static AudioEngineError noOutput() { return AudioEngineError(NoOutput{}); }
  static AudioEngineError ownProcessUnknown() { return AudioEngineError(OwnProcessUnknown{}); }

  const Case& value() const { return case_; }
  template <typename C>
  const C* as() const {
    return std::get_if<C>(&case_);
  }

  // The user-visible text, looked up for the current locale.
  QString errorDescription() const;
  QString message() const override { return errorDescription(); }
  // The case and its values, for log lines: coreAudio(operation: "AudioDeviceStart", status: -2).
  QString textualForm() const;

  // A status read as four characters between single quotes when all four bytes (most significant
  // first) are printable, else "-".
  static QString fourCharacterCode(std::int32_t status);

  bool operator==(const AudioEngineError& other) const { return case_ == other.case_; }

 private:
  explicit AudioEngineError(Case c) : case_(std::move(c)) {}
  Case case_;
};

}  // namespace zor
