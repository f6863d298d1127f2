/*
 * Turns the hidraw devices that udev knows into HidDeviceProperties and opens them by registry ID.
 * A watch lists the interfaces already present and then follows udev events; both paths go through
 * readInterface, which climbs from the hidraw device to its HID and USB parents, and then through
 * Registry::enter, which supplies the ID the handlers get. Opening runs the other way, from ID to
 * registry entry to device node to HidrawConnection, so it works only for interfaces a watch has
 * entered. The registry is shared by the platform and its watches, so it lives as long as the last
 * of them, and its mutex lets opens come from other threads.
 */
#include "ZorConnectivity/HID/Linux/LinuxHidPlatform.h"

#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <charconv>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "ZorConnectivity/HID/HIDReportDescriptor.h"
#include "ZorConnectivity/HID/Linux/HidrawConnection.h"
#include "ZorCore/Support/Log.h"
#include "ZorCore/Support/Utf8.h"

namespace zor::linuxhid {

namespace {

constexpr std::uint32_t busUSB = 0x03;
constexpr std::uint32_t busBluetooth = 0x05;
// The kernel's limit for a report descriptor.
constexpr std::size_t maxDescriptorSize = 4096;

// One deleter for all the udev types: overload resolution picks the matching unref. unique_ptr
// does not call it for null.
struct UdevUnref {
  void operator()(udev* u) const { udev_unref(u); }
  void operator()(udev_device* d) const { udev_device_unref(d); }
  void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
  void operator()(udev_monitor* m) const { udev_monitor_unref(m); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevUnref>;

// libudev answers null for a missing property or attribute. Turning that into an empty view lets
// the comparisons and parsers below treat it as "not there".
std::string_view view(const char* text) {
  return text ? std::string_view(text) : std::string_view();
}

QString text(const char* value) {
  const auto v = view(value);
  return decodeUTF8Lossy(reinterpret_cast<const std::uint8_t*>(v.data()), v.size());
}

template <typename T>
std::optional<T> parseNumber(std::string_view text, int base) {
  // from_chars stops at the first character it cannot use, so the end is checked too: "12x" gives
  // none instead of 12, and so does "0x10" in base 16, where only the 0 is read.
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// HID_ID is "BBBB:VVVVVVVV:PPPPPPPP", bus, vendor and product in hexadecimal.
struct HidID {
  std::uint32_t bus = 0;
  std::optional<std::uint32_t> vendor;
  std::optional<std::uint32_t> product;
};

// "0003:00001234:0000ABCD" gives bus 3, vendor 0x1234 and product 0xABCD. A missing colon or an
// unreadable bus rejects the whole text, while an unreadable vendor or product leaves just that
// field empty.
std::optional<HidID> parseHidID(std::string_view id) {
  const auto first = id.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  const auto second = id.find(':', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto bus = parseNumber<std::uint32_t>(id.substr(0, first), 16);
  if (!bus) return std::nullopt;
  return HidID{*bus, parseNumber<std::uint32_t>(id.substr(first + 1, second - first - 1), 16),
               parseNumber<std::uint32_t>(id.substr(second + 1), 16)};
}

std::optional<Bytes> readFile(const std::string& path, std::size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // One byte more than allowed: a file of exactly `limit` bytes still fits, and a longer one shows
  // itself by filling the buffer.
  Bytes bytes(limit + 1);
  std::size_t used = 0;
  for (;;) {
    const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    // A read may return less than was asked for, so reading goes on until end of file or a full
    // buffer. `used` advances inside this condition.
    if (n == 0 || (used += std::size_t(n)) == bytes.size()) break;
  }
  ::close(fd);
  if (used > limit) return std::nullopt;  // no descriptor is that long
  bytes.resize(used);
  return bytes;
}

bool hasSubsystem(udev_device* device, std::string_view subsystem) {
  return device && view(udev_device_get_subsystem(device)) == subsystem;
}

// One hidraw interface as read from sysfs.
struct Interface {
  std::string syspath;
  std::string devnode;
  HidDeviceProperties properties;  // registryID still 0
};

std::optional<Interface> readInterface(udev_device* hidraw) {
  const char* devnode = udev_device_get_devnode(hidraw);
  // Parents belong to the child device in libudev: they stay valid as long as `hidraw` does and
  // must not be put in a UdevPtr.
  udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);
  if (!devnode || !hid) return std::nullopt;
  udev_device* hidParent = udev_device_get_parent(hid);
  // A device behind a receiver, made by the receiver's driver.
  if (hasSubsystem(hidParent, "hid")) return std::nullopt;

  // Both paths are copied into strings, so the result may outlive the udev device.
  Interface interface {
    udev_device_get_syspath(hidraw), devnode, {}
  };
  auto& p = interface.properties;
  // Without a readable HID_ID the interface is still reported, but with no vendor, product or
  // transport, as the bus then counts as 0 below.
  const auto id = parseHidID(view(udev_device_get_property_value(hid, "HID_ID")));
  if (id) {
    p.vendorID = id->vendor;
    p.productID = id->product;
  }
  p.product = text(udev_device_get_property_value(hid, "HID_NAME"));
  p.serialNumber = text(udev_device_get_property_value(hid, "HID_UNIQ"));
  // None when the file cannot be read or is longer than the limit; the interface is reported all
  // the same.
  p.reportDescriptor =
      readFile(std::string(udev_device_get_syspath(hid)) + "/report_descriptor", maxDescriptorSize);

  const std::uint32_t bus = id ? id->bus : 0;
  if (bus == busUSB) {
    p.transport = TransportKind::usb;
    // The USB interface between the two is in the "usb" subsystem as well. Asking for "usb_device"
    // climbs past it to the device that holds the strings and the port.
    if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(hidraw, "usb", "usb_device")) {
      // The USB product string replaces HID_NAME only when there is one.
      if (const QString product = text(udev_device_get_sysattr_value(usb, "product")); !product.isEmpty())
        p.product = product;
      p.manufacturer = text(udev_device_get_sysattr_value(usb, "manufacturer"));
      // The release is written in hexadecimal digits: "0110" becomes 0x0110, which is 272.
      if (const auto release = parseNumber<int>(view(udev_device_get_sysattr_value(usb, "bcdDevice")), 16))
        p.versionNumber = release;
      p.locationID = LinuxHidPlatform::locationID(view(udev_device_get_sysattr_value(usb, "busnum")),
                                                  view(udev_device_get_sysattr_value(usb, "devpath")));
      p.builtIn = view(udev_device_get_sysattr_value(usb, "removable")) == "fixed";
    }
  } else if (bus == busBluetooth) {
    const bool viaUhid =
        hasSubsystem(hidParent, "misc") && view(udev_device_get_sysname(hidParent)) == "uhid";
    p.transport = viaUhid ? TransportKind::bluetoothLE : TransportKind::bluetoothClassic;
  }
  return interface;
}

}  // namespace

// The interfaces seen and their registry IDs, shared by the platform, its watches and opens on any
// thread.
struct LinuxHidPlatform::Registry {
  // What open needs to know about an interface without asking udev again.
  struct Entry {
    std::uint64_t id = 0;
    std::string syspath;
    std::string devnode;
    int maxInputReportSize = 0;
    bool numbered = false;
  };

