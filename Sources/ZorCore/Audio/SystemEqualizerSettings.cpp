/*
 * Derives the engine's gains and preamp from the user's curve and converts the curve to and from
 * JSON. The derived values all start from effectiveGains, which picks the mode and clamps:
 * filterGains solves for its result, and preampDB measures the peak of that solution. The keys in
 * encode and decode must stay the same, as stored curves are read back by them.
 */
#include "ZorCore/Audio/SystemEqualizerSettings.h"

#include <algorithm>
#include <cmath>

#include "ZorCore/Audio/EqualizerResponse.h"
#include "ZorCore/Support/Coding.h"

namespace zor {

std::vector<double> SystemEqualizerSettings::effectiveGains() const {
  std::vector<double> gains =
      mode == Mode::advanced ? bands : EqualizerPresetLibrary::basicGains(bass, mid, treble);
  // Only the copy is clamped; the stored value keeps what was set. A bass of 30 acts as 24.
  for (double& gain : gains) gain = EqualizerPresetLibrary::gainRange.clamp(gain);
  return gains;
}

std::vector<double> SystemEqualizerSettings::filterGains() const {
  return EqualizerResponse::filterGains(effectiveGains(), EqualizerPresetLibrary::frequencies);
}

double SystemEqualizerSettings::preampDB() const {
  if (!preventClipping || isFlat()) return 0;
  // Measured on the solved filters, because their summed curve can rise above the highest slider.
  // A peak of 7.5 dB gives -7.5; a curve that only cuts gives 0.
  const double peak = EqualizerResponse::peakDB(filterGains(), EqualizerResponse::filterFrequencies(),
                                                EqualizerResponse::filterBandwidthOctaves, 48000);
  return peak > 0 ? -peak : 0.0;
}

bool SystemEqualizerSettings::isFlat() const {
  return std::ranges::all_of(effectiveGains(), [](double gain) { return gain == 0; });
}

bool SystemEqualizerSettings::hasFiniteGains() const {
  // Both modes' gains are tested whichever applies, since encode writes them all.
  const auto finite = [](double gain) { return std::isfinite(gain); };
  return std::ranges::all_of(bands, finite) && finite(bass) && finite(mid) && finite(treble);
}

QJsonValue JsonCoding<SystemEqualizerSettings>::encode(const SystemEqualizerSettings& v) {
  return JsonObjectWriter()
      .encode("isEnabled", v.isEnabled)
      .encode("mode", v.mode)
      .encode("bands", v.bands)
      .encode("bass", v.bass)
      .encode("mid", v.mid)
      .encode("treble", v.treble)
      .encodeIfPresent("presetID", v.presetID)
      .encode("preventClipping", v.preventClipping)
      .object();
}

SystemEqualizerSettings JsonCoding<SystemEqualizerSettings>::decode(const QJsonValue& json) {
  const JsonObjectReader r(json);
  SystemEqualizerSettings settings;
  settings.isEnabled = r.decode<bool>("isEnabled");
  settings.mode = r.decode<SystemEqualizerSettings::Mode>("mode");
  settings.bands = r.decode<std::vector<double>>("bands");
  settings.bass = r.decode<double>("bass");
  settings.mid = r.decode<double>("mid");
  settings.treble = r.decode<double>("treble");
  settings.presetID = r.decodeIfPresent<QString>("presetID");
  settings.preventClipping = r.decode<bool>("preventClipping");
  return settings;
}

}  // namespace zor
