/*
 * Turns notes and device bytes into time-stamped lines and appends them to stderr or to a
 * size-limited file. note() and log() test the enabled flag and hand their text to write(), which
 * picks the target. Settings and the open file are process-wide: first use takes them from the
 * environment, and configure() replaces them later.
 */
#include "ZorCore/Support/ProtocolTrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <atomic>
#include <mutex>

namespace zor {

namespace {

struct FileState {
  int fd = -1;
  std::uint64_t byteCount = 0;
  QString folder;
};

struct Shared {
  std::once_flag initialised;
  // Read on every line from any thread; written only by configure().
  std::atomic<bool> enabled{false};
  std::atomic<bool> toFile{false};
  std::mutex mutex;
  FileState file;  // behind mutex
};

Shared& shared();

// Takes the state as a parameter because it also runs inside shared()'s call_once, where calling
// shared() again would deadlock.
void apply(Shared& s, const ProtocolTrace::Configuration& c) {
  std::lock_guard lock(s.mutex);
  if (s.file.fd >= 0) ::close(s.file.fd);
  s.file = FileState{-1, 0, c.folder};
  s.toFile.store(c.toFile, std::memory_order_relaxed);
  // Stored last, with release: a thread that sees the trace enabled through isEnabled()'s acquire
  // also sees the toFile value stored above.
  s.enabled.store(c.enabled, std::memory_order_release);
}

Shared& shared() {
  static Shared s;
  // Empty locations are enough here, since toFile is false and the folder stays unused.
  std::call_once(s.initialised, [] { apply(s, ProtocolTrace::Configuration::standard(false, Locations{})); });
  return s;
}

QByteArray traceFilePath(const QString& folder) {
  return QFile::encodeName(folder + QStringLiteral("/trace.log"));
}
QByteArray oldFilePath(const QString& folder) {
  return QFile::encodeName(folder + QStringLiteral("/trace.old.log"));
}

// Opens "trace.log" (creating it and its folder) at its end; fd -1 when it cannot be opened.
void openFile(FileState& state) {
  QDir().mkpath(state.folder);
  state.fd = ::open(traceFilePath(state.folder).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (state.fd < 0) {
    state.byteCount = 0;
    return;
  }
  // O_APPEND moves the offset only on writing, so the seek is what finds the bytes left by earlier
  // runs and counts them towards the limit.
  const off_t end = ::lseek(state.fd, 0, SEEK_END);
  state.byteCount = end < 0 ? 0 : std::uint64_t(end);
}

void writeAll(int fd, const QByteArray& bytes) {
  // One write per line; a short or failed write loses the rest of the line.
  [[maybe_unused]] const ssize_t written = ::write(fd, bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace

ProtocolTrace::Configuration ProtocolTrace::Configuration::standard(bool traceToFile,
                                                                    const Locations& locations,
                                                                    const QProcessEnvironment& environment) {
  Configuration c;
  c.toFile = traceToFile;
  c.enabled = environment.contains(QStringLiteral("ZV_TRACE")) || traceToFile;
  c.folder = locations.state;
  return c;
}

void ProtocolTrace::configure(const Configuration& configuration) {
  Shared& s = shared();
  apply(s, configuration);
}

bool ProtocolTrace::isEnabled() {
  return shared().enabled.load(std::memory_order_acquire);
}

void ProtocolTrace::note(const QString& text) {
  if (!isEnabled()) return;
  write(QStringLiteral("[trace] ") + text);
}

void ProtocolTrace::log(const QString& direction, const QString& tag, const Bytes& bytes) {
  // Tested before hexString(), so a disabled trace does no formatting.
  if (!isEnabled()) return;
  write(QLatin1Char('[') + tag + QStringLiteral("] ") + direction + QLatin1Char(' ') + hexString(bytes));
}

void ProtocolTrace::write(const QString& line) {
  const QString time = QDateTime::currentDateTimeUtc().toString(QStringLiteral("HH:mm:ss.zzz"));
  const QByteArray bytes = (time + QLatin1Char(' ') + line + QLatin1Char('\n')).toUtf8();

  Shared& s = shared();
  if (!s.toFile.load(std::memory_order_relaxed)) {
    writeAll(STDERR_FILENO, bytes);
    return;
  }

  std::lock_guard lock(s.mutex);
  FileState& file = s.file;
  // A failed open leaves fd at -1, so the next line tries again.
  if (file.fd < 0) openFile(file);
  // Tested before the new line is added, so a file can pass the limit by one line: at 4,999,990
  // bytes a 60-byte line still goes in, making 5,000,050, and the following line rotates.
  if (file.byteCount > maxFileSize) {
    if (file.fd >= 0) ::close(file.fd);
    ::unlink(oldFilePath(file.folder).constData());
    ::rename(traceFilePath(file.folder).constData(), oldFilePath(file.folder).constData());
    openFile(file);
  }
  if (file.fd >= 0) writeAll(file.fd, bytes);
  file.byteCount += std::uint64_t(bytes.size());
}

}  // namespace zor
