#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <cstdint>

#include "ZorCore/Support/Bytes.h"
#include "ZorCore/Support/Locations.h"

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

    // On when `environment` has ZV_TRACE (even empty) or with "traceToFile"; the file goes into the
    // state folder.
    static Configuration standard(
        bool traceToFile, const Locations& locations,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
  };

  // Replaces the process-wide configuration. The shell calls this once at launch with the value
  // of "traceToFile"; until then it writes to stderr when the process has ZV_TRACE. Closes any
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
