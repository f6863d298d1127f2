#pragma once

#include <QString>
#include <cstdint>
#include <variant>

#include "ZorCore/Support/ZorError.h"

namespace zor {

// The error of all device work; its message is what the user sees beside a control.
class DriverError final : public ZorError {
 public:
  struct IdentificationFailed {
    QString what;
    bool operator==(const IdentificationFailed&) const = default;
  };
  struct Timeout {
    QString operation;
    bool operator==(const Timeout&) const = default;
  };
  struct DeviceError {
    std::int64_t code;
    QString operation;
    bool operator==(const DeviceError&) const = default;
  };
  struct InvalidResponse {
    QString what;
    bool operator==(const InvalidResponse&) const = default;
  };
  struct ValueOutOfRange {
    QString what;
    bool operator==(const ValueOutOfRange&) const = default;
  };
  struct Unsupported {
    QString message;  // the complete English text
    // For a missing feature, its English name: the message is then composed when read, the name and
    // the frame each translated.
    QString feature = {};
    bool operator==(const Unsupported& other) const { return message == other.message; }
  };
  struct NotConnected {
    bool operator==(const NotConnected&) const = default;
  };
  using Case = std::variant<IdentificationFailed, Timeout, DeviceError, InvalidResponse, ValueOutOfRange,
                            Unsupported, NotConnected>;

  explicit DriverError(Case c) : case_(std::move(c)) {}

  static DriverError identificationFailed(QString what) {
    return DriverError(IdentificationFailed{std::move(what)});
  }
  static DriverError timeout(QString operation) { return DriverError(Timeout{std::move(operation)}); }
  static DriverError deviceError(std::int64_t code, QString operation) {
    return DriverError(DeviceError{code, std::move(operation)});
  }
  static DriverError invalidResponse(QString what) { return DriverError(InvalidResponse{std::move(what)}); }
  static DriverError valueOutOfRange(QString what) { return DriverError(ValueOutOfRange{std::move(what)}); }
  static DriverError unsupported(QString message) { return DriverError(Unsupported{std::move(message)}); }
  static DriverError notConnected() { return DriverError(NotConnected{}); }
  // "<feature> is not available on this device.", for a feature the device lacks; featureName is the
  // English name, also the key of its translation.
  static DriverError featureUnavailable(const QString& featureName);

  // Ready-made errors for a missing capability; the message is built when read.
  static DriverError noButtons();
  static DriverError noNoiseControl();
  static DriverError noSpeakToChat();
  static DriverError noEqualizer();
  static DriverError noDPI();

  const Case& value() const { return case_; }
  template <typename C>
  const C* as() const {
    return std::get_if<C>(&case_);
  }

  QString message() const override;
  QString errorDescription() const { return message(); }

  bool operator==(const DriverError& other) const { return case_ == other.case_; }

 private:
  Case case_;
};

}  // namespace zor
