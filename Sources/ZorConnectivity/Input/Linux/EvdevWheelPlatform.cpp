/*
 * Finds wheel mice and keyboards through sysfs, opens their event nodes, creates the output device
 * and only then grabs the mice. The resulting tap owns the descriptors and moves to a reader
 * thread, where socket notifiers drive read(), take() and forward() for each mouse, and a udev
 * monitor adds mice that arrive later. Wheel movement is summed per frame and put to the handler
 * once; post() writes extra wheel movement to the same sink. The frame buffers, the list of mice
 * and the notch remainders have no lock, so they rely on being used on that one thread.
 */
#include "ZorConnectivity/Input/Linux/EvdevWheelPlatform.h"

#include <dirent.h>
#include <fcntl.h>
#include <libudev.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QMetaObject>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ZorConnectivity/Input/Linux/DesktopScrollSetting.h"
#include "ZorCore/Support/WorkerThread.h"

namespace zor::linuxinput {

namespace {

constexpr const char* classInput = "/sys/class/input";

// An attribute that cannot be opened reads as empty text, just like an empty one. The trailing
// newline sysfs writes is cut off, so that names compare equal and the last word of a mask parses.
std::string readAttribute(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char buffer[512];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
  ::close(fd);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

bool isWheelCode(std::uint16_t code) {
  return code == REL_WHEEL || code == REL_HWHEEL || code == REL_WHEEL_HI_RES || code == REL_HWHEEL_HI_RES;
}

// An event device as sysfs describes it.
struct Candidate {
  std::string node;  // /dev/input/eventN
  std::string name;
  std::set<std::uint16_t> events, relative, absolute, keys;
};

// Reports no failure: a device that vanished meanwhile gets empty sets and so passes neither
// isWheelMouse() nor isKeyboard().
Candidate describe(const std::string& eventName) {
  // The input device is the event node's parent ("device" links to it where sysfs has the link).
  const std::string parent = std::string(classInput) + "/" + eventName + "/..";
  Candidate c;
  c.node = "/dev/input/" + eventName;
  c.name = readAttribute(parent + "/name");
  c.events = EvdevWheelPlatform::capabilityBits(readAttribute(parent + "/capabilities/ev"));
  c.relative = EvdevWheelPlatform::capabilityBits(readAttribute(parent + "/capabilities/rel"));
  c.absolute = EvdevWheelPlatform::capabilityBits(readAttribute(parent + "/capabilities/abs"));
  c.keys = EvdevWheelPlatform::capabilityBits(readAttribute(parent + "/capabilities/key"));
  return c;
}

std::vector<Candidate> inputDevices() {
  std::vector<Candidate> result;
  DIR* dir = ::opendir(classInput);
  if (!dir) return result;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // The folder also lists inputN, mouseN and the like; only eventN has an evdev node to read and
    // grab.
    if (name.rfind("event", 0) == 0) result.push_back(describe(name));
  }
  ::closedir(dir);
  return result;
}

int openNode(const Candidate& c) {
  return ::open(c.node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// Only mice we hold alone are mirrored; another program's grab (EBUSY) leaves that mouse to it.
bool grab(int fd) {
  // On failure the descriptor is closed here, so the caller must forget it and not close it again.
  if (::ioctl(fd, EVIOCGRAB, 1) == 0) return true;
  ::close(fd);
  return false;
}

// The name test keeps the tap from grabbing its own output, which would feed its events back into
// itself. One plain wheel axis, vertical or horizontal, is enough; a single absolute axis rules
// the device out.
bool isWheelMouse(const Candidate& c) {
  return c.name != EvdevWheelPlatform::deviceName && c.events.contains(EV_REL) &&
         (c.relative.contains(REL_WHEEL) || c.relative.contains(REL_HWHEEL)) && c.absolute.empty();
}

// Asking for both a letter and Shift leaves out devices that merely have some keys, such as power
// buttons or media remotes.
bool isKeyboard(const Candidate& c) {
  return c.name != EvdevWheelPlatform::deviceName && c.events.contains(EV_KEY) &&
         c.keys.contains(KEY_LEFTSHIFT) && c.keys.contains(KEY_A);
}

class EvdevWheelTap final : public WheelTap {
 public:
  // One grabbed mouse. After unplugging, the entry stays in mice_ with fd -1 and no notifier. The
  // frame collects events until their SYN_REPORT; dropping is true while the rest of an incomplete
  // frame is being skipped.
  struct Mouse {
    int fd = -1;
    std::string node;
    std::unique_ptr<QSocketNotifier> notifier;
    std::vector<InputEvent> frame;
    bool dropping = false;
  };

  struct Opened {
    int fd;
    std::string node;
  };

  // Takes over the descriptors of the mice, which must already be grabbed, and of the keyboards.
  // The blocking call returns once the notifiers are set up, and it would deadlock if made from
  // the worker's own thread.
  EvdevWheelTap(std::unique_ptr<UinputSink> sink, std::vector<Opened> mice, std::vector<int> keyboards,
                WheelPlatform::Handler handler)
      : worker_(QStringLiteral("app.zorvane.scroll")),
        sink_(std::move(sink)),
        keyboards_(std::move(keyboards)),
        handler_(std::move(handler)) {
    for (const auto& opened : mice) {
      auto mouse = std::make_unique<Mouse>();
      mouse->fd = opened.fd;
      mouse->node = opened.node;
      mice_.push_back(std::move(mouse));
    }
    // The notifiers live on the reader thread, which reads from here on.
    QMetaObject::invokeMethod(
        worker_.context(),
        [this] {
          for (auto& mouse : mice_) watch(*mouse);
          watchArrivals();
        },
        Qt::BlockingQueuedConnection);
  }

  ~EvdevWheelTap() override {
    // Notifiers have to be destroyed on the thread they live on, and before their descriptors
    // close. The monitor is released after arrivals_, which watches its descriptor. Once the
    // worker has stopped, no read can be under way, so the mice can be ungrabbed and closed here.
    QMetaObject::invokeMethod(
        worker_.context(),
        [this] {
          for (auto& mouse : mice_) mouse->notifier.reset();
          arrivals_.reset();
          if (monitor_) udev_monitor_unref(monitor_);
          if (udev_) udev_unref(udev_);
        },
        Qt::BlockingQueuedConnection);
    worker_.stop();
    for (auto& mouse : mice_) {
      if (mouse->fd < 0) continue;
      ::ioctl(mouse->fd, EVIOCGRAB, 0);
      ::close(mouse->fd);
    }
    for (const int fd : keyboards_) ::close(fd);
  }

  QObject* context() const override { return worker_.context(); }

  // Shares sink_ and the remainders with the reader thread without a lock, so it must be called on
  // the thread of context(). With dx 0 and dy 10 it sends one frame: 30 high-resolution units and
  // a SYN_REPORT.
  void post(std::int32_t dx, std::int32_t dy) override {
    std::vector<InputEvent> frame;
    addAxis(frame, REL_WHEEL_HI_RES, REL_WHEEL, dy, verticalRemainder_);
    addAxis(frame, REL_HWHEEL_HI_RES, REL_HWHEEL, dx, horizontalRemainder_);
    if (frame.empty()) return;
    frame.push_back({EV_SYN, SYN_REPORT, 0});
    sink_->write(encodeEvents(frame));
  }

 private:
  // The high-resolution value, and a whole notch each time the units add up to one, as wheels send
  // them; a turn the other way starts the count again.
  static void addAxis(std::vector<InputEvent>& frame, std::uint16_t hiRes, std::uint16_t lines,
                      std::int32_t pixels, std::int64_t& remainder) {
    // A still axis sends nothing and keeps its remainder, so purely horizontal movement does not
    // disturb the vertical count.
    if (pixels == 0) return;
    const std::int64_t units = std::int64_t(pixels) * EvdevWheelPlatform::unitsPerPixel;
    frame.push_back({EV_REL, hiRes, std::int32_t(units)});
    // Moving 30 pixels gives 90 units and no notch; 20 more give 60, which makes 150: one notch
    // goes out and 30 units stay. Then -10 pixels clear those 30 and start again at -30.
    if ((remainder < 0) != (units < 0)) remainder = 0;
    remainder += units;
    // Integer division rounds toward zero, so both directions behave alike: -150 gives -1 notch
    // and leaves -30.
    const std::int64_t notches = remainder / 120;
    if (notches != 0) {
      frame.push_back({EV_REL, lines, std::int32_t(notches)});
      remainder -= notches * 120;
    }
  }

  void watch(Mouse& mouse) {
    mouse.notifier = std::make_unique<QSocketNotifier>(mouse.fd, QSocketNotifier::Read);
    // The connection keeps a plain pointer to the Mouse, so its address must stay the same for as
    // long as the notifier exists.
    QObject::connect(mouse.notifier.get(), &QSocketNotifier::activated, [this, m = &mouse] { read(*m); });
  }

  // Mice plugged in while the tap runs are taken too.
  void watchArrivals() {
    udev_ = udev_new();
    if (!udev_) return;
    // The "udev" source announces a device after udev has processed its rules, when the node
    // exists with its final permissions; the kernel's own announcement can come too early to open
    // it.
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    // If any step fails, the tap goes on with the mice it already has, and the destructor releases
    // whatever was created.
    if (!monitor_ || udev_monitor_filter_add_match_subsystem_devtype(monitor_, "input", nullptr) != 0 ||
        udev_monitor_enable_receiving(monitor_) != 0)
      return;
    arrivals_ = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor_), QSocketNotifier::Read);
    QObject::connect(arrivals_.get(), &QSocketNotifier::activated, [this] { arrived(); });
  }

  void arrived() {
    // One activation may stand for several queued devices, so the queue is emptied until nothing
    // is returned. Each device received must be unreferenced, whether it is taken or not.
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
      const char* action = udev_device_get_action(device);
      const char* sysname = udev_device_get_sysname(device);
      const std::string name = sysname ? sysname : "";
      if (action && std::string_view(action) == "add" && name.rfind("event", 0) == 0) {
        const Candidate candidate = describe(name);
        if (isWheelMouse(candidate) && !holds(candidate.node)) {
          const int fd = openNode(candidate);
          if (fd >= 0 && grab(fd)) {
            auto mouse = std::make_unique<Mouse>();
            mouse->fd = fd;
            mouse->node = candidate.node;
            watch(*mouse);
            mice_.push_back(std::move(mouse));
          }
        }
      }
      udev_device_unref(device);
    }
  }

