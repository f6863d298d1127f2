#pragma once

// The applications that run in the user's session, read from /proc: what the desktop's application
// list would show.
//
//   for (const auto& app : runningApplications()) ... app.name, app.applicationID ...

#include <QString>
#include <optional>
#include <vector>

namespace zor {

struct RunningApplication {
  qint64 pid = 0;
  // The program's name: its command name, or the whole file name of its program when the command
  // name is that name cut short (the kernel keeps 15 bytes of it).
  QString name;
  // The desktop application id ("org.gnome.Terminal", a Flatpak id) from the systemd unit the
  // desktop started the process in; none for a process not started as an application.
  std::optional<QString> applicationID;

  bool operator==(const RunningApplication&) const = default;
};

// Every process under `procRoot` with a command line (kernel threads and zombies have none), in
// the order of their process ids. Processes that end while being read are left out.
std::vector<RunningApplication> runningApplications(const QString& procRoot = QStringLiteral("/proc"));

// The application id in the text of /proc/<pid>/cgroup: the unit named
// "app-[<launcher>-]<id>-<random>.scope" or "app-[<launcher>-]<id>[@<random>].service", with the
// unit-name escapes (\x2d …) undone.
std::optional<QString> applicationIDFromCgroup(const QString& cgroup);

}  // namespace zor
