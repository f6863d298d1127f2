/*
 * Tells whether a snapshot holds any setting, describes its settings as lines of text, and
 * converts it to and from JSON. Throughout, presence of an optional is kept apart from its value,
 * so a captured "off" is not mistaken for "not captured".
 */
#include "ZorCore/Persistence/DeviceSettingsSnapshot.h"

#include <QCoreApplication>

#include "ZorCore/Support/Coding.h"

namespace zor {

bool DeviceSettingsSnapshot::isEmpty() const {
  // Tests presence, not value: a speakToChat holding false, or a button set-up with empty maps,
  // makes the snapshot non-empty.
  return !dpi && !noiseControl && !equalizerPresetID && !equalizerBands && !clearBass && !speakToChat &&
         !buttons;
}

QStringList DeviceSettingsSnapshot::summary() const {
  QStringList lines;
  if (dpi) lines << QString::number(*dpi) + QStringLiteral(" DPI");
  if (noiseControl) lines << displayName(noiseControl->mode);
  // A preset and custom bands share one line, so capturing both does not list the equalizer twice.
  if (equalizerPresetID || equalizerBands) lines << QCoreApplication::translate("Zorvane", "Equalizer");
  if (speakToChat) {
    // The outer test asks whether the setting was captured; the dereference here reads its value.
    lines << (*speakToChat ? QCoreApplication::translate("Zorvane", "Speak-to-Chat on")
                           : QCoreApplication::translate("Zorvane", "Speak-to-Chat off"));
  }
  if (buttons) {
    // Counts distinct controls, so one that is both remapped and assigned adds 1. A captured
    // set-up with no changes still gets a line, unlike an absent one.
    const auto changed = buttons->changedControls().size();
    lines << (changed > 0 ? QCoreApplication::translate("Zorvane", "Buttons: %1 changed").arg(changed)
                          : QCoreApplication::translate("Zorvane", "Buttons: mouse defaults"));
  }
  return lines;
}

QJsonValue JsonCoding<DeviceSettingsSnapshot>::encode(const DeviceSettingsSnapshot& v) {
  return JsonObjectWriter()
      .encodeIfPresent("dpi", v.dpi)
      .encodeIfPresent("noiseControl", v.noiseControl)
      .encodeIfPresent("equalizerPresetID", v.equalizerPresetID)
      .encodeIfPresent("equalizerBands", v.equalizerBands)
      .encodeIfPresent("clearBass", v.clearBass)
      .encodeIfPresent("speakToChat", v.speakToChat)
      .encodeIfPresent("buttons", v.buttons)
      .encodeIfPresent("deviceName", v.deviceName)
      .object();
}

DeviceSettingsSnapshot JsonCoding<DeviceSettingsSnapshot>::decode(const QJsonValue& json) {
  JsonObjectReader r(json);
  // All fields are optional, so an object with none of these keys gives an empty snapshot.
  return DeviceSettingsSnapshot{
      .dpi = r.decodeIfPresent<std::int64_t>("dpi"),
      .noiseControl = r.decodeIfPresent<NoiseControlState>("noiseControl"),
      .equalizerPresetID = r.decodeIfPresent<std::uint8_t>("equalizerPresetID"),
      .equalizerBands = r.decodeIfPresent<std::vector<std::int64_t>>("equalizerBands"),
      .clearBass = r.decodeIfPresent<std::int64_t>("clearBass"),
      .speakToChat = r.decodeIfPresent<bool>("speakToChat"),
      .buttons = r.decodeIfPresent<ButtonConfiguration>("buttons"),
      .deviceName = r.decodeIfPresent<QString>("deviceName"),
  };
}

}  // namespace zor