  // udev may announce a node twice; a second open would read every event twice.
  bool holds(const std::string& node) const {
    // Unplugged entries do not count: the kernel may give the same eventN to the next mouse, which
    // must then be accepted.
    for (const auto& mouse : mice_)
      if (mouse->fd >= 0 && mouse->node == node) return true;
    return false;
  }

  // Reads until the non-blocking descriptor has no more events. The kernel hands over whole
  // input_event structs, so the byte count divides evenly, but a frame may be spread over several
  // reads and is therefore kept in the Mouse.
  void read(Mouse& mouse) {
    input_event events[64];
    for (;;) {
      const ssize_t n = ::read(mouse.fd, events, sizeof events);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) return;
      if (n <= 0) {  // unplugged (ENODEV) or closed
        // Deleted later: this runs inside the notifier's own signal.
        mouse.notifier.release()->deleteLater();
        ::close(mouse.fd);
        // Marks the entry as gone, so that the destructor does not close a number the system may
        // have given to another file, and holds() no longer matches the node.
        mouse.fd = -1;
        return;
      }
      for (std::size_t i = 0; i < std::size_t(n) / sizeof(input_event); ++i) take(mouse, events[i]);
    }
  }

  void take(Mouse& mouse, const input_event& e) {
    // The kernel sends SYN_DROPPED when its buffer overflowed. What was collected and what follows
    // up to the next SYN_REPORT is only part of a frame, so all of it is discarded; the frame
    // after that is forwarded again.
    if (e.type == EV_SYN && e.code == SYN_DROPPED) {
      mouse.frame.clear();
      mouse.dropping = true;
    } else if (e.type == EV_SYN && e.code == SYN_REPORT) {
      if (!mouse.dropping) forward(mouse.frame);
      mouse.frame.clear();
      mouse.dropping = false;
    } else if (!mouse.dropping) {
      mouse.frame.push_back({e.type, e.code, e.value});
    }
  }

