#pragma once

#include <QString>
#include <exception>
#include <string>

namespace zor {

// Base of every error the system throws. The message is looked up for the current
// locale each time it is read; what() keeps a UTF-8 copy for std::exception users.
class ZorError : public std::exception {
 public:
  virtual QString message() const = 0;
  const char* what() const noexcept override;

 private:
  mutable std::string what_;
};

// The one error that reports a cancelled caller.
class CancellationError final : public ZorError {
 public:
  QString message() const override;
  bool operator==(const CancellationError&) const { return true; }
};

// Work was handed to a thread that ended before the work could end there.
class ThreadEndedError final : public ZorError {
 public:
  QString message() const override;
};

}  // namespace zor
