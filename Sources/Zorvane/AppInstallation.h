#pragma once

#include <QString>

namespace zor {

// Where the running application lives, and whether it is an installed copy (the desktop knows it
// by its entry) or a program run from a build tree. Only an installed copy registers a login item
// and posts notifications: a build run by hand should leave no trace in the user's session.
//
//   const auto installation = AppInstallation::detect(QCoreApplication::applicationFilePath());
struct AppInstallation {
  // The desktop entry an installation puts into <prefix>/share/applications.
  static constexpr const char* desktopFileName = "app.zorvane.Zorvane.desktop";

  QString executablePath;
  bool isInstalled = false;

  // Installed when the program is <prefix>/bin/<name> and <prefix>/share/applications holds the
  // application's desktop entry.
  static AppInstallation detect(const QString& executablePath);

  bool operator==(const AppInstallation&) const = default;
};

}  // namespace zor
