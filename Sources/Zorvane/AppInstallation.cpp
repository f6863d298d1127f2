/*
 * Judges a program path by its place on disk: a regular file in a folder named bin whose sibling
 * share/applications holds the desktop entry counts as installed, anything else does not.
 */
#include "Zorvane/AppInstallation.h"

#include <QDir>
#include <QFileInfo>

namespace zor {

AppInstallation AppInstallation::detect(const QString& executablePath) {
  const QFileInfo program(executablePath);
  const QDir bin = program.absoluteDir();
  bool installed = false;
  if (program.isFile() && bin.dirName() == QLatin1String("bin")) {
    const QString entry =
        bin.absoluteFilePath(QStringLiteral("../share/applications/") + QLatin1String(desktopFileName));
    installed = QFileInfo(entry).isFile();
  }
  return AppInstallation{.executablePath = program.absoluteFilePath(), .isInstalled = installed};
}

}  // namespace zor
