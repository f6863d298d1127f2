#include "ZorDrivers/Sony/SonyV2.h"

#include <algorithm>

namespace zor::SonyV2 {

namespace {

bool inEqualizerRange(int v) { return equalizerValueRange.contains(v); }

// Equalizer values travel offset by 10: -10...10 as 0...20.
std::uint8_t equalizerByte(int v) { return static_cast<std::uint8_t>(v + 10); }

}  // namespace

std::optional<std::set<std::uint8_t>> decodeSupportFunctions(const Bytes& p) {
  if (p.size() < 3 || p[0] != 0x07) return std::nullopt;
  const std::size_t count = p[2];
  if (p.size() < 3 + 2 * count) return std::nullopt;
  std::set<std::uint8_t> functions;
  for (std::size_t i = 0; i < count; ++i) functions.insert(p[3 + 2 * i]);
  return functions;
}

std::optional<QString> decodeString(const Bytes& p) {
  if (p.size() < 3 || p[0] != 0x05) return std::nullopt;
  const std::size_t length = p[2];
  if (p.size() < 3 + length) return std::nullopt;
  // QString::fromUtf8 replaces every invalid sequence with U+FFFD.
  return QString::fromUtf8(reinterpret_cast<const char*>(p.data() + 3), static_cast<qsizetype>(length));
}

std::optional<bool> decodeSpeakToChat(const Bytes& p) {
  if (p.size() < 3 || (p[0] != 0xF7 && p[0] != speakToChatNotification) || p[1] != 0x0C) return std::nullopt;
  return p[2] == 0x00;
}

Bytes encodePreset(std::uint8_t presetID) { return {0x58, 0x00, presetID, 0x00}; }

std::optional<Bytes> encodeCustomBands(const std::vector<int>& bands, int clearBass) {
  if (bands.size() != equalizerBandLabels.size()) return std::nullopt;
  if (!inEqualizerRange(clearBass) || !std::all_of(bands.begin(), bands.end(), inEqualizerRange)) return std::nullopt;
  Bytes payload = {0x58, 0x00, customPresetID, 0x06, equalizerByte(clearBass)};
  for (int band : bands) payload.push_back(equalizerByte(band));
  return payload;
}

Bytes encodeSpeakToChat(bool on) { return {0xF8, 0x0C, static_cast<std::uint8_t>(on ? 0x00 : 0x01), 0x01}; }

}  // namespace zor::SonyV2
