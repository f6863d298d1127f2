/*
 * Emulates a HID++ device well enough to answer requests from a driver under test. receive filters
 * reports by ID and device index, then sends register reads one way and feature requests the
 * other. A feature request is first matched against the misbehaviour rules, then answer picks the
 * handler for the feature, and the result is framed as a 20-byte report and sent through the
 * output callback. Handlers read and change the public tables, such as features and controls, so
 * tests can edit these between requests. attach connects the device to a scripted interface.
 */
#include "Support/HIDPPSimulator.h"

#include <algorithm>

#include "Support/FakeTransport.h"

namespace zor::test {

namespace {

constexpr std::uint8_t shortID = 0x10;
constexpr std::uint8_t longID = 0x11;
constexpr std::size_t longLength = 20;

// HID++ 2.0 error codes the device answers with.
constexpr std::uint8_t invalidArgument = 0x02;
constexpr std::uint8_t invalidFeatureIndex = 0x06;
constexpr std::uint8_t invalidFunction = 0x07;
// HID++ 1.0 error codes.
constexpr std::uint8_t invalidSubID = 0x01;
constexpr std::uint8_t invalidAddress = 0x02;

std::uint8_t high(std::uint16_t v) {
  return static_cast<std::uint8_t>(v >> 8);
}
std::uint8_t low(std::uint16_t v) {
  return static_cast<std::uint8_t>(v & 0xFF);
}
// Reads big-endian and takes missing bytes as zero, so short requests need no length checks:
// {0x1B, 0x04} gives 0x1B04, while {0x1B} gives 0x1B00.
std::uint16_t word(const Bytes& p, std::size_t offset) {
  return static_cast<std::uint16_t>((offset < p.size() ? p[offset] << 8 : 0) |
                                    (offset + 1 < p.size() ? p[offset + 1] : 0));
}
std::uint8_t byteAt(const Bytes& p, std::size_t offset) {
  return offset < p.size() ? p[offset] : 0;
}

Bytes longReport(std::uint8_t deviceIndex, std::uint8_t featureIndex, std::uint8_t functionAndSoftwareID,
                 const Bytes& payload) {
  Bytes report(longLength, 0x00);
  report[0] = longID;
  report[1] = deviceIndex;
  report[2] = featureIndex;
  report[3] = functionAndSoftwareID;
  // The payload has 16 bytes of room after the 4-byte header; a longer one is cut and a shorter
  // one stays zero-padded.
  std::copy_n(payload.begin(), std::min(payload.size(), longLength - 4), report.begin() + 4);
  return report;
}

constexpr std::uint16_t rootID = 0x0000, featureSetID = 0x0001, firmwareID = 0x0003, nameID = 0x0005,
                        batteryStatusID = 0x1000, unifiedBatteryID = 0x1004, controlsID = 0x1B04,
                        dpiID = 0x2201;

}  // namespace

HIDPPSimulator::HIDPPSimulator() {
  // A row's position is the feature index used in reports, so order matters: root must be at 0,
  // and here controlsID lands on 5.
  features = {{rootID, 0, 0}, {featureSetID, 0, 2},     {firmwareID, 0, 3},
              {nameID, 0, 3}, {unifiedBatteryID, 0, 2}, {controlsID, 0, 4},
              {dpiID, 0, 1},  {0x1814, 0, 1},           {0x00C2, 0x40, 1} /* hidden */};
  firmware = {
      {0x00, "MPM", 0x16, 0x00, 0x0009}, {0x01, "BL1", 0x01, 0x02, 0x0003}, {0x02, "", 0x00, 0x01, 0x0000}};
  controls = {
      {.id = 0x0050, .taskID = 0x0038, .flags = 0x01, .position = 1, .group = 1, .groupMask = 0x00},
      {.id = 0x0051, .taskID = 0x0039, .flags = 0x01, .position = 2, .group = 1, .groupMask = 0x00},
      {.id = 0x0052, .taskID = 0x003A, .flags = 0x31, .position = 3, .group = 3, .groupMask = 0x03},
      {.id = 0x0053, .taskID = 0x003C, .flags = 0x71, .position = 4, .group = 2, .groupMask = 0x03},
      {.id = 0x0056, .taskID = 0x003E, .flags = 0x71, .position = 5, .group = 2, .groupMask = 0x03},
      {.id = 0x00FD,
       .taskID = 0x0125,
       .flags = 0x30,
       .position = 6,
       .group = 3,
       .groupMask = 0x03,
       .additionalFlags = 0x01},
      {.id = 0x00D7,
       .taskID = 0x00B4,
       .flags = 0xE0,
       .position = 0,
       .group = 0,
       .groupMask = 0x00,
       .additionalFlags = 0x01},
  };
}

void HIDPPSimulator::setFeatures(const std::vector<std::uint16_t>& ids) {
  // Root and feature set are added here and must not be in ids; the first given feature gets index
  // 2.
  features = {{rootID, 0, 0}, {featureSetID, 0, 2}};
  for (auto id : ids) features.push_back({id, 0, 1});
}

void HIDPPSimulator::removeFeature(std::uint16_t id) {
  // Later features move down one index. With the default table, removing nameID at 3 shifts the
  // unified battery from 4 to 3, so indexes a driver looked up before are stale.
  std::erase_if(features, [id](const FeatureRow& f) { return f.id == id; });
}

std::optional<std::uint8_t> HIDPPSimulator::indexOf(std::uint16_t id) const {
  for (std::size_t i = 0; i < features.size(); ++i)
    if (features[i].id == id) return static_cast<std::uint8_t>(i);
  return std::nullopt;
}

HIDPPSimulator::Control* HIDPPSimulator::control(std::uint16_t id) {
  auto it = std::find_if(controls.begin(), controls.end(), [id](const Control& c) { return c.id == id; });
  // Points into the controls vector, so it is valid only until that vector is changed in size.
  return it == controls.end() ? nullptr : &*it;
}

void HIDPPSimulator::misbehave(std::uint16_t featureID, std::optional<std::uint8_t> function,
                               Misbehaviour how, int times) {
  rules_.push_back({featureID, function, how, times});
}

std::optional<HIDPPSimulator::Misbehaviour> HIDPPSimulator::takeRule(std::uint16_t feature,
                                                                     std::uint8_t function) {
  for (auto it = rules_.begin(); it != rules_.end(); ++it) {
    // A rule without a function applies to every function of its feature. The earliest matching
    // rule wins, so a second one for the same request waits until the first is used up.
    if (it->feature != feature || (it->function && *it->function != function)) continue;
    // Copied before the rule may be erased, as erasing destroys the entry that the iterator refers
    // to.
    const Misbehaviour how = it->how;
    // Counts down per match: a rule with times 2 goes to 1, then to 0 and is removed. One that
    // starts at zero or below is never decremented and stays for good.
    if (it->remaining > 0 && --it->remaining == 0) rules_.erase(it);
    return how;
  }
  return std::nullopt;
}

void HIDPPSimulator::releaseLate() {
  // The queue is emptied before sending, so a late reply caused by one of these reports joins a
  // new queue instead of changing the one being walked.
  for (const auto& report : std::exchange(late_, {})) put(report);
}

void HIDPPSimulator::put(const Bytes& report) {
  if (output_) output_(report);
}

void HIDPPSimulator::send(const Bytes& report) {
  put(report);
}

void HIDPPSimulator::notify(std::uint16_t featureID, std::uint8_t function, const Bytes& payload) {
  const auto index = indexOf(featureID);
  // A device without the feature has no index to send from, so the event is dropped silently.
  if (!index) return;
  // The function sits in the upper four bits and the software ID is left at 0, so function 1
  // becomes 0x10. Replies carry the requester's ID instead, which is how the two can be told apart
  // when that ID is not zero.
  put(longReport(deviceIndex, *index, static_cast<std::uint8_t>(function << 4), payload));
}

void HIDPPSimulator::pressControls(const std::vector<std::uint16_t>& ids) {
  // Two bytes per control, so at most eight fit in the 16-byte payload. An empty list sends all
  // zeros, meaning no control is held.
  Bytes payload;
  for (auto id : ids) {
    payload.push_back(high(id));
    payload.push_back(low(id));
  }
  notify(controlsID, 0, payload);
}

void HIDPPSimulator::moveRaw(int dx, int dy) {
  // Going through int16_t gives the two's complement form: -2 becomes 0xFFFE and is sent as 0xFF,
  // 0xFE. Values outside the 16-bit range wrap.
  const auto x = static_cast<std::uint16_t>(static_cast<std::int16_t>(dx));
  const auto y = static_cast<std::uint16_t>(static_cast<std::int16_t>(dy));
  notify(controlsID, 1, {high(x), low(x), high(y), low(y)});
}

int HIDPPSimulator::requestCount(std::uint16_t featureID, std::optional<std::uint8_t> function) const {
  // Uses the index the feature has now, so requests recorded before the table changed may be
  // missed or counted for another feature.
  const auto index = indexOf(featureID);
  if (!index) return 0;
  return static_cast<int>(std::count_if(received.begin(), received.end(), [&](const Bytes& r) {
    return r.size() >= 4 && r[0] == longID && r[1] == deviceIndex && r[2] == *index &&
           (!function || (r[3] >> 4) == *function);
  }));
}

void HIDPPSimulator::receive(const Bytes& report) {
  // Recorded ahead of the filter, so received also holds reports that the device then ignores.
  if (recordsReceived) received.push_back(report);
  if (report.size() < 4 || (report[0] != shortID && report[0] != longID) || report[1] != deviceIndex) return;
  // In a short report these two values in the third byte mark a register read; any other value
  // there is taken as a feature index.
  if (report[0] == shortID && (report[2] == 0x81 || report[2] == 0x83)) {
    receiveRegisterRead(report);
    return;
  }
  receiveRequest(report);
}

void HIDPPSimulator::receiveRegisterRead(const Bytes& report) {
  const std::uint8_t subID = report[2], reg = report[3];
  const auto it = registers.find({subID, reg});
  if (it == registers.end()) {
    // A HID++ 2.0 device knows no registers; a receiver knows only its own.
    put({shortID, deviceIndex, 0x8F, subID, reg, registers.empty() ? invalidSubID : invalidAddress, 0x00});
    return;
  }
  const bool isLong = subID == 0x83;
  // A 0x81 read gets a 7-byte reply with room for 3 value bytes, a 0x83 read a 20-byte reply with
  // room for 16. Register contents are cut or zero-padded to fit.
  Bytes reply(isLong ? longLength : 7, 0x00);
  reply[0] = isLong ? longID : shortID;
  reply[1] = deviceIndex;
  reply[2] = subID;
  reply[3] = reg;
  std::copy_n(it->second.begin(), std::min(it->second.size(), reply.size() - 4), reply.begin() + 4);
  put(reply);
}

void HIDPPSimulator::receiveRequest(const Bytes& report) {
  const std::uint8_t featureIndex = report[2];
  // The fourth byte packs both fields: 0x3A is function 3 with software ID 0x0A.
  const std::uint8_t function = report[3] >> 4;
  const std::uint8_t softwareID = report[3] & 0x0F;
  const Bytes parameters(report.begin() + 4, report.end());
  const auto errorReport = [&](std::uint8_t code) {
    Bytes e(longLength, 0x00);
    e[0] = longID;
    e[1] = deviceIndex;
    // 0xFF stands where the feature index would be; the index and the function byte of the request
    // follow, so the caller can match the error to what it asked.
    e[2] = 0xFF;
    e[3] = featureIndex;
    e[4] = report[3];
    e[5] = code;
    return e;
  };
  if (featureIndex >= features.size()) {
    put(errorReport(invalidFeatureIndex));
    return;
  }
  const std::uint16_t feature = features[featureIndex].id;
  // Noted before the rules apply, so a write that is then ignored or refused still shows up in
  // reportingWrites.
  if (feature == controlsID && function == 3)
    reportingWrites.push_back({word(parameters, 0), byteAt(parameters, 2), word(parameters, 3)});
  const auto how = takeRule(feature, function);
  // Silent and the two error kinds return before answer runs, so such a request changes no device
  // state.
  if (how && how->kind == Misbehaviour::silent) return;
  if (how && how->kind == Misbehaviour::error20) {
    put(errorReport(how->value));
    return;
  }
  if (how && how->kind == Misbehaviour::error10) {
    put({shortID, deviceIndex, 0x8F, featureIndex, report[3], how->value, 0x00});
    return;
  }
  const Answer a = answer(feature, function, parameters);
  std::uint8_t replySoftwareID = softwareID;
  // Affects successful replies only; errorReport echoes the request's own function byte.
  if (how && how->kind == Misbehaviour::foreignSoftwareID) replySoftwareID = how->value & 0x0F;
  const Bytes reply = a.error
                          ? errorReport(*a.error)
                          : longReport(deviceIndex, featureIndex,
                                       static_cast<std::uint8_t>(function << 4 | replySoftwareID), a.payload);
  // By now answer has run, so a late write has already taken effect and just its reply is held
  // back until releaseLate.
  if (how && how->kind == Misbehaviour::late) {
    late_.push_back(reply);
    return;
  }
  // None of these decoys answers the request, and the real reply still follows them. Flipping 0x10
  // changes the function but keeps the software ID: 0x1A becomes 0x0A.
  if (how && how->kind == Misbehaviour::garbageFirst) {
    put({0x20, deviceIndex, featureIndex, report[3]});                        // not a HID++ report
    put({longID, deviceIndex, featureIndex});                                 // too short
    put(longReport(deviceIndex, static_cast<std::uint8_t>(featureIndex + 1),  // another feature's reply
                   report[3], a.payload));
    put(longReport(deviceIndex, featureIndex, static_cast<std::uint8_t>(report[3] ^ 0x10),
                   a.payload));  // another function
    put({shortID, deviceIndex, 0x8F, featureIndex, static_cast<std::uint8_t>(report[3] ^ 0x10), 0x01, 0x00});
  }
  put(reply);
}

HIDPPSimulator::Answer HIDPPSimulator::answer(std::uint16_t feature, std::uint8_t function, const Bytes& p) {
  switch (feature) {
    case rootID:
      return root(function, p);
    case featureSetID:
      return featureSet(function, p);
    case firmwareID:
      return firmwareVersion(function, p);
    case nameID:
      return nameAndType(function, p);
    case batteryStatusID:
      if (function == 0) return {batteryStatus};
      break;
    case unifiedBatteryID:
      if (function == 0) return {unifiedBatteryCapabilities};
      if (function == 1) return {unifiedBatteryStatus};
      break;
    case controlsID:
      return reprogrammableControls(function, p);
    case dpiID:
      return adjustableDPI(function, p);
    default:
      // A feature the simulator does not model answers its functions with nothing.
      return Answer();
  }
  // Reached by the battery cases when the function is not one they know; the other handlers refuse
  // by themselves.
  return Answer::refuse(invalidFunction);
}

HIDPPSimulator::Answer HIDPPSimulator::root(std::uint8_t function, const Bytes& p) {
  if (function == 0) {
    const auto index = indexOf(word(p, 0));
    // An unknown feature is not an error: index 0 says it is absent, which is unambiguous because
    // 0 belongs to root.
    if (!index) return {{0x00, 0x00, 0x00}};
    return {{*index, features[*index].type, features[*index].version}};
  }
  // The third parameter byte is echoed, so a caller can pair this answer with its ping.
  if (function == 1) return {{protocolMajor, protocolMinor, byteAt(p, 2)}};
  return Answer::refuse(invalidFunction);
}

HIDPPSimulator::Answer HIDPPSimulator::featureSet(std::uint8_t function, const Bytes& p) {
  // Root is left out of the count, so the nine default rows report 8, and valid indexes run from 0
  // up to and including the count.
  if (function == 0) return {{static_cast<std::uint8_t>(features.size() - 1)}};
  if (function == 1) {
    const std::uint8_t index = byteAt(p, 0);
    if (index >= features.size()) return Answer::refuse(invalidArgument);
    const auto& f = features[index];
    return {{high(f.id), low(f.id), f.type, f.version}};
  }
  return Answer::refuse(invalidFunction);
}

HIDPPSimulator::Answer HIDPPSimulator::firmwareVersion(std::uint8_t function, const Bytes& p) {
  if (function == 0) return {{static_cast<std::uint8_t>(firmware.size())}};
  if (function == 1) {
    const std::uint8_t index = byteAt(p, 0);
    if (index >= firmware.size()) return Answer::refuse(invalidArgument);
    const auto& f = firmware[index];
    // The three zeros are room for the prefix, which is copied over them below; a shorter prefix
    // leaves the rest zero.
    Bytes payload{f.type, 0, 0, 0, f.major, f.minor, high(f.build), low(f.build)};
    for (int i = 0; i < 3 && i < f.prefix.size(); ++i)
      payload[1 + i] = static_cast<std::uint8_t>(f.prefix[i]);
    return {payload};
  }
  return Answer::refuse(invalidFunction);
}

HIDPPSimulator::Answer HIDPPSimulator::nameAndType(std::uint8_t function, const Bytes& p) {
  if (function == 0) return {{static_cast<std::uint8_t>(name.size())}};
  if (function == 1) {
    const auto offset = static_cast<qsizetype>(byteAt(p, 0));
    if (offset >= name.size()) return Answer::refuse(invalidArgument);
    // Long names are read in pieces of up to 16 bytes. For a 20-byte name, offset 0 gives 16
    // bytes, offset 16 gives the last 4, and offset 20 is refused.
    const QByteArray chunk = name.mid(offset, 16);
    return {Bytes(chunk.begin(), chunk.end())};
  }
  if (function == 2) return {{deviceType}};
  return Answer::refuse(invalidFunction);
}

HIDPPSimulator::Answer HIDPPSimulator::reprogrammableControls(std::uint8_t function, const Bytes& p) {
  if (function == 0) return {{static_cast<std::uint8_t>(controls.size())}};
  if (function == 1) {
    const std::uint8_t index = byteAt(p, 0);
    if (index >= controls.size()) return Answer::refuse(invalidArgument);
    const auto& c = controls[index];
    return {{high(c.id), low(c.id), high(c.taskID), low(c.taskID), c.flags, c.position, c.group, c.groupMask,
             c.additionalFlags}};
  }
  // Read and write share the lookup and the reply, so a write answers with the state that results
  // from it.
  if (function == 2 || function == 3) {
    Control* c = control(word(p, 0));
    if (!c) return Answer::refuse(invalidArgument);
    if (function == 3) {
      // Bits come in pairs, one that asks for a change and one that holds the new value. For
      // diversion 0x03 turns it on, 0x02 turns it off, and 0x01 alone changes nothing.
      const std::uint8_t flags = byteAt(p, 2);
      const std::uint16_t remap = word(p, 3);
      // A control refuses what it cannot do, and then changes nothing.
      if ((flags & 0x02) && (flags & 0x01) && !(c->flags & 0x20)) return Answer::refuse(invalidArgument);
      if ((flags & 0x08) && (flags & 0x04) && !(c->flags & 0x40)) return Answer::refuse(invalidArgument);
      if ((flags & 0x20) && !(c->additionalFlags & 0x01)) return Answer::refuse(invalidArgument);
      // Zero leaves the mapping alone and the control's own ID resets it; any other target has to
      // exist in controls.
      if (remap != 0 && remap != c->id && !control(remap)) return Answer::refuse(invalidArgument);
      // Such a control accepts the write without an error, yet the reply shows its old state, so a
      // driver notices only by reading the answer.
      if (!c->ignoresWrites) {
        if (flags & 0x02) c->diverted = flags & 0x01;
        if (flags & 0x08) c->persistentlyDiverted = flags & 0x04;
        if (flags & 0x20) c->rawXY = flags & 0x10;
        if (remap != 0) c->remap = remap == c->id ? 0 : remap;
      }
    }
    const std::uint8_t state = static_cast<std::uint8_t>(
        (c->diverted ? 0x01 : 0) | (c->persistentlyDiverted ? 0x04 : 0) | (c->rawXY ? 0x10 : 0));
    // No remapping is stored as 0 but reported as the control's own ID.
    const std::uint16_t remap = c->remap == 0 ? c->id : c->remap;
    return {{high(c->id), low(c->id), state, high(remap), low(remap)}};
  }
  return Answer::refuse(invalidFunction);
}

HIDPPSimulator::Answer HIDPPSimulator::adjustableDPI(std::uint8_t function, const Bytes& p) {
  if (function == 0) return {{dpiSensorCount}};
  // Checked before the functions below, so a write to a sensor that does not exist leaves dpi
  // untouched.
  if (function >= 1 && function <= 3 && byteAt(p, 0) >= dpiSensorCount)
    return Answer::refuse(invalidArgument);
  if (function == 1) {
    Bytes payload{0x00};
    payload.insert(payload.end(), dpiList.begin(), dpiList.end());
    return {payload};
  }
  // Parameters {0x00, 0x03, 0x20} set 0x0320, which is 800. With dpiWritesTake off the request
  // still succeeds but returns the unchanged value.
  if (function == 3 && dpiWritesTake) dpi = word(p, 1);
  if (function == 2 || function == 3) return {{0x00, high(dpi), low(dpi), high(defaultDPI), low(defaultDPI)}};
  return Answer::refuse(invalidFunction);
}

void attach(const std::shared_ptr<HIDPPSimulator>& device,
            const std::shared_ptr<ScriptedHIDInterface>& interface) {
  // Held weakly because the responder below keeps the device alive from the interface; a strong
  // pointer here would close the circle and neither would be freed.
  std::weak_ptr<ScriptedHIDInterface> weak = interface;
  device->setOutput([weak](const Bytes& report) {
    if (auto i = weak.lock()) i->deliver(report);
  });
  // Runs only for sends that no rule on the interface matches, so a rule set with on() hides those
  // reports from the device.
  interface->setResponder([device](const Bytes& report) {
    device->receive(report);
    // Nothing to return, since the device has already delivered its replies through the output
    // during receive; returning them too would deliver them twice.
    return std::vector<Bytes>{};
  });
}

}  // namespace zor::test
