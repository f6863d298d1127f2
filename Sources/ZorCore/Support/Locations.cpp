#include "ZorCore/Support/Locations.h"

namespace zor {

namespace {

QString folder(const QProcessEnvironment& environment, const QString& variable, const QString& fallback) {
  QString base = environment.value(variable);
  if (base.isEmpty() || QDir::isRelativePath(base)) base = fallback;
  return base + QStringLiteral("/Zorvane");
}

}  // namespace

Locations Locations::fromEnvironment(const QProcessEnvironment& environment, const QString& home) {
  return Locations{
      .data = folder(environment, QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share")),
      .state = folder(environment, QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state")),
      .config = folder(environment, QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config")),
  };
}

}  // namespace zor
