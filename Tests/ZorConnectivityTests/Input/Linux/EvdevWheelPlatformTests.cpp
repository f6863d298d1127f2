/*
 * Runs the evdev wheel tap against input devices simulated by umockdev, with a recording sink in
 * place of the uinput device. A test describes a device with add(), loads its events with
 * replay(), and then starts the platform, whose reader thread passes wheel events to the handler
 * and writes the resulting frames to the sink. The shared Recorder gathers both under its mutex,
 * and the tests poll it. Later tests put MouseScrollController on the same platform, and the last
 * one checks only the parsing of sysfs masks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/input.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "Support/Async.h"
#include "Support/Hex.h"
#include "ZorConnectivity/Input/Linux/EvdevWheelPlatform.h"
#include "ZorConnectivity/Input/MouseScrollController.h"

// GLib's headers, which umockdev's includes, use `signals` as a name; Qt makes it a keyword.
#undef signals
#include <umockdev.h>

namespace zor {
namespace {

using linuxinput::DeviceCapabilities;
using linuxinput::encodeEvents;
using linuxinput::EvdevWheelPlatform;
using linuxinput::InputEvent;
using ::testing::ElementsAre;

// An input device and its event node, in umockdev-record's form.
std::string inputDevice(int number, const std::string& name, const std::string& ev, const std::string& rel,
                        const std::string& abs) {
  // Two records are joined here: the event node with its device number, and its parent, which
  // carries the name and capability masks. The minor number is 64 plus the event number, so event9
  // is 13:73.
  const std::string n = std::to_string(number);
  return "P: /devices/virtual/input/input" + n + "/event" + n + "\nN: input/event" + n +
         "\nE: DEVNAME=/dev/input/event" + n +
         "\nE: SUBSYSTEM=input\nE: MAJOR=13\nE: MINOR=" + std::to_string(64 + number) +
         "\nA: dev=13:" + std::to_string(64 + number) + "\n\nP: /devices/virtual/input/input" + n +
         "\nE: SUBSYSTEM=input\nA: name=" + name + "\nA: capabilities/ev=" + ev +
         "\nA: capabilities/rel=" + rel + "\nA: capabilities/abs=" + abs +
         "\nA: capabilities/key=1f0000 0 0 0 0\n";
}

// Collects what our device is sent, from the reader thread.
struct Recorder {
  // Guards the fields below, which the reader thread fills while the test thread looks at them.
  std::mutex mutex;
  std::vector<QByteArray> writes;
  std::optional<DeviceCapabilities> capabilities;
  std::vector<WheelEvent> wheels;

  // Returns a copy, so the caller can compare it without the lock while further frames arrive.
  std::vector<QByteArray> written() {
    std::lock_guard lock(mutex);
    return writes;
  }
};

class RecordingSink final : public linuxinput::UinputSink {
 public:
  // The recorder is shared, so what was written stays readable however long the sink itself lives.
  explicit RecordingSink(std::shared_ptr<Recorder> recorder) : recorder_(std::move(recorder)) {}
  void write(const QByteArray& events) override {
    std::lock_guard lock(recorder_->mutex);
    recorder_->writes.push_back(events);
  }

 private:
  std::shared_ptr<Recorder> recorder_;
};

struct EvdevWheels : ::testing::Test {
  UMockdevTestbed* testbed = nullptr;
  QTemporaryDir dir;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  std::shared_ptr<EvdevWheelPlatform> platform = std::make_shared<EvdevWheelPlatform>(
      [r = recorder](const DeviceCapabilities& capabilities) -> std::unique_ptr<linuxinput::UinputSink> {
        std::lock_guard lock(r->mutex);
        // Kept at the moment the device is requested, so a test can check what it was asked to
        // support.
        r->capabilities = capabilities;
        return std::make_unique<RecordingSink>(r);
      },
      [] { return false; });

  void SetUp() override {
    testbed = umockdev_testbed_new();  // only a testbed that exists tells whether the library sees it
    ASSERT_TRUE(umockdev_in_mock_environment())
        << "not running under umockdev's preload library: run the test through ctest, or through "
           "Tests/Services/umockdev-launch";
  }
  void TearDown() override {
    // Objects local to a test body, such as its tap or controller, are already destroyed when this
    // runs; the fixture's platform is destroyed only afterwards.
    if (testbed) g_object_unref(testbed);
  }
  void add(const std::string& description) {
    GError* error = nullptr;
    ASSERT_TRUE(umockdev_testbed_add_from_string(testbed, description.c_str(), &error))
        << (error ? error->message : "?");
  }
  // The events a device node replays once it is opened, in evemu's form: type, code, value.
  void replay(const char* node, const std::vector<InputEvent>& events) {
    // The node's path becomes a flat file name, so /dev/input/event9 is stored as
    // _dev_input_event9.
    QFile file(dir.filePath(QString::fromLatin1(node).replace(QLatin1Char('/'), QLatin1Char('_'))));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Type and code are written as four hex digits but the value in decimal: a wheel step of -1
    // becomes "E: 0.000001 0002 0008 -1".
    for (const auto& e : events)
      file.write(QStringLiteral("E: 0.000001 %1 %2 %3\n")
                     .arg(e.type, 4, 16, QLatin1Char('0'))
                     .arg(e.code, 4, 16, QLatin1Char('0'))
                     .arg(e.value)
                     .toLatin1());
    // Closing flushes the text, which umockdev then reads through the file's name.
    file.close();
    GError* error = nullptr;
    ASSERT_TRUE(
        umockdev_testbed_load_evemu_events(testbed, node, file.fileName().toLocal8Bit().constData(), &error))
        << (error ? error->message : "?");
  }
};

// Ends a frame: the events before it belong together and are decided on together.
const InputEvent syn{EV_SYN, SYN_REPORT, 0};

TEST_F(EvdevWheels, AWheelMouseIsMirroredThroughOurDeviceWithItsWheelAsDecided) {
  // Mask 7 stands for synchronisation, keys and relative axes; 1943 has the bits of X, Y and both
  // wheels, each wheel also in high resolution.
  add(inputDevice(9, "Test Wheel Mouse", "7", "1943", "0"));
  // Mask b has absolute axes in place of relative ones, and the relative mask is 0, so there is no
  // wheel to take.
  add(inputDevice(10, "Test Touchpad", "b", "0", "1000003"));
  add(inputDevice(11, EvdevWheelPlatform::deviceName, "7", "1943", "0"));  // ours, from another run
  replay("/dev/input/event9", {{EV_REL, REL_X, 5},
                               syn,
                               {EV_REL, REL_WHEEL, 1},
                               {EV_REL, REL_WHEEL_HI_RES, 120},
                               syn,
                               {EV_REL, REL_WHEEL, -1},
                               {EV_REL, REL_WHEEL_HI_RES, -120},
                               {EV_REL, REL_X, 2},
                               syn});
  // If this device were taken as well, its notch would reach the handler as a third wheel event
  // and fail the comparison below. Reading our own output back would form a loop.
  replay("/dev/input/event11", {{EV_REL, REL_WHEEL, 1}, syn});

  int wheels = 0;
  auto tap = platform->start([&](const WheelEvent& event, WheelTap&) {
    std::lock_guard lock(recorder->mutex);
    recorder->wheels.push_back(event);
    // The first wheel event is swallowed and later ones are negated, which covers two decisions in
    // one run.
    return ++wheels == 1 ? WheelDecision::swallow : WheelDecision::negate;
  });
  ASSERT_TRUE(tap);
  // Three frames go in and two come out. The second holds nothing but the swallowed wheel, so not
  // even its closing event is written. In the third the wheel is turned from -1 and -120 to 1 and
  // 120 and follows the movement.
  EXPECT_TRUE(test::runUntil([&] { return recorder->written().size() == 2; }, 3000));

  EXPECT_THAT(
      recorder->written(),
      ElementsAre(
          encodeEvents({{EV_REL, REL_X, 5}, syn}),
          encodeEvents({{EV_REL, REL_X, 2}, {EV_REL, REL_WHEEL, 1}, {EV_REL, REL_WHEEL_HI_RES, 120}, syn})));
  {
    std::lock_guard lock(recorder->mutex);
    // The notch and its 120 high-resolution units describe the same turn, so they count as one
    // line and not two.
    EXPECT_THAT(recorder->wheels, ElementsAre(WheelEvent{.verticalLines = 1, .verticalFixed = 1.0},
                                              WheelEvent{.verticalLines = -1, .verticalFixed = -1.0}));
    ASSERT_TRUE(recorder->capabilities);
    // The mouse's buttons, and all of a mouse that may come later.
    EXPECT_EQ(recorder->capabilities->keys,
              (std::set<std::uint16_t>{BTN_LEFT, BTN_RIGHT, BTN_MIDDLE, BTN_SIDE, BTN_EXTRA, BTN_FORWARD,
                                       BTN_BACK, BTN_TASK}));
    EXPECT_EQ(
        recorder->capabilities->relative,
        (std::set<std::uint16_t>{REL_X, REL_Y, REL_HWHEEL, REL_WHEEL, REL_WHEEL_HI_RES, REL_HWHEEL_HI_RES}));
  }

  // Our own wheel events: 3 units a pixel, a whole notch once 120 have added up.
  QMetaObject::invokeMethod(
      tap->context(),
      [&] {
        // Posting happens on the thread of the tap's context, and the blocking call ensures that
        // all three frames are recorded before they are read. 40 px make 120 units, exactly one
        // notch with nothing left over.
        tap->post(0, 40);
        // 20 px down the vertical axis make 60 units, too few for a notch, and are kept; -2 px
        // across make -6 on the horizontal wheel.
        tap->post(-2, 20);
        // Another 60 units join the 60 kept from the previous post, reach 120 and release the
        // notch.
        tap->post(0, 20);
      },
      Qt::BlockingQueuedConnection);
  const auto written = recorder->written();
  // Stops the test here on a wrong count, since the lines below index up to the fifth frame.
  ASSERT_EQ(written.size(), 5u);
  // Written out as bytes rather than through encodeEvents, so the encoding itself is checked once;
  // the other expectations rely on it.
  const Bytes notchPost = test::hx(
      "0000000000000000 0000000000000000 0200 0b00 78000000"
      "0000000000000000 0000000000000000 0200 0800 01000000"
      "0000000000000000 0000000000000000 0000 0000 00000000");
  EXPECT_EQ(written[2],
            QByteArray(reinterpret_cast<const char*>(notchPost.data()), qsizetype(notchPost.size())));
  EXPECT_EQ(written[3], encodeEvents({{EV_REL, REL_WHEEL_HI_RES, 60}, {EV_REL, REL_HWHEEL_HI_RES, -6}, syn}));
  EXPECT_EQ(written[4], encodeEvents({{EV_REL, REL_WHEEL_HI_RES, 60}, {EV_REL, REL_WHEEL, 1}, syn}));
}

TEST_F(EvdevWheels, AMousePluggedInWhileTheTapRunsIsTakenToo) {
  // Atomic because the handler counts on the reader thread while the test thread reads the total.
  std::atomic<int> wheels = 0;
  auto tap = platform->start([&](const WheelEvent&, WheelTap&) {
    ++wheels;
    return WheelDecision::swallow;
  });
  ASSERT_TRUE(tap);
  // Mask 103 has X, Y and the plain wheel only, so this mouse reports notches without
  // high-resolution units.
  add(inputDevice(12, "Late Wheel Mouse", "7", "103", "0"));
  // The events have to be loaded before the uevent below, which is what makes the running tap open
  // the node.
  replay("/dev/input/event12", {{EV_REL, REL_WHEEL, 1}, syn, {EV_REL, REL_Y, -3}, syn});
  umockdev_testbed_uevent(testbed, "/sys/devices/virtual/input/input12/event12", "add");
  EXPECT_TRUE(test::runUntil([&] { return !recorder->written().empty(); }, 3000));
  // The wheel frame precedes the movement in the replay, so once the movement has been written the
  // wheel has already been counted.
  EXPECT_EQ(wheels, 1);
  EXPECT_THAT(recorder->written(), ElementsAre(encodeEvents({{EV_REL, REL_Y, -3}, syn})));
}

TEST_F(EvdevWheels, WithoutOurDeviceNothingIsTakenOver) {
  add(inputDevice(9, "Test Wheel Mouse", "7", "1943", "0"));
  // The factory yields no device. Grabbing the mouse regardless would leave its movement with
  // nowhere to go, so start() has to return null even though a suitable mouse is present.
  EvdevWheelPlatform refused([](const DeviceCapabilities&) { return nullptr; }, [] { return false; });
  EXPECT_EQ(refused.start([](const WheelEvent&, WheelTap&) { return WheelDecision::pass; }), nullptr);
}

TEST_F(EvdevWheels, TheControllerPostsTheWheelOfAnEmulatedMouse) {
  add(inputDevice(9, "Test Wheel Mouse", "7", "1943", "0"));
  replay("/dev/input/event9", {{EV_REL, REL_WHEEL, 1}, {EV_REL, REL_WHEEL_HI_RES, 120}, syn});
  MouseScrollController controller(platform);
  ASSERT_EQ(controller.apply({true, false, 1.5, MouseScrollDirection::followSystem}),
            MouseScrollStatus::active);
  // Swallowed, then 60 px at the first tick: 180 units and the whole notch they hold.
  EXPECT_TRUE(test::runUntil([&] { return !recorder->written().empty(); }, 3000));
  // A single frame is expected: the physical notch must not show up beside the controller's own
  // post. Of the 180 units, 120 make the notch.
  EXPECT_THAT(recorder->written(),
              ElementsAre(encodeEvents({{EV_REL, REL_WHEEL_HI_RES, 180}, {EV_REL, REL_WHEEL, 1}, syn})));
}

TEST_F(EvdevWheels, TurningOffWhileTheReaderThreadTicksStopsThePosts) {
  add(inputDevice(9, "Test Wheel Mouse", "7", "1943", "0"));
  // Three notches in one frame give the controller a long scroll, so plenty is still waiting when
  // it is turned off.
  replay("/dev/input/event9", {{EV_REL, REL_WHEEL, 3}, {EV_REL, REL_WHEEL_HI_RES, 360}, syn});
  MouseScrollController controller(platform);
  ASSERT_EQ(controller.apply({true, true, 3.0, MouseScrollDirection::followSystem}),
            MouseScrollStatus::active);
  EXPECT_TRUE(test::runUntil([&] { return !recorder->written().empty(); }, 3000));
  EXPECT_EQ(controller.apply({}), MouseScrollStatus::off);  // 360 px are far from released
  EXPECT_FALSE(controller.isRunning());
  // Counted after apply() has returned, so any post that slips out later changes the number.
  const auto count = recorder->written().size();
  // The condition never holds, so this waits the full 30 ms and gives a leftover tick time to show
  // itself.
  test::runUntil([] { return false; }, 30);
  EXPECT_EQ(recorder->written().size(), count);
}

TEST(EvdevCapabilityBits, ReadsSysfsMasks) {
  using Bits = std::set<std::uint16_t>;
  // Hex 1943 is binary 1 1001 0100 0011, and the set lists the positions of its ones.
  EXPECT_EQ(EvdevWheelPlatform::capabilityBits("1943"), (Bits{0, 1, 6, 8, 11, 12}));
  // Words are 64 bits wide with the highest first. The first of five therefore starts at bit 256,
  // or 0x100, and its bits 16 to 20 become 0x110 to 0x114.
  EXPECT_EQ(EvdevWheelPlatform::capabilityBits("1f0000 0 0 0 0"), (Bits{0x110, 0x111, 0x112, 0x113, 0x114}));
  EXPECT_EQ(EvdevWheelPlatform::capabilityBits("1 0"), (Bits{64}));
  EXPECT_EQ(EvdevWheelPlatform::capabilityBits(""), Bits{});
  // Text that is not hexadecimal gives an empty set, just like an empty mask.
  EXPECT_EQ(EvdevWheelPlatform::capabilityBits("zz"), Bits{});
}

}  // namespace
}  // namespace zor
