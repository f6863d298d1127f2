/*
 * Finds the program and argument that open a settings pane on GNOME or KDE, trying the session's
 * desktop names in order until one of them gives a page.
 */
#include "Zorvane/SettingsPages.h"

namespace zor {

namespace {

std::optional<SettingsPage> gnomePage(SettingsPane pane) {
  const QString program = QStringLiteral("gnome-control-center");
  switch (pane) {
    case SettingsPane::bluetooth:
      return SettingsPage{program, {QStringLiteral("bluetooth")}};
    case SettingsPane::privacy:
      return SettingsPage{program, {QStringLiteral("privacy")}};
    default:
      return std::nullopt;
  }
}

std::optional<SettingsPage> kdePage(SettingsPane pane) {
  switch (pane) {
    case SettingsPane::bluetooth:
      return SettingsPage{QStringLiteral("systemsettings"), {QStringLiteral("kcm_bluetooth")}};
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<SettingsPage> settingsPage(SettingsPane pane, const QStringList& desktops) {
  for (const QString& desktop : desktops) {
    std::optional<SettingsPage> page;
    // A known desktop without this page does not end the search: for privacy with KDE listed
    // before GNOME, kdePage gives none and gnomePage answers on the next turn.
    if (desktop.compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0) page = gnomePage(pane);
    if (desktop.compare(QLatin1String("KDE"), Qt::CaseInsensitive) == 0) page = kdePage(pane);
    if (page) return page;
  }
  return std::nullopt;
}

// An unset variable gives an empty list, for which settingsPage finds nothing.
QStringList currentDesktops(const QProcessEnvironment& environment) {
  return environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(u':', Qt::SkipEmptyParts);
}

}  // namespace zor
