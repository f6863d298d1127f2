/*
 * Writes invented process directories under a temporary root, so that code listing processes can
 * read them in place of the real ones.
 */
#include "Support/Zorvane/ProcTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zor::test {

void ProcTree::add(qint64 pid, const QString& command, const QStringList& arguments,
                   const QByteArray& cgroup) {
  QByteArray cmdline;
  for (const QString& argument : arguments) cmdline += argument.toUtf8() + '\0';
  const QString dir = QString::number(pid);
  addFile(dir + "/comm", command.toUtf8() + '\n');
  addFile(dir + "/cmdline", cmdline);
  addFile(dir + "/cgroup", cgroup);
}

void ProcTree::addFile(const QString& relativePath, const QByteArray& content) {
  const QString path = dir_.filePath(relativePath);
  // Creates the process directory on first use; opening for writing then replaces a file already
  // there.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(content);
}

}  // namespace zor::test
