#pragma once

// A small /proc of the test's own making, for the code that lists running applications.
//
//   test::ProcTree proc;
//   proc.add(42, "solaar", {"/usr/bin/python3", "/usr/bin/solaar"});
//   runningApplications(proc.root());

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zor::test {

class ProcTree {
 public:
  // <pid>/comm (with its newline), <pid>/cmdline (NUL after each argument; empty for none) and
  // <pid>/cgroup (by default a login session's, not an application's).
  void add(qint64 pid, const QString& command, const QStringList& arguments,
           const QByteArray& cgroup = "0::/user.slice/user-1000.slice/session-2.scope\n");
  void addFile(const QString& relativePath, const QByteArray& content);
  QString root() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

}  // namespace zor::test