  // Sends the other events first, then the wheel events the handler lets through, and adds the
  // SYN_REPORT that take() left out.
  void forward(const std::vector<InputEvent>& frame) {
    WheelEvent wheel;
    std::vector<InputEvent> out, wheelEvents;
    for (const auto& e : frame) {
      if (e.type != EV_REL || !isWheelCode(e.code)) {
        out.push_back(e);
        continue;
      }
      wheelEvents.push_back(e);
      // Plain and high-resolution values are summed apart, because a wheel may report both for one
      // movement: REL_WHEEL 1 with REL_WHEEL_HI_RES 120 gives 1 line and 1.0 fixed, not 2. Half a
      // notch, 60 units, gives 0.5.
      if (e.code == REL_WHEEL) wheel.verticalLines += e.value;
      if (e.code == REL_HWHEEL) wheel.horizontalLines += e.value;
      if (e.code == REL_WHEEL_HI_RES) wheel.verticalFixed += e.value / 120.0;
      if (e.code == REL_HWHEEL_HI_RES) wheel.horizontalFixed += e.value / 120.0;
    }
    if (!wheelEvents.empty()) {
      wheel.modified = modifiersHeld();
      // Runs on the reader thread, so forwarding waits for the answer. What the handler posts
      // during this call is written ahead of the current frame.
      const WheelDecision decision = handler_(wheel, *this);
      // One decision covers both resolutions, so the plain and the fine values cannot end up with
      // opposite signs.
      for (auto e : wheelEvents) {
        if (decision == WheelDecision::swallow) break;
        if (decision == WheelDecision::negate) e.value = -e.value;
        out.push_back(e);
      }
    }
    // A frame that held nothing but swallowed wheel events sends no empty report.
    if (out.empty()) return;
    out.push_back({EV_SYN, SYN_REPORT, 0});
    sink_->write(encodeEvents(out));
  }

