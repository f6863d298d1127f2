#pragma once

// A HID++ 2.0 device (a mouse like the MX Vertical) made of the protocol's bytes: output reports in,
// input reports out. It keeps a feature table, name and type, both battery features, a DPI sensor,
// firmware entities and a reprogrammable-control table with its remap and diversion state, sends
// notifications on demand, and misbehaves when told to (no answer, a late answer, error reports,
// replies of another software id, garbage first).
//
// The core knows no channel: whoever hosts it feeds receive() with what the host sends and delivers
// what it passes to its output. attach() hosts it on a scripted HID interface of the fake transport:
//
//   auto device = std::make_shared<test::HIDPPSimulator>();      // every feature the sessions use
//   auto interface = test::ScriptedHIDInterface::create();
//   test::attach(device, interface);
//   provider->addHIDInterface(registryID, interface);
//   device->misbehave(0x2201, 2, {test::HIDPPSimulator::Misbehaviour::late});
//   device->pressControls({0x00C3});                              // a notification
//
// The simulator decodes the wire format by hand rather than through the codec under test. A
// receiver can route reports to several simulators by device index (each with its own deviceIndex)
// and answer its registers through `registers`.

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ZorCore/Support/Bytes.h"

namespace zor::test {

class ScriptedHIDInterface;

class HIDPPSimulator {
 public:
  struct FeatureRow {
    std::uint16_t id = 0;
    std::uint8_t type = 0;  // 0x80 obsolete, 0x40 hidden, 0x20 internal
    std::uint8_t version = 0;
  };

  struct Control {
    std::uint16_t id = 0;
    std::uint16_t taskID = 0;
    std::uint8_t flags =
        0;  // 0x01 mouse button, 0x10 reprogrammable, 0x20 divertable, 0x40 persistent, 0x80 virtual
    std::uint8_t position = 0;
    std::uint8_t group = 0;
    std::uint8_t groupMask = 0;
    std::uint8_t additionalFlags = 0;  // 0x01 raw movement
    // Reporting state.
    bool diverted = false;
    bool persistentlyDiverted = false;
    bool rawXY = false;
    std::uint16_t remap = 0;  // 0: its own function
    // Accepts reporting writes and changes nothing.
    bool ignoresWrites = false;
  };

  struct Firmware {
    std::uint8_t type = 0;  // 0 application, 1 bootloader, 2 hardware
    QByteArray prefix;      // three characters, or empty
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::uint16_t build = 0;
  };

  struct Misbehaviour {
    enum Kind {
      silent,             // no answer at all
      late,               // the answer waits for releaseLate()
      error20,            // a HID++ 2.0 error report with `value` as its code
      error10,            // a HID++ 1.0 error report with `value` as its code
      foreignSoftwareID,  // the answer carries software id `value` instead of the request's
      garbageFirst,       // reports that are no answer come first, then the answer
    };
    Kind kind = silent;
    std::uint8_t value = 0;
  };

  // One write of the 0x1B04 reporting function, as the device received it.
  struct ReportingWrite {
    std::uint16_t control = 0;
    std::uint8_t flags = 0;
    std::uint16_t remap = 0;
    bool operator==(const ReportingWrite&) const = default;
  };

  // A device with every feature the HID++ session uses, named "MX Vertical Advanced Ergonomic Mouse".
  HIDPPSimulator();

  // ---- Wire
  void setOutput(std::function<void(const Bytes&)> output) { output_ = std::move(output); }
  // One output report of the host.
  void receive(const Bytes& report);

  // ---- Identity and features
  std::uint8_t deviceIndex = 0xFF;  // the index it answers to and sends from
  std::uint8_t protocolMajor = 4;
  std::uint8_t protocolMinor = 5;
  std::vector<FeatureRow> features;  // index order; the root at 0 and the feature set at 1
  QByteArray name = "MX Vertical Advanced Ergonomic Mouse";
  std::uint8_t deviceType = 3;  // mouse

  // Keeps only the root, the feature set and these, in this order, with default type and version.
  void setFeatures(const std::vector<std::uint16_t>& ids);
  void removeFeature(std::uint16_t id);
  std::optional<std::uint8_t> indexOf(std::uint16_t id) const;

