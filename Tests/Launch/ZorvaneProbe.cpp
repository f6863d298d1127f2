// The application over fake adapters: what the launch test starts and the application benchmark
// measures. It is the real application (composition, windows, launch sequence, shutdown); only the
// operating system is replaced, so it touches no device, bus, sound server or input of the machine.
//
//   ZOR_PROBE_DEVICES=5 ZorvaneProbe     five USB mice present from the start
//
// ZOR_PROBE_QUICK_SNAPSHOTS shortens the waits of a snapshot run. It writes "painted <ms>" to stdout once the
// main window has painted, counted from the process's start.

#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Support/Zorvane/FakeSystemAdapters.h"
#include "Zorvane/Application.h"

extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}

namespace {

double millisecondsSinceProcessStart() {
  // The process's start in clock ticks after boot, against the boot clock now.
  std::FILE* stat = std::fopen("/proc/self/stat", "r");
  unsigned long long start = 0;
  if (stat) {
    char buffer[4096];
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, stat);
    buffer[n] = 0;
    std::fclose(stat);
    const char* p = std::strrchr(buffer, ')');
    for (int field = 2; p && field < 22; ++field) p = std::strchr(p + 1, ' ');
    if (p) start = std::strtoull(p + 1, nullptr, 10);
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double nowMs = double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
  return nowMs - double(start) * 1000 / double(sysconf(_SC_CLK_TCK));
}

class FirstPaint final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      std::printf("painted %.1f\n", millisecondsSinceProcessStart());
      std::fflush(stdout);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const zor::test::FakeSystem system(qEnvironmentVariableIntValue("ZOR_PROBE_DEVICES"));
  zor::LaunchOptions launch;
  launch.launched = [](zor::Application& application) {
    if (QWidget* window = application.mainWindow()) window->installEventFilter(new FirstPaint(window));
  };
  // A snapshot run in a test: discovery past its first delivery, a moment per picture.
  if (qEnvironmentVariableIsSet("ZOR_PROBE_QUICK_SNAPSHOTS")) {
    launch.snapshotWaits = std::pair{zor::Duration(std::chrono::milliseconds(600)),
                                     zor::Duration(std::chrono::milliseconds(20))};
  }
  return zor::runApplication(
      argc, argv, [&system] { return system.adapters(); }, launch);
}
