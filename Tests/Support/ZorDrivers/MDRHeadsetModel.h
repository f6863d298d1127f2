#pragma once

// A pair of MDR v2 headphones as a plain "bytes in, bytes out" model: feed it whatever the host
// wrote, send on whatever it returns. It knows nothing of streams, sockets or event loops, so the
// same model sits behind a fake byte stream (MDRHeadsetSimulator) or on the far end of a real
// socket.
//
//   MDRHeadsetModel headset;                         // a WH-1000XM5 on firmware 2.5.1
//   headset.state.batteryLevel = 42;
//   headset.on({0x00, 0x00}, {.acknowledge = false, .reply = false}, 2);   // silent twice
//   for (auto& out : headset.receive(written)) send(out.bytes);   // after out.delay
//   for (auto& out : headset.notify({0x25, 0x00, 0x32, 0x01})) send(out.bytes);
//
// It acknowledges every MDR frame (with 1 minus its sequence number), answers the Sony command set
// from `state`, applies set messages to `state`, and records what the host sent.

#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "ZorCore/Support/Bytes.h"
#include "ZorDrivers/Sony/MDR.h"

namespace zor::test {

class MDRHeadsetModel {
 public:
  using Duration = std::chrono::nanoseconds;

  // How the headset answers a request.
  struct Behaviour {
    bool acknowledge = true;    // sends the acknowledgement
    bool reply = true;          // sends the reply, when the request has one
    bool replyFirst = false;    // the reply goes out before the acknowledgement
    bool corruptReply = false;  // the reply's checksum is off by one
    Duration delay{};           // the answer goes out this long after the request arrived
  };

  // One chunk to send, `delay` after the input that caused it.
  struct Output {
    Duration delay{};
    Bytes bytes;
    bool operator==(const Output&) const = default;
  };

  // What the headset reports; set messages change it.
  struct State {
    Bytes protocolInfo{0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00};  // the whole reply payload
    std::vector<std::uint8_t> functions{0x20, 0x50, 0x6D, 0xFC};         // advertised, in this order
    QString modelName = QStringLiteral("WH-1000XM5");
    QString firmware = QStringLiteral("2.5.1");
    std::uint8_t batteryLevel = 80;
    std::uint8_t charging = 0x00;  // 00 discharging, 01 charging, 03 full
    // Noise control, in the first layout whose function is advertised.
    bool noiseControlOn = true;
    bool ambientSound = false;
    bool focusOnVoice = false;
    std::uint8_t ambientLevel = 10;
    std::uint8_t noiseTrailing = 0x00;  // the byte after the level in 8-byte layouts
    std::uint8_t presetID = 0x10;
    bool equalizerHasValues = true;
    std::array<std::uint8_t, 6> equalizerBytes{10, 10, 10, 10, 10, 10};  // clear bass, five bands; each + 10
    bool speakToChat = false;
  };

  State state;
  // What requests without a matching rule get.
  Behaviour defaults;
  // Everything sent goes out in chunks of at most this many bytes (0: one chunk per frame).
  std::size_t splitEvery = 0;
  // The frames of one answer go out as one chunk.
  bool mergeFrames = false;
  // Hears everything, answers nothing, not even acknowledgements.
  bool silent = false;

  // The next `times` requests (every one when negative) whose payload begins with `prefix` are
  // answered with `behaviour`. The first rule that matches and has turns left wins.
  void on(Bytes prefix, Behaviour behaviour, int times = -1);
  // Requests beginning with `prefix` are answered with this payload instead of the state's.
  void replyWith(Bytes prefix, Bytes payload);

  // Takes bytes the host wrote, in any pieces; returns what the headset sends back, in order.
  std::vector<Output> receive(const Bytes& bytes);
  // A message the headset sends on its own, e.g. {0x25, 0x00, 0x32, 0x01} (battery at 50 %, charging).
  std::vector<Output> notify(Bytes payload);

  // Data frames the host sent (requests), in order, with their sequence numbers.
  const std::vector<MDR::Frame>& requests() const { return requests_; }
  // Their payloads only.
  std::vector<Bytes> requestPayloads() const;
  // Sequence numbers of the acknowledgements the host sent, in order.
  const std::vector<std::uint8_t>& acknowledgements() const { return acknowledgements_; }
  // Sequence numbers of the data frames the headset sent, in order; each should be acknowledged
  // with 1 minus it.
  const std::vector<std::uint8_t>& sentSequences() const { return sentSequences_; }
  // Frames from the host that did not decode.
  int badFrames() const { return badFrames_; }

  // The reply the state gives to a request payload (none for set messages and unknown requests),
  // applying set messages to the state.
  std::optional<Bytes> answer(const Bytes& request);

 private:
  struct Rule {
    Bytes prefix;
    Behaviour behaviour;
    int remaining;
  };
  Behaviour behaviourFor(const Bytes& payload);
  Bytes frameBytes(const Bytes& payload, bool corrupt);
  void shape(std::vector<Bytes> frames, Duration delay, std::vector<Output>& out) const;

  MDR::StreamDecoder decoder_;
  std::vector<Rule> rules_;
  std::vector<std::pair<Bytes, Bytes>> replies_;
  std::uint8_t sequence_ = 0;
  std::vector<MDR::Frame> requests_;
  std::vector<std::uint8_t> acknowledgements_;
  std::vector<std::uint8_t> sentSequences_;
  int badFrames_ = 0;
};

}  // namespace zor::test