  // The interface's ID: the one it has while it stays, a new one when it is new.
  std::uint64_t enter(const Interface& interface) {
    std::lock_guard lock(mutex);
    auto& entry = bySyspath[interface.syspath];
    // operator[] has just made the entry if its ID is 0, as given IDs start at 1. A repeated "add"
    // or a "change" keeps the ID and only refreshes the fields below: an interface with ID 1 stays
    // 1, but after leave the same syspath gets the next unused number.
    if (entry.id == 0) {
      entry.id = nextID++;
      byID[entry.id] = interface.syspath;
    }
    entry.syspath = interface.syspath;
    entry.devnode = interface.devnode;
    const auto descriptor = interface.properties.reportDescriptor
                                ? HIDReportDescriptor::parse(*interface.properties.reportDescriptor)
                                : HIDReportDescriptor{};
    entry.maxInputReportSize = descriptor.maxInputReportSize;
    entry.numbered = descriptor.usesReportIDs;
    return entry.id;
  }

  // None for a syspath that was never entered, such as an interface readInterface turned down, so
  // no removal is reported for it.
  std::optional<std::uint64_t> leave(const std::string& syspath) {
    std::lock_guard lock(mutex);
    const auto it = bySyspath.find(syspath);
    if (it == bySyspath.end()) return std::nullopt;
    const auto id = it->second.id;
    byID.erase(id);
    bySyspath.erase(it);
    return id;
  }

