/*
 * Starts a program detached from this process, with its standard input on the null device so it
 * never reads ours, and turns QProcess's result into an optional error text.
 */
#include "Zorvane/ProcessLauncher.h"

#include <QProcess>

namespace zor {

std::optional<QString> SystemProcessLauncher::startDetached(const QString& program,
                                                            const QStringList& arguments) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  if (environment_) process.setProcessEnvironment(*environment_);
  process.setStandardInputFile(QProcess::nullDevice());
  if (process.startDetached()) return std::nullopt;
  return process.errorString();
}

}  // namespace zor
