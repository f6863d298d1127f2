/*
 * Finds the active application by a chain of property reads: the root window names the active
 * window, and that window's own properties are then matched against the desktop entries, explicit
 * ids before window class names. The atoms are interned once, in the constructor, while each
 * property read is a round trip to the server.
 */
#include "ZorConnectivity/Input/Linux/X11ApplicationDesktop.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "ZorConnectivity/Input/Linux/XcbDisplay.h"

namespace zor::linuxinput {

X11ApplicationDesktop::X11ApplicationDesktop(const QString& displayName, DesktopEntries entries)
    : display_(XcbDisplay::open(displayName)), entries_(std::move(entries)) {
  if (!display_) return;
  activeWindow_ = display_->internAtom("_NET_ACTIVE_WINDOW");
  gtkApplicationID_ = display_->internAtom("_GTK_APPLICATION_ID");
  kdeDesktopFile_ = display_->internAtom("_KDE_NET_WM_DESKTOP_FILE");
  utf8String_ = display_->internAtom("UTF8_STRING");
}

X11ApplicationDesktop::~X11ApplicationDesktop() = default;

// A missing property is answered with type None and one of another type without its data, so the
// type check turns both into an empty array. The length counts 32-bit units: 1024 of them are at
// most 4096 bytes.
QByteArray X11ApplicationDesktop::property(std::uint32_t window, std::uint32_t atom,
                                           std::uint32_t type) const {
  auto* reply = xcb_get_property_reply(
      display_->connection(), xcb_get_property(display_->connection(), 0, window, atom, type, 0, 1024),
      nullptr);
  if (!reply) return {};
  QByteArray value;
  if (reply->type == type)
    value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                       xcb_get_property_value_length(reply));
  std::free(reply);
  return value;
}

std::optional<QString> X11ApplicationDesktop::frontmostApplicationID() const {
  if (!display_ || display_->hasFailed()) return std::nullopt;
  const QByteArray active = property(display_->root(), activeWindow_, XCB_ATOM_WINDOW);
  if (active.size() < 4) return std::nullopt;
  std::uint32_t window = 0;
  std::memcpy(&window, active.constData(), 4);
  if (window == XCB_WINDOW_NONE) return std::nullopt;

  for (const auto atom : {gtkApplicationID_, kdeDesktopFile_}) {
    QString id = QString::fromUtf8(property(window, atom, utf8String_));
    // The suffix is 8 characters long: "org.example.App.desktop" is looked up as
    // "org.example.App".
    if (id.endsWith(QStringLiteral(".desktop"))) id.chop(8);
    if (entries_.find(id)) return id;
  }
  // WM_CLASS holds the instance name and the class name, each ended by a zero byte.
  const QList<QByteArray> names = property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
  // The class name is tried before the instance name. "navigator\0Firefox\0" splits into three
  // parts, the last one empty; the limit of 2 makes i run from 1 to 0 and skips that part.
  for (qsizetype i = std::min<qsizetype>(names.size(), 2) - 1; i >= 0; --i)
    if (auto id = entries_.idForWindowClass(QString::fromLatin1(names[i]))) return id;
  return std::nullopt;
}

}  // namespace zor::linuxinput
