/*
 * Holds a device's connection status as a variant, so a permission requirement or an error message
 * exists only in the status it belongs to. Statuses are made through the named factories and read
 * through `as`, `isReady` or a visit of `value`. Equality and both hashes look at the alternative
 * and its data.
 */
#pragma once

#include <QHash>
#include <QString>
#include <cstddef>
#include <functional>
#include <variant>

#include "ZorCore/Transport/ConnectionRequirement.h"

namespace zor {

// The connection status of a managed device. A plain value: crosses threads freely.
class DriverStatus {
 public:
  // Even the empty alternatives need an equality operator, because comparing two variants compares
  // what they hold.
  struct NoDriver {
    bool operator==(const NoDriver&) const = default;
  };
  struct Idle {
    bool operator==(const Idle&) const = default;
  };
  struct WaitingForPermission {
    ConnectionRequirement requirement;
    bool operator==(const WaitingForPermission&) const = default;
  };
  struct Connecting {
    bool operator==(const Connecting&) const = default;
  };
  struct Ready {
    bool operator==(const Ready&) const = default;
  };
  struct Failed {
    // Part of equality, so two failures with different messages are different statuses. The
    // display name leaves it out.
    QString message;
    bool operator==(const Failed&) const = default;
  };
  using Case = std::variant<NoDriver, Idle, WaitingForPermission, Connecting, Ready, Failed>;

  // Relies on `NoDriver` being the first alternative, which a default-constructed variant holds.
  DriverStatus() = default;  // noDriver
  explicit DriverStatus(Case c) : case_(std::move(c)) {}

  static DriverStatus noDriver() { return DriverStatus(NoDriver{}); }
  static DriverStatus idle() { return DriverStatus(Idle{}); }
  static DriverStatus waitingForPermission(ConnectionRequirement requirement) {
    return DriverStatus(WaitingForPermission{requirement});
  }
  static DriverStatus connecting() { return DriverStatus(Connecting{}); }
  static DriverStatus ready() { return DriverStatus(Ready{}); }
  static DriverStatus failed(QString message) { return DriverStatus(Failed{std::move(message)}); }

  const Case& value() const { return case_; }
  // Null when another status is held. The pointer refers into this object and must not outlive it.
  template <typename C>
  const C* as() const {
    return std::get_if<C>(&case_);
  }
  bool isReady() const { return std::holds_alternative<Ready>(case_); }

  // Looked up for the current locale on every call.
  QString displayName() const;

  bool operator==(const DriverStatus&) const = default;

 private:
  Case case_;
};

size_t qHash(const DriverStatus& status, size_t seed = 0);

}  // namespace zor

template <>
struct std::hash<zor::DriverStatus> {
  size_t operator()(const zor::DriverStatus& status) const noexcept { return zor::qHash(status); }
};
