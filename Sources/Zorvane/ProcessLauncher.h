#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace zor {

// Starts other programs without waiting for them (the desktop's settings, a new instance of the
// application). The arguments reach the program as its argument vector, never through a shell.
class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // The reason when the program could not be started; none when it runs.
  virtual std::optional<QString> startDetached(const QString& program, const QStringList& arguments) = 0;
};

class SystemProcessLauncher final : public ProcessLauncher {
 public:
  // The programs get `environment`, or this process's own without one.
  explicit SystemProcessLauncher(std::optional<QProcessEnvironment> environment = std::nullopt)
      : environment_(std::move(environment)) {}

  std::optional<QString> startDetached(const QString& program, const QStringList& arguments) override;

 private:
  std::optional<QProcessEnvironment> environment_;
};

}  // namespace zor
