/*
 * Tells whether hidraw devices are accessible by trying to open the nodes one after another until
 * one succeeds.
 */
#include "ZorConnectivity/System/HidrawAccess.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>

namespace zor::hidraw {

HidAccess HidrawAccess::check() {
  const QStringList nodes =
      QDir(folder_).entryList({QStringLiteral("hidraw*")}, QDir::Files | QDir::System | QDir::NoDotAndDotDot);
  bool refused = false;
  for (const auto& node : nodes) {
    const QByteArray path = QFile::encodeName(folder_ + QLatin1Char('/') + node);
    const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) {
      ::close(fd);
      return HidAccess::granted;
    }
    if (errno == EACCES || errno == EPERM) refused = true;
  }
  // Without an open node, one permission error is enough for denied, even if other nodes failed
  // for other reasons.
  return refused ? HidAccess::denied : HidAccess::unknown;
}

}  // namespace zor::hidraw
