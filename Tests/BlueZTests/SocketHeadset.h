/*
 * Plays the headphones' side of a connection on the test's event loop: a notifier reports readable
 * bytes, the model turns them into answers, and these are sent at once or from a timer. It makes
 * progress only while the test runs the loop. The first end-of-file or broken pipe sets hungUp,
 * after which nothing more is sent. The descriptor is not closed here.
 */
#pragma once

// The headset model behind a socket: what the socket reads goes in, each output goes back after
// its delay.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <chrono>

#include "Support/ZorDrivers/MDRHeadsetModel.h"

namespace zor::test {

class SocketHeadset {
 public:
  explicit SocketHeadset(int fd) : fd_(fd), notifier_(fd, QSocketNotifier::Read) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    QObject::connect(&notifier_, &QSocketNotifier::activated, &context_, [this] { readable(); });
  }

  test::MDRHeadsetModel model;
  bool hungUp = false;

 private:
  void readable() {
    std::uint8_t buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      if (n == 0 || errno != EAGAIN) {
        hungUp = true;
        // A socket at end-of-file stays readable, so the notifier would otherwise fire without
        // end.
        notifier_.setEnabled(false);
      }
      return;
    }
    for (auto& out : model.receive(Bytes(buffer, buffer + n))) {
      if (out.delay <= MDRHeadsetModel::Duration::zero()) {
        send(out.bytes);
      } else {
        // The bytes are copied because `out` is gone when the timer fires; context_ as receiver
        // cancels the timer if the headset is destroyed first.
        QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(out.delay), &context_,
                           [this, bytes = out.bytes] { send(bytes); });
      }
    }
  }
  void send(const Bytes& bytes) {
    if (hungUp) return;
    const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // A delayed answer may find the host gone.
    if (sent < 0 && (errno == EPIPE || errno == ECONNRESET)) {
      hungUp = true;
      return;
    }
    // There is no retry for a partial write, so each answer must fit into the socket buffer whole.
    EXPECT_EQ(sent, ssize_t(bytes.size()));
  }

  int fd_;
  QObject context_;
  QSocketNotifier notifier_;
};

}  // namespace zor::test
