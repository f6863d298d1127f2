/*
 * Builds a fake machine for the HID tests: text descriptions become umockdev sysfs devices, and a
 * pseudo-terminal linked into the testbed's /dev stands in for a device node. What the host writes
 * wakes a socket notifier, gathers in one byte buffer, is cut into reports and goes to onReport.
 * Replies take the other way through a queue, which a one-millisecond timer drains one report at a
 * time. A node asks the tree for its path, so the tree comes first, and both directions need a
 * running Qt event loop.
 */
#include "EmulatedDevices.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

// GLib's headers, which umockdev's includes, use `signals` as a name; Qt makes it a keyword.
#undef signals
#include <umockdev.h>

namespace zor::test {

namespace {
// A written report counts as read once the host has taken it, or after this long with nothing
// seen waiting (the host took it before the first look).
constexpr int readGraceMs = 5;
}  // namespace

EmulatedDeviceTree::EmulatedDeviceTree() : testbed_(umockdev_testbed_new()) {
  // Only a testbed that exists tells whether the preload library sees it.
  if (!umockdev_in_mock_environment()) {
    ADD_FAILURE() << "not running under umockdev's preload library: run the test through ctest, or "
                     "through Tests/Services/umockdev-launch";
    // With the pointer null, add and remove return at once and nodePath gives an empty string.
    g_object_unref(testbed_);
    testbed_ = nullptr;
  }
}

EmulatedDeviceTree::~EmulatedDeviceTree() {
  if (testbed_) g_object_unref(testbed_);
}

void EmulatedDeviceTree::add(const std::string& description) {
  if (!testbed_) return;
  GError* error = nullptr;
  if (!umockdev_testbed_add_from_string(testbed_, description.c_str(), &error)) {
    ADD_FAILURE() << "umockdev refused the devices: " << (error ? error->message : "?");
    if (error) g_error_free(error);
  }
}

void EmulatedDeviceTree::remove(const std::string& path) {
  if (!testbed_) return;
  const std::string syspath = "/sys" + path;
  // As the kernel does: "remove" for every device below it, deepest first, then for it.
  gchar* sys = umockdev_testbed_get_sys_dir(testbed_);
  // relative_path drops the leading slash; joined as an absolute path, it would replace the
  // testbed's sysfs directory instead of extending it.
  const std::filesystem::path top = std::filesystem::path(sys) / std::filesystem::path(path).relative_path();
  g_free(sys);
  std::vector<std::string> devices{syspath};
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(top, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // A uevent file marks a directory as a device. Symlinks are left out because is_directory
    // follows them, and a link to another device would then count as a child.
    if (it->is_directory() && !it->is_symlink() && std::filesystem::exists(it->path() / "uevent"))
      devices.push_back(syspath + "/" + it->path().lexically_relative(top).string());
  }
  // A child's path begins with its parent's and is longer, so sorting by falling length puts each
  // device before its ancestors.
  std::sort(devices.begin(), devices.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const auto& device : devices) umockdev_testbed_uevent(testbed_, device.c_str(), "remove");
  // One by one: each takes its own class link with it.
  for (const auto& device : devices) umockdev_testbed_remove_device(testbed_, device.c_str());
}

std::string EmulatedDeviceTree::nodePath(const std::string& node) const {
  if (!testbed_) return {};
  gchar* root = umockdev_testbed_get_root_dir(testbed_);
  std::string path = std::string(root) + "/dev/" + node;
  g_free(root);
  return path;
}

std::size_t PtyDeviceNode::hidppReportLength(const Bytes& bytes) {
  // Needs at least one byte, which readFromHost checks first. A buffer of 27 bytes that starts
  // with 0x10 gives 7; if 0x11 comes next, the other 20 bytes are the second report.
  switch (bytes.front()) {
    case 0x10:
      return 7;
    case 0x11:
      return 20;
    case 0x12:
      return 64;
    default:
      return bytes.size();
  }
}

PtyDeviceNode::PtyDeviceNode(const EmulatedDeviceTree& tree, const std::string& node,
                             std::function<std::size_t(const Bytes&)> reportLength)
    : reportLength_(std::move(reportLength)) {
  // Non-blocking, so that readFromHost can drain it and stop when nothing is left; O_NOCTTY keeps
  // it from becoming the process's controlling terminal.
  device_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (device_ < 0 || grantpt(device_) != 0 || unlockpt(device_) != 0) {
    ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
    return;
  }
  const std::string terminal = ptsname(device_);
  // Stays open for the node's whole life: once no terminal side is open, reads on the controlling
  // side fail with EIO.
  host_ = ::open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  termios raw{};
  if (host_ < 0 || tcgetattr(host_, &raw) != 0) {
    ADD_FAILURE() << "cannot open " << terminal << ": " << std::strerror(errno);
    return;
  }
  // Bytes pass unchanged: no echo, no line editing, no flow-control or signal characters.
  cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(host_, TCSANOW, &raw);

  // symlink refuses a name that exists, so whatever stands at the path is unlinked first.
  const std::string path = tree.nodePath(node);
  ::unlink(path.c_str());
  if (::symlink(terminal.c_str(), path.c_str()) != 0) {
    ADD_FAILURE() << "cannot put the node at " << path << ": " << std::strerror(errno);
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(device_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { readFromHost(); });
  pacer_.setInterval(1);
  QObject::connect(&pacer_, &QTimer::timeout, &pacer_, [this] { pump(); });
}

PtyDeviceNode::~PtyDeviceNode() {
  // The notifier goes before its descriptor closes, so it never watches a closed or reused number.
  notifier_.reset();
  if (device_ >= 0) ::close(device_);
  if (host_ >= 0) ::close(host_);
}

void PtyDeviceNode::readFromHost() {
  std::uint8_t chunk[512];
  for (;;) {
    const ssize_t n = ::read(device_, chunk, sizeof chunk);
    if (n > 0) {
      fromHost_.insert(fromHost_.end(), chunk, chunk + n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  // A terminal may run writes together: cut them apart again by report length.
  while (!fromHost_.empty()) {
    const std::size_t length = std::min(reportLength_(fromHost_), fromHost_.size());
    // With 12 bytes of a 20-byte report here, length is 12 and the loop waits for the next
    // activation. A report of unknown ID has the buffer's own size as its length and never waits.
    if (length < reportLength_(fromHost_)) break;  // the rest is still on its way
    Bytes report(fromHost_.begin(), fromHost_.begin() + std::ptrdiff_t(length));
    fromHost_.erase(fromHost_.begin(), fromHost_.begin() + std::ptrdiff_t(length));
    received_.push_back(report);
    if (onReport) onReport(report);
  }
}

void PtyDeviceNode::send(Bytes report) {
  toHost_.push_back(std::move(report));
  pump();
}

void PtyDeviceNode::pump() {
  // An unread count above zero means the report is still waiting; a fall to zero after that means
  // the host took it. Only then, or after the grace time, may the next write go out.
  if (awaitingRead_) {
    int unread = 0;
    ::ioctl(host_, FIONREAD, &unread);
    if (unread > 0) {
      sawUnread_ = true;
    } else if (sawUnread_ || sinceWrite_.elapsed() >= readGraceMs) {
      awaitingRead_ = false;
    }
  }
  if (!awaitingRead_ && !toHost_.empty() && device_ >= 0) {
    const Bytes report = std::move(toHost_.front());
    toHost_.pop_front();
    if (::write(device_, report.data(), report.size()) != ssize_t(report.size()))
      ADD_FAILURE() << "the pseudo-terminal took only part of a report";
    awaitingRead_ = true;
    sawUnread_ = false;
    sinceWrite_.start();
  }
  if (awaitingRead_ || !toHost_.empty()) {
    // Starting an active timer would begin its interval anew, so a running one is left alone.
    if (!pacer_.isActive()) pacer_.start();
  } else {
    pacer_.stop();
  }
}

void PtyDeviceNode::stopReading() {
  // The bytes stay in the terminal's buffer, where unreadFromHost counts them.
  if (notifier_) notifier_->setEnabled(false);
}

int PtyDeviceNode::unreadFromHost() const {
  int unread = 0;
  if (device_ >= 0) ::ioctl(device_, FIONREAD, &unread);
  return unread;
}

void PtyDeviceNode::hangUp() {
  pacer_.stop();
  toHost_.clear();
  notifier_.reset();
  if (device_ >= 0) ::close(device_);
  // Keeps the destructor from closing the number again, and pump and unreadFromHost from using it.
  // The terminal side stays open until the destructor.
  device_ = -1;
}

}  // namespace zor::test
