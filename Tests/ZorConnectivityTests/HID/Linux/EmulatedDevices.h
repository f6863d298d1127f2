#pragma once

// Emulated devices for the tests of the Linux HID platform.
//
// EmulatedDeviceTree is a umockdev testbed: sysfs devices, their uevents and /dev nodes, which this
// process sees in place of the machine's own while it runs under umockdev's preload library (ctest
// runs these tests through Tests/Services/umockdev-launch). PtyDeviceNode puts a device behind one
// of its nodes: a pseudo-terminal in raw mode at the node's place, whose other side the test holds,
// so that the code under test opens, reads, writes and polls a real file descriptor.
//
//   test::EmulatedDeviceTree tree;
//   tree.add(receiverDescription);                     // uevent "add" for each device
//   test::PtyDeviceNode node(tree, "hidraw4");
//   node.onReport = [](const Bytes& report) { ... };   // what the host wrote
//   node.send(reply);                                  // what the host reads
//   tree.remove(path); node.hangUp();                  // unplugged

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZorCore/Support/Bytes.h"

typedef struct _UMockdevTestbed UMockdevTestbed;

namespace zor::test {

class EmulatedDeviceTree {
 public:
  // Fails the test when the process does not run under the preload library.
  EmulatedDeviceTree();
  ~EmulatedDeviceTree();
  EmulatedDeviceTree(const EmulatedDeviceTree&) = delete;
  EmulatedDeviceTree& operator=(const EmulatedDeviceTree&) = delete;

  // Devices in umockdev-record's text form: "P:" path, then "E:" properties, "A:" attributes and
  // "H:" binary attributes in hexadecimal; a blank line between devices.
  void add(const std::string& description);
  // Announces "remove" for the device at path (as its "P:" line gives it) and everything below it,
  // then takes them out of the tree.
  void remove(const std::string& path);
  // Where /dev/<node> of the tree is on disk.
  std::string nodePath(const std::string& node) const;

 private:
  UMockdevTestbed* testbed_ = nullptr;
};

class PtyDeviceNode {
 public:
  // The length of the report that begins a host write: HID++ short, long and very long reports by
  // their report ID; anything else is taken whole.
  static std::size_t hidppReportLength(const Bytes& bytes);

  PtyDeviceNode(const EmulatedDeviceTree& tree, const std::string& node,
                std::function<std::size_t(const Bytes&)> reportLength = hidppReportLength);
  ~PtyDeviceNode();
  PtyDeviceNode(const PtyDeviceNode&) = delete;
  PtyDeviceNode& operator=(const PtyDeviceNode&) = delete;

  // Each report the host writes, on the test's thread.
  std::function<void(const Bytes&)> onReport;
  const std::vector<Bytes>& received() const { return received_; }

  // One report for the host to read. Reports are written one at a time, each once the host has
  // read the one before, so that every read gets exactly one.
  void send(Bytes report);
  // The device side closes: the host sees a hang-up.
  void hangUp();
  // The device stops taking what the host writes, so that the host's writes back up; the bytes
  // waiting for it are reported.
  void stopReading();
  int unreadFromHost() const;

 private:
  void readFromHost();
  void pump();

  std::function<std::size_t(const Bytes&)> reportLength_;
  int device_ = -1;  // the pseudo-terminal's controlling side
  int host_ = -1;    // a terminal side held open here, to set raw mode and see what waits unread
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer pacer_;
  QElapsedTimer sinceWrite_;
  Bytes fromHost_;
  std::vector<Bytes> received_;
  std::deque<Bytes> toHost_;
  bool awaitingRead_ = false;
  bool sawUnread_ = false;
};

}  // namespace zor::test
