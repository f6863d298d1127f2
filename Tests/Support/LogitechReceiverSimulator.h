#pragma once

// A Logitech receiver made of the protocol's bytes. It answers the HID++ 1.0 reads of its pairing
// register 0xB5 (pairing information at 0x20..0x25, names at 0x40..0x45) from its pairing table, and
// hands every report addressed to a slot to the simulated device paired there: an HIDPPSimulator
// with that slot's index, whose reports go out through the receiver. A slot whose device is
// switched off answers nothing, or a HID++ 1.0 error when told to.
//
//   auto receiver = std::make_shared<test::LogitechReceiverSimulator>();
//   auto mouse = receiver->pair(2, 0x4082, 2, "MX Master 3");   // switched on, answers at index 2
//   auto interface = test::ScriptedHIDInterface::create();
//   test::attach(receiver, interface);
//   provider->addHIDInterface(registryID, interface);
//   receiver->switchOff(2);
//
// Like HIDPPSimulator it decodes the wire format by hand and knows no channel.

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "Support/HIDPPSimulator.h"
#include "ZorCore/Support/Bytes.h"
#include "ZorCore/Support/Clock.h"

namespace zor::test {

class LogitechReceiverSimulator {
 public:
  struct Slot {
    std::uint16_t wirelessPID = 0;
    std::uint8_t kind = 0;  // the device kind, the low nibble of pairing byte 7
    QByteArray name;
    std::shared_ptr<HIDPPSimulator> device;  // answers at the slot's index
    bool switchedOn = true;
  };

  LogitechReceiverSimulator();

  // ---- Wire
  void setOutput(std::function<void(const Bytes&)> output) { *output_ = std::move(output); }
  // One output report of the host.
  void receive(const Bytes& report);

  // ---- Pairing
  // Pairs a switched-on device in the slot (1 to 6) and returns it; its deviceIndex is the slot.
  std::shared_ptr<HIDPPSimulator> pair(std::uint8_t slot, std::uint16_t wirelessPID, std::uint8_t kind,
                                       QByteArray name);
  void switchOn(std::uint8_t slot) { paired.at(slot).switchedOn = true; }
  void switchOff(std::uint8_t slot) { paired.at(slot).switchedOn = false; }
  std::map<std::uint8_t, Slot> paired;

  // ---- Misbehaviour
  // The whole report answered to a read of 0xB5 with this parameter, in place of the table's.
  std::map<std::uint8_t, Bytes> registerReports;
  // Reads of 0xB5 get no answer at all; or only those with these parameters.
  bool registersSilent = false;
  std::set<std::uint8_t> silentRegisters;
  // Answers to reads of 0xB5 with these parameters come this long after the read, on `clock`
  // (which must outlive them).
  std::map<std::uint8_t, Duration> registerDelays;
  Clock* clock = nullptr;
  // A request to a slot without a switched-on device gets this HID++ 1.0 error code; none: no answer.
  std::optional<std::uint8_t> unreachableError;

  // ---- What the host sent
  std::vector<Bytes> received;
  int registerReads(std::uint8_t parameter) const;
  // HID++ 2.0 pings (root function 1) to the slot, of any software id.
  int pings(std::uint8_t slot) const;

 private:
  void receiveRegisterRead(const Bytes& report);
  void put(const Bytes& report) const;

  std::shared_ptr<std::function<void(const Bytes&)>> output_;
};

// Hosts the receiver on the interface: every channel's output reports reach it, its reports and those
// of its paired devices reach every open channel. The interface keeps the receiver alive.
void attach(const std::shared_ptr<LogitechReceiverSimulator>& receiver,
            const std::shared_ptr<ScriptedHIDInterface>& interface);

}  // namespace zor::test
