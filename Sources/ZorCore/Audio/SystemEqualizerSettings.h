#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "ZorCore/Audio/EqualizerPresetLibrary.h"
#include "ZorCore/Support/CodingFwd.h"
#include "ZorCore/Support/EnumTable.h"

namespace zor {

// The user's system equalizer curve and the values the engine needs from it. A plain value: the
// store owns and persists it, the engine and the pages read it.
struct SystemEqualizerSettings {
  // Which gains apply: the three sliders (basic) or the ten bands (advanced).
  enum class Mode { basic, advanced };

  bool isEnabled = false;
  Mode mode = Mode::advanced;
  // dB per user band, in the order of EqualizerPresetLibrary::frequencies.
  std::vector<double> bands = EqualizerPresetLibrary::flat().gains;
  // Basic mode: the three lowest, four middle and three highest bands.
  double bass = 0;
  double mid = 0;
  double treble = 0;
  // The preset the bands were last taken from; absent once a band was changed by hand.
  std::optional<QString> presetID = EqualizerPresetLibrary::flat().id;
  // Lower the overall level so the highest point of the curve stays at 0 dB.
  bool preventClipping = true;

  // The gains that apply, each clamped to EqualizerPresetLibrary::gainRange: `bands` in advanced
  // mode, the three sliders spread over the ten bands in basic mode.
  std::vector<double> effectiveGains() const;
  // The 31 filter gains solved for `effectiveGains` (EqualizerResponse::filterGains).
  std::vector<double> filterGains() const;
  // The level lowering that keeps the curve's peak at 0 dB; 0 without clipping prevention or for a
  // flat curve. Never positive.
  double preampDB() const;
  // Every effective gain is 0.
  bool isFlat() const;
  // Every gain the value holds (bands and sliders) is a finite number, so it has a JSON form.
  bool hasFiniteGains() const;

  // Doubles compared exactly.
  bool operator==(const SystemEqualizerSettings&) const = default;
};

template <>
struct EnumTable<SystemEqualizerSettings::Mode> {
  using M = SystemEqualizerSettings::Mode;
  static constexpr const char* typeName = "Mode";
  static constexpr EnumCase<M> cases[] = {
      {M::basic, "basic", QT_TRANSLATE_NOOP("Zorvane", "Basic")},
      {M::advanced, "advanced", QT_TRANSLATE_NOOP("Zorvane", "Advanced")},
  };
};

// One object with the eight field names; "presetID" is left out when absent and reads as absent when
// missing or null. Every other key is required. The band count is not checked here. Encoding a gain
// that is not a finite number throws EncodingError.
template <>
struct JsonCoding<SystemEqualizerSettings> {
  static QJsonValue encode(const SystemEqualizerSettings& v);
  static SystemEqualizerSettings decode(const QJsonValue& json);
};

}  // namespace zor
