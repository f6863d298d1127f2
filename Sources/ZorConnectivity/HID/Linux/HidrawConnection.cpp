#include "ZorConnectivity/HID/Linux/HidrawConnection.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace zor::linuxhid {

namespace {
// Reports read in one go before the worker turns to its queued writes again.
constexpr int readsPerWakeUp = 256;
// How long a write waits for room when the node takes nothing at the moment.
constexpr int writeWaitMs = 1000;
}  // namespace

HidrawConnection::HidrawConnection(int fd, std::optional<int> maxInputReportSize, bool numbered)
    : fd_(fd), maxInputReportSize_(maxInputReportSize), numbered_(numbered) {}

HidrawConnection::~HidrawConnection() {
  cancel();
}

void HidrawConnection::activate(std::size_t bufferSize, HidDeviceEvents events) {
  if (cancelled_) return;
  buffer_.assign(bufferSize, 0);
  events_ = std::move(events);
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                   [this] { readAvailable(); });
}

void HidrawConnection::readAvailable() {
  for (int i = 0; i < readsPerWakeUp && !cancelled_; ++i) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n > 0) {
      if (events_.report) events_.report(numbered_ ? buffer_[0] : 0, buffer_.data(), std::size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) gone();
      return;
    }
    // End of file, EIO or ENODEV: the device is gone. Any other error would repeat for ever.
    gone();
    return;
  }
}

void HidrawConnection::gone() {
  if (cancelled_) return;
  if (notifier_) notifier_->setEnabled(false);
  // A copy: the handler cancels this connection.
  const auto removed = events_.removed;
  if (removed) removed();
}

std::int32_t HidrawConnection::setOutputReport(const Bytes& report) {
  if (cancelled_) return -EBADF;
  bool waited = false;
  for (;;) {
    const ssize_t n = ::write(fd_, report.data(), report.size());
    if (n == ssize_t(report.size())) return 0;
    if (n >= 0) return -EIO;  // a report goes whole or not at all
    if (errno == EINTR) continue;
    if ((errno == EAGAIN || errno == EWOULDBLOCK) && !waited) {
      waited = true;
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, writeWaitMs);
      continue;
    }
    const int error = errno;
    // Unplugged under the write: the channel ends now rather than when the read side notices.
    if (error == EIO || error == ENODEV || error == ENXIO || error == EPIPE) gone();
    return -error;
  }
}

void HidrawConnection::cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  if (notifier_) {
    notifier_->setEnabled(false);
    // It may be the sender of the signal running now.
    notifier_.release()->deleteLater();
  }
  ::close(fd_);
  fd_ = -1;
}

}  // namespace zor::linuxhid
