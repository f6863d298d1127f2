/*
 * Walks the numeric directories of a proc tree and builds one entry per process from three small
 * files: the command line, the command name and the cgroup. The cgroup text is searched for a
 * systemd unit name, from which the application id is cut. A process without a readable command
 * line or command name is skipped, while a missing cgroup only leaves the id empty.
 */
#include "Zorvane/RunningApplications.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace zor {

namespace {

// The kernel keeps this many bytes of a command name.
constexpr qsizetype commandNameLimit = 15;

std::optional<QByteArray> readSmallFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.read(64 * 1024);
}

// Undoes systemd's unit-name escaping: "\xNN" is the byte NN.
QString unescapeUnitName(const QString& text) {
  // Bytes are gathered first and decoded together at the end, because one character may be escaped
  // as several bytes: "\xc3\xa9" becomes a single "é". An incomplete or non-hex escape is copied
  // as it stands.
  QByteArray bytes;
  const QByteArray utf8 = text.toUtf8();
  for (qsizetype i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\\' && i + 3 < utf8.size() && utf8[i + 1] == 'x') {
      bool ok = false;
      const int byte = utf8.mid(i + 2, 2).toInt(&ok, 16);
      if (ok) {
        bytes.append(static_cast<char>(byte));
        i += 3;
        continue;
      }
    }
    bytes.append(utf8[i]);
  }
  return QString::fromUtf8(bytes);
}

// For example, "app-gnome-org.gnome.Terminal-1234.scope" loses ".scope", "app-" and "-1234", then
// splits into "gnome" and "org.gnome.Terminal", and the last part is the id.
std::optional<QString> applicationIDFromUnit(QString unit) {
  bool scope = false;
  if (unit.endsWith(QLatin1String(".scope"))) {
    scope = true;
    unit.chop(6);
  } else if (unit.endsWith(QLatin1String(".service"))) {
    unit.chop(8);
  } else {
    return std::nullopt;
  }
  if (!unit.startsWith(QLatin1String("app-"))) return std::nullopt;
  unit.remove(0, 4);
  if (scope) {
    // A scope always ends in "-<random>".
    const qsizetype dash = unit.lastIndexOf(u'-');
    if (dash <= 0) return std::nullopt;
    unit.truncate(dash);
  } else if (const qsizetype at = unit.indexOf(u'@'); at >= 0) {
    unit.truncate(at);
  }
  // What is left is "[<launcher>-]<id>"; the id's own dashes are escaped, so a dash ends the launcher.
  const QStringList parts = unit.split(u'-');
  if (parts.size() > 2) return std::nullopt;
  const QString id = unescapeUnitName(parts.last());
  if (id.isEmpty()) return std::nullopt;
  return id;
}

}  // namespace

std::optional<QString> applicationIDFromCgroup(const QString& cgroup) {
  for (const QString& line : cgroup.split(u'\n', Qt::SkipEmptyParts)) {
    // "<hierarchy>:<controllers>:<path>"; the path may itself hold colons.
    const qsizetype first = line.indexOf(u':');
    const qsizetype second = first < 0 ? -1 : line.indexOf(u':', first + 1);
    if (second < 0) continue;
    const QStringList units = line.mid(second + 1).split(u'/', Qt::SkipEmptyParts);
    // Searched from the innermost unit outwards, so the application unit nearest the process wins
    // over the ones that contain it.
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
      if (auto id = applicationIDFromUnit(*unit)) return id;
    }
  }
  return std::nullopt;
}

std::vector<RunningApplication> runningApplications(const QString& procRoot) {
  std::vector<RunningApplication> apps;
  const QDir root(procRoot);
  for (const QString& entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool numeric = false;
    const qint64 pid = entry.toLongLong(&numeric);
    if (!numeric || pid <= 0) continue;
    const QString dir = root.filePath(entry);

    const auto cmdline = readSmallFile(dir + QStringLiteral("/cmdline"));
    if (!cmdline || cmdline->isEmpty()) continue;
    const auto comm = readSmallFile(dir + QStringLiteral("/comm"));
    if (!comm) continue;

    const QByteArray command = comm->endsWith('\n') ? comm->chopped(1) : *comm;
    const QByteArray program =
        QFileInfo(QString::fromUtf8(cmdline->left(cmdline->indexOf('\0')))).fileName().toUtf8();
    RunningApplication app;
    app.pid = pid;
    // Compared in bytes, since the kernel's limit counts bytes. "gnome-terminal-" has exactly 15
    // and begins "gnome-terminal-server", so the longer name is used; a shorter command name is
    // kept even if the program's file is called something else.
    const bool cutShort = command.size() == commandNameLimit && program.startsWith(command);
    app.name = QString::fromUtf8(cutShort ? program : command);
    if (const auto cgroup = readSmallFile(dir + QStringLiteral("/cgroup"))) {
      app.applicationID = applicationIDFromCgroup(QString::fromUtf8(*cgroup));
    }
    if (!app.name.isEmpty()) apps.push_back(std::move(app));
  }
  // The directory listing is ordered by name, which would put 10 before 9.
  std::sort(apps.begin(), apps.end(), [](const auto& a, const auto& b) { return a.pid < b.pid; });
  return apps;
}

}  // namespace zor