  // Asks the kernel for the keys held down now, so the keyboards' queued events need not be read.
  // The bitmap has one bit per key code: KEY_LEFTSHIFT, 42, is bit 2 of byte 5.
  bool modifiersHeld() const {
    static constexpr int modifiers[] = {KEY_LEFTSHIFT, KEY_RIGHTSHIFT, KEY_LEFTCTRL, KEY_RIGHTCTRL,
                                        KEY_LEFTALT,   KEY_RIGHTALT,   KEY_LEFTMETA, KEY_RIGHTMETA};
    for (const int fd : keyboards_) {
      unsigned char state[KEY_MAX / 8 + 1] = {};
      // A keyboard that no longer answers, for instance an unplugged one, is passed over.
      if (::ioctl(fd, EVIOCGKEY(sizeof state), state) < 0) continue;
      for (const int key : modifiers)
        if (state[key / 8] & (1u << (key % 8))) return true;
    }
    return false;
  }

  WorkerThread worker_;
  std::unique_ptr<UinputSink> sink_;
  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  std::unique_ptr<QSocketNotifier> arrivals_;
  // Held by pointer, because the notifiers' connections point at the Mouse objects and the vector
  // moves its elements when it grows.
  std::vector<std::unique_ptr<Mouse>> mice_;
  std::vector<int> keyboards_;
  WheelPlatform::Handler handler_;
  // High-resolution units posted but not yet sent as a whole notch; between calls they stay below
  // 120 in either direction.
  std::int64_t verticalRemainder_ = 0, horizontalRemainder_ = 0;
};

}  // namespace

EvdevWheelPlatform::EvdevWheelPlatform(SinkFactory sinks, NaturalReader natural)
    : sinks_(std::move(sinks)), natural_(std::move(natural)) {
  // An empty function means the default, so tests or other callers can replace either one alone.
  if (!sinks_)
    sinks_ = [](const DeviceCapabilities& capabilities) -> std::unique_ptr<UinputSink> {
      return UinputDevice::create(QStringLiteral("/dev/uinput"), QString::fromLatin1(deviceName),
                                  capabilities);
    };
  if (!natural_) natural_ = desktopScrollsMiceNaturally;
}

