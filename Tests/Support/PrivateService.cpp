/*
 * Runs a service's start and stop scripts as child processes around a temporary folder that
 * belongs to one object. start() builds that object before it runs the script, so a failed start
 * still goes through the destructor, which runs the stop script and then deletes the folder.
 * Process ids are read back from the same folder: kill() finds its target through pid(), and
 * restart() reuses the folder and arguments of the first start.
 */
#include "Support/PrivateService.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <filesystem>

namespace zor::test {

namespace {

QString servicesDir() {
  return qEnvironmentVariable("ZOR_SERVICES");
}

QString newFolder() {
  // Short and unique: sockets live inside.
  char name[] = "/tmp/zpl-XXXXXX";
  // mkdtemp() replaces the X's in place, so name has to be a writable array, not a pointer to a
  // literal.
  if (!::mkdtemp(name)) return {};
  return QString::fromLocal8Bit(name);
}

}  // namespace

std::unique_ptr<PrivateService> PrivateService::start(const QString& startScript, const QString& stopScript,
                                                      const QStringList& startArguments,
                                                      const QStringList& stopArguments) {
  if (servicesDir().isEmpty()) {
    ADD_FAILURE() << "ZOR_SERVICES is not set: run this test through ctest";
    return nullptr;
  }
  const QString dir = newFolder();
  if (dir.isEmpty()) {
    ADD_FAILURE() << "cannot make a folder under /tmp";
    return nullptr;
  }
  std::unique_ptr<PrivateService> service(
      new PrivateService(dir, startScript, stopScript, startArguments, stopArguments));
  // Returning null destroys service, so the stop script also clears up after a start that got only
  // half way.
  if (!service->run(startScript, startArguments)) return nullptr;
  return service;
}

PrivateService::~PrivateService() {
  // The stop script is given the folder as an argument, so it has to run before the folder is
  // removed.
  run(stopScript_, stopArguments_);
  QDir(dir_).removeRecursively();
}

bool PrivateService::restart() {
  return run(startScript_, startArguments_);
}

bool PrivateService::run(const QString& script, const QStringList& arguments) const {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(servicesDir() + "/" + script, arguments + QStringList{dir_});
  // waitForFinished() is false after 30 s and also when the program could not be started. The exit
  // code means something only after a normal exit, so it is tested last.
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    ADD_FAILURE() << script.toStdString() << " failed: " << process.readAll().toStdString();
    return false;
  }
  return true;
}

std::optional<pid_t> PrivateService::pid(const QString& name) const {
  std::optional<pid_t> found;
  QFile pids(file("pids"));
  if (!name.isEmpty() && pids.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : pids.readAll().split('\n')) {
      // simplified() collapses runs of blanks, so "pipewire   412" gives two parts; lines with any
      // other number of parts are passed over.
      const auto parts = line.simplified().split(' ');
      if (parts.size() == 2 && parts[0] == name.toUtf8()) return pid_t(parts[1].toInt());
    }
  }
  QFile single(file(name.isEmpty() ? QStringLiteral("pid") : name + ".pid"));
  if (single.open(QIODevice::ReadOnly)) {
    bool ok = false;
    const int value = single.readAll().trimmed().toInt(&ok);
    if (ok && value > 0) found = pid_t(value);
  }
  return found;
}

bool PrivateService::kill(const QString& name) const {
  const auto process = pid(name);
  if (!process) {
    ADD_FAILURE() << "no process id recorded for " << name.toStdString();
    return false;
  }
  if (::kill(*process, SIGKILL) != 0) return false;
  // Gone once /proc no longer has it, or it is a zombie of the script's shell, reaped by init.
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 2000) {
    QFile stat(QString("/proc/%1/stat").arg(*process));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    // The command name stands in parentheses and may itself hold blanks or ')', so the state is
    // looked for after the last one: in "412 (a) b) Z 1" it is two characters further on.
    const auto close = text.lastIndexOf(')');
    if (close >= 0 && text.size() > close + 2 && text[close + 2] == 'Z') return true;
    QThread::msleep(2);
  }
  return false;
}

std::set<int> openFileDescriptors() {
  std::set<int> open;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    open.insert(std::stoi(entry.path().filename().string()));
  return open;
}

}  // namespace zor::test
