#pragma once

// Applications as the buttons pages name them. An application is identified by its desktop
// application id ("org.gnome.Nautilus", a Flatpak id): the name of its desktop entry without
// ".desktop", which is also the id the running processes carry and the key of the per-application
// button choices. Its name and icon come from that entry; an id the desktop knows no entry for is
// shown as the id itself, with the generic application icon.
//
//   AppDirectory& apps = AppDirectory::system();
//   const AppInfo info = apps.info(u"org.gnome.Nautilus"_s);   // "Files", its .desktop file, its icon
//   for (const AppInfo& app : apps.running(model.services())) ...
//   if (auto chosen = apps.choose(window)) ...                 // a modal file dialog
//
// Main thread only.

#include <QIcon>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace zor {

class AppServices;

struct AppInfo {
  QString id;
  QString name;
  // The application's desktop entry; none when the desktop knows no application with this id.
  std::optional<QString> url;

  // The entry's icon, or the generic application icon (which may be null where the icon theme has
  // none; draw the "app" symbol then).
  QIcon icon() const;

  bool operator==(const AppInfo&) const = default;
};

// In ascending order of name as a file manager sorts (case-insensitive, digits by value); equal names
// by id, so the order never depends on where the list came from.
void sortByName(std::vector<AppInfo>& apps);

// The desktop's installed applications: the desktop entries under the "applications" folders of the
// XDG data folders, the first folder holding an id winning.
class AppDirectory {
 public:
  // Asks the user for a desktop entry, starting in `folder`; none when cancelled.
  using FileChooser = std::function<std::optional<QString>(QWidget* parent, const QString& folder)>;

  // The id of this application's own entry, never listed among the running applications.
  static constexpr const char* ownID = "app.zorvane.Zorvane";

  // `folders` are "applications" folders, most important first.
  explicit AppDirectory(QStringList folders, FileChooser chooser = {});
  // Over the user's and the system's applications folders, with the file dialog.
  static AppDirectory& system();

  const QStringList& folders() const { return folders_; }
  void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

  // The entry of the application with this id. An id holding a path separator, or "." or "..",
  // names no application (ids from settings and backups never reach a path unchecked).
  std::optional<QString> location(const QString& id) const;
  // The application as the pages show it: the entry's name and location, or the id itself and none.
  AppInfo info(const QString& id) const;
  // The applications running now that have a desktop entry shown in menus, other than this one, each
  // once, by name (sortByName).
  std::vector<AppInfo> running(const AppServices& services) const;
  // Asks the user for an application; none when cancelled or when the file is no application entry.
  // The location returned is the directory's own for that id, which need not be the chosen file.
  std::optional<AppInfo> choose(QWidget* parent = nullptr) const;
  // The id of the entry at `path`: its path below an applications folder with "/" as "-", else its
  // file name, without ".desktop"; none for a file that is no readable application entry.
  std::optional<QString> idOfEntry(const QString& path) const;

 private:
  QStringList folders_;
  FileChooser chooser_;
};

// What a desktop entry says of its application, from its [Desktop Entry] group.
struct DesktopEntry {
  QString name;  // localised to the current locale where the entry has a translation
  QString icon;
  bool isApplication = false;  // Type=Application
  bool hidden = false;         // NoDisplay or Hidden
  // None when the file cannot be read or has no [Desktop Entry] group.
  static std::optional<DesktopEntry> read(const QString& path);
};

}  // namespace zor
