/*
 * Works out the application's folders from the XDG variables, falling back to paths under the
 * given home. It only builds strings: nothing here checks for or creates a folder.
 */
#include "ZorCore/Support/Locations.h"

namespace zor {

namespace {

// An unset, empty or relative value gives the fallback, so "data" for XDG_DATA_HOME with home
// "/home/u" leads to "/home/u/.local/share/Zorvane".
QString base(const QProcessEnvironment& environment, const QString& variable, const QString& fallback) {
  QString value = environment.value(variable);
  if (value.isEmpty() || QDir::isRelativePath(value)) value = fallback;
  return value;
}

QString folder(const QProcessEnvironment& environment, const QString& variable, const QString& fallback) {
  return base(environment, variable, fallback) + QStringLiteral("/Zorvane");
}

}  // namespace

Locations Locations::fromEnvironment(const QProcessEnvironment& environment, const QString& home) {
  // The autostart path takes base(), so no application folder comes in between.
  return Locations{
      .data = folder(environment, QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share")),
      .state = folder(environment, QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state")),
      .config = folder(environment, QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config")),
      .autostart = base(environment, QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config")) +
                   QStringLiteral("/autostart"),
  };
}

}  // namespace zor
