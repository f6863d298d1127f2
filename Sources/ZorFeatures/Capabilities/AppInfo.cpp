/*
 * Finds applications through their .desktop entries and describes them by ID, name and path. An ID
 * is the entry's path below one of the configured folders, with slashes turned into dashes and the
 * suffix removed: location() goes from ID to path, idOfEntry() from path to ID. Running
 * applications and a user's choice both end in info(), which reads the entry for the name. Entries
 * are read from disk again on each call, as nothing is cached.
 */
#include "ZorFeatures/Capabilities/AppInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>

#include "ZorFeatures/Shell/AppServices.h"

namespace zor {

namespace {

const QString entrySuffix = QStringLiteral(".desktop");

// Accepts an ID that can serve as a single file name. Without separators, "." or "..", joining it
// to a folder cannot lead out of that folder.
bool isPlainID(const QString& id) {
  return !id.isEmpty() && id != u"." && id != u".." && !id.contains(u'/') && !id.contains(u'\\') &&
         !id.contains(QChar(0));
}

}  // namespace

// Gives nullopt when the file cannot be opened or has no main group; missing keys just leave their
// defaults. If a key is repeated the last value wins, except that `hidden` stays true once set.
std::optional<DesktopEntry> DesktopEntry::read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);

  const QLocale locale;
  const QString full = locale.name();                 // "de_DE"
  const QString language = full.section(u'_', 0, 0);  // "de"
  QString plainName, languageName, fullName;
  DesktopEntry entry;
  bool inGroup = false, seenGroup = false;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[')) {
      // Other groups, such as those for an entry's extra actions, can have Name and Icon keys too,
      // so keys count only while inside the main group.
      inGroup = line == u"[Desktop Entry]";
      seenGroup = seenGroup || inGroup;
      continue;
    }
    if (!inGroup) continue;
    const qsizetype eq = line.indexOf(u'=');
    // Skips lines without "=" (-1) and with an empty key (0). Splitting at the first "=" leaves
    // later ones in the value.
    if (eq <= 0) continue;
    const QString key = line.left(eq).trimmed();
    const QString value = line.mid(eq + 1).trimmed();
    if (key == u"Name")
      plainName = value;
    else if (key == QStringLiteral("Name[") + full + u']')
      fullName = value;
    else if (key == QStringLiteral("Name[") + language + u']')
      languageName = value;
    else if (key == u"Icon")
      entry.icon = value;
    else if (key == u"Type")
      entry.isApplication = value == u"Application";
    else if ((key == u"NoDisplay" || key == u"Hidden") && value == u"true")
      entry.hidden = true;
  }
  if (!seenGroup) return std::nullopt;
  // Chosen after the loop because the names may come in any order. Under de_AT, an entry with Name
  // and Name[de] gets the German one.
  entry.name = !fullName.isEmpty() ? fullName : !languageName.isEmpty() ? languageName : plainName;
  return entry;
}

QIcon AppInfo::icon() const {
  if (url) {
    if (const auto entry = DesktopEntry::read(*url); entry && !entry->icon.isEmpty()) {
      // An absolute path is tried as a file and not as a theme name; if its icon is null, the
      // generic one below is used.
      if (QFileInfo(entry->icon).isAbsolute()) {
        QIcon icon(entry->icon);
        if (!icon.isNull()) return icon;
      } else if (QIcon::hasThemeIcon(entry->icon)) {
        return QIcon::fromTheme(entry->icon);
      }
    }
  }
  return QIcon::fromTheme(QStringLiteral("application-x-executable"));
}

namespace {

// The file manager's order: case-insensitive, runs of digits compared by their value.
int standardCompare(const QString& a, const QString& b) {
  // Walks both strings run by run. "File 9" and "File 10" share the text "file ", then "9" is
  // shorter than "10" and sorts first. "007" and "7" compare equal.
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].isDigit() && b[j].isDigit()) {
      qsizetype ei = i, ej = j;
      while (ei < a.size() && a[ei].isDigit()) ++ei;
      while (ej < b.size() && b[ej].isDigit()) ++ej;
      // Compare by value: leading zeros aside, the longer run is the larger number.
      QStringView x = QStringView(a).mid(i, ei - i), y = QStringView(b).mid(j, ej - j);
      while (x.size() > 1 && x.front() == u'0') x = x.mid(1);
      while (y.size() > 1 && y.front() == u'0') y = y.mid(1);
      if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
      if (const int order = x.compare(y); order != 0) return order;
      i = ei;
      j = ej;
      continue;
    }
    // If just one side is at a digit its text run is empty, so it sorts first: "7zip" before
    // "App". Past the two tests below both runs are non-empty, so the loop moves on.
    qsizetype ei = i, ej = j;
    while (ei < a.size() && !a[ei].isDigit()) ++ei;
    while (ej < b.size() && !b[ej].isDigit()) ++ej;
    const QString x = a.mid(i, ei - i).toCaseFolded(), y = b.mid(j, ej - j).toCaseFolded();
    // A shorter text run that is a prefix of the other ends the comparison at the digits.
    const qsizetype n = std::min(x.size(), y.size());
    if (const int order = QString::localeAwareCompare(x.left(n), y.left(n)); order != 0) return order;
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    i = ei;
    j = ej;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace

