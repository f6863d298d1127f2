#include "ZorCore/Support/Clock.h"

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>

#include "ZorCore/Support/Continuation.h"
#include "ZorCore/Support/ZorError.h"

namespace zor {

namespace {

Duration bootTime() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

// One pending system sleep: the timerfd, its notifier (on the sleeper's thread) and the continuation.
struct SystemSleep {
  int fd = -1;
  QSocketNotifier* notifier = nullptr;
  Continuation<void> continuation;

  ~SystemSleep() {
    delete notifier;
    if (fd >= 0) ::close(fd);
  }
};

void startSystemSleep(Duration d, Continuation<void> continuation, std::shared_ptr<SystemSleep>& out) {
  auto sleep = std::make_shared<SystemSleep>();
  sleep->continuation = continuation;
  out = sleep;
  sleep->fd = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (sleep->fd < 0) {
    // No timerfd to be had (out of descriptors): fall back to an ordinary timer rather than
    // returning early, which would make every deadline pass at once.
    std::weak_ptr<SystemSleep> weak = sleep;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(d, Duration::zero()));
    QTimer::singleShot(ms, Qt::PreciseTimer, detail::threadContext(), [weak] {
      if (auto s = weak.lock()) s->continuation.resume();
    });
    return;
  }
  const auto ns = std::max<std::int64_t>(d.count(), 1);
  itimerspec timerSpec{};
  timerSpec.it_value.tv_sec = ns / 1'000'000'000;
  timerSpec.it_value.tv_nsec = ns % 1'000'000'000;
  timerfd_settime(sleep->fd, 0, &timerSpec, nullptr);
  sleep->notifier = new QSocketNotifier(sleep->fd, QSocketNotifier::Read);
  std::weak_ptr<SystemSleep> weak = sleep;
  QObject::connect(sleep->notifier, &QSocketNotifier::activated, [weak] {
    if (auto s = weak.lock()) {
      s->notifier->setEnabled(false);
      s->continuation.resume();
    }
  });
}

Task<void> systemSleep(Duration d, std::stop_token token) {
  if (token.stop_requested()) throw CancellationError();
  std::shared_ptr<SystemSleep> sleep;
  co_await suspend<void>([d, &sleep](Continuation<void> c) { startSystemSleep(d, std::move(c), sleep); },
                         token, [](Continuation<void>& c) { c.resumeThrowing(CancellationError()); });
  // The notifier and fd are released here, on the thread that created them.
}

}  // namespace

SystemClock& SystemClock::shared() {
  static SystemClock clock;
  return clock;
}

QDateTime SystemClock::now() const {
  return QDateTime::currentDateTimeUtc();
}

Duration SystemClock::uptime() const {
  return bootTime();
}

Task<void> SystemClock::sleep(Duration d, std::stop_token token) {
  return systemSleep(d, std::move(token));
}

}  // namespace zor