  // Returns a copy, which the caller can use after the lock is released while another thread
  // changes the maps.
  std::optional<Entry> find(std::uint64_t id) const {
    std::lock_guard lock(mutex);
    const auto it = byID.find(id);
    if (it == byID.end()) return std::nullopt;
    // at() finds the entry because enter and leave change both maps under one lock.
    return bySyspath.at(it->second);
  }

  // Guards the three members below; mutable so that the const find can lock it.
  mutable std::mutex mutex;
  std::uint64_t nextID = 1;
  std::map<std::string, Entry> bySyspath;
  std::map<std::uint64_t, std::string> byID;
};

namespace {

// Reports interfaces to its handlers on the thread that creates it. Those already present are
// reported from inside the constructor, so `added` can run before the caller holds the watch.
class UdevWatch final : public HidDeviceWatch {
 public:
  UdevWatch(std::shared_ptr<LinuxHidPlatform::Registry> registry, HidWatchHandlers handlers)
      : registry_(std::move(registry)), handlers_(std::move(handlers)), udev_(udev_new()) {
    if (!udev_) {
      qCWarning(Log::discovery) << "No udev: HID devices cannot be listed";
      return;
    }
    // Listen before enumerating, so that nothing plugged in meanwhile is missed.
    monitor_.reset(udev_monitor_new_from_netlink(udev_.get(), "udev"));
    // The filter is set before receiving starts, so that only hidraw events reach the socket.
    // Events of the "udev" source come after udev has applied its rules to the device.
    if (monitor_ && udev_monitor_filter_add_match_subsystem_devtype(monitor_.get(), "hidraw", nullptr) == 0 &&
        udev_monitor_enable_receiving(monitor_.get()) == 0) {
      notifier_ =
          std::make_unique<QSocketNotifier>(udev_monitor_get_fd(monitor_.get()), QSocketNotifier::Read);
      // The notifier is also the context object, so the connection ends with it and `this` is not
      // used after the watch is gone.
      QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { receive(); });
    } else {
      monitor_.reset();
      qCWarning(Log::discovery) << "No udev monitor: HID devices plugged in later are not seen";
    }
    // A device plugged in between the two steps can turn up both here and as an event. enter then
    // gives the same ID twice, so the `added` handler must cope with a repeat.
    enumerate();
  }

 private:
  void enumerate() {
    UdevPtr<udev_enumerate> enumeration(udev_enumerate_new(udev_.get()));
    if (!enumeration || udev_enumerate_add_match_subsystem(enumeration.get(), "hidraw") < 0 ||
        udev_enumerate_scan_devices(enumeration.get()) < 0)
      return;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumeration.get())) {
      // The entry's name is the syspath. The result is null when the device went away after the
      // scan.
      UdevPtr<udev_device> device(udev_device_new_from_syspath(udev_.get(), udev_list_entry_get_name(entry)));
      if (device) added(device.get());
    }
  }

