/*
 * Finds installed applications by desktop-file ID or window class and starts them. Both lookups go
 * through the folders in order of precedence and accept only entries that readEntry and startable
 * let through. launch chains find, readEntry and commandLine, and runs the resulting arguments
 * directly, without a shell. Window classes that were matched are remembered in classCache_.
 */
#include "ZorConnectivity/Input/Linux/DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <utility>

namespace zor::linuxinput {

namespace {

// The keys of the [Desktop Entry] group, unlocalised.
QHash<QString, QString> readEntry(const QString& path) {
  // An unreadable file gives an empty hash, which startable then refuses for want of a Type.
  QHash<QString, QString> keys;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
  QTextStream in(&file);
  bool inGroup = false;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('['))) {
      // Any other group header switches reading off, so the Exec of an additional action does not
      // mix with the main one.
      inGroup = line == QLatin1String("[Desktop Entry]");
      continue;
    }
    if (!inGroup) continue;
    const auto equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0) continue;
    const QString key = line.left(equals).trimmed();
    // The first of two equal keys wins. A localised key such as "Name[de]" is kept under its full
    // name and leaves "Name" alone.
    if (!keys.contains(key)) keys.insert(key, line.mid(equals + 1).trimmed());
  }
  return keys;
}

// A missing key reads as an empty string: no Type or no Exec refuses the entry, while no Hidden
// lets it pass.
bool startable(const QHash<QString, QString>& entry) {
  return entry.value(QStringLiteral("Type")) == QLatin1String("Application") &&
         entry.value(QStringLiteral("Hidden")) != QLatin1String("true") &&
         !entry.value(QStringLiteral("Exec")).isEmpty();
}

// The string escapes every value may hold.
QString unescape(const QString& value) {
  // An unknown escape keeps its backslash, as does a backslash at the very end, so that
  // commandLine still sees the ones meant for its quoting rules.
  QString out;
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const QChar next = value[++i];
    if (next == QLatin1Char('s'))
      out += QLatin1Char(' ');
    else if (next == QLatin1Char('n'))
      out += QLatin1Char('\n');
    else if (next == QLatin1Char('t'))
      out += QLatin1Char('\t');
    else if (next == QLatin1Char('r'))
      out += QLatin1Char('\r');
    else if (next == QLatin1Char('\\'))
      out += QLatin1Char('\\');
    else
      out += QLatin1Char('\\'), out += next;
  }
  return out;
}

}  // namespace

DesktopEntries::DesktopEntries(QStringList folders) : folders_(std::move(folders)) {}

QStringList DesktopEntries::applicationFolders(const QProcessEnvironment& environment, const QString& home) {
  // Relative and empty paths are ignored, as the XDG base directory rules ask.
  const auto absolute = [](const QString& path) { return !path.isEmpty() && QDir::isAbsolutePath(path); };
  QStringList folders;
  const QString dataHome = environment.value(QStringLiteral("XDG_DATA_HOME"));
  // The user's own folder comes first, so its entries take precedence over the system's.
  folders << (absolute(dataHome) ? dataHome : home + QStringLiteral("/.local/share"));
  QStringList dataDirs;
  for (const QString& dir : environment.value(QStringLiteral("XDG_DATA_DIRS")).split(QLatin1Char(':')))
    if (absolute(dir)) dataDirs << dir;
  // The defaults apply when the variable is unset and also when it holds no absolute path.
  if (dataDirs.isEmpty()) dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
  folders << dataDirs;
  for (QString& folder : folders) folder += QStringLiteral("/applications");
  return folders;
}

