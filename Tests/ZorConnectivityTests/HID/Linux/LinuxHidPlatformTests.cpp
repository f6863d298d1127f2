/*
 * Runs the Linux HID platform against an emulated machine, from plain value conversions up to a
 * whole driver session. Helpers write the device descriptions, the tree turns them into sysfs
 * entries, the discovery source lists them, and a registry ID from such a list opens a channel on
 * a pseudo-terminal node. Two clocks are at work: udev's messages arrive in real time, while the
 * source's debounce runs on a virtual clock that listWhere advances. A test that talks to the
 * mouse adds the devices first, then puts the node in place, and only then opens the channel.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "EmulatedDevices.h"
#include "Support/Async.h"
#include "Support/ExpectError.h"
#include "Support/HIDDescriptors.h"
#include "Support/HIDPPSimulator.h"
#include "Support/PrivateService.h"
#include "Support/ZorPersistence/KeptFiles.h"
#include "ZorConnectivity/HID/HIDDeviceChannel.h"
#include "ZorConnectivity/HID/HIDDiscoverySource.h"
#include "ZorConnectivity/HID/Linux/LinuxHidPlatform.h"
#include "ZorCore/Capabilities/CapabilityContracts.h"
#include "ZorDrivers/Logitech/LogitechMXVerticalDriver.h"

namespace zor {
namespace {

using namespace std::chrono_literals;
using linuxhid::LinuxHidPlatform;
using test::hx;
using DeviceList = DiscoverySource::DeviceList;

// ---- The emulated machine

std::string hexOf(const Bytes& bytes) {
  // The spaces go because the "H:" line takes one unbroken run of digits.
  return hexString(bytes).remove(' ').toStdString();
}

// A HID device below `parent` with its hidraw node hidraw<minor>.
std::string hidDevice(const std::string& parent, const std::string& instance, const std::string& hidID,
                      const std::string& name, const std::string& uniq, const Bytes& descriptor, int minor) {
  // Writes two records, the HID device with its descriptor and the hidraw child that names the
  // node: minor 4 gives /dev/hidraw4 and dev 243:4. Each record ends in a blank line, so the
  // results of these helpers can be joined as they are.
  const std::string path = parent + "/" + instance;
  const std::string node = "hidraw" + std::to_string(minor);
  return "P: " + path + "\nE: SUBSYSTEM=hid\nE: HID_ID=" + hidID + "\nE: HID_NAME=" + name +
         "\nE: HID_UNIQ=" + uniq + "\nH: report_descriptor=" + hexOf(descriptor) + "\n\nP: " + path +
         "/hidraw/" + node + "\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/" + node +
         "\nA: dev=243:" + std::to_string(minor) + "\n\n";
}

// The bus number is always 1 and the identity the same, so devices differ by path, port and
// `removable`. The version is written as "1211" and read back as 0x1211.
std::string usbDevice(const std::string& path, const std::string& port, const std::string& removable) {
  return "P: " + path + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nA: busnum=1\nA: devpath=" + port +
         "\nA: idVendor=046d\nA: idProduct=c52b\nA: bcdDevice=1211\nA: manufacturer=Logitech\nA: product=USB "
         "Receiver\nA: removable=" +
         removable + "\n\n";
}

std::string usbInterface(const std::string& path) {
  return "P: " + path + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\n\n";
}

const std::string receiverPath = "/devices/pci0000:00/0000:00:14.0/usb1/1-2";
// Names the HID device of the receiver's third interface, which is also the parent of the paired
// mouse's device.
const std::string receiverHIDPP = receiverPath + "/1-2:1.2/0003:046D:C52B.0003";
const std::string mousePath = "/devices/virtual/misc/uhid/0005:046D:B020.0005";
const std::string mouseNode = mousePath + "/hidraw/hidraw4";

// A USB receiver on port 2 of bus 1 with keyboard, mouse and HID++ interfaces, and the device its
// driver made for the mouse paired to it.
std::string receiver() {
  // Minors 0 to 3 follow the order of the interfaces. OpenFailsWithTheNodesError relies on that
  // when it spoils hidraw0 and hidraw1 and then opens interfaces 0 and 1.
  return usbDevice(receiverPath, "2", "removable") + usbInterface(receiverPath + "/1-2:1.0") +
         hidDevice(receiverPath + "/1-2:1.0", "0003:046D:C52B.0001", "0003:0000046D:0000C52B",
                   "Logitech USB Receiver", "", test::descriptors::keyboardWithReportIDs(), 0) +
         usbInterface(receiverPath + "/1-2:1.1") +
         hidDevice(receiverPath + "/1-2:1.1", "0003:046D:C52B.0002", "0003:0000046D:0000C52B",
                   "Logitech USB Receiver", "", test::descriptors::mouse(), 1) +
         usbInterface(receiverPath + "/1-2:1.2") +
         hidDevice(receiverPath + "/1-2:1.2", "0003:046D:C52B.0003", "0003:0000046D:0000C52B",
                   "Logitech USB Receiver", "", test::descriptors::hidppReceiver(), 2) +
         hidDevice(receiverHIDPP, "0003:046D:4082.0004", "0003:0000046D:00004082", "Logitech MX Master 3",
                   "4082-aa-bb", test::descriptors::hidppReceiver(), 3);
}

// BlueZ makes the HID devices of Bluetooth LE peripherals through uhid.
const std::string uhid = "P: /devices/virtual/misc/uhid\nE: SUBSYSTEM=misc\n\n";

// An MX Vertical over Bluetooth LE.
std::string bleMouse() {
  // The bus field is 0005 for Bluetooth, against 0003 for the USB devices and 0018 for the I2C
  // touchpad. The address given as HID_UNIQ comes back as the serial number and as the end of
  // mouseID. The parent is the `uhid` record, which the tests add before this one.
  return hidDevice("/devices/virtual/misc/uhid", "0005:046D:B020.0005", "0005:0000046D:0000B020",
                   "MX Vertical", "d4:5e:11:22:33:44", test::descriptors::bleMouseWithHIDPP(), 4);
}

// What the source leaves out: a touchpad on I2C and a keyboard inside the computer on a fixed port.
std::string internalDevices() {
  // The two are left out for different reasons: the touchpad has no USB device above it, while the
  // keyboard has one whose port says "fixed" where the receiver's says "removable".
  const std::string keyboard = "/devices/pci0000:00/0000:00:14.0/usb1/1-5";
  return hidDevice("/devices/platform/AMDI0010:01/i2c-1/i2c-ELAN0001:00", "0018:04F3:3147.0006",
                   "0018:000004F3:00003147", "ELAN0001:00 04F3:3147", "", test::descriptors::mouse(), 5) +
         usbDevice(keyboard, "5", "fixed") + usbInterface(keyboard + "/1-5:1.0") +
         hidDevice(keyboard + "/1-5:1.0", "0003:048D:C101.0007", "0003:0000048D:0000C101", "ITE Keyboard", "",
                   test::descriptors::keyboardWithReportIDs(), 6);
}

// ---- Helpers

std::vector<QString> ids(const DeviceList& list) {
  // Keeps the list's order, so a comparison checks that too: the mouse is expected before the
  // receiver although it is added after it.
  std::vector<QString> out;
  for (const auto& d : list) out.push_back(d.id.rawValue());
  return out;
}

// The pointer leads into `list` and dies with it or with its next assignment, so tests that fetch
// a second list copy out what they need first.
const DiscoveredDevice* find(const DeviceList& list, const QString& id) {
  for (const auto& d : list)
    if (d.id.rawValue() == id) return &d;
  return nullptr;
}

// The receiver's description has no serial number, so its place identifies it: bus 1 and port 2
// give 01200000. The mouse has one and is known by it wherever it is connected.
const QString receiverID = "usb:046D:C52B:loc-01200000";
const QString mouseID = "hid:046D:B020:sn-d4:5e:11:22:33:44";

class LinuxHidPlatformTest : public ::testing::Test {
 protected:
  // Declared first, so the emulated machine stands before the platform and the source are built
  // and is torn down after the fixture lets go of them.
  test::EmulatedDeviceTree tree;
  std::shared_ptr<LinuxHidPlatform> platform = std::make_shared<LinuxHidPlatform>();
  TestClock clock;
  HIDDiscoverySource source{platform, clock};

  // Lets udev's messages in and virtual time run until a list that satisfies `wanted` comes (at
  // most two seconds of real time).
  template <typename Pred>
  std::optional<DeviceList> listWhere(const std::shared_ptr<AsyncChannel<DeviceList>>& lists, Pred wanted) {
    std::optional<DeviceList> found;
    test::runUntil(
        [&] {
          // Each look moves virtual time on by one full debounce, so a change that has come in
          // from udev is not held back. The two seconds only bound the wait in real time.
          clock.advance(HIDDiscoverySource::debounce);
          // Awaits only what is already buffered, so this never blocks. Of several matching lists
          // the last one wins; a later list that does not match leaves the found one in place.
          while (lists->bufferedCount() > 0) {
            auto list = test::await(lists->next({}));
            if (list && wanted(*list)) found = std::move(list);
          }
          return found.has_value();
        },
        2000);
    return found;
  }
};

TEST(LinuxHidPlatformValues, OpenErrors) {
  struct Case {
    int error;
    TransportError expected;
  };
  // The first two errors mean a missing permission and the next three a device that is gone. EBUSY
  // stands for an error without a meaning of its own, which keeps its number, negated.
  const std::vector<Case> cases = {
      {EACCES, TransportError::notPermitted(ConnectionRequirement::inputMonitoring)},
      {EPERM, TransportError::notPermitted(ConnectionRequirement::inputMonitoring)},
      {ENOENT, TransportError::deviceNotFound()},
      {ENODEV, TransportError::deviceNotFound()},
      {ENXIO, TransportError::deviceNotFound()},
      {EBUSY, TransportError::openFailed(-EBUSY)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(LinuxHidPlatform::openError(c.error), c.expected);
  }
}

TEST(LinuxHidPlatformValues, LocationOfAUSBPort) {
  struct Case {
    const char* bus;
    const char* ports;
    std::optional<std::uint32_t> location;
  };
  // Two hexadecimal digits hold the bus and one digit each port on the way down, filled up with
  // zeros: bus 3 with ports 1.4.2 gives 03, 1, 4, 2 and 000. So a bus above 255, a port above 15
  // or a seventh level does not fit, and port 0 would look like the filling.
  const std::vector<Case> cases = {
      {"1", "2", 0x01200000},
      {"3", "1.4.2", 0x03142000},
      {"1", "2.3.4.5.6.7", 0x01234567},
      {"255", "15", 0xFFF00000},
      {"1", "1.2.3.4.5.6.7", std::nullopt},  // deeper than eight digits hold
      {"1", "16", std::nullopt},
      {"1", "0", std::nullopt},
      {"0", "1", std::nullopt},
      {"256", "1", std::nullopt},
      {"1", "", std::nullopt},
      {"1", "2..3", std::nullopt},
      {"x", "1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bus) + "-" + c.ports);
    EXPECT_EQ(LinuxHidPlatform::locationID(c.bus, c.ports), c.location);
  }
}

TEST_F(LinuxHidPlatformTest, ListsTheReceiverAndTheMouseWithTheirInterfaces) {
  tree.add(receiver() + uhid + bleMouse() + internalDevices());
  auto lists = source.start();
  // Any list will do, since all devices were in the tree before the source started.
  const auto list = listWhere(lists, [](const DeviceList&) { return true; });
  ASSERT_TRUE(list);
  // The touchpad, the internal keyboard and the receiver's paired mouse are not listed.
  EXPECT_EQ(ids(*list), (std::vector<QString>{mouseID, receiverID}));

  const auto* r = find(*list, receiverID);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->name, "USB Receiver");
  EXPECT_EQ(r->manufacturer, "Logitech");
  EXPECT_EQ(r->versionNumber, 0x1211);
  EXPECT_EQ(r->transport, TransportKind::usb);
  EXPECT_EQ(r->deviceClass, DeviceClass::other);
  // One for each HID interface of the receiver; the paired mouse's device below the third adds
  // none.
  ASSERT_EQ(r->hidInterfaces.size(), 3u);
  EXPECT_EQ(r->hidInterfaces[0].usages, (std::vector<HIDUsage>{{0x01, 0x06}, {0x0C, 0x01}}));
  EXPECT_EQ(r->hidInterfaces[1].usages, (std::vector<HIDUsage>{{0x01, 0x02}}));
  EXPECT_EQ(r->hidInterfaces[2].usages, (std::vector<HIDUsage>{{0xFF00, 0x01}, {0xFF00, 0x02}}));
  // The size counts the report ID: a long report is 20 bytes with its leading 0x11.
  EXPECT_EQ(r->hidInterfaces[2].maxInputReportSize, 20);
  EXPECT_EQ(r->hidInterfaces[2].maxOutputReportSize, 20);
  // The IDs rise in interface order. As the first is not zero, neither are the others.
  EXPECT_LT(r->hidInterfaces[0].registryID, r->hidInterfaces[1].registryID);
  EXPECT_LT(r->hidInterfaces[1].registryID, r->hidInterfaces[2].registryID);
  EXPECT_NE(r->hidInterfaces[0].registryID, 0u);

  const auto* m = find(*list, mouseID);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name, "MX Vertical");
  // No device above the mouse has a manufacturer attribute, and the absence shows as no value, not
  // as an empty string.
  EXPECT_EQ(m->manufacturer, std::nullopt);
  EXPECT_EQ(m->serialNumber, "d4:5e:11:22:33:44");
  EXPECT_EQ(m->transport, TransportKind::bluetoothLE);
  EXPECT_EQ(m->deviceClass, DeviceClass::mouse);
  ASSERT_EQ(m->hidInterfaces.size(), 1u);
  EXPECT_EQ(m->hidInterfaces[0].usages, (std::vector<HIDUsage>{{0x01, 0x02}, {0xFF43, 0x0202}}));
  EXPECT_TRUE(LogitechMXVerticalDriver().match(*m));
}

TEST_F(LinuxHidPlatformTest, FollowsPlugAndUnplugWithNewRegistryIDs) {
  tree.add(receiver() + uhid);
  auto lists = source.start();
  // Waiting for the receiver alone makes sure that the mouse comes in later through its uevent and
  // not with the first listing.
  ASSERT_TRUE(listWhere(lists, [](const DeviceList& l) { return l.size() == 1; }));

  tree.add(bleMouse());
  auto list = listWhere(lists, [](const DeviceList& l) { return find(l, mouseID) != nullptr; });
  ASSERT_TRUE(list);
  // Copied out, because `list` is replaced below while this ID is still needed.
  const auto firstID = find(*list, mouseID)->hidInterfaces[0].registryID;

  tree.remove(mousePath);
  list = listWhere(lists, [](const DeviceList& l) { return find(l, mouseID) == nullptr; });
  ASSERT_TRUE(list);
  EXPECT_EQ(ids(*list), std::vector<QString>{receiverID});
  // An ID that was valid a moment ago must fail like an unknown one once its device is gone, not
  // open whatever took its place.
  EXPECT_EQ(test::expectError<TransportError>([&] { platform->open(firstID); }),
            TransportError::deviceNotFound());

  // Plugged in again: the same device under a registry ID never given before.
  tree.add(bleMouse());
  list = listWhere(lists, [](const DeviceList& l) { return find(l, mouseID) != nullptr; });
  ASSERT_TRUE(list);
  EXPECT_GT(find(*list, mouseID)->hidInterfaces[0].registryID, firstID);
}

TEST_F(LinuxHidPlatformTest, ChannelSpeaksThroughTheNode) {
  tree.add(receiver() + uhid + bleMouse());
  // Made after the devices are added, as it takes the place of anything already at hidraw4, and
  // before the channel opens that path.
  test::PtyDeviceNode node(tree, "hidraw4");
  auto lists = source.start();
  const auto list = listWhere(lists, [](const DeviceList& l) { return l.size() == 2; });
  ASSERT_TRUE(list);
  const auto registryID = find(*list, mouseID)->hidInterfaces[0].registryID;

  auto channel = HIDDeviceChannel::open(*platform, registryID);
  // A short report of 7 bytes and a long one of 20. The terminal may hand them over as 27 bytes in
  // one read, and the node cuts them by report ID.
  test::await(channel->sendOutputReport(hx("10 FF 00 1A 00 00 00"), {}));
  test::await(
      channel->sendOutputReport(hx("11 FF 00 2A 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10"), {}));
  ASSERT_TRUE(test::runUntil([&] { return node.received().size() == 2; }, 2000));
  EXPECT_EQ(node.received()[0], hx("10 FF 00 1A 00 00 00"));
  EXPECT_EQ(node.received()[1].size(), 20u);

  // Two reports sent back to back arrive as two.
  const Bytes long1 = hx("11 FF 00 1A 50 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  const Bytes long2 = hx("11 FF 04 0A 01 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  node.send(long1);
  node.send(long2);
  auto report = test::await(channel->inputReports()->next({}), 2000);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->bytes, long1);
  report = test::await(channel->inputReports()->next({}), 2000);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->bytes, long2);

  // Unplugged: the node hangs up, the stream ends, writes fail.
  node.hangUp();
  EXPECT_EQ(test::await(channel->inputReports()->next({}), 2000), std::nullopt);
  EXPECT_EQ(test::expectError<TransportError>(
                [&] { test::await(channel->sendOutputReport(hx("10 FF 00 1A 00 00 00"), {})); }),
            TransportError::channelClosed());
}

TEST_F(LinuxHidPlatformTest, UnpluggedWhileAWriteWaitsForRoomAndAReadWaits) {
  test::KeptFiles kept;
  tree.add(receiver() + uhid + bleMouse());
  test::PtyDeviceNode node(tree, "hidraw4");
  auto lists = source.start();
  auto list = listWhere(lists, [](const DeviceList& l) { return l.size() == 2; });
  ASSERT_TRUE(list);
  const auto registryID = find(*list, mouseID)->hidInterfaces[0].registryID;
  // Taken once the node and the source are running, so that only what the channel opens afterwards
  // counts as new.
  const auto descriptorsBefore = test::openFileDescriptors();

  std::vector<std::unique_ptr<test::Started<void>>> writes;
  {
    // The block ends the life of the channel and of the pending read before the descriptors are
    // counted; `writes` outlives it.
    auto channel = HIDDeviceChannel::open(*platform, registryID);
    test::Started<std::optional<HIDInputReport>> read(channel->inputReports()->next({}));
    // The device takes nothing more: writes pile up until one waits for room, the rest behind it.
    node.stopReading();
    // The longest report, 64 bytes with ID 0x12, fills the terminal's buffer in the fewest writes.
    Bytes report(64, 0x00);
    report[0] = 0x12;
    const auto allDone = [&] {
      return std::all_of(writes.begin(), writes.end(), [](const auto& w) { return w->done(); });
    };
    // Sends batches of 100 until one is not through within 150 ms. The cap of 4000 writes, or
    // 256,000 bytes, ends the loop if the buffer never fills.
    while (writes.size() < 4000) {
      for (int i = 0; i < 100; ++i)
        writes.push_back(std::make_unique<test::Started<void>>(channel->sendOutputReport(report, {})));
      if (!test::runUntil(allDone, 150)) break;
    }
    // Without a stuck write the rest of the test would show nothing, so it stops here.
    ASSERT_FALSE(allDone()) << "the node took every write";
    ASSERT_GT(node.unreadFromHost(), 0);
    EXPECT_FALSE(read.done());

    tree.remove(mousePath);
    node.hangUp();
    // A write that failed counts as done too, so this waits until nothing hangs any more, whatever
    // the outcome.
    ASSERT_TRUE(test::runUntil([&] { return allDone() && read.done(); }, 2000));
    ASSERT_TRUE(read.value());
    EXPECT_FALSE(read.value()->has_value());  // the stream ended
    int failed = 0;
    for (const auto& write : writes) {
      // Writes that went through before the buffer was full have no error and are passed over.
      if (!write->error()) continue;
      ++failed;
      EXPECT_EQ(test::expectError<TransportError>([&] { std::rethrow_exception(write->error()); }),
                TransportError::channelClosed());
    }
    EXPECT_GT(failed, 1);  // the write waiting and those queued behind it
    EXPECT_EQ(test::expectError<TransportError>(
                  [&] { test::await(channel->sendOutputReport(hx("10 FF 00 1A 00 00 00"), {})); }),
              TransportError::channelClosed());
    list = listWhere(lists, [](const DeviceList& l) { return find(l, mouseID) == nullptr; });
    ASSERT_TRUE(list);
  }
  // Nothing of the channel is left open (the node's own side closed when it hung up).
  test::drainEvents();
  // Checks one direction only: descriptors from before may be gone, as the node's is, but none may
  // be new.
  for (const int fd : test::openFileDescriptors()) EXPECT_TRUE(descriptorsBefore.contains(fd)) << fd;
  kept.expectIntact();
}

TEST_F(LinuxHidPlatformTest, OpenFailsWithTheNodesError) {
  tree.add(receiver());
  auto lists = source.start();
  const auto list = listWhere(lists, [](const DeviceList& l) { return l.size() == 1; });
  ASSERT_TRUE(list);
  const auto& interfaces = (*list)[0].hidInterfaces;

  EXPECT_EQ(test::expectError<TransportError>([&] { platform->open(987654); }),
            TransportError::deviceNotFound());
  // No node where udev says it is (a dangling link, so that the machine's own /dev is not used).
  ASSERT_EQ(::symlink("/nonexistent/hidraw0", tree.nodePath("hidraw0").c_str()), 0);
  // Opening a link to nothing fails with ENOENT, one of the errors that mean a device is gone.
  EXPECT_EQ(test::expectError<TransportError>([&] { platform->open(interfaces[0].registryID); }),
            TransportError::deviceNotFound());
  // Something at the node that cannot be opened for reports.
  ASSERT_EQ(::mkdir(tree.nodePath("hidraw1").c_str(), 0755), 0);
  // A directory cannot be opened for writing. EISDIR has no meaning of its own here, so its number
  // comes through negated.
  EXPECT_EQ(test::expectError<TransportError>([&] { platform->open(interfaces[1].registryID); }),
            TransportError::openFailed(-EISDIR));
}

// ---- End to end: discovery, driver, session and channel over the emulated devices

// Opens HID channels the way the system's transport provider does; nothing else is needed here.
class PlatformTransports final : public TransportProvider {
 public:
  explicit PlatformTransports(std::shared_ptr<HidPlatform> platform) : platform_(std::move(platform)) {}

  // Takes the device by value, so the coroutine keeps its own copy however long it runs.
  Task<std::shared_ptr<HIDReportChannel>> openHIDChannel(DiscoveredDevice device,
                                                         HIDInterfaceSelector selector,
                                                         std::stop_token) override {
    const auto interface = selector.select(device);
    if (!interface) throw TransportError::interfaceNotFound(selector);
    co_return HIDDeviceChannel::open(*platform_, interface->registryID);
  }
  // Has no co_return, so it is no coroutine: the error is thrown at the call itself, before there
  // is a task to await.
  Task<std::shared_ptr<ByteStreamChannel>> openRFCOMMChannel(QString, QUuid, std::stop_token) override {
    throw TransportError::unsupported("no RFCOMM here");
  }
  // Permission is always granted, so it cannot be what keeps the session from connecting.
  Task<PermissionStatus> status(ConnectionRequirement, std::stop_token) override {
    co_return PermissionStatus::granted;
  }
  Task<PermissionStatus> requestAccess(ConnectionRequirement, std::stop_token) override {
    co_return PermissionStatus::granted;
  }

 private:
  std::shared_ptr<HidPlatform> platform_;
};

TEST_F(LinuxHidPlatformTest, SessionProbesAndReadsBatteryThroughTheNodeUntilUnplugged) {
  tree.add(receiver() + uhid + bleMouse());
  test::PtyDeviceNode node(tree, "hidraw4");
  test::HIDPPSimulator mouse;
  // The simulator and the node feed each other: a host write reaches the simulator through
  // onReport, and its answer goes back through send. Both must be joined before connect, which
  // already needs answers.
  mouse.setOutput([&node](const Bytes& report) { node.send(report); });
  node.onReport = [&mouse](const Bytes& report) { mouse.receive(report); };

  auto lists = source.start();
  auto list = listWhere(lists, [](const DeviceList& l) { return l.size() == 2; });
  ASSERT_TRUE(list);
  // Points into `list`, so its last use comes before the list is replaced after the unplugging.
  const auto* record = find(*list, mouseID);
  ASSERT_TRUE(record);

  LogitechMXVerticalDriver driver;
  ASSERT_TRUE(driver.match(*record));
  auto session = driver.makeSession(*record, std::make_shared<PlatformTransports>(platform));
  const auto handles = test::await(session->connect({}), 4000);
  ASSERT_TRUE(handles.battery);
  ASSERT_TRUE(handles.dpi);
  const auto battery = test::await(handles.battery->readBattery({}), 4000);
  EXPECT_EQ(battery.percent, 80);
  EXPECT_EQ(test::await(handles.dpi->readDPI({}), 4000).current, 1000);
  // Every request went through the node and was answered there.
  EXPECT_GT(mouse.requestCount(0x1004), 0);
  // Counts the reports at the node itself, which shows that the simulator was reached through the
  // file descriptor.
  EXPECT_GE(node.received().size(), 4u);

  // Unplugged: the uevent takes it out of the list, the node hangs up and the session hears of it.
  tree.remove(mousePath);
  node.hangUp();
  list = listWhere(lists, [](const DeviceList& l) { return find(l, mouseID) == nullptr; });
  ASSERT_TRUE(list);
  EXPECT_EQ(ids(*list), std::vector<QString>{receiverID});
  bool closed = false;
  // Reads on until the stream ends, so the test also needs the session to close its events; a
  // missing end shows up at the await.
  while (auto event = test::await(session->events()->next({}), 4000)) {
    if (event->as<DriverEvent::TransportClosed>()) closed = true;
  }
  EXPECT_TRUE(closed);
  // Disconnecting must still finish when the transport is already gone.
  test::await(session->disconnect({}), 4000);
}

}  // namespace
}  // namespace zor
