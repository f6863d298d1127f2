// The application over fake adapters: what the launch test starts and the application benchmark
// measures. It is the real application (composition, windows, launch sequence, shutdown); only the
// operating system is replaced, so it touches no device, bus, sound server or input of the machine.
//
//   ZOR_PROBE_DEVICES=5 ZorvaneProbe     five USB mice present from the start
//
// With ZOR_PROBE_IDLE_SECONDS=N it also writes "rss-kB <n>" 3 s after the start and then
// "wakeups-per-second <x>" after N seconds of idling. ZOR_PROBE_QUICK_SNAPSHOTS shortens the waits of a
// snapshot run. It writes "painted <ms>" to stdout once the main window has painted, counted from the
// process's start.

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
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

// Every context switch of the process so far, its ended threads' too.
long contextSwitches() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_nvcsw + usage.ru_nivcsw;
}

// 3 s after the start: the resident memory; then the wake-ups per second over `seconds` of idling.
void measureIdle(int seconds) {
  QTimer::singleShot(3000, [seconds] {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("VmRSS:"))
        std::printf("rss-kB %s\n", line.mid(6).trimmed().split(' ').front().constData());
    }
    const long before = contextSwitches();
    QTimer::singleShot(seconds * 1000, [seconds, before] {
      std::printf("wakeups-per-second %.2f\n", double(contextSwitches() - before) / seconds);
      std::fflush(stdout);
    });
    std::fflush(stdout);
  });
}

}  // namespace

int main(int argc, char** argv) {
  const zor::test::FakeSystem system(qEnvironmentVariableIntValue("ZOR_PROBE_DEVICES"));
  zor::LaunchOptions launch;
  launch.launched = [](zor::Application& application) {
    if (QWidget* window = application.mainWindow()) window->installEventFilter(new FirstPaint(window));
    if (const int idle = qEnvironmentVariableIntValue("ZOR_PROBE_IDLE_SECONDS"); idle > 0) measureIdle(idle);
  };
  // A snapshot run in a test: discovery past its first delivery, a moment per picture.
  if (qEnvironmentVariableIsSet("ZOR_PROBE_QUICK_SNAPSHOTS")) {
    launch.snapshotWaits = std::pair{zor::Duration(std::chrono::milliseconds(600)),
                                     zor::Duration(std::chrono::milliseconds(20))};
  }
  return zor::runApplication(
      argc, argv, [&system] { return system.adapters(); }, launch);
}