  // ---- Battery
  // Unified battery (0x1004): capabilities (function 0) and status (function 1) answers.
  Bytes unifiedBatteryCapabilities{0x0F, 0x02};  // every level, state of charge in percent
  Bytes unifiedBatteryStatus{80, 0x04, 0x00, 0x00};
  // Battery status (0x1000, function 0): percent, next level, charging status.
  Bytes batteryStatus{50, 0, 0};

  // ---- Firmware (0x0003)
  std::vector<Firmware> firmware;

  // ---- DPI (0x2201)
  std::uint8_t dpiSensorCount = 1;
  Bytes dpiList{0x01, 0x90, 0xE0, 0x32,
                0x0F, 0xA0, 0x00, 0x00};  // after the sensor byte: 400 to 4000 step 50
  std::uint16_t dpi = 1000;
  std::uint16_t defaultDPI = 1000;
  bool dpiWritesTake = true;

  // ---- Reprogrammable controls (0x1B04)
  std::vector<Control> controls;
  Control* control(std::uint16_t id);
  // Every reporting write received, also those it refused or did not answer.
  std::vector<ReportingWrite> reportingWrites;

  // ---- HID++ 1.0 registers, read with sub-id 0x81 (short) or 0x83 (long) at device index 0xFF
  std::map<std::pair<std::uint8_t, std::uint8_t>, Bytes> registers;

  // ---- Misbehaviour
  // The next `times` requests (all of them when negative) to the feature, and to the function when
  // given, answer as told. Later rules come after earlier ones; a used-up rule is dropped.
  void misbehave(std::uint16_t featureID, std::optional<std::uint8_t> function, Misbehaviour how,
                 int times = -1);
  void behave() { rules_.clear(); }
  // Sends the answers held back by `late`, oldest first.
  void releaseLate();
  std::size_t lateCount() const { return late_.size(); }

  // ---- Notifications (software id 0)
  void notify(std::uint16_t featureID, std::uint8_t function, const Bytes& payload);
  // The diverted controls held down now (0x1B04 event 0); empty when all were released.
  void pressControls(const std::vector<std::uint16_t>& ids);
  // Raw movement while a control diverted with raw movement is held (0x1B04 event 1).
  void moveRaw(int dx, int dy);
  // Sends a report as it is.
  void send(const Bytes& report);

  // ---- What the host sent (kept while recordsReceived is set)
  bool recordsReceived = true;
  std::vector<Bytes> received;
  // HID++ 2.0 requests to the feature (and function, when given) so far.
  int requestCount(std::uint16_t featureID, std::optional<std::uint8_t> function = std::nullopt) const;

 private:
  struct Rule {
    std::uint16_t feature;
    std::optional<std::uint8_t> function;
    Misbehaviour how;
    int remaining;
  };
  struct Answer {
    Answer(Bytes p = {}) : payload(std::move(p)) {}
    static Answer refuse(std::uint8_t code) {
      Answer a;
      a.error = code;
      return a;
    }
    Bytes payload;
    std::optional<std::uint8_t> error;  // a HID++ 2.0 error code instead of a payload
  };

  void receiveRegisterRead(const Bytes& report);
  void receiveRequest(const Bytes& report);
  Answer answer(std::uint16_t feature, std::uint8_t function, const Bytes& parameters);
  Answer root(std::uint8_t function, const Bytes& p);
  Answer featureSet(std::uint8_t function, const Bytes& p);
  Answer firmwareVersion(std::uint8_t function, const Bytes& p);
  Answer nameAndType(std::uint8_t function, const Bytes& p);
  Answer reprogrammableControls(std::uint8_t function, const Bytes& p);
  Answer adjustableDPI(std::uint8_t function, const Bytes& p);
  std::optional<Misbehaviour> takeRule(std::uint16_t feature, std::uint8_t function);
  void put(const Bytes& report);

  std::function<void(const Bytes&)> output_;
  std::vector<Rule> rules_;
  std::vector<Bytes> late_;
};

// Hosts the simulator on the interface: every channel's output reports reach it, its reports reach
// every open channel. The interface keeps the simulator alive.
void attach(const std::shared_ptr<HIDPPSimulator>& device,
            const std::shared_ptr<ScriptedHIDInterface>& interface);

}  // namespace zor::test
