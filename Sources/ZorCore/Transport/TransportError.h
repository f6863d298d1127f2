/*
 * Carries one transport failure as a value: a variant says which kind it is and holds the details
 * of that kind. Callers build it through the static factories, and handlers either ask for one
 * kind with as<>() or show message(). Adding a kind means extending the variant, the factories and
 * the chain of tests in message() together.
 */
#pragma once

#include <QString>
#include <QUuid>
#include <cstdint>
#include <variant>

#include "ZorCore/Support/ZorError.h"
#include "ZorCore/Transport/ConnectionRequirement.h"
#include "ZorCore/Transport/HIDInputReport.h"

namespace zor {

// The error of the transport layer; its message is what the user sees beside the device.
// Status codes are what the platform layer reports (on Linux a negative errno, for example).
class TransportError final : public ZorError {
 public:
  struct NotPermitted {
    ConnectionRequirement requirement;
    bool operator==(const NotPermitted&) const = default;
  };
  struct InterfaceNotFound {
    HIDInterfaceSelector selector;
    bool operator==(const InterfaceNotFound&) const = default;
  };
  // The code is signed and kept as received; message() prints it as eight hexadecimal digits.
  struct OpenFailed {
    std::int32_t code;
    bool operator==(const OpenFailed&) const = default;
  };
  struct WriteFailed {
    std::int32_t code;
    bool operator==(const WriteFailed&) const = default;
  };
  struct ServiceNotFound {
    QUuid uuid;
    bool operator==(const ServiceNotFound&) const = default;
  };
  // message() returns this text unchanged and untranslated, so whoever raises the error supplies
  // it in the form the user should read.
  struct Unsupported {
    QString message;
    bool operator==(const Unsupported&) const = default;
  };
  struct DeviceNotFound {
    bool operator==(const DeviceNotFound&) const = default;
  };
  struct ChannelClosed {
    bool operator==(const ChannelClosed&) const = default;
  };
  struct ChannelBusy {
    bool operator==(const ChannelBusy&) const = default;
  };
  using Case = std::variant<NotPermitted, InterfaceNotFound, OpenFailed, WriteFailed, ServiceNotFound,
                            Unsupported, DeviceNotFound, ChannelClosed, ChannelBusy>;

  explicit TransportError(Case c) : case_(std::move(c)) {}

  static TransportError notPermitted(ConnectionRequirement r) { return TransportError(NotPermitted{r}); }
  static TransportError interfaceNotFound(HIDInterfaceSelector s) {
    return TransportError(InterfaceNotFound{s});
  }
  static TransportError openFailed(std::int32_t code) { return TransportError(OpenFailed{code}); }
  static TransportError writeFailed(std::int32_t code) { return TransportError(WriteFailed{code}); }
  static TransportError serviceNotFound(QUuid uuid) { return TransportError(ServiceNotFound{uuid}); }
  static TransportError unsupported(QString message) {
    return TransportError(Unsupported{std::move(message)});
  }
  static TransportError deviceNotFound() { return TransportError(DeviceNotFound{}); }
  static TransportError channelClosed() { return TransportError(ChannelClosed{}); }
  static TransportError channelBusy() { return TransportError(ChannelBusy{}); }

  const Case& value() const { return case_; }
  // Gives a pointer into this error, or null when it holds another kind. The pointer is valid only
  // while the error lives and is not assigned to. Asking for a type outside Case does not compile.
  template <typename C>
  const C* as() const {
    return std::get_if<C>(&case_);
  }

  QString message() const override;
  QString errorDescription() const { return message(); }

  // Equal means the same kind with the same details: openFailed(5) equals openFailed(5), but
  // neither openFailed(6) nor writeFailed(5).
  bool operator==(const TransportError& other) const { return case_ == other.case_; }

 private:
  // There is no setter, so the kind and its details change only when the whole error is assigned.
  Case case_;
};

}  // namespace zor