void sortByName(std::vector<AppInfo>& apps) {
  // Equal names fall back to the ID, since std::sort does not keep the order of equal elements.
  std::sort(apps.begin(), apps.end(), [](const AppInfo& a, const AppInfo& b) {
    if (const int order = standardCompare(a.name, b.name); order != 0) return order < 0;
    return a.id < b.id;
  });
}

AppDirectory::AppDirectory(QStringList folders, FileChooser chooser)
    : folders_(std::move(folders)), chooser_(std::move(chooser)) {}

AppDirectory& AppDirectory::system() {
  static AppDirectory directory(QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation),
                                [](QWidget* parent, const QString& folder) -> std::optional<QString> {
                                  const QString path = QFileDialog::getOpenFileName(
                                      parent, QCoreApplication::translate("Zorvane", "Choose an app"), folder,
                                      QCoreApplication::translate("Zorvane", "Applications (*.desktop)"));
                                  if (path.isEmpty()) return std::nullopt;
                                  return path;
                                });
  return directory;
}

// Folder order is priority: the first folder with a direct match wins, and direct matches in all
// folders come before the slower search of subfolders. That search needs a dash in the ID, because
// a folder name is joined with one.
std::optional<QString> AppDirectory::location(const QString& id) const {
  if (!isPlainID(id)) return std::nullopt;
  const QString fileName = id + entrySuffix;
  for (const QString& folder : folders_) {
    const QString direct = QDir(folder).filePath(fileName);
    if (QFileInfo(direct).isFile()) return direct;
  }
  // Entries in subfolders carry the folder names in their id ("kde4-foo" for kde4/foo.desktop).
  if (!id.contains(u'-')) return std::nullopt;
  for (const QString& folder : folders_) {
    QDirIterator it(folder, {QStringLiteral("*") + entrySuffix}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QString relative = QDir(folder).relativeFilePath(path);
      relative.chop(entrySuffix.size());
      if (relative.replace(u'/', u'-') == id) return path;
    }
  }
  return std::nullopt;
}

AppInfo AppDirectory::info(const QString& id) const {
  if (const auto url = location(id)) {
    if (const auto entry = DesktopEntry::read(*url); entry && !entry->name.isEmpty()) {
      return {id, entry->name, url};
    }
  }
  // Without a readable, named entry the ID doubles as the name and there is no path.
  return {id, id, std::nullopt};
}

std::vector<AppInfo> AppDirectory::running(const AppServices& services) const {
  QSet<QString> seen;
  std::vector<AppInfo> apps;
  for (const QString& id : services.runningApplicationIDs()) {
    if (id == QLatin1StringView(ownID) || seen.contains(id)) continue;
    // Noted before the checks, so a repeated ID that was turned down is not looked up again.
    seen.insert(id);
    // Background services and helpers have no entry, or one the menus do not show.
    const auto url = location(id);
    if (!url) continue;
    const auto entry = DesktopEntry::read(*url);
    if (!entry || !entry->isApplication || entry->hidden) continue;
    apps.push_back(info(id));
  }
  sortByName(apps);
  return apps;
}

std::optional<QString> AppDirectory::idOfEntry(const QString& path) const {
  const QFileInfo file(path);
  if (!file.fileName().endsWith(entrySuffix)) return std::nullopt;
  const auto entry = DesktopEntry::read(path);
  if (!entry || !entry->isApplication) return std::nullopt;
  // Symbolic links are resolved on both sides so that the prefix test compares real locations. A
  // folder that does not exist has an empty canonical path and is skipped, as "/" alone would
  // match any absolute path. The added slash keeps "/apps-old" from matching "/apps".
  const QString canonical = file.canonicalFilePath();
  for (const QString& folder : folders_) {
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || !canonical.startsWith(root + u'/')) continue;
    QString relative = canonical.mid(root.size() + 1);
    relative.chop(entrySuffix.size());
    return relative.replace(u'/', u'-');
  }
  // Outside the known folders the file name alone gives the ID; a file named just ".desktop"
  // leaves it empty and is refused.
  QString id = file.fileName();
  id.chop(entrySuffix.size());
  if (!isPlainID(id)) return std::nullopt;
  return id;
}

// Gives nullopt alike for no chooser, a cancelled dialog and a file that is not an application's
// entry.
std::optional<AppInfo> AppDirectory::choose(QWidget* parent) const {
  if (!chooser_) return std::nullopt;
  QString start = QStringLiteral("/usr/share/applications");
  for (auto it = folders_.crbegin(); it != folders_.crend(); ++it) {
    if (QFileInfo(*it).isDir()) {
      start = *it;  // the system's folder, the last one, as a file manager's Applications
      break;
    }
  }
  const std::optional<QString> path = chooser_(parent, start);
  if (!path) return std::nullopt;
  const std::optional<QString> id = idOfEntry(*path);
  if (!id) return std::nullopt;
  return info(*id);
}

}  // namespace zor
