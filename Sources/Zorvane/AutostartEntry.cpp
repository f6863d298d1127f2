/*
 * Keeps the login item as a desktop entry file in the given folder, with no state of its own
 * beyond the two paths: status() reads the file each time, enable() replaces it and disable()
 * removes it. Writing and checking share execValue(), so an entry counts as enabled only when its
 * Exec text is exactly what enable() would write for this executable.
 */
#include "Zorvane/AutostartEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "Zorvane/AppInstallation.h"

namespace zor {

namespace {

QString tr(const char* text) {
  return QCoreApplication::translate("Zorvane", text);
}

struct EntryKeys {
  // Empty when the group has no Exec line, which status() tells apart from an Exec for another
  // program.
  std::optional<QString> exec;
  bool switchedOff = false;
};

// The keys of the [Desktop Entry] group that decide whether the entry runs, and what.
EntryKeys readKeys(const QByteArray& text) {
  EntryKeys keys;
  bool inMainGroup = false;
  for (const QByteArray& raw : text.split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    if (line.startsWith('[')) {
      inMainGroup = line == "[Desktop Entry]";
      continue;
    }
    if (!inMainGroup) continue;
    const qsizetype equals = line.indexOf('=');
    if (equals < 0) continue;
    const QByteArray key = line.left(equals).trimmed();
    const QString value = QString::fromUtf8(line.mid(equals + 1).trimmed());
    // A repeated Exec replaces the earlier one, while a switch-off found once stays. The value is
    // kept as written, with its escapes, since status() compares encoded text.
    if (key == "Exec") keys.exec = value;
    if (key == "Hidden" && value == QLatin1String("true")) keys.switchedOff = true;
    if (key == "X-GNOME-Autostart-enabled" && value == QLatin1String("false")) keys.switchedOff = true;
  }
  return keys;
}

}  // namespace

AutostartEntry::AutostartEntry(QString folder, QString executablePath)
    : folder_(std::move(folder)), executablePath_(std::move(executablePath)) {}

QString AutostartEntry::filePath() const {
  return QDir(folder_).filePath(QLatin1String(AppInstallation::desktopFileName));
}

// Encodes in two passes: the first quotes the path as an Exec argument and doubles percent signs,
// which would start field codes; the second escapes the result as a desktop entry string. For
// /opt/a$b%c the first gives "/opt/a\$b%%c" and the second "/opt/a\\$b%%c". A backslash in the
// path ends up as four.
std::optional<QString> AutostartEntry::execValue(const QString& path) {
  QString quoted = QStringLiteral("\"");
  for (const QChar c : path) {
    if (c == u'%') {
      quoted += QStringLiteral("%%");
      continue;
    }
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  quoted += u'"';

  QString value;
  for (const QChar c : quoted) {
    switch (c.unicode()) {
      case u'\\':
        value += QStringLiteral("\\\\");
        break;
      case u'\n':
        value += QStringLiteral("\\n");
        break;
      case u'\t':
        value += QStringLiteral("\\t");
        break;
      case u'\r':
        value += QStringLiteral("\\r");
        break;
      default:
        // Other control characters have no escape here, so the path is refused and enable()
        // throws.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return std::nullopt;
        value += c;
    }
  }
  return value;
}

AutostartEntry::Status AutostartEntry::status() const {
  QFile file(filePath());
  if (!file.exists()) return Status::notRegistered;
  if (!file.open(QIODevice::ReadOnly)) return Status::unknown;
  const EntryKeys keys = readKeys(file.readAll());
  if (keys.switchedOff) return Status::notRegistered;
  if (!keys.exec) return Status::unknown;
  // A path that cannot be encoded gives an empty optional, which never equals the Exec present
  // here, so the result is notFound.
  return keys.exec == execValue(executablePath_) ? Status::enabled : Status::notFound;
}

void AutostartEntry::enable() const {
  const std::optional<QString> exec = execValue(executablePath_);
  if (!exec) {
    throw LoginItemError(
        tr("The application's location cannot be started at login: %1").arg(executablePath_));
  }
  if (!QDir().mkpath(folder_)) {
    throw LoginItemError(tr("Could not create the folder %1.").arg(folder_));
  }
  // Writes to a temporary file that commit() renames into place, so a failure leaves the previous
  // entry whole. Replacing the whole file also drops an earlier Hidden or disabled key.
  QSaveFile file(filePath());
  if (file.open(QIODevice::WriteOnly)) {
    const QString text = QStringLiteral(
                             "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Zorvane\n"
                             "Exec=%1\n"
                             "X-GNOME-Autostart-enabled=true\n")
                             .arg(*exec);
    file.write(text.toUtf8());
    if (file.commit()) return;
  }
  throw LoginItemError(tr("Could not write %1: %2").arg(filePath(), file.errorString()));
}

void AutostartEntry::disable() const {
  QFile file(filePath());
  // A file that is already missing counts as success.
  if (!file.exists() || file.remove()) return;
  throw LoginItemError(tr("Could not remove %1: %2").arg(filePath(), file.errorString()));
}

}  // namespace zor