// The ID becomes a file name in find, so a slash is refused and the file stays directly inside the
// folder.
bool DesktopEntries::isValidID(const QString& id) {
  if (id.isEmpty() || id.startsWith(QLatin1Char('.')) || id.startsWith(QLatin1Char('-'))) return false;
  for (const QChar c : id) {
    const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                    (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                    (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                    c == QLatin1Char('_') || c == QLatin1Char('-');
    if (!ok) return false;
  }
  return true;
}

std::optional<QString> DesktopEntries::find(const QString& id) const {
  if (!isValidID(id)) return std::nullopt;
  // The first folder that has the file decides, as it hides the entries of those after it.
  for (const QString& folder : folders_) {
    const QString path = folder + QLatin1Char('/') + id + QStringLiteral(".desktop");
    if (!QFileInfo(path).isFile()) continue;
    // Stops here instead of trying the next folder: a copy with Hidden=true in the user's folder
    // takes the system's entry away.
    if (!startable(readEntry(path))) return std::nullopt;
    return path;
  }
  return std::nullopt;
}

std::optional<QString> DesktopEntries::idForWindowClass(const QString& windowClass) const {
  if (windowClass.isEmpty()) return std::nullopt;
  // Only matches are cached. An unknown class is searched for again each time, so an application
  // installed later can be found.
  if (const auto cached = classCache_.constFind(windowClass); cached != classCache_.constEnd())
    return *cached;
  // A match on the ID is only a fallback, returned once no folder has an entry whose
  // StartupWMClass fits, even if it was met first.
  std::optional<QString> byName;
  for (const QString& folder : folders_) {
    const QDir dir(folder);
    // Sorted by name, so that of several fitting entries in a folder the same one is chosen each
    // time.
    for (const QString& file : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
      // Cuts off ".desktop", eight characters.
      const QString id = file.chopped(8);
      if (!isValidID(id)) continue;
      const auto entry = readEntry(dir.filePath(file));
      if (!startable(entry)) continue;
      if (entry.value(QStringLiteral("StartupWMClass")).compare(windowClass, Qt::CaseInsensitive) == 0) {
        classCache_.insert(windowClass, id);
        return id;
      }
      if (!byName && id.compare(windowClass, Qt::CaseInsensitive) == 0) byName = id;
    }
  }
  if (byName) classCache_.insert(windowClass, *byName);
  return byName;
}

QStringList DesktopEntries::commandLine(const QString& exec) {
  // Two layers of escaping: the general one goes first, then the quoting below. Inside quotes, two
  // backslashes and a dollar sign become one backslash and the dollar sign here, and a plain
  // dollar sign in the loop.
  const QString value = unescape(exec);
  QStringList args;
  QString current;
  // inArgument is kept apart from `current` so that a quoted empty string still counts as an
  // argument.
  bool inArgument = false, quoted = false;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    if (quoted) {
      if (c == QLatin1Char('"')) {
        quoted = false;
      } else if (c == QLatin1Char('\\') && i + 1 < value.size() &&
                 QStringLiteral("\"`$\\").contains(value[i + 1])) {
        current += value[++i];
      } else {
        current += c;
      }
    } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
      if (inArgument) args << current;
      current.clear();
      inArgument = false;
    } else if (c == QLatin1Char('"')) {
      // A quote may also open in the middle of an argument: a"b c" becomes the single argument ab
      // c.
      quoted = inArgument = true;
    } else {
      current += c;
      inArgument = true;
    }
  }
  // An unclosed quote makes the whole line unusable; launch then returns false.
  if (quoted) return {};
  if (inArgument) args << current;

  // Field codes: one standing alone goes with its argument, one inside an argument goes alone; we
  // open no files or addresses, so each expands to nothing. "%%" is a percent sign.
  QStringList result;
  for (const QString& arg : std::as_const(args)) {
    // A lone "%U" is dropped here, while "%%" goes on to the loop. There "--name=%c" becomes
    // "--name=", "50%%" becomes "50%", and a single percent sign at the end stays.
    if (arg.size() == 2 && arg[0] == QLatin1Char('%') && arg[1] != QLatin1Char('%')) continue;
    QString expanded;
    for (qsizetype i = 0; i < arg.size(); ++i) {
      if (arg[i] != QLatin1Char('%') || i + 1 == arg.size()) {
        expanded += arg[i];
      } else if (arg[++i] == QLatin1Char('%')) {
        expanded += QLatin1Char('%');
      }
    }
    result << expanded;
  }
  return result;
}

bool DesktopEntries::launch(const QString& id) const {
  const auto path = find(id);
  if (!path) return false;
  const auto entry = readEntry(*path);
  QStringList argv = commandLine(entry.value(QStringLiteral("Exec")));
  // Also empty when Exec held nothing but field codes.
  if (argv.isEmpty()) return false;
  const QString program = argv.takeFirst();
  // Detached, so the application keeps running after this process ends. The entry's Path is its
  // working directory; without one it starts in ours.
  return QProcess::startDetached(program, argv, entry.value(QStringLiteral("Path")));
}

}  // namespace zor::linuxinput