// With a 64-bit long, "1f0000 0 0 0 0" has its first word at index 4, so its bits 16 to 20 become
// 272 to 276, the codes from BTN_LEFT to BTN_EXTRA. An empty mask gives an empty set.
std::set<std::uint16_t> EvdevWheelPlatform::capabilityBits(std::string_view mask) {
  std::vector<std::string_view> words;
  while (!mask.empty()) {
    const auto space = mask.find(' ');
    const auto word = mask.substr(0, space);
    if (!word.empty()) words.push_back(word);
    if (space == std::string_view::npos) break;
    mask.remove_prefix(space + 1);
  }
  std::set<std::uint16_t> bits;
  const unsigned wordBits = sizeof(long) * 8;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Words are taken from the end, since the last one holds the lowest bits.
    const std::string word(words[words.size() - 1 - i]);
    char* end = nullptr;
    const unsigned long long value = std::strtoull(word.c_str(), &end, 16);
    // One malformed word voids the whole mask, so a device is not judged by half of its
    // capabilities.
    if (end == word.c_str() || *end != '\0') return {};
    for (unsigned bit = 0; bit < wordBits && bit < 64; ++bit)
      if (value & (1ull << bit)) bits.insert(std::uint16_t(i * wordBits + bit));
  }
  return bits;
}

// Until the tap is built, the descriptors belong to this method, and each early return has to
// close them.
std::unique_ptr<WheelTap> EvdevWheelPlatform::start(Handler handler) {
  std::vector<Candidate> mice;
  std::vector<int> keyboards;
  for (auto& device : inputDevices()) {
    if (isWheelMouse(device)) {
      mice.push_back(std::move(device));
    } else if (isKeyboard(device)) {
      // Read only for the state of its modifier keys; never grabbed.
      const int fd = ::open(device.node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) keyboards.push_back(fd);
    }
  }
  const auto closeAll = [](const std::vector<int>& fds) {
    for (const int fd : fds) ::close(fd);
  };

  std::vector<EvdevWheelTap::Opened> opened;
  // A uinput device's codes are fixed when it is created, so the codes of all opened mice are
  // merged beforehand. The wheel axes are always included, since post() needs them whatever the
  // mice have.
  DeviceCapabilities capabilities;
  capabilities.relative = {REL_X, REL_Y, REL_WHEEL, REL_HWHEEL, REL_WHEEL_HI_RES, REL_HWHEEL_HI_RES};
  for (const auto& mouse : mice) {
    const int fd = openNode(mouse);
    if (fd < 0) continue;
    opened.push_back({fd, mouse.node});
    capabilities.keys.insert(mouse.keys.begin(), mouse.keys.end());
    capabilities.relative.insert(mouse.relative.begin(), mouse.relative.end());
  }
  // Having no wheel mouse at all is no failure: the tap then starts empty and waits for arrivals.
  // One mouse that opens is enough to go on.
  if (!mice.empty() && opened.empty()) {
    closeAll(keyboards);
    return nullptr;
  }
  // The buttons of any mouse that comes later.
  for (std::uint16_t button = BTN_LEFT; button <= BTN_TASK; ++button) capabilities.keys.insert(button);

  // The sink comes before the grabs: if it cannot be made, no mouse has been taken from the
  // desktop yet.
  auto sink = sinks_(capabilities);
  if (!sink) {
    for (const auto& mouse : opened) ::close(mouse.fd);
    closeAll(keyboards);
    return nullptr;
  }
  // grab() has already closed those that failed, so only the mice held go to the tap.
  std::vector<EvdevWheelTap::Opened> grabbed;
  for (const auto& mouse : opened)
    if (grab(mouse.fd)) grabbed.push_back(mouse);
  return std::make_unique<EvdevWheelTap>(std::move(sink), std::move(grabbed), std::move(keyboards),
                                         std::move(handler));
}

}  // namespace zor::linuxinput
