#pragma once

// Tests whose suite is named SoundSession* run through ctest on the private sound session that
// Tests/Services/start-sound-session starts for the test run (see Tests/Services/README.md). Such a
// test begins with
//
//   ASSERT_TRUE(test::usePrivateSoundSession());
//
// which points this process (and the programs it starts) at that session's PipeWire, PulseAudio
// server and D-Bus session bus. Outside ctest, or when the session did not start, it fails the test
// instead: it never falls back to the machine's own sound session.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFileInfo>
#include <QtGlobal>

namespace zor::test {

// Points this process at the sound session that start-sound-session started in dir.
inline bool useSoundSessionIn(const QByteArray& dir) {
  if (!QFileInfo::exists(QString::fromLocal8Bit(dir + "/runtime/pipewire-0"))) {
    ADD_FAILURE() << "no private sound session in " << dir.constData() << " (see Tests/Services/README.md)";
    return false;
  }
  qputenv("XDG_RUNTIME_DIR", dir + "/runtime");
  qputenv("PIPEWIRE_RUNTIME_DIR", dir + "/runtime");
  qputenv("PIPEWIRE_REMOTE", "pipewire-0");
  qputenv("PULSE_SERVER", "unix:" + dir + "/runtime/pulse/native");
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir + "/bus");
  qunsetenv("PULSE_RUNTIME_PATH");
  return true;
}

inline bool usePrivateSoundSession() {
  const QByteArray dir = qgetenv("ZOR_SOUND_SESSION");
  if (dir.isEmpty()) {
    ADD_FAILURE() << "SoundSession tests run through ctest, which starts the private sound session";
    return false;
  }
  return useSoundSessionIn(dir);
}

// The node name of the session's only output, a null sink; record its monitor to hear what plays.
inline const char* soundSessionOutput() {
  return "zorvane-test-output";
}

}  // namespace zor::test