  void receive() {
    // Takes one event per activation; the notifier fires again while more are waiting.
    UdevPtr<udev_device> device(udev_monitor_receive_device(monitor_.get()));
    if (!device) return;
    const auto action = view(udev_device_get_action(device.get()));
    if (action == "add" || action == "change") {
      added(device.get());
    } else if (action == "remove") {
      // The interface is looked up by syspath alone, since its sysfs files may be gone by now.
      // leave runs even when there is no handler, so the ID stops being openable.
      if (const auto id = registry_->leave(udev_device_get_syspath(device.get())); id && handlers_.removed)
        handlers_.removed(*id);
    }
  }

  void added(udev_device* device) {
    auto interface = readInterface(device);
    if (!interface) return;
    // The ID has to be filled in before the handler sees the properties, as readInterface leaves
    // it 0.
    interface->properties.registryID = registry_->enter(*interface);
    if (handlers_.added) handlers_.added(interface->properties);
  }

  std::shared_ptr<LinuxHidPlatform::Registry> registry_;
  HidWatchHandlers handlers_;
  // Members are destroyed in reverse order: the notifier goes before the monitor whose descriptor
  // it watches, and the monitor before the udev context.
  UdevPtr<udev> udev_;
  UdevPtr<udev_monitor> monitor_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace

LinuxHidPlatform::LinuxHidPlatform() : registry_(std::make_shared<Registry>()) {}
LinuxHidPlatform::~LinuxHidPlatform() = default;

std::unique_ptr<HidDeviceWatch> LinuxHidPlatform::watch(HidWatchHandlers handlers) {
  return std::make_unique<UdevWatch>(registry_, std::move(handlers));
}

std::unique_ptr<HidDeviceConnection> LinuxHidPlatform::open(std::uint64_t registryID) {
  const auto entry = registry_->find(registryID);
  if (!entry) throw TransportError::deviceNotFound();
  // The node's name is given to the next device when this one goes: open it only while the
  // interface that had this ID is still there.
  if (::access((entry->syspath + "/uevent").c_str(), F_OK) != 0) throw TransportError::deviceNotFound();
  // Non-blocking, because HidrawConnection reads until the node has nothing more and would
  // otherwise hang there. Close-on-exec keeps the node out of programs this process starts.
  const int fd = ::open(entry->devnode.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw openError(errno);
  // The descriptor belongs to the connection from here on. A size of 0 means none is known and is
  // passed on as no value.
  return std::make_unique<HidrawConnection>(
      fd, entry->maxInputReportSize > 0 ? std::optional<int>(entry->maxInputReportSize) : std::nullopt,
      entry->numbered);
}

TransportError LinuxHidPlatform::openError(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return TransportError::notPermitted(ConnectionRequirement::inputMonitoring);
    // The device can still go between the check in open and the open(2) itself, which ends up
    // here.
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return TransportError::deviceNotFound();
    default:
      return TransportError::openFailed(-error);
  }
}

std::optional<std::uint32_t> LinuxHidPlatform::locationID(std::string_view busNumber,
                                                          std::string_view portPath) {
  const auto bus = parseNumber<std::uint32_t>(busNumber, 10);
  // The bus has to fit the top byte, and 0 is not accepted as a bus number.
  if (!bus || *bus == 0 || *bus > 0xFF || portPath.empty()) return std::nullopt;
  std::uint32_t location = *bus << 24;
  // The first port takes bits 20 to 23 and each further one the four bits below. Bus "1" with path
  // "2.3" gives 0x01000000, then 0x01200000, then 0x01230000.
  int shift = 20;
  std::size_t start = 0;
  // `<=` lets a trailing dot produce an empty last part, which fails to parse, so "2." gives none.
  // After the real last part, start is size + 1 and the loop ends.
  while (start <= portPath.size()) {
    const auto end = std::min(portPath.find('.', start), portPath.size());
    const auto port = parseNumber<std::uint32_t>(portPath.substr(start, end - start), 10);
    // The sixth port uses shift 0; a seventh arrives with shift -4 and is refused before the shift
    // is applied.
    if (!port || *port == 0 || *port > 0xF || shift < 0) return std::nullopt;
    location |= *port << shift;
    shift -= 4;
    start = end + 1;
  }
  return location;
}

}  // namespace zor::linuxhid
