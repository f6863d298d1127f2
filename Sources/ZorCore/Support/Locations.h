#pragma once

#include <QDir>
#include <QProcessEnvironment>
#include <QString>

namespace zor {

// The folders the application keeps its files in, found once after the XDG base-directory rules and
// handed to whatever reads or writes there: the composition root makes one at launch, tests make
// their own. A variable that is unset, empty or not an absolute path is ignored, as the rules say,
// and its default under the home folder is taken instead.
struct Locations {
  // The persistent store ("Zorvane.store"): $XDG_DATA_HOME/Zorvane, or ~/.local/share/Zorvane.
  QString data;
  // The protocol trace ("trace.log", "trace.old.log"): $XDG_STATE_HOME/Zorvane, or ~/.local/state/Zorvane.
  QString state;
  // The user defaults, one property list per suite: $XDG_CONFIG_HOME/Zorvane, or ~/.config/Zorvane.
  QString config;
  // The desktop's autostart entries (the login item): $XDG_CONFIG_HOME/autostart, or ~/.config/autostart.
  QString autostart;

  static Locations fromEnvironment(
      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
      const QString& home = QDir::homePath());

  bool operator==(const Locations&) const = default;
};

}  // namespace zor
