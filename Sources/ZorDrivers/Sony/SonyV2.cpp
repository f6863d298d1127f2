/*
 * Translates between raw message payloads and the capability states the session works with. Each
 * decoder checks the length and the first byte before it reads further, and returns nothing for a
 * payload it cannot interpret. Encoders that take numeric levels check their ranges before
 * narrowing them to bytes. Noise control needs a read before a write on layouts of length 8,
 * because the trailing byte that decoding returns has to be handed back to the encoder. No state
 * is kept between calls apart from the constant preset table.
 */
#include "ZorDrivers/Sony/SonyV2.h"

#include <algorithm>

#include "ZorCore/Support/Utf8.h"

namespace zor::SonyV2 {

namespace {

bool inEqualizerRange(std::int64_t v) {
  return equalizerValueRange.contains(v);
}

// Equalizer values travel offset by 10: -10...10 as 0...20.
std::uint8_t equalizerByte(std::int64_t v) {
  // The cast is only correct for a value already checked with inEqualizerRange: -11 would wrap to
  // 255.
  return static_cast<std::uint8_t>(v + 10);
}

}  // namespace

const std::vector<EqualizerPreset>& presets() {
  static const std::vector<EqualizerPreset> all = {
      {0x00, QStringLiteral("Off")},
      {0x10, QStringLiteral("Bright")},
      {0x11, QStringLiteral("Excited")},
      {0x12, QStringLiteral("Mellow")},
      {0x13, QStringLiteral("Relaxed")},
      {0x14, QStringLiteral("Vocal")},
      {0x15, QStringLiteral("Treble Boost")},
      {0x16, QStringLiteral("Bass Boost")},
      {0x17, QStringLiteral("Speech")},
      {customPresetID, QStringLiteral("Custom")},
      {0xA1, QStringLiteral("User Setting 1")},
      {0xA2, QStringLiteral("User Setting 2")},
  };
  return all;
}

std::optional<std::set<std::uint8_t>> decodeSupportFunctions(const Bytes& p) {
  if (p.size() < 3 || p[0] != 0x07) return std::nullopt;
  const std::size_t count = p[2];
  // Byte 2 counts two-byte entries, so a count of 2 needs 7 bytes and puts the ids at offsets 3
  // and 5. The second byte of each entry is ignored, and repeated ids collapse in the set.
  if (p.size() < 3 + 2 * count) return std::nullopt;
  std::set<std::uint8_t> functions;
  for (std::size_t i = 0; i < count; ++i) functions.insert(p[3 + 2 * i]);
  return functions;
}

std::optional<QString> decodeString(const Bytes& p) {
  if (p.size() < 3 || p[0] != 0x05) return std::nullopt;
  const std::size_t length = p[2];
  if (p.size() < 3 + length) return std::nullopt;
  return decodeUTF8Lossy(p.data() + 3, length);
}

std::optional<bool> decodeSpeakToChat(const Bytes& p) {
  if (p.size() < 3 || (p[0] != 0xF7 && p[0] != speakToChatNotification) || p[1] != 0x0C) return std::nullopt;
  // The flag is inverted, with zero meaning on, as in encodeSpeakToChat. Any other value reads as
  // off.
  return p[2] == 0x00;
}

std::optional<BatteryReading> decodeBattery(const Bytes& p, const QString& driverID) {
  using Charging = BatteryReading::ChargingState;
  if (p.size() < 4 || (p[0] != 0x23 && p[0] != batteryNotification) || p[2] > 100) return std::nullopt;
  const Charging charging = p[3] == 0x00   ? Charging::discharging
                            : p[3] == 0x01 ? Charging::charging
                            : p[3] == 0x03 ? Charging::full
                                           : Charging::unknown;
  return BatteryReading(p[2], std::nullopt, charging, BatteryReading::Source::vendorProtocol(driverID),
                        BatteryReading::Precision::percentage, QDateTime::currentDateTimeUtc());
}

std::optional<std::pair<NoiseControlState, std::optional<std::uint8_t>>> decodeNoiseControl(
    const Bytes& p, const NoiseControlLayout& layout) {
  // Every layout is at least 7 bytes long; a layout claiming less must not let bytes 3 to 6 go unchecked.
  const std::size_t required = static_cast<std::size_t>(std::max(layout.length, 7));
  if (p.size() < required || (p[0] != 0x67 && p[0] != noiseControlNotification) ||
      p[1] != layout.inquiredType)
    return std::nullopt;
  NoiseControlState state;
  // Byte 3 is tested first, so off wins whatever byte 4 holds. With byte 3 set, byte 4 separates
  // ambient sound from noise cancelling.
  state.mode = p[3] == 0   ? NoiseControlMode::off
               : p[4] != 0 ? NoiseControlMode::ambientSound
                           : NoiseControlMode::noiseCancelling;
  state.ambientLevel = p[6];
  state.ambientLevelRange = ambientLevelRange;
  state.focusOnVoice = p[5] != 0;
  std::optional<std::uint8_t> trailing;
  if (layout.length >= 8) trailing = p[7];
  return std::pair{state, trailing};
}

std::optional<Bytes> encodeNoiseControl(const NoiseControlState& state, const NoiseControlLayout& layout,
                                        std::optional<std::uint8_t> trailing) {
  // A missing level is sent as 0 and a missing voice focus as false. Ambient sound at level 12
  // with voice focus on the 0x17 layout gives 68 17 01 01 01 01 0C.
  const std::int64_t level = state.ambientLevel.value_or(0);
  if (!ambientLevelRange.contains(level)) return std::nullopt;
  Bytes payload = {0x68,
                   layout.inquiredType,
                   0x01,
                   static_cast<std::uint8_t>(state.mode != NoiseControlMode::off),
                   static_cast<std::uint8_t>(state.mode == NoiseControlMode::ambientSound),
                   static_cast<std::uint8_t>(state.focusOnVoice.value_or(false)),
                   static_cast<std::uint8_t>(level)};
  if (layout.length >= 8) {
    // Refuse to encode rather than invent a value for a byte the headphones supplied.
    if (!trailing) return std::nullopt;
    payload.push_back(*trailing);
  }
  return payload;
}

std::optional<EqualizerState> decodeEqualizer(const Bytes& p) {
  if (p.size() < 4 || (p[0] != 0x57 && p[0] != equalizerNotification)) return std::nullopt;
  EqualizerState state;
  const std::uint8_t id = p[2];
  const auto& all = presets();
  const auto known =
      std::find_if(all.begin(), all.end(), [id](const EqualizerPreset& e) { return e.id == id; });
  state.preset = known != all.end() ? *known : EqualizerPreset{id, QString::asprintf("Preset 0x%02X", id)};
  constexpr std::uint8_t valuesPresent = 6;
  // Byte 4 is clear bass and bytes 5 to 9 are the bands, hence the 10 bytes. Without them the
  // state still carries the preset, but no clear bass or bands, so callers must allow for both
  // being absent.
  if (p[3] == valuesPresent && p.size() >= 10) {
    // A value outside -10...10 is a reply this decoder does not understand. Taking it as it is would
    // let it travel back into the next custom-band write, which would then fail for bands that are fine.
    if (std::any_of(p.begin() + 4, p.begin() + 10, [](std::uint8_t b) { return !inEqualizerRange(b - 10); }))
      return std::nullopt;
    state.clearBass = p[4] - 10;
    state.clearBassRange = equalizerValueRange;
    for (std::size_t i = 0; i < equalizerBandLabels.size(); ++i)
      state.bands.push_back(EqualizerBand{equalizerBandLabels[i], p[5 + i] - 10, equalizerValueRange});
  }
  return state;
}

Bytes encodePreset(std::uint8_t presetID) {
  // The last byte sits where encodeCustomBands puts its value count, so zero means that no band
  // values follow.
  return {0x58, 0x00, presetID, 0x00};
}

std::optional<Bytes> encodeCustomBands(const std::vector<std::int64_t>& bands, std::int64_t clearBass) {
  if (bands.size() != equalizerBandLabels.size()) return std::nullopt;
  // This check must come before equalizerByte narrows the values. A clear bass of 3 then travels
  // as 0x0D, which decodeEqualizer turns back into 3.
  if (!inEqualizerRange(clearBass) || !std::all_of(bands.begin(), bands.end(), inEqualizerRange))
    return std::nullopt;
  Bytes payload = {0x58, 0x00, customPresetID, 0x06, equalizerByte(clearBass)};
  for (std::int64_t band : bands) payload.push_back(equalizerByte(band));
  return payload;
}

Bytes encodeSpeakToChat(bool on) {
  return {0xF8, 0x0C, static_cast<std::uint8_t>(on ? 0x00 : 0x01), 0x01};
}

}  // namespace zor::SonyV2
