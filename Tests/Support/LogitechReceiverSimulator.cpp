/*
 * Plays the receiver's side of the wire: receive() takes one host report, logs it, and uses the
 * index byte to send it to the receiver's own register code or to the device paired in that slot.
 * Replies from the receiver and from its devices leave through one shared output function, which
 * may be set before or after pairing. Register answers come from the pairing table unless a test
 * has set an override, a silence or a delay. The counters read the log of received reports, so
 * they also count requests that got no answer.
 */
#include "Support/LogitechReceiverSimulator.h"

#include <algorithm>

#include "Support/FakeTransport.h"
#include "ZorCore/Support/TaskHandle.h"

namespace zor::test {

namespace {

constexpr std::uint8_t shortID = 0x10;
constexpr std::uint8_t longID = 0x11;
constexpr std::uint8_t receiverIndex = 0xFF;
constexpr std::uint8_t readLong = 0x83;
constexpr std::uint8_t pairingRegister = 0xB5;
// HID++ 1.0 error codes.
constexpr std::uint8_t invalidSubID = 0x01;
constexpr std::uint8_t invalidAddress = 0x02;

// The size check comes first so that callers may read r[4] as the parameter. Sub-id 0x81 passes
// too, but receiveRegisterRead() then refuses it with invalidAddress, not invalidSubID.
bool isRegisterRead(const Bytes& r) {
  return r.size() >= 5 && r[0] == shortID && r[1] == receiverIndex && (r[2] == 0x81 || r[2] == readLong);
}

// The report is held by value and the output weakly across the sleep, so an answer whose output
// has gone by then is dropped. The clock is a plain reference and must outlive the wait.
Task<void> putLater(Clock& clock, Duration delay, std::weak_ptr<std::function<void(const Bytes&)>> weak,
                    Bytes report) {
  co_await clock.sleep(delay, {});
  if (auto output = weak.lock(); output && *output) (*output)(report);
}

}  // namespace

LogitechReceiverSimulator::LogitechReceiverSimulator()
    : output_(std::make_shared<std::function<void(const Bytes&)>>()) {}

std::shared_ptr<HIDPPSimulator> LogitechReceiverSimulator::pair(std::uint8_t slot, std::uint16_t wirelessPID,
                                                                std::uint8_t kind, QByteArray name) {
  auto device = std::make_shared<HIDPPSimulator>();
  device->deviceIndex = slot;
  device->name = name;
  // Captures the shared holder, not the function in it, so a later setOutput() reaches devices
  // already paired.
  device->setOutput([output = output_](const Bytes& report) {
    if (*output) (*output)(report);
  });
  paired[slot] = Slot{wirelessPID, kind, std::move(name), device, true};
  return device;
}

void LogitechReceiverSimulator::put(const Bytes& report) const {
  if (*output_) (*output_)(report);
}

void LogitechReceiverSimulator::receive(const Bytes& report) {
  received.push_back(report);
  // Four bytes are the minimum because the error replies below echo bytes 2 and 3.
  if (report.size() < 4 || (report[0] != shortID && report[0] != longID)) return;
  const std::uint8_t index = report[1];
  if (index == receiverIndex) {
    if (isRegisterRead(report)) {
      receiveRegisterRead(report);
    } else {
      // The receiver itself speaks HID++ 1.0 only.
      put({shortID, receiverIndex, 0x8F, report[2], report[3], invalidSubID, 0x00});
    }
    return;
  }
  const auto it = paired.find(index);
  if (it != paired.end() && it->second.switchedOn && it->second.device) {
    it->second.device->receive(report);
  } else if (unreachableError) {
    // For slot 2 and a request 10 02 00 1A, the host gets 10 02 8F 00 1A, the code and 00, which
    // lets it match the error to its request.
    put({shortID, index, 0x8F, report[2], report[3], *unreachableError, 0x00});
  }
}

void LogitechReceiverSimulator::receiveRegisterRead(const Bytes& report) {
  const std::uint8_t subID = report[2], reg = report[3], parameter = report[4];
  const auto refuse = [&](std::uint8_t code) { put({shortID, receiverIndex, 0x8F, subID, reg, code, 0x00}); };
  // Checked before the silence settings, so a wrong register is refused even while registersSilent
  // is set.
  if (subID != readLong || reg != pairingRegister) {
    refuse(invalidAddress);
    return;
  }
  if (registersSilent || silentRegisters.contains(parameter)) return;
  const auto answer = [&](Bytes reply) {
    const auto delay = registerDelays.find(parameter);
    // Without a clock a configured delay is ignored and the answer goes out at once. Refusals
    // don't pass through here and are never delayed.
    if (delay == registerDelays.end() || !clock) {
      put(reply);
      return;
    }
    Clock& c = *clock;
    const Duration d = delay->second;
    std::weak_ptr<std::function<void(const Bytes&)>> output = output_;
    spawn(
        [&c, d, output, reply = std::move(reply)](std::stop_token) { return putLater(c, d, output, reply); });
  };
  // Comes before the range checks, so a test can answer any parameter, even one the table would
  // refuse.
  if (const auto it = registerReports.find(parameter); it != registerReports.end()) {
    answer(it->second);
    return;
  }
  Bytes value(16, 0x00);
  value[0] = parameter;
  if (parameter >= 0x20 && parameter <= 0x25) {
    // Pairing information; an empty slot reads as product id 0.
    if (const auto it = paired.find(static_cast<std::uint8_t>(parameter - 0x1F)); it != paired.end()) {
      // High byte first: 0x4082 is stored as 0x40, 0x82. Parameter 0x20 reads slot 1 and 0x25 slot
      // 6.
      value[3] = static_cast<std::uint8_t>(it->second.wirelessPID >> 8);
      value[4] = static_cast<std::uint8_t>(it->second.wirelessPID & 0xFF);
      value[7] = it->second.kind & 0x0F;
    }
  } else if (parameter >= 0x40 && parameter <= 0x45) {
    const auto it = paired.find(static_cast<std::uint8_t>(parameter - 0x3F));
    if (it == paired.end()) {
      refuse(invalidAddress);
      return;
    }
    const QByteArray& name = it->second.name;
    // The length byte holds the full size, while at most 14 name bytes fit behind the two leading
    // ones in the 16-byte value.
    value[1] = static_cast<std::uint8_t>(name.size());
    std::copy_n(name.begin(), std::min<qsizetype>(name.size(), 14), value.begin() + 2);
  } else {
    refuse(invalidAddress);
    return;
  }
  Bytes reply{longID, receiverIndex, readLong, pairingRegister};
  reply.insert(reply.end(), value.begin(), value.end());
  answer(std::move(reply));
}

int LogitechReceiverSimulator::registerReads(std::uint8_t parameter) const {
  return static_cast<int>(std::count_if(received.begin(), received.end(), [parameter](const Bytes& r) {
    return isRegisterRead(r) && r[3] == pairingRegister && r[4] == parameter;
  }));
}

// The function is the high nibble of byte 3 and the software id the low one, so 0x1A counts as
// function 1.
int LogitechReceiverSimulator::pings(std::uint8_t slot) const {
  return static_cast<int>(std::count_if(received.begin(), received.end(), [slot](const Bytes& r) {
    return r.size() >= 4 && r[0] == longID && r[1] == slot && r[2] == 0x00 && (r[3] >> 4) == 1;
  }));
}

void attach(const std::shared_ptr<LogitechReceiverSimulator>& receiver,
            const std::shared_ptr<ScriptedHIDInterface>& interface) {
  // The responder below makes the interface own the receiver; a strong pointer back would form a
  // cycle and neither would be freed.
  std::weak_ptr<ScriptedHIDInterface> weak = interface;
  receiver->setOutput([weak](const Bytes& report) {
    if (auto i = weak.lock()) i->deliver(report);
  });
  interface->setResponder([receiver](const Bytes& report) {
    receiver->receive(report);
    return std::vector<Bytes>{};
  });
}

}  // namespace zor::test
