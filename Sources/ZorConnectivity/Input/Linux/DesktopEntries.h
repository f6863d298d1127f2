#pragma once

// The applications installed on the desktop, as desktop entries ("<id>.desktop" in the
// applications folders of the XDG data folders), and their start. An application id comes from
// settings and from imported backup files, so it is outside input: only an id of letters, digits,
// '.', '_' and '-' is looked up (never a path), only an installed entry of type Application that is
// not hidden is started, and it is started from its Exec line as an argument vector, never through a
// shell.

#include <QHash>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace zor::linuxinput {

class DesktopEntries {
 public:
  // folders: the applications folders, the most important first.
  explicit DesktopEntries(QStringList folders);

  // $XDG_DATA_HOME (or ~/.local/share) and each of $XDG_DATA_DIRS (or /usr/local/share and
  // /usr/share), each with "/applications".
  static QStringList applicationFolders(const QProcessEnvironment& environment, const QString& home);

  static bool isValidID(const QString& id);
  // The file of the installed application with this id; none when the id is not valid or no
  // entry of it is an application that may be started.
  std::optional<QString> find(const QString& id) const;
  // The id of the installed application whose windows have this X window class: by its
  // StartupWMClass, else by an id equal to the class (ignoring case).
  std::optional<QString> idForWindowClass(const QString& windowClass) const;

  // The argument vector of an Exec value (quoting and escapes as desktop entries write them), with
  // its field codes (%f, %U, …) dropped; empty when the value is empty or its quotes do not close.
  static QStringList commandLine(const QString& exec);

  // Starts the application detached; false when it is not installed or could not be started.
  bool launch(const QString& id) const;

 private:
  QStringList folders_;
  mutable QHash<QString, QString> classCache_;
};

}  // namespace zor::linuxinput
