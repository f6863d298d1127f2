#pragma once

#include "ZorCore/Support/Bytes.h"

#include <QString>
#include <cstdint>

namespace zor {

// Optional byte-level trace of device traffic and short notes, off by default. On when the
// environment has ZV_TRACE or the defaults key "traceToFile" is true; with "traceToFile" it
// writes to "trace.log" in the trace folder (rotated to "trace.old.log"), otherwise to stderr.
// Nothing here ever fails: I/O errors lose the line and nothing more.
class ProtocolTrace {
 public:
  static constexpr std::uint64_t maxFileSize = 5'000'000;

  struct Configuration {
    bool enabled = false;
    bool toFile = false;
    QString folder;  // where "trace.log" and "trace.old.log" live

    // ZV_TRACE from the environment, the value of "traceToFile", and the XDG state folder.
    static Configuration standard(bool traceToFile);
    // $XDG_STATE_HOME/Zorvane, or ~/.local/state/Zorvane.
    static QString defaultFolder();
  };

  // Replaces the process-wide configuration. The shell calls this once at launch with the value
  // of "traceToFile"; until then the trace runs on Configuration::standard(false). Closes any
  // open trace file, so the next line opens the new folder's file.
  static void configure(const Configuration& configuration);

  static bool isEnabled();

  // "[trace] <text>"
  static void note(const QString& text);
  // "[<tag>] <direction> <hex bytes>"; direction ">>" sent, "<<" received, "!!" dropped.
  static void log(const QString& direction, const QString& tag, const Bytes& bytes);

 private:
  static void write(const QString& line);
};

}  // namespace zor
