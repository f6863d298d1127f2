#pragma once

// The desktop's applications on an X server: the frontmost one is the application of the window the
// window manager marks active (_NET_ACTIVE_WINDOW), known by the desktop-file id its toolkit stores
// on the window (_GTK_APPLICATION_ID, _KDE_NET_WM_DESKTOP_FILE) or by its window class; applications
// start from their desktop entries. Without an X server no application is frontmost. Main thread
// only.

#include <QString>
#include <memory>

#include "ZorConnectivity/Input/EventPoster.h"
#include "ZorConnectivity/Input/Linux/DesktopEntries.h"

namespace zor::linuxinput {

class XcbDisplay;

class X11ApplicationDesktop final : public ApplicationDesktop {
 public:
  X11ApplicationDesktop(const QString& displayName, DesktopEntries entries);
  ~X11ApplicationDesktop() override;

  std::optional<QString> frontmostApplicationID() const override;
  bool launch(const QString& desktopID) override { return entries_.launch(desktopID); }

 private:
  QByteArray property(std::uint32_t window, std::uint32_t atom, std::uint32_t type) const;

  std::unique_ptr<XcbDisplay> display_;
  DesktopEntries entries_;
  std::uint32_t activeWindow_ = 0, gtkApplicationID_ = 0, kdeDesktopFile_ = 0, utf8String_ = 0;
};

}  // namespace zor::linuxinput
