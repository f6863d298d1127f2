#pragma once

// One of the services of Tests/Services started for a single test, in a folder of its own under
// /tmp (socket paths must stay short), and stopped when the test ends. A test that kills the
// service's daemons uses this rather than the run's shared fixture, which later tests still need.
// Tests using it are named PeerLoss* (ctest runs them one at a time and tells them where the
// scripts are, in ZOR_SERVICES).
//
//   auto sound = test::PrivateService::start("start-sound-session", "stop-sound-session");
//   ASSERT_TRUE(sound);
//   sound->kill("pipewire");                  // by the process id the script recorded

#include <sys/types.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <set>

namespace zor::test {

class PrivateService {
 public:
  // Runs `startScript [START-ARGS...] DIR`; fails the test and returns null when it does not
  // succeed. The destructor runs `stopScript [STOP-ARGS...] DIR`.
  static std::unique_ptr<PrivateService> start(const QString& startScript, const QString& stopScript,
                                               const QStringList& startArguments = {},
                                               const QStringList& stopArguments = {});
  ~PrivateService();
  PrivateService(const PrivateService&) = delete;
  PrivateService& operator=(const PrivateService&) = delete;

  const QString& dir() const { return dir_; }
  QString file(const QString& name) const { return dir_ + "/" + name; }
  // The process id recorded for `name`: the first "NAME PID" line of DIR/pids, else DIR/NAME.pid,
  // else (for an empty name) DIR/pid.
  std::optional<pid_t> pid(const QString& name) const;
  // SIGKILL to that process; returns once it is gone (at most two seconds).
  bool kill(const QString& name) const;
  // Runs the start script again in the same folder.
  bool restart();

 private:
  PrivateService(QString dir, QString startScript, QString stopScript, QStringList startArguments,
                 QStringList stopArguments)
      : dir_(std::move(dir)),
        startScript_(std::move(startScript)),
        stopScript_(std::move(stopScript)),
        startArguments_(std::move(startArguments)),
        stopArguments_(std::move(stopArguments)) {}
  bool run(const QString& script, const QStringList& arguments) const;

  QString dir_;
  QString startScript_;
  QString stopScript_;
  QStringList startArguments_;
  QStringList stopArguments_;
};

// The file descriptors this process holds open (the entries of /proc/self/fd).
std::set<int> openFileDescriptors();

}  // namespace zor::test
