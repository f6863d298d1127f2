#pragma once

// One opened /dev/hidrawN node: reads reports when the node is readable, writes each output report
// in one write(2), and reports the device gone on a hang-up or when a read says it is (EIO, ENODEV,
// end of file).

#include <QSocketNotifier>
#include <memory>
#include <optional>

#include "ZorConnectivity/HID/HidPlatform.h"

namespace zor::linuxhid {

class HidrawConnection final : public HidDeviceConnection {
 public:
  // Takes over fd. numbered: the interface numbers its reports, so each read begins with the ID.
  HidrawConnection(int fd, std::optional<int> maxInputReportSize, bool numbered);
  ~HidrawConnection() override;

  std::optional<int> maxInputReportSize() const override { return maxInputReportSize_; }
  void activate(std::size_t bufferSize, HidDeviceEvents events) override;
  std::int32_t setOutputReport(const Bytes& report) override;
  void cancel() override;

 private:
  void readAvailable();
  void gone();

  int fd_;
  std::optional<int> maxInputReportSize_;
  bool numbered_;
  bool cancelled_ = false;
  Bytes buffer_;
  HidDeviceEvents events_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace zor::linuxhid
