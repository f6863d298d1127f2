#pragma once

// The virtual input device our wheel events and the grabbed mice's other events go out through,
// made with /dev/uinput, and the bytes it takes: the kernel's struct input_event, one after another,
// each frame ended by a SYN_REPORT.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace zor::linuxinput {

struct InputEvent {
  std::uint16_t type = 0;
  std::uint16_t code = 0;
  std::int32_t value = 0;
  bool operator==(const InputEvent&) const = default;
};

// The events as a uinput device reads them, time left 0 (the kernel stamps them).
QByteArray encodeEvents(const std::vector<InputEvent>& events);

// Which event codes a device sends, by type.
struct DeviceCapabilities {
  std::set<std::uint16_t> keys;
  std::set<std::uint16_t> relative;
  bool operator==(const DeviceCapabilities&) const = default;
};

// Where the events go; written on one thread at a time.
class UinputSink {
 public:
  virtual ~UinputSink() = default;
  virtual void write(const QByteArray& events) = 0;
};

class UinputDevice final : public UinputSink {
 public:
  // A device of that name sending those codes; none when path cannot be opened for writing or the
  // kernel refuses the device.
  static std::unique_ptr<UinputDevice> create(const QString& path, const QString& name,
                                              const DeviceCapabilities& capabilities);
  ~UinputDevice() override;
  UinputDevice(const UinputDevice&) = delete;
  UinputDevice& operator=(const UinputDevice&) = delete;

  void write(const QByteArray& events) override;

 private:
  explicit UinputDevice(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace zor::linuxinput
