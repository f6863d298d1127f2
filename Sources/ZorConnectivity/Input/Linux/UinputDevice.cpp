/*
 * Packs events into the kernel's binary form and writes them to a virtual device, which exists
 * from create() until the destructor removes it.
 */
#include "ZorConnectivity/Input/Linux/UinputDevice.h"

#include <fcntl.h>
#include <linux/input.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zor::linuxinput {

QByteArray encodeEvents(const std::vector<InputEvent>& events) {
  QByteArray bytes(qsizetype(events.size() * sizeof(input_event)), '\0');
  char* out = bytes.data();
  for (const auto& e : events) {
    input_event raw{};
    raw.type = e.type;
    raw.code = e.code;
    raw.value = e.value;
    std::memcpy(out, &raw, sizeof raw);
    out += sizeof raw;
  }
  return bytes;
}

std::unique_ptr<UinputDevice> UinputDevice::create(const QString& path, const QString& name,
                                                   const DeviceCapabilities& capabilities) {
  const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Event types and codes must be declared before UI_DEV_CREATE, after which the kernel accepts no
  // more. The first refusal skips the remaining calls.
  bool ok = ::ioctl(fd, UI_SET_EVBIT, EV_KEY) == 0 && ::ioctl(fd, UI_SET_EVBIT, EV_REL) == 0;
  for (const auto key : capabilities.keys) ok = ok && ::ioctl(fd, UI_SET_KEYBIT, int(key)) == 0;
  for (const auto rel : capabilities.relative) ok = ok && ::ioctl(fd, UI_SET_RELBIT, int(rel)) == 0;
  uinput_setup setup{};
  setup.id.bustype = BUS_VIRTUAL;
  const QByteArray utf8 = name.toUtf8();
  // The struct starts zeroed and its last byte is never written, so a name that is too long is cut
  // but still terminated.
  std::strncpy(setup.name, utf8.constData(), UINPUT_MAX_NAME_SIZE - 1);
  ok = ok && ::ioctl(fd, UI_DEV_SETUP, &setup) == 0 && ::ioctl(fd, UI_DEV_CREATE) == 0;
  if (!ok) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<UinputDevice>(new UinputDevice(fd));
}

UinputDevice::~UinputDevice() {
  ::ioctl(fd_, UI_DEV_DESTROY);
  ::close(fd_);
}

void UinputDevice::write(const QByteArray& events) {
  // Continues after a partial write and retries when a signal interrupts; any other failure gives
  // up the rest without telling the caller.
  qsizetype done = 0;
  while (done < events.size()) {
    const ssize_t n = ::write(fd_, events.constData() + done, size_t(events.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a full queue loses the frame, as a real device would
    done += n;
  }
}

}  // namespace zor::linuxinput
