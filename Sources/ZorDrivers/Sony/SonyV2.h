#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "ZorCore/Capabilities/Equalizer.h"
#include "ZorCore/Capabilities/NoiseControl.h"
#include "ZorCore/Model/BatteryReading.h"
#include "ZorCore/Support/Bytes.h"
#include "ZorCore/Support/ClosedRange.h"

// The Sony MDR v2 command set: the payloads carried in dataMDR frames and the decoding of
// the headphones' replies and notifications. A payload's first byte names the message:
// request n, reply n + 1, set n + 2, notification n + 3.
namespace zor::SonyV2 {

// One of the noise-control message layouts a headphone announces through a support function.
struct NoiseControlLayout {
  std::uint8_t function = 0;      // the support-function id that announces it
  std::uint8_t inquiredType = 0;  // second byte of every noise-control message
  int length = 0;                 // reply length: 7, or 8 with a trailing byte

  bool operator==(const NoiseControlLayout&) const = default;
};

namespace Function {
inline constexpr std::uint8_t batteryLevel = 0x20;
inline constexpr std::uint8_t batteryLevelWithThreshold = 0x28;
inline constexpr std::uint8_t presetEqualizer = 0x50;
inline constexpr std::uint8_t smartTalkingType2 = 0xFC;

// In the order probing tries them.
inline constexpr std::array<NoiseControlLayout, 3> noiseControlLayouts = {{
    {0x6D, 0x19, 8},
    {0x6B, 0x17, 7},
    {0x68, 0x15, 8},
}};
}  // namespace Function

inline constexpr std::uint8_t customPresetID = 0xA0;
inline constexpr ClosedRange<std::int64_t> ambientLevelRange{0, 20};
inline constexpr ClosedRange<std::int64_t> equalizerValueRange{-10, 10};

inline const std::array<QString, 5> equalizerBandLabels = {
    QStringLiteral("400 Hz"),  QStringLiteral("1 kHz"),  QStringLiteral("2.5 kHz"),
    QStringLiteral("6.3 kHz"), QStringLiteral("16 kHz"),
};

// The headphones' own presets, in the order they are offered. Fixed names, not localised.
const std::vector<EqualizerPreset>& presets();

// Fixed requests and the reply prefixes the client matches them by.
inline const Bytes initRequest = {0x00, 0x00};
inline const Bytes initReply = {0x01, 0x00};
inline const Bytes supportFunctionRequest = {0x06, 0x00};
inline const Bytes supportFunctionReply = {0x07, 0x00};
inline const Bytes modelNameRequest = {0x04, 0x01};
inline const Bytes modelNameReply = {0x05, 0x01};
inline const Bytes firmwareRequest = {0x04, 0x02};
inline const Bytes firmwareReply = {0x05, 0x02};
inline const Bytes equalizerRequest = {0x56, 0x00};
inline const Bytes equalizerReply = {0x57, 0x00};
inline const Bytes speakToChatRequest = {0xF6, 0x0C};
inline const Bytes speakToChatReply = {0xF7, 0x0C};

inline Bytes batteryRequest(std::uint8_t type) {
  return {0x22, type};
}
inline Bytes batteryReply(std::uint8_t type) {
  return {0x23, type};
}
inline Bytes noiseControlRequest(std::uint8_t type) {
  return {0x66, type};
}
inline Bytes noiseControlReply(std::uint8_t type) {
  return {0x67, type};
}

// First bytes of the unsolicited notifications.
inline constexpr std::uint8_t batteryNotification = 0x25;
inline constexpr std::uint8_t noiseControlNotification = 0x69;
inline constexpr std::uint8_t equalizerNotification = 0x59;
inline constexpr std::uint8_t speakToChatNotification = 0xF9;

std::optional<std::set<std::uint8_t>> decodeSupportFunctions(const Bytes& payload);
std::optional<QString> decodeString(const Bytes& payload);
std::optional<bool> decodeSpeakToChat(const Bytes& payload);
std::optional<BatteryReading> decodeBattery(const Bytes& payload, const QString& driverID);
// The state and, for layouts of length 8, the trailing byte that a set message must echo.
std::optional<std::pair<NoiseControlState, std::optional<std::uint8_t>>> decodeNoiseControl(
    const Bytes& payload, const NoiseControlLayout& layout);
// Nothing also when a clear-bass or band value lies outside -10...10.
std::optional<EqualizerState> decodeEqualizer(const Bytes& payload);

// None when the ambient level is outside 0...20, or when a layout of length 8 gets no trailing byte.
std::optional<Bytes> encodeNoiseControl(const NoiseControlState& state, const NoiseControlLayout& layout,
                                        std::optional<std::uint8_t> trailing);

Bytes encodePreset(std::uint8_t presetID);
// Five band values and the clear-bass value, each within -10...10.
std::optional<Bytes> encodeCustomBands(const std::vector<std::int64_t>& bands, std::int64_t clearBass);
Bytes encodeSpeakToChat(bool on);

}  // namespace zor::SonyV2
