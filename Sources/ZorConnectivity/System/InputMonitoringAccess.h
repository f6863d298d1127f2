#pragma once

// Whether the process may listen to HID input (what the system calls Input Monitoring). The Linux
// one is hidraw::HidrawAccess: the hidraw nodes can be opened, which a udev rule grants; there is no
// prompt to show, so a request only lets the caller read the state again.

namespace zor {

// The values of the system's check, with their meaning there.
enum class HidAccess : int { granted = 0, denied = 1, unknown = 2 };

class InputMonitoringAccess {
 public:
  virtual ~InputMonitoringAccess() = default;

  // Reads the state from the system; may touch the file system, so not on the main thread.
  virtual HidAccess check() = 0;
  // Asks the user where the system can; main thread.
  virtual void request() = 0;
};

}  // namespace zor
