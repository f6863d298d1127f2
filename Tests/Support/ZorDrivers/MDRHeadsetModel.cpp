/*
 * Plays the headset's side of the MDR exchange on plain bytes. Input is decoded into frames;
 * acknowledgements are only recorded, while each data frame is recorded, matched to a behaviour,
 * answered from canned replies or the state, and then cut into timed chunks. Replies and
 * notifications share one alternating sequence number and one shaping step. The decoder keeps its
 * state between calls, so a frame may arrive in pieces.
 */
#include "Support/ZorDrivers/MDRHeadsetModel.h"

#include <algorithm>

#include "ZorDrivers/Sony/SonyV2.h"

namespace zor::test {

namespace {

bool startsWith(const Bytes& bytes, const Bytes& prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

Bytes textReply(std::uint8_t which, const QString& text) {
  // The length travels in a single byte, so the text is capped at 255 bytes.
  const QByteArray utf8 = text.toUtf8().left(255);
  Bytes reply{0x05, which, static_cast<std::uint8_t>(utf8.size())};
  reply.insert(reply.end(), utf8.begin(), utf8.end());
  return reply;
}

}  // namespace

void MDRHeadsetModel::on(Bytes prefix, Behaviour behaviour, int times) {
  rules_.push_back({std::move(prefix), behaviour, times});
}

void MDRHeadsetModel::replyWith(Bytes prefix, Bytes payload) {
  // Inserted at the front because answer() takes the first match: a later call overrides an
  // earlier one, the opposite of on(), where the older rule wins.
  replies_.insert(replies_.begin(), {std::move(prefix), std::move(payload)});
}

std::vector<Bytes> MDRHeadsetModel::requestPayloads() const {
  std::vector<Bytes> payloads;
  for (const auto& frame : requests_) payloads.push_back(frame.payload);
  return payloads;
}

MDRHeadsetModel::Behaviour MDRHeadsetModel::behaviourFor(const Bytes& payload) {
  for (auto& rule : rules_) {
    if (rule.remaining == 0 || !startsWith(payload, rule.prefix)) continue;
    // A negative count is left alone and so never runs out. With times = 2 the count goes 2, 1, 0,
    // and the third request falls through to a later rule or the defaults.
    if (rule.remaining > 0) --rule.remaining;
    return rule.behaviour;
  }
  return defaults;
}

std::vector<MDRHeadsetModel::Output> MDRHeadsetModel::receive(const Bytes& bytes) {
  std::vector<Output> out;
  for (auto& result : decoder_.feed(bytes)) {
    auto* frame = std::get_if<MDR::Frame>(&result);
    if (!frame) {
      ++badFrames_;
      continue;
    }
    if (frame->dataType == MDR::rawValue(MDR::DataType::ack)) {
      acknowledgements_.push_back(frame->sequence);
      continue;
    }
    if (frame->dataType != MDR::rawValue(MDR::DataType::dataMDR) &&
        frame->dataType != MDR::rawValue(MDR::DataType::dataMDRNo2))
      continue;
    requests_.push_back(*frame);
    const Behaviour behaviour = behaviourFor(frame->payload);
    // Runs even when the reply will be withheld or the headset is silent, so set messages still
    // change the state and the request still uses up a turn of its rule.
    const std::optional<Bytes> reply = answer(frame->payload);
    if (silent) continue;

    std::vector<Bytes> frames;
    const Bytes ack = MDR::encode(MDR::Frame::ack(frame->sequence));
    if (behaviour.acknowledge && !behaviour.replyFirst) frames.push_back(ack);
    // The frame is built only when it is sent, so a withheld reply uses no sequence number.
    if (behaviour.reply && reply) frames.push_back(frameBytes(*reply, behaviour.corruptReply));
    if (behaviour.acknowledge && behaviour.replyFirst) frames.push_back(ack);
    shape(std::move(frames), behaviour.delay, out);
  }
  return out;
}

std::vector<MDRHeadsetModel::Output> MDRHeadsetModel::notify(Bytes payload) {
  std::vector<Output> out;
  shape({frameBytes(payload, false)}, Duration::zero(), out);
  return out;
}

Bytes MDRHeadsetModel::frameBytes(const Bytes& payload, bool corrupt) {
  const std::uint8_t sequence = sequence_;
  // Alternates 0, 1, 0 with each frame built, without waiting for the host's acknowledgement.
  sequence_ = static_cast<std::uint8_t>(1 - sequence_);
  sentSequences_.push_back(sequence);
  Bytes wire = MDR::encode(MDR::Frame{MDR::rawValue(MDR::DataType::dataMDR), sequence, payload});
  if (!corrupt) return wire;
  // Rebuild the body with its checksum one off.
  Bytes body = MDR::unescape(Bytes(wire.begin() + 1, wire.end() - 1));
  // Changed in unescaped form, since the new value may itself need escaping. The cast wraps 0xFF
  // to 0x00.
  body.back() = static_cast<std::uint8_t>(body.back() + 1);
  Bytes corrupted{MDR::startMarker};
  const Bytes escaped = MDR::escape(body);
  corrupted.insert(corrupted.end(), escaped.begin(), escaped.end());
  corrupted.push_back(MDR::endMarker);
  return corrupted;
}

void MDRHeadsetModel::shape(std::vector<Bytes> frames, Duration delay, std::vector<Output>& out) const {
  if (frames.empty()) return;
  std::vector<Bytes> chunks;
  // Merging comes before splitting, so with both set a piece can span the end of one frame and the
  // start of the next.
  if (mergeFrames) {
    Bytes merged;
    for (const auto& f : frames) merged.insert(merged.end(), f.begin(), f.end());
    chunks.push_back(std::move(merged));
  } else {
    chunks = std::move(frames);
  }
  for (const auto& chunk : chunks) {
    if (splitEvery == 0) {
      out.push_back({delay, chunk});
      continue;
    }
    // With splitEvery = 4, a 10-byte chunk leaves as 4, 4 and 2 bytes, all carrying the same
    // delay.
    for (std::size_t at = 0; at < chunk.size(); at += splitEvery) {
      const auto end = std::min(chunk.size(), at + splitEvery);
      out.push_back({delay, Bytes(chunk.begin() + static_cast<std::ptrdiff_t>(at),
                                  chunk.begin() + static_cast<std::ptrdiff_t>(end))});
    }
  }
}

std::optional<Bytes> MDRHeadsetModel::answer(const Bytes& p) {
  // Canned replies come first and return at once, so a set message that matches one does not reach
  // the state.
  for (const auto& [prefix, payload] : replies_) {
    if (startsWith(p, prefix)) return payload;
  }
  if (p.size() < 2) return std::nullopt;
  State& s = state;
  std::optional<SonyV2::NoiseControlLayout> layout;
  // The order of the layout table decides, not the order in which the functions are advertised.
  // Without a match, noise control requests get no reply and change nothing.
  for (const auto& l : SonyV2::Function::noiseControlLayouts) {
    if (std::find(s.functions.begin(), s.functions.end(), l.function) != s.functions.end()) {
      layout = l;
      break;
    }
  }
  switch (p[0]) {
    case 0x00:
      return s.protocolInfo;
    case 0x06: {
      // A count, then a pair for each function. The default state gives 07 00 04, then 20 01 50 01
      // 6D 01 FC 01.
      Bytes reply{0x07, 0x00, static_cast<std::uint8_t>(s.functions.size())};
      for (std::uint8_t f : s.functions) {
        reply.push_back(f);
        reply.push_back(0x01);
      }
      return reply;
    }
    case 0x04:
      if (p[1] == 0x01) return textReply(0x01, s.modelName);
      if (p[1] == 0x02) return textReply(0x02, s.firmware);
      return std::nullopt;
    case 0x22:
      return Bytes{0x23, p[1], s.batteryLevel, s.charging};
    case 0x66: {
      if (!layout || p[1] != layout->inquiredType) return std::nullopt;
      Bytes reply{0x67,
                  p[1],
                  0x01,
                  static_cast<std::uint8_t>(s.noiseControlOn),
                  static_cast<std::uint8_t>(s.ambientSound),
                  static_cast<std::uint8_t>(s.focusOnVoice),
                  s.ambientLevel};
      if (layout->length >= 8) reply.push_back(s.noiseTrailing);
      return reply;
    }
    case 0x68:
      // Shorter messages are ignored whole, so the state is never half updated. The eighth byte is
      // optional and leaves noiseTrailing as it was when absent.
      if (layout && p[1] == layout->inquiredType && p.size() >= 7) {
        s.noiseControlOn = p[3] != 0;
        s.ambientSound = p[4] != 0;
        s.focusOnVoice = p[5] != 0;
        s.ambientLevel = p[6];
        if (p.size() >= 8) s.noiseTrailing = p[7];
      }
      return std::nullopt;
    case 0x56: {
      Bytes reply{0x57, 0x00, s.presetID, static_cast<std::uint8_t>(s.equalizerHasValues ? 6 : 0)};
      if (s.equalizerHasValues) reply.insert(reply.end(), s.equalizerBytes.begin(), s.equalizerBytes.end());
      return reply;
    }
    case 0x58:
      // Four bytes select a preset and keep the stored band values. The longer form must announce
      // six values and carry them from byte 4 on.
      if (p.size() == 4) {
        s.presetID = p[2];
      } else if (p.size() >= 10 && p[3] == 0x06) {
        s.presetID = p[2];
        std::copy(p.begin() + 4, p.begin() + 10, s.equalizerBytes.begin());
        s.equalizerHasValues = true;
      }
      return std::nullopt;
    case 0xF6:
      if (p[1] != 0x0C) return std::nullopt;
      // The wire value is inverted: 0x00 means on and 0x01 means off, here and in the set message
      // below.
      return Bytes{0xF7, 0x0C, static_cast<std::uint8_t>(s.speakToChat ? 0x00 : 0x01)};
    case 0xF8:
      if (p[1] == 0x0C && p.size() >= 3) s.speakToChat = p[2] == 0x00;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace zor::test
