#pragma once

// The desktop's own settings pages that stand for the system settings panes the pages link to.
// Only pages a desktop really has are named; for the rest there is nothing to open.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace zor {

enum class SettingsPane {
  inputMonitoring,
  bluetooth,
  privacy,
  systemAudioRecording,
  accessibility,
  desktopAndDock,
};

// A program of the desktop and its arguments: `gnome-control-center bluetooth`.
struct SettingsPage {
  QString program;
  QStringList arguments;
  bool operator==(const SettingsPage&) const = default;
};

// The page of `pane` on the first of `desktops` that has one, or none.
std::optional<SettingsPage> settingsPage(SettingsPane pane, const QStringList& desktops);

// The desktops the session names in XDG_CURRENT_DESKTOP ("ubuntu:GNOME" → ubuntu, GNOME).
QStringList currentDesktops(
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

}  // namespace zor
